// The command line's progress display: plain step lines when the error stream
// is not a terminal, markers and a bar redrawn in place when it is, and Ctrl+C
// (SIGINT) cancelling a background run, which is rolled back and ends with
// exit status 130.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "Cli.h"
#include "ProgressoCli.h"
#include "files/ExecucaoImportacao.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"

using namespace tuvo;
using namespace std::chrono_literals;

namespace {

const ui::TEtapas kEtapas = {"Validando arquivo", "Validando informações", "Incluindo informações na base", ""};

void Passos(cli::TProgressoCli& p) {
  p.PrepararEtapas("Importação de Folha de Pagamento", kEtapas);
  p.MarcarEtapa(1);
  p.DefinirTotalProgresso(4);
  p.AvancarProgresso(false);
  p.AvancarProgresso(true);
  p.MarcarEtapa(5);
  p.MarcarEtapa(4);  // a step without text shows nothing
  p.MarcarEtapa(9);  // not a marker
  p.Fechar();
}

}  // namespace

TEST(ProgressoCli, PlainLinesWhenNotATerminal) {
  std::ostringstream saida;
  cli::TProgressoCli p(saida, false);
  Passos(p);
  EXPECT_EQ(saida.str(),
            "Importação de Folha de Pagamento\n"
            "Etapa: Validando arquivo\n"
            "Concluído: Validando arquivo\n");
}

TEST(ProgressoCli, MarkersAndABarRedrawnInPlaceOnATerminal) {
  std::ostringstream saida;
  cli::TProgressoCli p(saida, true);
  Passos(p);
  const std::string s = saida.str();
  EXPECT_NE(s.find("Importação de Folha de Pagamento\n"), std::string::npos);
  EXPECT_NE(s.find("  [..] Validando arquivo\n"), std::string::npos);
  EXPECT_NE(s.find("\r\033[K  " + cli::TProgressoCli::Barra(2, 5)), std::string::npos);
  // The bar is wiped before a step line and at the end.
  EXPECT_NE(s.find("\r\033[K  [ok] Validando arquivo\n"), std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 4), "\r\033[K");
}

TEST(ProgressoCli, BarShowsShareAndCounts) {
  struct Caso {
    int64_t posicao, total;
    int largura;
    std::string esperado;
  };
  const Caso casos[] = {
      {0, 10, 10, "[..........]   0% 0/10"},
      {5, 10, 10, "[#####.....]  50% 5/10"},
      {10, 10, 10, "[##########] 100% 10/10"},
      {12, 10, 10, "[##########] 100% 10/10"},  // more advances than the total
      {3, 0, 4, "[....]   0% 0/0"},
  };
  for (const auto& c : casos) EXPECT_EQ(cli::TProgressoCli::Barra(c.posicao, c.total, c.largura), c.esperado);
}

TEST(ProgressoCli, ExitStatusOfARun) {
  TResultadoImportacao r;
  r.sucesso = true;
  EXPECT_EQ(cli::CodigoSaidaExecucao(r), cli::SaidaOk);
  r.cancelado = true;  // the cancel came after the data was committed
  EXPECT_EQ(cli::CodigoSaidaExecucao(r), cli::SaidaOk);
  r.sucesso = false;
  r.erro = std::make_exception_ptr(std::runtime_error("cancelado no motor"));
  EXPECT_EQ(cli::CodigoSaidaExecucao(r), cli::SaidaCancelado);
  r.cancelado = false;
  EXPECT_EQ(cli::CodigoSaidaExecucao(r), cli::SaidaErro);
  r.erro = nullptr;
  EXPECT_EQ(cli::CodigoSaidaExecucao(r), cli::SaidaRecusado);
}

namespace {

// Inserts rows in a transaction and then waits for a cancel.
class TTarefaInterrompida : public TTarefaImportacao {
 public:
  explicit TTarefaInterrompida(TIbxUtils& s) : sessao_(s) {}
  std::string Titulo() const override { return "Importação de Folha de Pagamento"; }
  ui::TEtapas Etapas() const override { return kEtapas; }
  bool Executar(ui::IProgresso& p) override {
    p.MarcarEtapa(3);
    sessao_.IniciarTransacao();
    for (int i = 1; i <= 3; ++i)
      sessao_.ExecutarSQL("INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO) VALUES (1, " +
                          std::to_string(i) + ")");
    pronta = true;
    for (int i = 0; i < 2000 && !p.CancelamentoSolicitado(); ++i) std::this_thread::sleep_for(5ms);
    return false;
  }
  std::string CodigoErro() const override { return "0250"; }
  void ConcluirImportacao(const TResultadoImportacao&) override {}

  std::atomic<bool> pronta{false};

 private:
  TIbxUtils& sessao_;
};

volatile sig_atomic_t sinaisAntesDaCaptura = 0;
extern "C" void SinalDoTeste(int) { sinaisAntesDaCaptura = sinaisAntesDaCaptura + 1; }

}  // namespace

TEST(ProgressoCli, CtrlCCancelsTheRunWhichRollsBackAndExitsWith130) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  // The test's own handler takes any SIGINT that arrives outside the display's
  // wait, so that none ends the test process.
  struct sigaction teste {
  }, anterior{};
  teste.sa_handler = SinalDoTeste;
  sigemptyset(&teste.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &teste, &anterior), 0);

  std::ostringstream saida;
  cli::TProgressoCli p(saida, false);
  TTarefaInterrompida tarefa(db.Sessao());
  std::atomic<bool> fim{false};
  std::thread usuario([&] {
    while (!tarefa.pronta) std::this_thread::sleep_for(5ms);
    for (int i = 0; i < 250 && !fim; ++i) {
      kill(getpid(), SIGINT);
      std::this_thread::sleep_for(20ms);
    }
  });
  const auto r = TExecucaoImportacao::Executar(tarefa, p, db.Sessao());
  fim = true;
  usuario.join();
  sigaction(SIGINT, &anterior, nullptr);

  EXPECT_TRUE(r.cancelado);
  EXPECT_FALSE(r.sucesso);
  EXPECT_EQ(cli::CodigoSaidaExecucao(r), cli::SaidaCancelado);
  EXPECT_FALSE(db.Sessao().EmTransacao());
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 0);
  EXPECT_NE(saida.str().find("Cancelando"), std::string::npos);
}

namespace {

// Answers a fixed result without touching the database.
class TTarefaFixa : public TTarefaImportacao {
 public:
  explicit TTarefaFixa(bool resultado) : resultado_(resultado) {}
  std::string Titulo() const override { return "Importação"; }
  ui::TEtapas Etapas() const override { return kEtapas; }
  bool Executar(ui::IProgresso& p) override {
    p.MarcarEtapa(1);
    p.MarcarEtapa(5);
    return resultado_;
  }
  std::string CodigoErro() const override { return resultado_ ? "" : "0385"; }
  void ConcluirImportacao(const TResultadoImportacao&) override {}

 private:
  bool resultado_;
};

}  // namespace

TEST(ProgressoCli, BackgroundRunOnStandardErrorAnswersTheExitStatus) {
  TIbxUtils semBanco;
  TTarefaFixa aceita(true), recusada(false);
  EXPECT_EQ(cli::ExecutarEmSegundoPlano(aceita, semBanco), cli::SaidaOk);
  EXPECT_EQ(cli::ExecutarEmSegundoPlano(recusada, semBanco), cli::SaidaRecusado);
}
