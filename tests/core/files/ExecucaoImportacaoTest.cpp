// The background import run over a real database: the operation runs on a
// worker thread and the result handling on the caller's; a failure or a cancel
// leaves no row of the run; a cancel reaches an operation that polls the flag
// and one stuck in a long statement, and the session stays usable.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "files/EAbortoArquivo.h"
#include "files/ExecucaoImportacao.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "support/ProgressoRoteiro.h"

using namespace tuvo;
using namespace std::chrono_literals;

namespace {

// How the fake operation ends after inserting its rows in a transaction.
enum class Fim {
  Confirmar,             // commits and succeeds
  AguardarCancelamento,  // polls the cancel flag and gives up, leaving the transaction open
  Abortar,               // the silent abort of a missing message number
  Falhar,                // an unexpected error
  ComandoLongo,          // runs a statement that only a cancel stops
};

class TTarefaTeste : public TTarefaImportacao {
 public:
  TTarefaTeste(TIbxUtils& sessao, teste::TProgressoRoteiro& progresso, Fim fim)
      : sessao_(sessao), progresso_(progresso), fim_(fim) {}

  std::string Titulo() const override { return "Importação de Teste"; }
  ui::TEtapas Etapas() const override {
    return {"Validando arquivo", "Validando informações", "Incluindo informações na base", ""};
  }

  bool Executar(ui::IProgresso& p) override {
    threadExecucao = std::this_thread::get_id();
    p.MarcarEtapa(ui::EtapaEmAndamento(1));
    p.DefinirTotalProgresso(kLinhas);
    p.MarcarEtapa(ui::EtapaConcluida(1));
    p.MarcarEtapa(ui::EtapaEmAndamento(3));
    sessao_.IniciarTransacao();
    for (int i = 1; i <= kLinhas; ++i) {
      sessao_.ExecutarSQL(
          "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL) VALUES (1, " +
          std::to_string(i) + ", 'EMPRESA')");
      p.AvancarProgresso(false);
    }
    p.MarcarEtapa(ui::EtapaEmAndamento(4));  // the point where the scripts cancel
    switch (fim_) {
      case Fim::Confirmar:
        sessao_.ConfirmarTransacao();
        p.MarcarEtapa(ui::EtapaConcluida(3));
        return true;
      case Fim::AguardarCancelamento:
        for (int i = 0; i < 2000 && !p.CancelamentoSolicitado(); ++i) std::this_thread::sleep_for(5ms);
        codigo_ = "0250";
        return false;
      case Fim::Abortar:
        codigo_ = "0396";
        throw EAbortoArquivo();
      case Fim::Falhar:
        codigo_ = "0144";
        throw std::runtime_error("falha inesperada");
      case Fim::ComandoLongo:
        try {
          sessao_.ExecutarSQL(
              "EXECUTE BLOCK AS DECLARE I BIGINT = 0; BEGIN WHILE (I < 100000000000) DO I = I + 1; END");
        } catch (const EBancoDados& e) {
          comandoCancelado = e.Cancelada();
          throw;
        }
        return true;
    }
    return false;
  }
  std::string CodigoErro() const override { return codigo_; }
  bool EsconderAntesDeConcluir(const TResultadoImportacao& r) const override { return r.sucesso; }

  void ConcluirImportacao(const TResultadoImportacao& r) override {
    threadConclusao = std::this_thread::get_id();
    recebido = r;
    emTransacaoNaConclusao = sessao_.EmTransacao();
    linhasNaConclusao =
        static_cast<int>(sessao_.AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA")->Campo("N").AsInteger());
    chamadasNaConclusao = progresso_.Chamadas();
    ordem.push_back("concluir");
    if (falharNaConclusao) throw std::logic_error("falha na conclusão");
  }
  void Liberar() override {
    chamadasAoLiberar = progresso_.Chamadas();
    ordem.push_back("liberar");
  }

  static constexpr int kLinhas = 5;
  std::thread::id threadExecucao, threadConclusao;
  TResultadoImportacao recebido;
  bool emTransacaoNaConclusao = true;
  int linhasNaConclusao = -1;
  bool comandoCancelado = false;
  bool falharNaConclusao = false;
  std::vector<std::string> chamadasNaConclusao, chamadasAoLiberar, ordem;

 private:
  TIbxUtils& sessao_;
  teste::TProgressoRoteiro& progresso_;
  Fim fim_;
  std::string codigo_;
};

class ExecucaoImportacao : public ::testing::Test {
 protected:
  void SetUp() override { db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual()); }
  int Empresas() { return db->Contar("ZQMTBG02_EMPRESA"); }
  std::unique_ptr<teste::TBancoTeste> db;
  teste::TProgressoRoteiro progresso;
};

}  // namespace

// A cancel is accepted until the run's point of no return and refused after it;
// a cancel that came first makes the point of no return fail.
TEST(Cancelamento, ThePointOfNoReturnAndACancelExcludeEachOther) {
  teste::TProgressoRoteiro p;
  int acoes = 0;
  p.DefinirAcaoCancelamento([&] { ++acoes; });
  EXPECT_TRUE(p.Cancelavel());
  EXPECT_TRUE(p.EncerrarCancelamento());
  EXPECT_FALSE(p.SolicitarCancelamento());
  EXPECT_FALSE(p.CancelamentoSolicitado());
  EXPECT_EQ(acoes, 0);

  p.ReiniciarCancelamento();
  EXPECT_TRUE(p.SolicitarCancelamento());
  EXPECT_TRUE(p.CancelamentoSolicitado());
  EXPECT_FALSE(p.EncerrarCancelamento());
  EXPECT_TRUE(p.SolicitarCancelamento());  // asked again: still cancelled, the action not run again
  EXPECT_EQ(acoes, 1);
}

TEST_F(ExecucaoImportacao, CompletedRunHandsTheResultToTheCallersThreadAfterTheWorker) {
  TTarefaTeste tarefa(db->Sessao(), progresso, Fim::Confirmar);
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db->Sessao());

  EXPECT_TRUE(r.sucesso);
  EXPECT_FALSE(r.cancelado);
  EXPECT_EQ(r.codigoErro, "");
  EXPECT_FALSE(r.erro);
  EXPECT_EQ(Empresas(), TTarefaTeste::kLinhas);

  EXPECT_NE(tarefa.threadExecucao, std::this_thread::get_id());
  EXPECT_EQ(tarefa.threadConclusao, std::this_thread::get_id());
  EXPECT_EQ(progresso.ThreadEspera(), std::this_thread::get_id());
  for (auto id : progresso.ThreadsTrabalho()) EXPECT_EQ(id, tarefa.threadExecucao);

  EXPECT_EQ(progresso.Titulo(), "Importação de Teste");
  EXPECT_EQ(progresso.Etapas()[2], "Incluindo informações na base");
  EXPECT_EQ(progresso.Marcadores(), (std::vector<int>{1, 5, 3, 4, 7}));
  EXPECT_EQ(progresso.Total(), TTarefaTeste::kLinhas);
  EXPECT_EQ(progresso.Avancos(), TTarefaTeste::kLinhas);

  // Hidden before the handling, freed after it, closed last.
  EXPECT_EQ(tarefa.chamadasNaConclusao, (std::vector<std::string>{"preparar", "esconder"}));
  EXPECT_EQ(tarefa.chamadasAoLiberar, (std::vector<std::string>{"preparar", "esconder"}));
  EXPECT_EQ(tarefa.ordem, (std::vector<std::string>{"concluir", "liberar"}));
  EXPECT_EQ(progresso.Chamadas(), (std::vector<std::string>{"preparar", "esconder", "fechar"}));
}

TEST_F(ExecucaoImportacao, FailedRunsAreRolledBackBeforeTheHandlingAndKeepTheirCode) {
  struct Caso {
    Fim fim;
    std::string codigo;
    bool comErro;
  };
  const Caso casos[] = {
      {Fim::Abortar, "0396", false},  // the silent abort is not an error to report
      {Fim::Falhar, "0144", true},
  };
  for (const auto& c : casos) {
    teste::TProgressoRoteiro p;
    TTarefaTeste tarefa(db->Sessao(), p, c.fim);
    const auto r = TExecucaoImportacao::Executar(tarefa, p, db->Sessao());
    EXPECT_FALSE(r.sucesso) << c.codigo;
    EXPECT_FALSE(r.cancelado) << c.codigo;
    EXPECT_EQ(r.codigoErro, c.codigo);
    EXPECT_EQ(static_cast<bool>(r.erro), c.comErro) << c.codigo;
    EXPECT_EQ(tarefa.recebido.codigoErro, c.codigo);
    EXPECT_FALSE(tarefa.emTransacaoNaConclusao) << c.codigo;
    EXPECT_EQ(tarefa.linhasNaConclusao, 0) << c.codigo;
    EXPECT_EQ(p.Chamadas(), (std::vector<std::string>{"preparar", "fechar"})) << c.codigo;  // not hidden
    EXPECT_EQ(tarefa.ordem, (std::vector<std::string>{"concluir", "liberar"})) << c.codigo;
  }
  EXPECT_EQ(Empresas(), 0);
}

TEST_F(ExecucaoImportacao, CancelMidwayRollsBackWhatTheOperationLeftOpen) {
  progresso.CancelarNaEtapa(ui::EtapaEmAndamento(4));
  TTarefaTeste tarefa(db->Sessao(), progresso, Fim::AguardarCancelamento);
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db->Sessao());

  EXPECT_TRUE(r.cancelado);
  EXPECT_FALSE(r.sucesso);
  EXPECT_TRUE(tarefa.recebido.cancelado);
  EXPECT_FALSE(tarefa.emTransacaoNaConclusao);
  EXPECT_EQ(tarefa.linhasNaConclusao, 0);
  EXPECT_EQ(Empresas(), 0);
}

TEST_F(ExecucaoImportacao, CancelStopsAStatementInTheEngineAndTheSessionStaysUsable) {
  progresso.CancelarDuranteEspera(ui::EtapaEmAndamento(4), 150ms);
  TTarefaTeste tarefa(db->Sessao(), progresso, Fim::ComandoLongo);
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db->Sessao());

  EXPECT_TRUE(tarefa.comandoCancelado);
  EXPECT_TRUE(r.cancelado);
  EXPECT_FALSE(r.sucesso);
  EXPECT_FALSE(r.erro);  // the statement the cancel stopped is no error of the run
  EXPECT_FALSE(db->Sessao().EmTransacao());
  EXPECT_EQ(tarefa.linhasNaConclusao, 0);

  // The session goes on working, in and out of transactions.
  db->Sessao().IniciarTransacao();
  db->Sessao().ExecutarSQL("INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO) VALUES (2, 9)");
  db->Sessao().ConfirmarTransacao();
  EXPECT_EQ(Empresas(), 1);
}

TEST_F(ExecucaoImportacao, CancelLeftOverFromAnEarlierRunDoesNotStopTheNext) {
  {
    progresso.CancelarNaEtapa(ui::EtapaEmAndamento(4));
    TTarefaTeste tarefa(db->Sessao(), progresso, Fim::AguardarCancelamento);
    ASSERT_TRUE(TExecucaoImportacao::Executar(tarefa, progresso, db->Sessao()).cancelado);
  }
  teste::TProgressoRoteiro outro;
  TTarefaTeste tarefa(db->Sessao(), outro, Fim::Confirmar);
  outro.SolicitarCancelamento();
  const auto r = TExecucaoImportacao::Executar(tarefa, outro, db->Sessao());
  EXPECT_TRUE(r.sucesso);
  EXPECT_FALSE(r.cancelado);
  EXPECT_EQ(Empresas(), TTarefaTeste::kLinhas);
}

TEST_F(ExecucaoImportacao, ErrorOfTheHandlingPropagatesAfterFreeingAndClosing) {
  TTarefaTeste tarefa(db->Sessao(), progresso, Fim::Confirmar);
  tarefa.falharNaConclusao = true;
  EXPECT_THROW(TExecucaoImportacao::Executar(tarefa, progresso, db->Sessao()), std::logic_error);
  EXPECT_EQ(tarefa.ordem, (std::vector<std::string>{"concluir", "liberar"}));
  EXPECT_EQ(progresso.Chamadas().back(), "fechar");
}
