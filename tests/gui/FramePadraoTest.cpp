// The base data frame: browse mode, the edit mode and clearing the fields;
// Escape that asks before throwing typed data away and leaves a date's
// calendar to close alone; a Tab right after an automatic move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "AmbienteJanelas.h"
#include "EditData.h"
#include "FramePadrao.h"
#include "Navegacao.h"

namespace tuvo::gui {
namespace {

// Stands in for the navigation panel and only records what the frame asks of it: each
// HabilitarNavegacao call as a (habilitar, painel) pair in call order, and each
// ExibirCadastroSelecionado call as one more in recargas.
class TNavegacaoRegistrada : public INavegacao {
 public:
  void HabilitarNavegacao(bool habilitar, bool painel) override { chamadas.push_back({habilitar, painel}); }
  void ExibirCadastroSelecionado() override { ++recargas; }
  std::vector<std::pair<bool, bool>> chamadas;
  int recargas = 0;
};

class FramePadraoTest : public ::testing::Test {
 protected:
  TNavegacaoRegistrada navegacao;
  // Declared after navegacao, so it is destroyed first, while the pointer handed to it in SetUp
  // still refers to a live object.
  TFramePadrao frame{QStringLiteral("frmTeste"), QStringLiteral("Cadastro de Teste")};
  QLineEdit* nome = nullptr;
  QComboBox* lista = nullptr;
  QComboBox* busca = nullptr;
  QDoubleSpinBox* valor = nullptr;

  void SetUp() override {
    frame.DefinirNavegacao(&navegacao);
    // Each field starts with a value that clearing must remove: the text "JOSE", index 1 ("RJ"),
    // the edit text "51" and 12.5.
    nome = new QLineEdit(QStringLiteral("JOSE"));
    lista = new QComboBox;
    lista->addItems({QStringLiteral("SP"), QStringLiteral("RJ")});
    lista->setCurrentIndex(1);
    busca = new QComboBox;
    busca->setEditable(true);
    busca->addItem(QStringLiteral("5121"));
    // The typed "51" differs from the only entry "5121", so clearing has to empty the edit text
    // itself and not just the selected index.
    busca->setEditText(QStringLiteral("51"));
    valor = new QDoubleSpinBox;
    valor->setValue(12.5);
    for (QWidget* w : std::initializer_list<QWidget*>{nome, lista, busca, valor}) frame.Corpo()->addWidget(w);
    // The mode is static and shared by every frame and test, so each test starts from Visualizando
    // whatever mode the test before it left.
    TFramePadrao::DefinirModo(ModoEdicao::Visualizando);
  }
};

TEST_F(FramePadraoTest, StartsBrowsingWithAlterAndDeleteShown) {
  EXPECT_EQ(frame.Titulo().toStdString(), "Cadastro de Teste");
  EXPECT_FALSE(frame.BotaoAlterar()->isHidden());
  EXPECT_FALSE(frame.BotaoExcluir()->isHidden());
  EXPECT_TRUE(frame.BotaoSalvar()->isHidden());
  EXPECT_FALSE(frame.BotaoSalvar()->isEnabled());
  EXPECT_TRUE(frame.BotaoCancelar()->isHidden());
  EXPECT_FALSE(frame.BotaoCancelar()->isEnabled());
  // The & marks the mnemonic letter of each button, so the texts are compared with it included.
  EXPECT_EQ(frame.BotaoAlterar()->text().toStdString(), "Al&terar");
  EXPECT_EQ(frame.BotaoExcluir()->text().toStdString(), "Excl&uir");
}

TEST_F(FramePadraoTest, AlterLocksNavigationAndShowsSaveAndCancelInTheirPlaces) {
  // The frame is sized, shown and its events processed so the layout gives the buttons real
  // positions before they are read.
  frame.resize(600, 300);
  frame.show();
  QApplication::processEvents();
  const int xAlterar = frame.BotaoAlterar()->x();
  const int xExcluir = frame.BotaoExcluir()->x();
  frame.Alterar();
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Alterando);
  EXPECT_FALSE(frame.Navegando());
  // Alterar makes exactly one navigation call.
  ASSERT_EQ(navegacao.chamadas.size(), 1u);
  EXPECT_EQ(navegacao.chamadas[0], std::make_pair(false, true));  // the panel itself stays enabled
  EXPECT_TRUE(frame.BotaoAlterar()->isHidden());
  EXPECT_TRUE(frame.BotaoExcluir()->isHidden());
  EXPECT_TRUE(frame.BotaoSalvar()->isVisible());
  EXPECT_TRUE(frame.BotaoCancelar()->isEnabled());
  // The buttons were just hidden and shown, so events are processed again to let the layout place
  // Save and Cancel before their x is compared.
  QApplication::processEvents();
  EXPECT_EQ(frame.BotaoSalvar()->x(), xAlterar);
  EXPECT_EQ(frame.BotaoCancelar()->x(), xExcluir);
  EXPECT_EQ(nome->text().toStdString(), "JOSE");  // altering keeps the fields
}

// Unlike altering while browsing, where the fields stay, Alterar on a frame already inserting
// keeps the Inserindo mode and empties the fields.
TEST_F(FramePadraoTest, AlterWhileInsertingClearsTheFieldsFirst) {
  TFramePadrao::DefinirModo(ModoEdicao::Inserindo);
  frame.Alterar();
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Inserindo);
  EXPECT_TRUE(nome->text().isEmpty());
}

TEST_F(FramePadraoTest, SaveGoesBackToBrowsingAndCancelAlsoReloadsTheRecord) {
  frame.Alterar();
  frame.Salvar();
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Visualizando);
  EXPECT_TRUE(frame.Navegando());
  EXPECT_EQ(navegacao.chamadas.back(), std::make_pair(true, true));
  // Save enables navigation again without reloading the record; only Cancel reloads it, so
  // recargas goes from 0 to 1.
  EXPECT_EQ(navegacao.recargas, 0);
  frame.Alterar();
  frame.Cancelar();
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Visualizando);
  EXPECT_TRUE(frame.Navegando());
  EXPECT_EQ(navegacao.recargas, 1);
}

TEST_F(FramePadraoTest, EscapePressesCancelWhileEditing) {
  // The window has to be active, with the field focused, for the key clicks to go through the
  // focused field and reach the frame's Escape handling.
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  nome->setFocus();
  QTest::keyClick(nome, Qt::Key_Escape);  // browsing: nothing to cancel
  EXPECT_EQ(navegacao.recargas, 0);
  frame.Alterar();
  nome->setFocus();
  QTest::keyClick(nome, Qt::Key_Escape);
  EXPECT_EQ(navegacao.recargas, 1);
  EXPECT_TRUE(frame.Navegando());
}

// Clearing is checked per widget kind: text emptied, combo index -1 with both entries kept,
// editable combo text emptied, spin box set to 0.0.
TEST_F(FramePadraoTest, ClearingEmptiesEditsListsAndNumbers) {
  frame.LimparCampos();
  EXPECT_TRUE(nome->text().isEmpty());
  EXPECT_EQ(lista->currentIndex(), -1);
  EXPECT_EQ(lista->count(), 2);  // the entries stay
  EXPECT_TRUE(busca->currentText().isEmpty());
  EXPECT_EQ(valor->value(), 0.0);
}

struct CasoFiltro {
  TFramePadrao::Filtro filtro;
  const char* digitado;
  const char* resultado;
};

class FiltroDigitacaoTest : public ::testing::TestWithParam<CasoFiltro> {};

// keyClicks sends one key event per character, so the filter judges each typed key; a setText
// would go around it.
TEST_P(FiltroDigitacaoTest, KeepsOnlyTheCharactersTheFilterAllows) {
  QLineEdit campo;
  TFramePadrao::AplicarFiltro(&campo, GetParam().filtro);
  QTest::keyClicks(&campo, QString::fromUtf8(GetParam().digitado));
  EXPECT_EQ(campo.text().toStdString(), GetParam().resultado);
}

// Worked cases: Digitos keeps 1, 2, 3 and 4 and drops a, - and the space; Letras keeps letters and
// spaces and drops 2 and -; LetrasDigitos drops only the comma.
INSTANTIATE_TEST_SUITE_P(Filters, FiltroDigitacaoTest,
                         ::testing::Values(CasoFiltro{TFramePadrao::Filtro::Digitos, "12a3-4 ", "1234"},
                                           CasoFiltro{TFramePadrao::Filtro::Letras, "Ana 2x-", "Ana x"},
                                           CasoFiltro{TFramePadrao::Filtro::LetrasDigitos, "Rua 10, ap 2",
                                                      "Rua 10 ap 2"}));

TEST(FramePadraoAvanco, AFullFieldAndAChosenEntryMoveTheFocusOn) {
  TFramePadrao frame(QStringLiteral("frmAvanco"), QString());
  auto* uf = new QLineEdit;
  // With a limit of 2, "S" leaves the focus on the field and "P" fills it and moves the focus to
  // the list.
  uf->setMaxLength(2);
  auto* lista = new QComboBox;
  lista->addItems({QStringLiteral("A"), QStringLiteral("B")});
  auto* ultimo = new QLineEdit;
  frame.Corpo()->addWidget(uf);
  frame.Corpo()->addWidget(lista);
  frame.Corpo()->addWidget(ultimo);
  frame.AtivarAvancoAutomatico();
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  uf->setFocus();
  QTest::keyClicks(uf, QStringLiteral("S"));
  EXPECT_TRUE(uf->hasFocus());
  QTest::keyClicks(uf, QStringLiteral("P"));
  EXPECT_TRUE(lista->hasFocus());
  // The activated signal is emitted as a user's choice of entry 1 would emit it, and the move on
  // to the last field is checked.
  emit lista->activated(1);
  EXPECT_TRUE(ultimo->hasFocus());
}

// After a field filled up and moved the focus on, a Tab the user presses at
// once stays on the field reached; the next one moves on; a key typed in
// between makes the Tab an ordinary one.
TEST(FramePadraoAvanco, ATabRightAfterAnAutomaticMoveDoesNotSkipTheFieldReached) {
  TFramePadrao frame(QStringLiteral("frmAvanco"), QString());
  auto* uf = new QLineEdit;
  uf->setMaxLength(2);
  auto* segundo = new QLineEdit;
  auto* terceiro = new QLineEdit;
  for (QWidget* w : std::initializer_list<QWidget*>{uf, segundo, terceiro}) frame.Corpo()->addWidget(w);
  frame.AtivarAvancoAutomatico();
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  uf->setFocus();
  // "SP" fills the two-character field, which moves the focus to segundo; the Tab pressed right
  // after is expected to leave it there.
  QTest::keyClicks(uf, QStringLiteral("SP"));
  ASSERT_TRUE(segundo->hasFocus());
  QTest::keyClick(segundo, Qt::Key_Tab);
  EXPECT_TRUE(segundo->hasFocus());
  QTest::keyClick(segundo, Qt::Key_Tab);
  EXPECT_TRUE(terceiro->hasFocus());

  uf->setFocus();
  // The field is emptied first so that "RJ" fills it again and causes a second automatic move.
  uf->clear();
  QTest::keyClicks(uf, QStringLiteral("RJ"));
  ASSERT_TRUE(segundo->hasFocus());
  QTest::keyClicks(segundo, QStringLiteral("X"));
  QTest::keyClick(segundo, Qt::Key_Tab);
  EXPECT_TRUE(terceiro->hasFocus());
}

// Escape on a form being edited: with nothing typed it cancels at once; with
// something typed it asks, "Não" by default, and cancels only on "Sim"; in a
// date's open calendar it closes the calendar alone.
class FramePadraoEscapeTest : public teste::TesteJanelas {
 protected:
  // The base SetUp runs first, since it prepares the message recorder the tests read; Alterar runs
  // last, with the window active, so every test starts editing with nothing typed.
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    frame.DefinirNavegacao(&navegacao);
    nome = new QLineEdit;
    data = new TEditData;
    frame.Corpo()->addWidget(nome);
    frame.Corpo()->addWidget(data);
    TFramePadrao::DefinirModo(ModoEdicao::Visualizando);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.Alterar();
  }

  TNavegacaoRegistrada navegacao;
  TFramePadrao frame{QStringLiteral("frmEscape"), QStringLiteral("Cadastro de Teste")};
  QLineEdit* nome = nullptr;
  TEditData* data = nullptr;
};

TEST_F(FramePadraoEscapeTest, WithNothingTypedEscapeCancelsWithoutAsking) {
  nome->setFocus();
  QTest::keyClick(nome, Qt::Key_Escape);
  EXPECT_TRUE(frame.Navegando());
  // No question was recorded, so the cancel happened without asking.
  EXPECT_TRUE(mensageiro.Mensagens().empty());
}

TEST_F(FramePadraoEscapeTest, WithSomethingTypedEscapeAsksAndKeepsItUnlessTheAnswerIsYes) {
  nome->setFocus();
  QTest::keyClicks(nome, QStringLiteral("ANA"));
  EXPECT_TRUE(frame.Alterado());
  // The answer is set before the Escape, because the question is asked while the key click is
  // being handled.
  mensageiro.Responder(ui::ResultadoNao);
  QTest::keyClick(nome, Qt::Key_Escape);
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto, "Descartar os dados digitados?");
  EXPECT_EQ(mensageiro.Ultima().botaoPadrao, ui::BotaoNao);
  // After "Não" the frame stays in editing and the typed "ANA" is kept.
  EXPECT_FALSE(frame.Navegando());
  EXPECT_EQ(nome->text().toStdString(), "ANA");

  mensageiro.Responder(ui::ResultadoSim);
  QTest::keyClick(nome, Qt::Key_Escape);
  EXPECT_EQ(mensageiro.Mensagens().size(), 2u);
  EXPECT_TRUE(frame.Navegando());
  // A second question was asked, and after "Sim" the frame is browsing again.
  EXPECT_EQ(navegacao.recargas, 1);  // Cancelar shows the stored record again

  // A new edit starts clean.
  frame.Alterar();
  // The typed-data flag is cleared by the new Alterar, so a later Escape would not ask again.
  EXPECT_FALSE(frame.Alterado());
}

TEST_F(FramePadraoEscapeTest, EscapeInTheDatesCalendarClosesOnlyTheCalendar) {
  data->AbrirCalendario();
  QCalendarWidget* c = data->Calendario();
  ASSERT_TRUE(data->PainelCalendario()->isVisible());
  // The focused widget is read from the application rather than assumed, and its class name is
  // printed if it is outside the calendar's panel.
  QWidget* foco = QApplication::focusWidget();
  ASSERT_NE(foco, nullptr);
  ASSERT_TRUE(data->PainelCalendario()->isAncestorOf(foco)) << foco->metaObject()->className();
  QTest::keyClick(foco, Qt::Key_Escape);
  EXPECT_FALSE(data->PainelCalendario()->isVisible());
  EXPECT_FALSE(c->isVisible());
  // Escape closed the calendar only: the frame is still editing and no question was asked.
  EXPECT_FALSE(frame.Navegando());
  EXPECT_TRUE(mensageiro.Mensagens().empty());
  EXPECT_TRUE(data->Edicao()->hasFocus());
  // A date picked in the calendar counts as typed.
  data->AbrirCalendario();
  // clicked is emitted with a date as a click on a day would emit it, and the frame then counts
  // the form as typed.
  emit c->clicked(QDate(2024, 4, 15));
  EXPECT_TRUE(frame.Alterado());
}

}  // namespace
}  // namespace tuvo::gui
