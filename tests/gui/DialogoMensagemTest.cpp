// The message dialog and the desktop message port.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <thread>

#include "AmbienteJanelas.h"
#include "DialogoMensagem.h"
#include "JanelasQt.h"
#include "MensageiroQt.h"

namespace tuvo::gui {
namespace {

// Builds a message request from a kind, a button bit set and a default button index; the text
// defaults to "Texto" for tests where only the frame matters.
ui::TPedidoMensagem Pedido(ui::TipoMensagem tipo, unsigned botoes, int padrao, std::string texto = "Texto") {
  ui::TPedidoMensagem p;
  p.tipo = tipo;
  p.botoes = botoes;
  p.botaoPadrao = padrao;
  p.texto = std::move(texto);
  return p;
}

// Shows the dialog as the user would see it (active window, focus placed).
void Mostrar(TfrmMensagem& d) {
  // Focus, default-button and key tests need the dialog to be the active window; a fatal ASSERT
  // here ends only this helper, not the calling test.
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

// One parameter row per message kind: the expected window caption and whether an icon is shown.
struct CasoTipo {
  ui::TipoMensagem tipo;
  const char* titulo;
  bool icone;
};

class TipoMensagemTest : public ::testing::TestWithParam<CasoTipo> {};

TEST_P(TipoMensagemTest, KindGivesCaptionAndIcon) {
  TfrmMensagem d(Pedido(GetParam().tipo, ui::BotoesOK, ui::BotaoOK));
  EXPECT_EQ(d.windowTitle().toStdString(), GetParam().titulo);
  EXPECT_EQ(d.TemIcone(), GetParam().icone);
}

// Personalizada is the only kind listed without an icon, and it carries the program's own caption.
INSTANTIATE_TEST_SUITE_P(Kinds, TipoMensagemTest,
                         ::testing::Values(CasoTipo{ui::TipoMensagem::Aviso, "Atenção", true},
                                           CasoTipo{ui::TipoMensagem::Erro, "Erro", true},
                                           CasoTipo{ui::TipoMensagem::Informacao, "Informação", true},
                                           CasoTipo{ui::TipoMensagem::Confirmacao, "Confirma", true},
                                           CasoTipo{ui::TipoMensagem::Personalizada, "TUVO Eletrônica", false}));

TEST(DialogoMensagem, ShowsOneButtonPerBitInIndexOrderWithItsCaption) {
  // 0x7FF sets bits 0 through 10, one per button index up to BotaoAjuda, so eleven buttons are
  // expected.
  TfrmMensagem d(Pedido(ui::TipoMensagem::Confirmacao, 0x7FF, ui::BotaoSim));
  const auto botoes = d.findChildren<QPushButton*>();
  ASSERT_EQ(botoes.size(), 11);
  for (int i = 0; i <= ui::BotaoAjuda; ++i) {
    ASSERT_NE(d.Botao(i), nullptr) << i;
    EXPECT_EQ(d.Botao(i)->text().toStdString(), ui::LegendaBotao(i));
  }
  // Laid out left to right in index order.
  d.layout()->activate();
  for (int i = 1; i <= ui::BotaoAjuda; ++i) EXPECT_LT(d.Botao(i - 1)->x(), d.Botao(i)->x()) << i;
}

TEST(DialogoMensagem, SetsWithoutABitHaveNoSuchButton) {
  TfrmMensagem d(Pedido(ui::TipoMensagem::Confirmacao, ui::BotoesSimNaoCancelar, ui::BotaoSim));
  EXPECT_NE(d.Botao(ui::BotaoSim), nullptr);
  EXPECT_NE(d.Botao(ui::BotaoNao), nullptr);
  EXPECT_NE(d.Botao(ui::BotaoCancelar), nullptr);
  EXPECT_EQ(d.Botao(ui::BotaoOK), nullptr);
  // Only the three bits of BotoesSimNaoCancelar yield buttons; OK, not in the set, gets none.
  EXPECT_EQ(d.findChildren<QPushButton*>().size(), 3);
}

TEST(DialogoMensagem, TextIsWordWrappedAndShownAsPlainText) {
  // The text holds markup characters that must come through literally: with plain-text format the
  // label keeps <b> and & as typed.
  TfrmMensagem d(Pedido(ui::TipoMensagem::Informacao, ui::BotoesOK, ui::BotaoOK, "FE0224 - <b>Texto</b> & mais"));
  EXPECT_TRUE(d.Texto()->wordWrap());
  EXPECT_EQ(d.Texto()->textFormat(), Qt::PlainText);
  EXPECT_EQ(d.Texto()->text().toStdString(), "FE0224 - <b>Texto</b> & mais");
}

// focado is the button that must hold focus and be the default; resultadoEnter and resultadoEsc
// are the results expected from Return and Escape.
struct CasoTecla {
  unsigned botoes;
  int padrao;
  int focado;  // the button with the focus
  int resultadoEnter;
  int resultadoEsc;
};

class TeclaMensagemTest : public ::testing::TestWithParam<CasoTecla> {};

TEST_P(TeclaMensagemTest, DefaultButtonHasFocusAndEnterAnswersIt) {
  const auto& c = GetParam();
  TfrmMensagem d(Pedido(ui::TipoMensagem::Confirmacao, c.botoes, c.padrao));
  Mostrar(d);
  ASSERT_NE(d.Botao(c.focado), nullptr);
  EXPECT_TRUE(d.Botao(c.focado)->hasFocus());
  EXPECT_TRUE(d.Botao(c.focado)->isDefault());
  // Return goes to whichever widget holds focus, so the result also confirms that the focused
  // button is the one answered.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), c.resultadoEnter);
}

TEST_P(TeclaMensagemTest, EscapeAnswersCancelElseNoElseOk) {
  const auto& c = GetParam();
  TfrmMensagem d(Pedido(ui::TipoMensagem::Confirmacao, c.botoes, c.padrao));
  Mostrar(d);
  // Escape ignores the default button: cases with the same set but different defaults expect the
  // same result.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), c.resultadoEsc);
}

// In the third row the default Sim is not in the OK-only set, so OK takes focus. In the last row,
// a set without Cancelar still answers ResultadoCancelar on Escape.
INSTANTIATE_TEST_SUITE_P(
    ButtonSets, TeclaMensagemTest,
    ::testing::Values(
        // kind 3, buttons 3, default 1: "&Não" focused, Enter answers 7
        CasoTecla{ui::BotoesSimNao, ui::BotaoNao, ui::BotaoNao, ui::ResultadoNao, ui::ResultadoNao},
        CasoTecla{ui::BotoesSimNao, ui::BotaoSim, ui::BotaoSim, ui::ResultadoSim, ui::ResultadoNao},
        CasoTecla{ui::BotoesOK, ui::BotaoSim, ui::BotaoOK, ui::ResultadoOK, ui::ResultadoOK},  // default not in set
        CasoTecla{ui::BotoesSimNaoCancelar, ui::BotaoCancelar, ui::BotaoCancelar, ui::ResultadoCancelar,
                  ui::ResultadoCancelar},
        CasoTecla{ui::BotoesSimNaoCancelar, ui::BotaoSim, ui::BotaoSim, ui::ResultadoSim, ui::ResultadoCancelar},
        CasoTecla{(1u << ui::BotaoAbortar) | (1u << ui::BotaoRepetir) | (1u << ui::BotaoIgnorar), ui::BotaoRepetir,
                  ui::BotaoRepetir, ui::ResultadoRepetir, ui::ResultadoCancelar}));

struct CasoClique {
  int botao;
  int resultado;
};

class CliqueMensagemTest : public ::testing::TestWithParam<CasoClique> {};

TEST_P(CliqueMensagemTest, EachButtonClosesWithItsResult) {
  // 0x3FF sets bits 0 through 9, every button but help, so each parameter's index has a button to
  // click.
  TfrmMensagem d(Pedido(ui::TipoMensagem::Personalizada, 0x3FF, ui::BotaoOK));
  Mostrar(d);
  QTest::mouseClick(d.Botao(GetParam().botao), Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), GetParam().resultado);
}

// Each pair is a button index and the dialog result its click must give.
INSTANTIATE_TEST_SUITE_P(Buttons, CliqueMensagemTest,
                         ::testing::Values(CasoClique{0, 6}, CasoClique{1, 7}, CasoClique{2, 1}, CasoClique{3, 2},
                                           CasoClique{4, 3}, CasoClique{5, 4}, CasoClique{6, 5}, CasoClique{7, 8},
                                           CasoClique{8, 9}, CasoClique{9, 10}));

TEST(DialogoMensagem, HelpButtonDoesNotCloseTheDialog) {
  TfrmMensagem d(Pedido(ui::TipoMensagem::Informacao, ui::BotoesOK | (1u << ui::BotaoAjuda), ui::BotaoOK));
  Mostrar(d);
  // Help gives no answer: the dialog stays visible and is closed explicitly afterwards.
  QTest::mouseClick(d.Botao(ui::BotaoAjuda), Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  d.close();
}

// ------------------------------------------------------------- message port

using teste::QuandoModal;

TEST(MensageiroQt, ShowsTheDialogModallyAndAnswersTheButtonPressed) {
  TMensageiroQt m;
  std::string titulo;
  bool naoFocado = false;
  // QuandoModal runs the callback once the modal widget appears, while Exibir is still blocked;
  // what it sees is stored in locals and checked after Exibir returns.
  QuandoModal([&](QWidget* w) {
    auto* d = qobject_cast<TfrmMensagem*>(w);
    ASSERT_NE(d, nullptr);
    titulo = d->windowTitle().toStdString();
    QApplication::setActiveWindow(d);
    (void)QTest::qWaitForWindowActive(d);
    naoFocado = d->Botao(ui::BotaoNao)->hasFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  // With Não as the default and focused, Return makes Exibir answer ResultadoNao.
  const int r = m.Exibir(Pedido(ui::TipoMensagem::Confirmacao, ui::BotoesSimNao, ui::BotaoNao));
  EXPECT_EQ(r, ui::ResultadoNao);
  EXPECT_EQ(titulo, "Confirma");
  EXPECT_TRUE(naoFocado);
}

TEST(MensageiroQt, ShowsTheArrowCursorWhileTheUserAnswers) {
  TMensageiroQt m;
  Qt::CursorShape durante = Qt::WaitCursor;
  // The test pushes a wait cursor first. Exibir must show an arrow while the dialog is up and
  // leave the wait cursor on top afterwards.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QuandoModal([&](QWidget* w) {
    durante = QApplication::overrideCursor()->shape();
    w->close();
  });
  m.Exibir(Pedido(ui::TipoMensagem::Informacao, ui::BotoesOK, ui::BotaoOK));
  EXPECT_EQ(durante, Qt::ArrowCursor);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Pops the cursor pushed at the start so the override stack is left as it was.
  QApplication::restoreOverrideCursor();
}

TEST(MensageiroQt, SystemBoxIsAPlainMessageBoxWithOneOkButton) {
  TMensageiroQt m;
  QString texto, titulo;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  int botoes = 0;
  QuandoModal([&](QWidget* w) {
    auto* caixa = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(caixa, nullptr);
    texto = caixa->text();
    titulo = caixa->windowTitle();
    icone = caixa->icon();
    botoes = static_cast<int>(caixa->buttons().size());
    caixa->button(QMessageBox::Ok)->click();
  });
  // The Erro icon maps to QMessageBox::Critical, and the box has a single OK button, clicked in
  // the callback to close it.
  m.CaixaSistema("Arquivo MELQ.ini não existente.", "TUVO Eletrônica - Arquivo não encontrado", ui::IconeSistema::Erro);
  EXPECT_EQ(texto.toStdString(), "Arquivo MELQ.ini não existente.");
  EXPECT_EQ(titulo.toStdString(), "TUVO Eletrônica - Arquivo não encontrado");
  EXPECT_EQ(icone, QMessageBox::Critical);
  EXPECT_EQ(botoes, 1);
}

TEST(MensageiroQt, AWorkerThreadGetsItsAnswerFromTheInterfaceThread) {
  TMensageiroQt m;
  int resultado = -1;
  bool mostradoNaInterface = false;
  QuandoModal([&](QWidget* w) {
    // Records whether the dialog runs on the application's own thread even though Exibir was
    // called from the worker.
    mostradoNaInterface = QThread::currentThread() == qApp->thread();
    qobject_cast<TfrmMensagem*>(w)->Botao(ui::BotaoSim)->click();
  });
  std::thread t([&] { resultado = m.Exibir(Pedido(ui::TipoMensagem::Confirmacao, ui::BotoesSimNao, ui::BotaoNao)); });
  while (resultado == -1) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  t.join();
  EXPECT_EQ(resultado, ui::ResultadoSim);
  EXPECT_TRUE(mostradoNaInterface);
}

// ------------------------------------------------------------- windows port

TEST(JanelasQt, NamesTheActiveWindowAndTheFocusedControl) {
  QWidget janela;
  janela.setObjectName(QStringLiteral("frmTeste"));
  janela.setWindowTitle(QStringLiteral("Título da janela"));
  auto* botao = new QPushButton(QStringLiteral("OK"), &janela);
  botao->setObjectName(QStringLiteral("btnOK"));
  janela.show();
  QApplication::setActiveWindow(&janela);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
  botao->setFocus();
  // The window and control names come from objectName and the title from windowTitle of the active
  // window and the focus widget.
  TJanelasQt j;
  EXPECT_EQ(j.NomeJanelaAtiva().value_or(""), "frmTeste");
  EXPECT_EQ(j.TituloJanelaAtiva().value_or(""), "Título da janela");
  EXPECT_EQ(j.NomeControleFocado().value_or(""), "btnOK");
  std::optional<std::string> deOutraLinha = std::string("x");
  // Asked from a thread other than the interface thread, NomeJanelaAtiva answers no value; the
  // optional starts filled so an empty result shows the call overwrote it.
  std::thread t([&] { deOutraLinha = j.NomeJanelaAtiva(); });
  t.join();
  EXPECT_FALSE(deOutraLinha.has_value());
  janela.close();
}

TEST(JanelasQt, NoActiveWindowNamesNothing) {
  // With no active window neither name is reported.
  QApplication::setActiveWindow(nullptr);
  TJanelasQt j;
  EXPECT_FALSE(j.NomeJanelaAtiva().has_value());
  EXPECT_FALSE(j.NomeControleFocado().has_value());
}

}  // namespace
}  // namespace tuvo::gui
