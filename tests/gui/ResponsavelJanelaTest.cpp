// The responsible's form in the main window, driven as a user drives it:
// Alterar, a new name typed, Salvar answered yes renames the tree's root; a
// refused field keeps the form editing with the focus on it; Cancelar shows
// the stored row again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "JanelaPrincipalTeste.h"
#include "Principal.h"
#include "Responsavel.h"
#include "app/Global.h"

namespace tuvo::gui {
namespace {

class ResponsavelJanelaTest : public teste::TesteJanelaPrincipal {
 protected:
  void SetUp() override {
    teste::TesteJanelaPrincipal::SetUp();
    form = qobject_cast<TfrmResponsavel*>(janela->FrameVisivel());
    ASSERT_NE(form, nullptr);
  }
  void Renomear(const char* nome) {
    form->BotaoAlterar()->click();
    form->RazaoSocial()->selectAll();
    QTest::keyClicks(form->RazaoSocial(), nome);
  }

  TfrmResponsavel* form = nullptr;
};

TEST_F(ResponsavelJanelaTest, SalvarRenamesTheRoot) {
  Renomear("ESCRITORIO CONTABIL NOVO");
  EXPECT_FALSE(janela->NavegacaoHabilitada());
  mensageiro.Responder(ui::ResultadoSim);
  form->BotaoSalvar()->click();
  EXPECT_EQ(UltimoCodigo(), "000001");
  EXPECT_EQ(janela->Arvore()->Texto(janela->Arvore()->Primeiro()), "ESCRITORIO CONTABIL NOVO");
  EXPECT_TRUE(form->Navegando());
  EXPECT_TRUE(janela->NavegacaoHabilitada());
}

// Browsing, the responsible's fields sit on the single tab page "Responsável"
// and take no keys; Alterar opens the page and Cancelar locks it again.
TEST_F(ResponsavelJanelaTest, TheFieldsAreReadOnlyWhileBrowsingAndOpenWithAlterar) {
  QTabWidget* paginas = form->Paginas();
  ASSERT_NE(paginas, nullptr);
  ASSERT_EQ(paginas->count(), 1);
  EXPECT_EQ(paginas->tabText(0).toStdString(), "Responsável");
  ASSERT_TRUE(form->Navegando());
  for (QWidget* c : std::initializer_list<QWidget*>{form->Tipo(), form->Numero(), form->RazaoSocial(), form->DDD()})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  const QString antes = form->RazaoSocial()->text();
  QTest::keyClicks(form->RazaoSocial(), "X");
  EXPECT_EQ(form->RazaoSocial()->text(), antes);
  form->BotaoAlterar()->click();
  for (QWidget* c : std::initializer_list<QWidget*>{form->Tipo(), form->Numero(), form->RazaoSocial(), form->DDD()})
    EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
  form->BotaoCancelar()->click();
  EXPECT_FALSE(form->RazaoSocial()->isEnabled());
}

TEST_F(ResponsavelJanelaTest, ARefusedFieldKeepsTheFormEditing) {
  Renomear("ESCRITORIO  CONTABIL");
  form->BotaoSalvar()->click();
  EXPECT_EQ(UltimoCodigo(), "000177");
  // The message names the field the focus goes to.
  const std::string texto = mensageiro.Ultima().texto;
  EXPECT_NE(texto.find("\nCampo: Razão Social"), std::string::npos) << texto;
  EXPECT_FALSE(form->Navegando());
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->RazaoSocial());
  form->BotaoCancelar()->click();
  EXPECT_TRUE(form->Navegando());
  EXPECT_EQ(form->RazaoSocial()->text().toStdString(), "ESCRITORIO CONTABIL MODELO LTDA");
}

TEST_F(ResponsavelJanelaTest, ANoToTheQuestionKeepsTheFormEditing) {
  Renomear("ESCRITORIO CONTABIL NOVO");
  mensageiro.Responder(ui::ResultadoNao);
  form->BotaoSalvar()->click();
  EXPECT_EQ(UltimoCodigo(), "000035");
  EXPECT_FALSE(form->Navegando());
  EXPECT_EQ(janela->Arvore()->Texto(janela->Arvore()->Primeiro()), "ESCRITORIO CONTABIL MODELO LTDA");
}

TEST_F(ResponsavelJanelaTest, KeyingACompanysInscriptionFillsTheFormWithIt) {
  form->BotaoAlterar()->click();
  form->Numero()->clear();
  form->Numero()->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(form->Numero(), "45723174000110");  // the last digit moves the focus on
  QApplication::processEvents();
  EXPECT_EQ(form->RazaoSocial()->text().toStdString(), "MERCADO BOA VISTA LTDA");
  EXPECT_EQ(form->Numero()->text().toStdString(), "45.723.174/0001-10");
  EXPECT_EQ(form->Contato()->text().toStdString(), "");
}

// The name and address texts take what is typed as their rule will: upper
// case, accents dropped, other characters left out, the cursor kept in place.
TEST_F(ResponsavelJanelaTest, NameAndAddressTextsDropAccentsAsTheyAreTyped) {
  form->BotaoAlterar()->click();
  QApplication::processEvents();
  form->RazaoSocial()->clear();
  form->RazaoSocial()->setFocus(Qt::TabFocusReason);
  teste::DigitarTexto(form->RazaoSocial(), QString::fromUtf8("padaria são joão-2"));
  EXPECT_EQ(form->RazaoSocial()->text().toStdString(), "PADARIA SAO JOAO2");
  form->RazaoSocial()->setCursorPosition(7);
  teste::DigitarTexto(form->RazaoSocial(), QString::fromUtf8(" ç"));
  EXPECT_EQ(form->RazaoSocial()->text().toStdString(), "PADARIA C SAO JOAO2");
  EXPECT_EQ(form->RazaoSocial()->cursorPosition(), 9);
  form->Cidade()->clear();
  form->Cidade()->setFocus(Qt::TabFocusReason);
  teste::DigitarTexto(form->Cidade(), QString::fromUtf8("Brasília"));
  EXPECT_EQ(form->Cidade()->text().toStdString(), "BRASILIA");
  EXPECT_FALSE(form->Email()->toolTip().contains(QStringLiteral("acento")));
  EXPECT_TRUE(form->Logradouro()->toolTip().contains(QStringLiteral("acento")));
}

// A full CEP moves the focus on once, to UF; a Tab pressed right after by
// habit does not skip UF.
TEST_F(ResponsavelJanelaTest, AFullCepMovesOnOnceAndTheUsersTabDoesNotSkipAField) {
  form->BotaoAlterar()->click();
  QApplication::processEvents();  // Alterar's own focus on Tipo
  form->CEP()->clear();
  form->CEP()->setFocus(Qt::TabFocusReason);
  form->CEP()->home(false);
  QTest::keyClicks(form->CEP(), "71234567");
  QApplication::processEvents();
  EXPECT_EQ(form->CEP()->text().toStdString(), "71234-567");
  EXPECT_EQ(QApplication::focusWidget(), form->UF());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->UF());
  // The next Tab is the user's own: it moves on.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->Contato());
}

// The area code keeps its four digits as typed ("0071") through saving and
// reading back; an empty one stays empty when the field is left.
TEST_F(ResponsavelJanelaTest, TheAreaCodeKeepsItsFourDigitsAndAnEmptyOneStaysEmpty) {
  form->BotaoAlterar()->click();
  QApplication::processEvents();  // Alterar's own focus on Tipo
  form->DDD()->clear();
  form->DDD()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form->DDD(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(form->DDD()->text().toStdString(), "");

  form->DDD()->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(form->DDD(), "71");
  form->Telefone()->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(form->DDD()->text().toStdString(), "0071");

  form->DDD()->clear();
  form->DDD()->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(form->DDD(), "0071");
  mensageiro.Responder(ui::ResultadoSim);
  form->BotaoSalvar()->click();
  ASSERT_TRUE(form->Navegando()) << mensageiro.Ultima().texto;
  janela->RecarregarArvore();
  form->MostrarDados();
  EXPECT_EQ(form->DDD()->text().toStdString(), "0071");
}

}  // namespace
}  // namespace tuvo::gui
