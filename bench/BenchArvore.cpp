// Company tree of a large office: 500 employers with 200 links each (100,000
// links; a fifth with two bank accounts, one in 25 with a pending name change),
// written straight through SQL into a fresh database. Measures building the tree
// with its one query into the view kept in memory and, when the desktop program
// is built, into its tree widget (offscreen platform), for 10,000 links (50
// employers) and for 100,000, the widget's against its goal (meta_s, 1 s, and
// x_meta, the time over it); positioning on links by
// key; selecting a node (the tree model positioned on it and the command-state
// rules read from the view); and inserting, renaming and deleting one worker
// through the tree model. A single-node operation is timed alone (the untimed
// steps around it put the tree back as it was) and reports its mean as the time
// and its slowest run as max_ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/Mensageiro.h"

#ifdef TUVO_BENCH_JANELAS
#include <QApplication>

#include "ArvoreWidget.h"
#include "RegrasComandos.h"
#endif

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

constexpr int kEmpresas = 500;
constexpr int kVinculosPorEmpresa = 200;
// The building of 100,000 links in the tree widget: at most this long.
constexpr double kMetaMontagemJanela = 1.0;

class TMensageiroMudo : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem&) override { return ui::ResultadoOK; }
  void CaixaSistema(const std::string&, const std::string&, ui::IconeSistema) override {}
};

TDataHora Admissao(int v) { return datas::CodificarData(2010, 1 + v % 12, 1 + v % 28); }

// One employer with its workers, links, accounts and pending changes, in one
// statement: the same admission dates as Admissao.
std::string SQLEmpresa(int e) {
  const std::string inscricao = std::to_string(20000000000000LL + e);
  const std::string chave = "1, " + inscricao + ", :PIS, 1, :ADM";
  const std::string colunas = "(NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO";
  return "EXECUTE BLOCK AS DECLARE V INTEGER = 0; DECLARE N INTEGER; DECLARE PIS BIGINT; DECLARE ADM DATE; "
         "BEGIN "
         "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
         "VALUES (1, " +
         inscricao + ", 'EMPRESA " + std::to_string(e) +
         "', 'E'); "
         "WHILE (V < " +
         std::to_string(kVinculosPorEmpresa) +
         ") DO BEGIN "
         "N = " +
         std::to_string(e * kVinculosPorEmpresa) +
         " + V; "
         "PIS = 10000000000 + N; "
         "ADM = DATEADD(MOD(V, 12) MONTH TO DATE '2010-01-01') + MOD(V, 28); "
         "INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (:PIS, 'TRABALHADOR ' || :N); "
         "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO " +
         colunas + ", IC_ESTADO_MOVIMENTO) VALUES (" + chave +
         ", MOD(:V, 4)); "
         "IF (MOD(N, 5) = 0) THEN BEGIN "
         "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK " +
         colunas +
         ", NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) VALUES (" +
         chave +
         ", 'NOME NO BANCO', 1, 0, 0); "
         "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK " +
         colunas +
         ", NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) VALUES (" +
         chave +
         ", 'NOME NO BANCO', 2, 1, 0); "
         "END "
         "IF (MOD(N, 25) = 0) THEN "
         "INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL " +
         colunas + ", NU_TIPO_ALTERACAO, IC_CONFIRMACAO, NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES (" + chave +
         ", 406, 'N', 1); "
         "V = V + 1; "
         "END "
         "END";
}

struct TAmbiente {
  fs::path pasta;
  std::unique_ptr<TIbxUtils> sessao;
  std::vector<TChaveVinculo> chaves;

  explicit TAmbiente(int empresas) {
    pasta =
        fs::temp_directory_path() / ("tuvo-bench-arvore-" + std::to_string(getpid()) + "-" + std::to_string(empresas));
    fs::remove_all(pasta);
    const fs::path banco = pasta / "TUVO.FDB";
    TEsquema::CriarBanco(banco, TEsquema::PastaPadrao(), {});
    sessao = std::make_unique<TIbxUtils>();
    sessao->CaminhoBanco = banco.string();
    sessao->PastaLog = pasta;
    sessao->Conectar();
    sessao->IniciarTransacao();
    sessao->ExecutarSQL(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL', 'R')");
    for (int e = 0; e < empresas; ++e) {
      sessao->ExecutarSQL(SQLEmpresa(e));
      for (int v = 0; v < kVinculosPorEmpresa; ++v)
        chaves.push_back(
            TChaveVinculo{1, 20000000000000LL + e, 10000000000LL + e * kVinculosPorEmpresa + v, 1, Admissao(v)});
    }
    sessao->ConfirmarTransacao();
  }
  ~TAmbiente() {
    try {
      sessao->Encerrar();
    } catch (...) {
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
};

// The database of that many employers (every one of kVinculosPorEmpresa
// links), made once.
TAmbiente& Ambiente(int empresas = kEmpresas) {
  static std::map<int, std::unique_ptr<TAmbiente>> feitos;
  auto& a = feitos[empresas];
  if (!a) a = std::make_unique<TAmbiente>(empresas);
  return *a;
}

// A tree model built into a view, kept between benchmarks: the single-node
// operations leave it as they found it.
template <class TVisao>
struct TArvoreMontada {
  TMensageiroMudo mensageiro;
  TArvore arvore{*Ambiente().sessao, mensageiro};
  TVisao visao;
  std::vector<TNoArvore> empresas;  // in the order shown
  // Of each employer, the first worker from the middle on without a pending
  // change (deleting and adding it back leaves the same tree).
  std::vector<TNoArvore> trabalhadores;

  TArvoreMontada() {
    if (!arvore.MontarArvore(visao)) throw std::runtime_error(arvore.MensagemErro);
    empresas = visao.Filhos(visao.Primeiro());
    for (TNoArvore e : empresas) {
      const auto filhos = visao.Filhos(e);
      for (size_t i = filhos.size() / 2; i < filhos.size(); ++i)
        if (visao.Filhos(filhos[i]).empty()) {
          trabalhadores.push_back(filhos[i]);
          break;
        }
    }
  }
};

template <class TVisao>
std::unique_ptr<TArvoreMontada<TVisao>>& Guardada() {
  static std::unique_ptr<TArvoreMontada<TVisao>> m;
  return m;
}

template <class TVisao>
TArvoreMontada<TVisao>& Montada() {
  auto& m = Guardada<TVisao>();
  if (!m) m = std::make_unique<TArvoreMontada<TVisao>>();
  return *m;
}

// Times what the step hands to Medir; the rest of the step is not counted.
class TCronometro {
 public:
  template <class F>
  void Medir(F&& f) {
    const auto inicio = std::chrono::steady_clock::now();
    f();
    segundos_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  }
  double Segundos() const { return segundos_; }

 private:
  double segundos_ = 0;
};

template <class F>
void PorOperacao(benchmark::State& state, F&& passo) {
  double pior = 0;
  size_t i = 0;
  for (auto _ : state) {
    TCronometro c;
    passo(i++, c);
    state.SetIterationTime(c.Segundos());
    pior = std::max(pior, c.Segundos());
  }
  state.counters["max_ms"] = pior * 1e3;
}

// ---------------------------------------------------------------- building

// The argument: the links of the tree.
template <class TVisao>
void MontarEm(benchmark::State& state, double meta = 0) {
  auto& a = Ambiente(static_cast<int>(state.range(0)) / kVinculosPorEmpresa);
  TMensageiroMudo mensageiro;
  TArvore arvore(*a.sessao, mensageiro);
  uint64_t comandos = 0, montagens = 0;
  double segundos = 0;
  TVisao visao;
  for (auto _ : state) {
    const uint64_t antes = a.sessao->ContadorComandos();
    const auto inicio = std::chrono::steady_clock::now();
    if (!arvore.MontarArvore(visao)) state.SkipWithError(arvore.MensagemErro.c_str());
    segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    comandos += a.sessao->ContadorComandos() - antes;
    ++montagens;
  }
  if (meta > 0) {
    state.counters["meta_s"] = meta;
    state.counters["x_meta"] = segundos / static_cast<double>(montagens) / meta;
  }
  state.counters["registros"] = arvore.Quantidade();
  state.counters["comandos_por_montagem"] = static_cast<double>(comandos) / static_cast<double>(montagens);
}

void BM_MontarArvore(benchmark::State& state) { MontarEm<TVisaoArvoreMemoria>(state); }
BENCHMARK(BM_MontarArvore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PosicionarVinculo(benchmark::State& state) {
  auto& a = Ambiente();
  auto& m = Montada<TVisaoArvoreMemoria>();
  size_t i = 0;
  for (auto _ : state) {
    const auto& c = a.chaves[(i++ * 7919) % a.chaves.size()];
    benchmark::DoNotOptimize(m.arvore.PosicionarVinculo(c));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PosicionarVinculo);

// ------------------------------------------------------ one worker at a time

// A new link of a new worker under an employer (spread over the tree), taken
// out again untimed.
template <class TVisao>
void IncluirTrabalhador(benchmark::State& state) {
  auto& m = Montada<TVisao>();
  PorOperacao(state, [&](size_t i, TCronometro& c) {
    const size_t e = (i * 7919) % m.empresas.size();
    const TRecArvore* empresa = m.arvore.Registro(m.empresas[e]);
    TRecArvore r;
    r.Chave = TChaveVinculo{1, empresa->Chave.Inscricao, 90000000000LL + static_cast<int64_t>(i), 1,
                            datas::CodificarData(2020, 1, 1)};
    r.TipoNo = "F";
    TNoArvore novo;
    c.Medir([&] {
      novo = m.arvore.IncluirNo(m.visao, m.empresas[e], "TRABALHADOR NOVO " + std::to_string(i), r,
                                icone::TrabalhadorNaoParticipante);
    });
    m.arvore.ExcluirNo(m.visao, novo);
  });
  state.counters["registros"] = m.arvore.Quantidade();
}

// A worker renamed to the front of its employer and, at the next run, back to
// its place.
template <class TVisao>
void RenomearTrabalhador(benchmark::State& state) {
  auto& m = Montada<TVisao>();
  std::string original;
  PorOperacao(state, [&](size_t i, TCronometro& c) {
    const TNoArvore no = m.trabalhadores[(i / 2 * 7919) % m.trabalhadores.size()];
    if (i % 2 == 0) original = m.visao.Texto(no);
    const std::string texto = i % 2 == 0 ? "AAA " + original : original;
    c.Medir([&] { m.arvore.RenomearNo(m.visao, no, texto); });
  });
}

// A worker deleted (its employer's state recomputed), put back untimed.
template <class TVisao>
void ExcluirTrabalhador(benchmark::State& state) {
  auto& m = Montada<TVisao>();
  PorOperacao(state, [&](size_t i, TCronometro& c) {
    TNoArvore& no = m.trabalhadores[(i * 7919) % m.trabalhadores.size()];
    const TRecArvore r = *m.arvore.Registro(no);
    const TNoArvore empresa = m.visao.Pai(no);
    const std::string texto = m.visao.Texto(no);
    c.Medir([&] { m.arvore.ExcluirNo(m.visao, no); });
    no = m.arvore.IncluirNo(m.visao, empresa, texto, r, IconeTrabalhador(r.EstadoMovimento));
  });
}

void BM_IncluirNo(benchmark::State& state) { IncluirTrabalhador<TVisaoArvoreMemoria>(state); }
void BM_RenomearNo(benchmark::State& state) { RenomearTrabalhador<TVisaoArvoreMemoria>(state); }
void BM_ExcluirNo(benchmark::State& state) { ExcluirTrabalhador<TVisaoArvoreMemoria>(state); }
BENCHMARK(BM_IncluirNo)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_RenomearNo)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_ExcluirNo)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

#ifdef TUVO_BENCH_JANELAS

// --------------------------------------------------------------- selection

// What the main window does on a selection, short of reading the database for
// its panels: the tree model positioned on the node and the command-state rules
// read from the view. Over the root, every employer and a spread of workers and
// pending changes.
template <class TVisao>
void SelecionarNo(benchmark::State& state) {
  auto& m = Montada<TVisao>();
  std::vector<TNoArvore> nos{m.visao.Primeiro()};
  nos.insert(nos.end(), m.empresas.begin(), m.empresas.end());
  const auto todos = m.visao.Todos();
  for (size_t i = 0; i < todos.size(); i += 97) nos.push_back(todos[i]);
  PorOperacao(state, [&](size_t i, TCronometro& c) {
    const TNoArvore no = nos[i % nos.size()];
    c.Medir([&] {
      m.arvore.Posicionar(no);
      const auto contexto = gui::TContextoComandos::Ler(m.visao, no, gui::Aba::Movimento);
      benchmark::DoNotOptimize(gui::TRegrasComandos::Calcular(contexto));
    });
  });
  state.counters["nos"] = static_cast<double>(m.visao.Quantidade());
}

void BM_SelecionarNo(benchmark::State& state) { SelecionarNo<TVisaoArvoreMemoria>(state); }
BENCHMARK(BM_SelecionarNo)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

// ---------------------------------------------------- the desktop tree widget

void BM_MontarArvoreJanela(benchmark::State& state) {
  MontarEm<gui::TArvoreWidget>(state, state.range(0) == kEmpresas * kVinculosPorEmpresa ? kMetaMontagemJanela : 0);
}
BENCHMARK(BM_MontarArvoreJanela)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SelecionarNoJanela(benchmark::State& state) { SelecionarNo<gui::TArvoreWidget>(state); }
void BM_IncluirNoJanela(benchmark::State& state) { IncluirTrabalhador<gui::TArvoreWidget>(state); }
void BM_RenomearNoJanela(benchmark::State& state) { RenomearTrabalhador<gui::TArvoreWidget>(state); }
void BM_ExcluirNoJanela(benchmark::State& state) { ExcluirTrabalhador<gui::TArvoreWidget>(state); }
BENCHMARK(BM_SelecionarNoJanela)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(BM_IncluirNoJanela)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_RenomearNoJanela)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_ExcluirNoJanela)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef TUVO_BENCH_JANELAS
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The trees go before the application object their widget needs.
  Guardada<TVisaoArvoreMemoria>().reset();
#ifdef TUVO_BENCH_JANELAS
  Guardada<gui::TArvoreWidget>().reset();
#endif
  return 0;
}
