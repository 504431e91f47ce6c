// The worker form's flows on databases of 1,000 and 100,000 workers (one link
// each, 200 per employer), written straight through SQL into a fresh database:
// one cycle keys a new worker in (the whole rule chain, the save, its node in
// the tree), alters it, finds it by its PIS and deletes it, through the flows
// the screens and the command line run. The time of a cycle should not grow
// with the database: no statement of it reads every link. Also reports the
// statements per cycle.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "flows/FluxoLocalizar.h"
#include "flows/FluxoTrabalhador.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

constexpr int kVinculosPorEmpresa = 200;

// Answers every question yes.
class TMensageiroSim : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem& p) override {
    return ui::TemBotao(p.botoes, ui::BotaoSim) ? ui::ResultadoSim : ui::ResultadoOK;
  }
  void CaixaSistema(const std::string&, const std::string&, ui::IconeSistema) override {}
};

// One employer with its workers and links in one statement.
std::string SQLEmpresa(int e, int vinculos) {
  const std::string inscricao = std::to_string(20000000000000LL + e);
  return "EXECUTE BLOCK AS DECLARE V INTEGER = 0; DECLARE PIS BIGINT; BEGIN "
         "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
         "VALUES (1, " +
         inscricao + ", 'EMPRESA " + std::to_string(e) + "', 'E'); WHILE (V < " + std::to_string(vinculos) +
         ") DO BEGIN PIS = 10000000000 + " + std::to_string(e * kVinculosPorEmpresa) +
         " + V; "
         "INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (:PIS, 'TRABALHADOR ' || :PIS); "
         "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
         "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, " +
         inscricao +
         ", :PIS, 1, DATE '2015-03-02', 0); "
         "V = V + 1; END END";
}

struct TBanco {
  fs::path pasta;
  std::unique_ptr<TIbxUtils> sessao;
  TMensageiroSim mensageiro;
  std::unique_ptr<TArvore> arvore;
  TVisaoArvoreMemoria visao;

  explicit TBanco(int trabalhadores) {
    pasta = fs::temp_directory_path() /
            ("tuvo-bench-cadastro-" + std::to_string(getpid()) + "-" + std::to_string(trabalhadores));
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
    for (int e = 0; e * kVinculosPorEmpresa < trabalhadores; ++e)
      sessao->ExecutarSQL(SQLEmpresa(e, std::min(kVinculosPorEmpresa, trabalhadores - e * kVinculosPorEmpresa)));
    sessao->ConfirmarTransacao();
    arvore = std::make_unique<TArvore>(*sessao, mensageiro);
    if (!arvore->MontarArvore(visao)) throw std::runtime_error(arvore->MensagemErro);
  }
  ~TBanco() {
    try {
      arvore.reset();
      sessao->Encerrar();
    } catch (...) {
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
};

TCamposTrabalhador Novo() {
  TCamposTrabalhador c;
  c.pis = "17000000013";
  c.categoria = "01";
  c.nome = "MARIA SOUZA";
  c.sexo = "2";
  c.grauInstrucao = "7";
  c.cbo = "252105";
  c.ctps = "1234567";
  c.serie = "12345";
  c.nascimento = "10/05/1980";
  c.admissao = "01/02/2010";
  c.opcao = "01/02/2010";
  c.movimentacao = "I1";
  c.dataMovimentacao = "05/02/2024";
  c.aviso = "1";
  c.horas = "44";
  c.saque = "01";
  c.remuneracaoRescisao = "1000,00";
  c.saldoEmpresa = "1000,00";
  c.pensao = "N";
  return c;
}

void BM_CicloTrabalhador(benchmark::State& state) {
  TBanco b(static_cast<int>(state.range(0)));
  TFluxoTrabalhador fluxo(*b.arvore, b.visao, *b.sessao, b.mensageiro);
  TFluxoLocalizar localizar(*b.sessao, b.mensageiro);
  const int64_t empresa = 20000000000000LL + (state.range(0) / kVinculosPorEmpresa) / 2;
  const TChaveVinculo chave(1, empresa, 17000000013LL, 1, datas::CodificarData(2010, 2, 1));
  uint64_t comandos = 0;
  for (auto _ : state) {
    const uint64_t antes = b.sessao->ContadorComandos();
    TCamposTrabalhador c = Novo();
    if (!fluxo.Salvar(c, ModoEdicao::Inserindo, 1, empresa).Feito()) state.SkipWithError("inclusão recusada");
    c.nome = "MARIA SOUZA LIMA";
    if (!fluxo.Salvar(c, ModoEdicao::Alterando, 1, empresa).Feito()) state.SkipWithError("alteração recusada");
    if (localizar.Localizar(AlvoLocalizar::Trabalhador, ChaveLocalizar::Pis, "17000000013").size() != 1)
      state.SkipWithError("PIS não encontrado");
    if (!fluxo.Excluir(chave).Feito()) state.SkipWithError("exclusão recusada");
    comandos += b.sessao->ContadorComandos() - antes;
  }
  state.counters["trabalhadores"] = static_cast<double>(state.range(0));
  state.counters["comandos_por_ciclo"] = static_cast<double>(comandos) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CicloTrabalhador)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
