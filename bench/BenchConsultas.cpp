// The consultation lists with one company of 100,000 links (each with a worker
// and one loaded account), written straight through SQL into a fresh database:
// the balance-load consultation's account list and the balance request
// screen's worker grids filled, a header sort and a move of every row across.
// The floor of a fill is the SELECT of the same rows into a result set; a fill
// should stay within twice it ("vezes_piso"), a sort and a move-all under 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTabWidget>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "ApoioBench.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "GradeMarcacao.h"
#include "SolicitacaoIS.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;
using namespace tuvo;
using Relogio = std::chrono::steady_clock;

namespace {

// Every fill is checked against this count: Piso throws and the screen benchmarks skip when a list
// holds any other number of rows.
constexpr int kVinculos = 100000;
constexpr int64_t kEmpresa = 20000000000001LL;

// Returns Yes whenever the request offers a Yes button and OK otherwise, so no confirmation waits
// for a user; system boxes are dropped.
class TMensageiroSim : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem& p) override {
    return ui::TemBotao(p.botoes, ui::BotaoSim) ? ui::ResultadoSim : ui::ResultadoOK;
  }
  void CaixaSistema(const std::string&, const std::string&, ui::IconeSistema) override {}
};

// Always answers as if the file choice were cancelled.
class TEscolhaNenhuma : public ui::IEscolhaArquivo {
 public:
  std::optional<fs::path> Escolher(const ui::TPedidoArquivo&) override { return std::nullopt; }
};

// One database for all four benchmarks, reached only through Banco().
struct TBanco {
  std::unique_ptr<TIbxUtils> sessao;
  TMensageiroSim mensageiro;
  TEscolhaNenhuma escolha;
  std::unique_ptr<TArvore> arvore;
  TVisaoArvoreMemoria visao;

  // The schema is created with no index edition loaded. One transaction holds the responsible
  // firm, the large employer and one EXECUTE BLOCK writing 100,000 workers, links and accounts.
  // Names come from MOD(V * 7919, 100000): V = 1 gives 'TRABALHADOR 7919' and V = 2 gives
  // 'TRABALHADOR 15838'. Since 7919 shares no factor with 100,000, every name is distinct. Each
  // account's situation is 0, so all of them pass the <> 3 filter of kSqlContas.
  TBanco() {
    const fs::path banco = bench::PastaBench("consultas") / "TUVO.FDB";
    TEsquema::CriarBanco(banco, TEsquema::PastaPadrao(), {});
    sessao = std::make_unique<TIbxUtils>();
    sessao->CaminhoBanco = banco.string();
    sessao->PastaLog = banco.parent_path();
    sessao->Conectar();
    sessao->IniciarTransacao();
    sessao->ExecutarSQL(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL', 'R')");
    sessao->ExecutarSQL(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, " +
        std::to_string(kEmpresa) + ", 'EMPRESA GRANDE', 'E')");
    // Names out of PIS order, so that a sort by name moves rows.
    sessao->ExecutarSQL(
        "EXECUTE BLOCK AS DECLARE V INTEGER = 0; DECLARE PIS BIGINT; BEGIN WHILE (V < " + std::to_string(kVinculos) +
        ") DO BEGIN PIS = 10000000000 + V; "
        "INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (:PIS, 'TRABALHADOR ' || MOD(:V * 7919, " +
        std::to_string(kVinculos) +
        ")); "
        "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, " +
        std::to_string(kEmpresa) +
        ", :PIS, 1, DATE '2015-03-02', 0); "
        "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_EMPRESA_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
        "NU_SITUACAO_CONTA_EMPRESA, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
        "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, DT_CREDITO_JUROS) VALUES (1, " +
        std::to_string(kEmpresa) +
        ", :PIS, 1, DATE '2015-03-02', 'TRABALHADOR ' || :V, 50000000000 + :V, 9, 0, 0, 1, 2024, 2, "
        "MOD(:V, 5000) + 0.25, DATE '2024-03-01', DATE '2024-02-10'); "
        "V = V + 1; END END");
    sessao->ConfirmarTransacao();
    // The tree is built only after the commit, over the session that holds the rows.
    arvore = std::make_unique<TArvore>(*sessao, mensageiro);
  }
  // The tree is released first, while its session is still connected. Errors are swallowed because
  // this runs during static teardown. No folder is removed here.
  ~TBanco() {
    try {
      arvore.reset();
      sessao->Encerrar();
    } catch (...) {
    }
  }
};

// A function-local static, so the first benchmark that calls it pays for the setup before its
// loop. Manual timing keeps that cost out of every reported time, and the database lives until
// exit.
TBanco& Banco() {
  static TBanco b;
  return b;
}

// Seconds of a SELECT of the rows read into a result set.
double Piso(const std::string& sql) {
  const auto inicio = Relogio::now();
  auto r = Banco().sessao->AbrirConsulta(sql);
  const double s = bench::Segundos(Relogio::now() - inicio);
  if (r->QuantidadeRegistros() != kVinculos) throw std::runtime_error("linhas inesperadas no piso");
  return s;
}

// The account list's query: same employer and the same exclusion of situation 3.
const std::string kSqlContas =
    "SELECT CTAEPR.* FROM ZQMTBG10_CONTA_EMPREGADO_VELK CTAEPR WHERE CTAEPR.NU_TIPO_INSO_EMPRA = 1 AND "
    "CTAEPR.NU_INSCRICAO = " +
    std::to_string(kEmpresa) + " AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3 ORDER BY CTAEPR.NU_PIS";
// The worker grid's rows: links joined to their workers, in name order and then PIS order.
const std::string kSqlVinculos =
    "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
    "TRAB.NO_EMPREGADO, VINC.IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN "
    "ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS WHERE VINC.NU_TIPO_INSO_EMPRA = 1 AND VINC.NU_INSCRICAO = " +
    std::to_string(kEmpresa) + " ORDER BY TRAB.NO_EMPREGADO, VINC.NU_PIS";

void Relatar(benchmark::State& state, double segundos, double piso) {
  state.counters["linhas"] = kVinculos;
  state.counters["piso_ms"] = piso * 1000 / static_cast<double>(state.iterations());
  state.counters["vezes_piso"] = piso > 0 ? segundos / piso : 0;
}

// The floor query and tela.Carregar run outside the measured span; only AbrirEmpresa is timed.
// leitura_ms separately averages the flow's own CarregarPorEmpresa, with no screen involved, per
// iteration.
void BM_PreencherContasSaldo(benchmark::State& state) {
  TBanco& b = Banco();
  double total = 0, piso = 0, fluxo = 0;
  for (auto _ : state) {
    piso += Piso(kSqlContas);
    gui::TfrmConsultaSaldoCarregadoIS tela(*b.arvore, b.visao, *b.sessao, b.mensageiro);
    tela.Carregar();
    const auto inicio = Relogio::now();
    if (!tela.AbrirEmpresa(1, kEmpresa)) state.SkipWithError("empresa não aberta");
    const double s = bench::Segundos(Relogio::now() - inicio);
    state.SetIterationTime(s);
    total += s;
    if (tela.GradeTrabalhadores()->Quantidade() != kVinculos) state.SkipWithError("linhas faltando");
    const auto antes = Relogio::now();
    TFluxoSaldoCarregado(*b.arvore, b.visao, *b.sessao, b.mensageiro).CarregarPorEmpresa(1, kEmpresa);
    fluxo += bench::Segundos(Relogio::now() - antes);
  }
  Relatar(state, total, piso);
  state.counters["leitura_ms"] = fluxo * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreencherContasSaldo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The request screen with the company selected and its worker tab open.
std::unique_ptr<gui::TfrmSolicitacaoIS> TelaSolicitacao(double* segundos) {
  TBanco& b = Banco();
  auto tela = std::make_unique<gui::TfrmSolicitacaoIS>(*b.sessao, b.mensageiro, b.escolha);
  tela->Carregar();
  tela->MoverEmpresas(true, true);
  tela->EmpresasSelecionadas()->MarcarSomente(0);
  const auto inicio = Relogio::now();
  tela->Abas()->setCurrentIndex(gui::TfrmSolicitacaoIS::AbaTrabalhador);
  // A null pointer skips the timing, for callers that only need a filled screen.
  if (segundos) *segundos = bench::Segundos(Relogio::now() - inicio);
  if (tela->TrabalhadoresSelecionados()->Quantidade() != kVinculos) throw std::runtime_error("linhas faltando");
  return tela;
}

void BM_PreencherTrabalhadoresSolicitacao(benchmark::State& state) {
  double total = 0, piso = 0;
  // Each call builds a new screen, and that screen is destroyed at the end of the statement.
  for (auto _ : state) {
    piso += Piso(kSqlVinculos);
    double s = 0;
    TelaSolicitacao(&s);
    state.SetIterationTime(s);
    total += s;
  }
  Relatar(state, total, piso);
}
BENCHMARK(BM_PreencherTrabalhadoresSolicitacao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The screen is filled once, outside the loop. vez 0 and 2 sort column 2 ascending, vez 1 and 3
// sort column 1 descending, so the 4 iterations give two of each.
void BM_OrdenarPorCabecalho(benchmark::State& state) {
  auto tela = TelaSolicitacao(nullptr);
  gui::TGradeMarcacao* g = tela->TrabalhadoresSelecionados();
  int vez = 0;
  for (auto _ : state) {
    // By name, then by PIS the other way: each sort moves the rows.
    const auto inicio = Relogio::now();
    if (vez++ % 2 == 0)
      g->Ordenar(2, Qt::AscendingOrder);
    else
      g->Ordenar(1, Qt::DescendingOrder);
    state.SetIterationTime(bench::Segundos(Relogio::now() - inicio));
  }
  state.counters["linhas"] = kVinculos;
}
BENCHMARK(BM_OrdenarPorCabecalho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// The first argument runs false, true, false, true over the 4 iterations, so each pair moves every
// row one way and then back.
void BM_MoverTodos(benchmark::State& state) {
  auto tela = TelaSolicitacao(nullptr);
  bool paraDisponiveis = true;
  for (auto _ : state) {
    const auto inicio = Relogio::now();
    tela->MoverTrabalhadores(!paraDisponiveis, true);
    state.SetIterationTime(bench::Segundos(Relogio::now() - inicio));
    paraDisponiveis = !paraDisponiveis;
  }
  // Moving in both directions must lose no row: the selected and available lists must still add up
  // to all the links.
  if (tela->Selecao().Trabalhadores().selecionados.size() + tela->Selecao().Trabalhadores().disponiveis.size() !=
      static_cast<size_t>(kVinculos))
    state.SkipWithError("linhas perdidas");
  state.counters["linhas"] = kVinculos;
}
BENCHMARK(BM_MoverTodos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

// A custom main, because the screens are Qt widgets and a QApplication must exist before any
// benchmark builds one.
int main(int argc, char** argv) {
  // Without a platform set, Qt renders offscreen, so no display is needed; a value already set is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Unknown arguments end the run with status 1 before any benchmark starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
