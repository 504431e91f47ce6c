// The import progress window driving real background runs over the database:
// steps and progress written by the worker reach the widgets while it runs, the
// result handling runs on the user-interface thread, "&Cancelar" stops the run
// and nothing it inserted is left, and the window cannot be closed meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "AmbienteJanelas.h"
#include "ProgImporta.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"

namespace tuvo::gui {
namespace {

using namespace std::chrono_literals;

// Waits on the worker until the test's side says so (bounded, so a broken test
// cannot hang the run).
void Aguardar(const std::atomic<bool>& sinal) {
  // The limit of 2000 waits of 5 ms bounds the hold at about 10 s, after which the worker goes on
  // as if released.
  for (int i = 0; i < 2000 && !sinal.load(); ++i) std::this_thread::sleep_for(5ms);
}

// A task that runs on the worker. It stops after marking step 1 until `prosseguir` is set, then
// inserts numbered company rows in one transaction. It records the threads and the result it sees,
// so each test can check where each part ran.
class TTarefaFalsa : public TTarefaImportacao {
 public:
  TTarefaFalsa(TIbxUtils& sessao, TfrmProgImporta& janela) : sessao_(sessao), janela_(janela) {}

  std::string Titulo() const override { return "Importação de Teste"; }
  ui::TEtapas Etapas() const override {
    // Four steps, the last with empty text, so the tests can check how a step line without text is
    // shown or hidden.
    return {"Validando arquivo", "Validando informações", "Incluindo informações na base", ""};
  }

  bool Executar(ui::IProgresso& p) override {
    // Saved so the tests can show the run was not on the application's thread.
    threadExecucao = QThread::currentThread();
    p.MarcarEtapa(ui::EtapaEmAndamento(1));
    p.DefinirTotalProgresso(10);
    // Set only after step 1 and the total of 10 have been reported, so a test that sees this flag
    // can expect those values to be on their way to the window.
    primeiraEtapa = true;
    Aguardar(prosseguir);
    p.MarcarEtapa(ui::EtapaConcluida(1));
    // Step 2 is skipped on purpose; the progress test expects neither marker shown for it.
    p.MarcarEtapa(ui::EtapaEmAndamento(3));
    // The task never rolls back itself. The cancel test checks afterwards that no transaction is
    // open and that no row is left.
    sessao_.IniciarTransacao();
    // Inserts until cancelled, or 10 rows when told to finish.
    for (int i = 1; i <= 1000000; ++i) {
      // Polled before each insert, so a cancel stops the run within one row.
      if (p.CancelamentoSolicitado()) return false;
      // With concluirApos = 10, rows 1 to 10 go in and the loop leaves at i = 11. With 0 it runs
      // until cancelled, capped at a million rows.
      if (concluirApos > 0 && i > concluirApos) break;
      sessao_.ExecutarSQL(
          "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
          "VALUES (1, " +
          std::to_string(i) + ", 'EMPRESA', 'E')");
      // One step per row. With the total of 10 set above, ten rows bring the bar to 10, as the
      // progress test expects.
      p.AvancarProgresso(false);
      // Atomic because the cancel test polls it from the user-interface thread while this loop
      // writes it.
      inseridas = i;
    }
    sessao_.ConfirmarTransacao();
    p.MarcarEtapa(ui::EtapaConcluida(3));
    // The run ends with step 4 still in progress, which is the state the progress test reads.
    p.MarcarEtapa(ui::EtapaEmAndamento(4));
    return true;
  }
  std::string CodigoErro() const override { return {}; }
  // Hides early only on a successful run with `esconder` set, so a failed or cancelled run still
  // concludes with the window shown.
  bool EsconderAntesDeConcluir(const TResultadoImportacao& r) const override { return esconder && r.sucesso; }
  void ConcluirImportacao(const TResultadoImportacao& r) override {
    threadConclusao = QThread::currentThread();
    recebido = r;
    // Read during the conclusion, so the tests can tell whether the window was hidden before or
    // after the result was handled.
    janelaVisivelNaConclusao = janela_.isVisible();
  }

  // These three are atomic because the worker and the test's modal callback touch them at the same
  // time; the plain fields below are set before the run or read after it returns.
  std::atomic<bool> primeiraEtapa{false};
  std::atomic<bool> prosseguir{false};
  std::atomic<int> inseridas{0};
  int concluirApos = 0;  // 0: until cancelled
  bool esconder = false;
  QThread* threadExecucao = nullptr;
  QThread* threadConclusao = nullptr;
  TResultadoImportacao recebido;
  bool janelaVisivelNaConclusao = false;

 private:
  TIbxUtils& sessao_;
  TfrmProgImporta& janela_;
};

class ProgImportaTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    // Opens the program without its tree, which these tests do not use.
    AbrirPrograma(/*comArvore=*/false);
  }
  // Counts company rows through the current session, the same session the task writes through.
  int Empresas() {
    return global::SessaoAtual().AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA")->Campo("N").AsInteger();
  }
};

// A run shorter than the window's delay shows no window at all; one that
// outlasts it shows the window, and once the run passes its point of no return
// "&Cancelar" is disabled.
TEST_F(ProgImportaTest, ShortRunsShowNoWindowAndTheCancelGoesAwayAtThePointOfNoReturn) {
  TfrmProgImporta janela;
  // With a 2000 ms delay, a three-row run ends before the window would appear, so the modal hook
  // never sees it.
  janela.DefinirAtrasoExibicao(std::chrono::milliseconds(2000));
  TTarefaFalsa curta(global::SessaoAtual(), janela);
  curta.concluirApos = 3;
  curta.prosseguir = true;
  bool mostrada = false;
  teste::QuandoModal([&](QWidget* w) { mostrada = w == &janela; });
  EXPECT_TRUE(janela.Executar(curta, global::SessaoAtual()).sucesso);
  EXPECT_FALSE(mostrada);

  TfrmProgImporta outra;
  // Overrides the run so that the first thing it does is pass the point of no return, then waits
  // until the test lets it finish.
  struct TSemRetorno : TTarefaFalsa {
    using TTarefaFalsa::TTarefaFalsa;
    bool Executar(ui::IProgresso& p) override {
      encerrado = p.EncerrarCancelamento();
      Aguardar(prosseguir);
      return true;
    }
    std::atomic<bool> encerrado{false};
  } tarefa(global::SessaoAtual(), outra);
  bool desabilitado = false;
  teste::QuandoModal([&](QWidget*) {
    // Waits up to 5 s for the cancel button to be disabled, which shows that EncerrarCancelamento
    // reached the window.
    desabilitado = QTest::qWaitFor([&] { return !outra.BotaoCancelar()->isEnabled(); }, 5000);
    outra.Cancelar();  // refused: nothing to cancel any more
    tarefa.prosseguir = true;
  });
  // Unlike the first run, this one blocks on `prosseguir`, so the window is shown and the hook
  // above runs.
  const TResultadoImportacao r = outra.Executar(tarefa, global::SessaoAtual());
  EXPECT_TRUE(tarefa.encerrado);
  EXPECT_TRUE(desabilitado);
  EXPECT_TRUE(r.sucesso);
  // The refused Cancelar must not turn the result into a cancel.
  EXPECT_FALSE(r.cancelado);
}

TEST_F(ProgImportaTest, StepsAndProgressOfTheWorkerReachTheWindowWhileItRuns) {
  TfrmProgImporta janela;
  TTarefaFalsa tarefa(global::SessaoAtual(), janela);
  tarefa.concluirApos = 10;
  bool vistoDuranteExecucao = false;
  bool modal = false;
  teste::QuandoModal([&](QWidget* w) {
    // The window must be modal, and the hook must fire for this window and not for another.
    modal = w == &janela && janela.isModal();
    // The worker is held after its first step: the window must show it now.
    vistoDuranteExecucao = QTest::qWaitFor(
        [&] { return janela.MarcadorAndamento(1)->isVisible() && janela.Barra()->maximum() == 10; }, 5000);
    tarefa.prosseguir = true;
  });
  const TResultadoImportacao r = janela.Executar(tarefa, global::SessaoAtual());

  EXPECT_TRUE(modal);
  EXPECT_TRUE(vistoDuranteExecucao);
  EXPECT_TRUE(r.sucesso);
  EXPECT_FALSE(r.cancelado);
  EXPECT_EQ(Empresas(), 10);
  // The run happens off the user-interface thread, while the result handling happens on it.
  EXPECT_NE(tarefa.threadExecucao, qApp->thread());
  EXPECT_EQ(tarefa.threadConclusao, qApp->thread());
  // Visible during the conclusion because `esconder` is false; hidden once Executar has returned.
  EXPECT_TRUE(tarefa.janelaVisivelNaConclusao);
  EXPECT_FALSE(janela.isVisible());

  // The window title stays fixed while the task's title goes to its own label.
  EXPECT_EQ(janela.windowTitle().toStdString(), "Importação");
  EXPECT_EQ(janela.Titulo().toStdString(), "Importação de Teste");
  EXPECT_EQ(janela.Etapa(3)->text().toStdString(), "Incluindo informações na base");
  // Steps 1 and 3 done, 2 never started, 4 in progress (its line shown though it has no text).
  const struct {
    int etapa;
    bool andamento, concluido;
  } marcas[] = {{1, false, true}, {2, false, false}, {3, false, true}, {4, true, false}};
  for (const auto& m : marcas) {
    SCOPED_TRACE(m.etapa);
    // isVisibleTo is used because the window is already hidden here, and isVisible would report
    // false for every marker.
    EXPECT_EQ(janela.MarcadorAndamento(m.etapa)->isVisibleTo(&janela), m.andamento);
    EXPECT_EQ(janela.MarcadorConcluido(m.etapa)->isVisibleTo(&janela), m.concluido);
  }
  EXPECT_TRUE(janela.Etapa(4)->isVisibleTo(&janela));
  EXPECT_EQ(janela.Barra()->value(), 10);
}

TEST_F(ProgImportaTest, PreparingHidesStepsWithoutTextAndEveryMarker) {
  TfrmProgImporta janela;
  // A marker set before preparing shows that PrepararEtapas clears markers left from earlier.
  janela.MarcarEtapa(ui::EtapaConcluida(2));
  janela.PrepararEtapas("Importação de Arquivo de Saldo Rescisório",
                        {"Acessando Voltrana", "Validando Informações", "Incluindo informações na base", ""});
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    // Only step 4, whose text is empty, is hidden.
    EXPECT_EQ(janela.Etapa(n)->isVisibleTo(&janela), n < 4);
    EXPECT_FALSE(janela.MarcadorAndamento(n)->isVisibleTo(&janela));
    EXPECT_FALSE(janela.MarcadorConcluido(n)->isVisibleTo(&janela));
  }
  EXPECT_EQ(janela.Etapa(1)->text().toStdString(), "Acessando Voltrana");
  EXPECT_EQ(janela.BotaoCancelar()->text().toStdString(), "&Cancelar");
}

TEST_F(ProgImportaTest, CancelarStopsTheRunAndLeavesNoRowOfIt) {
  TfrmProgImporta janela;
  TTarefaFalsa tarefa(global::SessaoAtual(), janela);
  // concluirApos stays 0, so the run inserts until it is cancelled.
  tarefa.prosseguir = true;
  bool linhasAntesDoCancelamento = false;
  teste::QuandoModal([&](QWidget*) {
    // Waits until at least 20 rows are in, so the cancel has inserted work to undo.
    linhasAntesDoCancelamento = QTest::qWaitFor([&] { return tarefa.inseridas >= 20; }, 10000);
    QTest::mouseClick(janela.BotaoCancelar(), Qt::LeftButton);
    // Checked right after the click, before the worker has stopped: the button is disabled and the
    // warning is up at once.
    EXPECT_FALSE(janela.BotaoCancelar()->isEnabled());
    EXPECT_TRUE(janela.Aviso()->isVisible());
  });
  const TResultadoImportacao r = janela.Executar(tarefa, global::SessaoAtual());

  EXPECT_TRUE(linhasAntesDoCancelamento);
  EXPECT_TRUE(r.cancelado);
  EXPECT_FALSE(r.sucesso);
  EXPECT_TRUE(tarefa.recebido.cancelado);
  EXPECT_EQ(tarefa.threadConclusao, qApp->thread());
  // No transaction is left open and every inserted row is gone.
  EXPECT_FALSE(global::SessaoAtual().EmTransacao());
  EXPECT_EQ(Empresas(), 0);
  EXPECT_FALSE(janela.isVisible());
  // The session goes on working after the cancel.
  Executar("INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) VALUES (1, 7, 'E')");
  EXPECT_EQ(Empresas(), 1);
}

TEST_F(ProgImportaTest, TheWindowCannotBeClosedWhileTheRunGoesOn) {
  TfrmProgImporta janela;
  TTarefaFalsa tarefa(global::SessaoAtual(), janela);
  tarefa.concluirApos = 3;
  // Starts as true, so a hook that never ran fails the checks below.
  bool fechouPorAltF4 = true, fechouPorEscape = true;
  teste::QuandoModal([&](QWidget*) {
    // Tries to close only once the run is held at its first step, so a run is certainly going on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tarefa.primeiraEtapa.load(); }, 5000));
    // Alt+F4 reaches a window as a close request.
    janela.close();
    fechouPorAltF4 = !janela.isVisible();
    // Escape, which would normally reject a dialog, must also leave the window open.
    QTest::keyClick(&janela, Qt::Key_Escape);
    fechouPorEscape = !janela.isVisible();
    tarefa.prosseguir = true;
  });
  const TResultadoImportacao r = janela.Executar(tarefa, global::SessaoAtual());
  EXPECT_FALSE(fechouPorAltF4);
  EXPECT_FALSE(fechouPorEscape);
  EXPECT_TRUE(r.sucesso);
  EXPECT_FALSE(janela.isVisible());
}

TEST_F(ProgImportaTest, AModeThatHidesTheWindowOnSuccessHandlesTheResultWithoutIt) {
  TfrmProgImporta janela;
  TTarefaFalsa tarefa(global::SessaoAtual(), janela);
  tarefa.concluirApos = 1;
  // With `esconder` set and a successful run, the window is hidden before ConcluirImportacao and
  // no modal hook is needed.
  tarefa.esconder = true;
  tarefa.prosseguir = true;
  const TResultadoImportacao r = janela.Executar(tarefa, global::SessaoAtual());
  EXPECT_TRUE(r.sucesso);
  EXPECT_FALSE(tarefa.janelaVisivelNaConclusao);
}

TEST_F(ProgImportaTest, CancelarOutsideARunDoesNothing) {
  TfrmProgImporta janela;
  janela.Cancelar();
  // With no run going on, neither the cancel flag nor the warning changes.
  EXPECT_FALSE(janela.CancelamentoSolicitado());
  EXPECT_TRUE(janela.Aviso()->isHidden());
}

}  // namespace
}  // namespace tuvo::gui
