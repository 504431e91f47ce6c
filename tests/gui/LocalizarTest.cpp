// The search dialog, typed as a user types: a name fragment found and its node
// selected in the main window's tree, an empty text and a text with no hit,
// and the keys that force the target and take digits only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "Localizar.h"
#include "Principal.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"

namespace tuvo::gui {
namespace {

// Each test first opens the program through the window fixture, so the session and the messenger
// exist before any dialog is built. The two tree tests register a handler with QuandoModal and
// then run Comando::Localizar. The handler drives the dialog while it is modal, and the checks on
// the main window's tree run only after it closes. The last test builds the dialog on the current
// session and calls Localizar() itself. It reads each outcome through UltimoCodigo: the first six
// characters of the last message, or an empty string when nothing was sent.
class LocalizarTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
  }
  std::string UltimoCodigo() const {
    return mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto.substr(0, 6);
  }
};

TEST_F(LocalizarTest, ANameFragmentIsFoundAndItsNodeSelected) {
  TfrmPrincipal janela;
  teste::QuandoModal([&](QWidget* w) {
    auto* d = qobject_cast<TfrmLocalizar*>(w);
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->Conteudo(), "boa vista");
    // Return fires the default button, so the search runs with no click on Localizar.
    QTest::keyClick(d->Conteudo(), Qt::Key_Return);  // Localizar is the default button
    ASSERT_EQ(d->Grade()->rowCount(), 1);
    EXPECT_EQ(d->Grade()->item(0, 0)->text().toStdString(), "MERCADO BOA VISTA LTDA");
    EXPECT_EQ(d->Grade()->item(0, 1)->text().toStdString(), "45.723.174/0001-10");
    EXPECT_TRUE(d->BotaoFechar()->isDefault());
    d->BotaoFechar()->click();
  });
  // ExecutarComando returns only after the handler has closed the dialog, so the selection read
  // next is the one the dialog left behind.
  janela.ExecutarComando(Comando::Localizar);
  const TNoArvore no = janela.Arvore()->Selecionado();
  ASSERT_TRUE(no);
  EXPECT_EQ(janela.Arvore()->Texto(no), "MERCADO BOA VISTA LTDA");
  EXPECT_TRUE(janela.NavegacaoHabilitada());
}

TEST_F(LocalizarTest, AWorkerByPisIsSelectedUnderItsCompany) {
  TfrmPrincipal janela;
  teste::QuandoModal([&](QWidget* w) {
    auto* d = qobject_cast<TfrmLocalizar*>(w);
    ASSERT_NE(d, nullptr);
    // Choosing the PIS key fixes the target: the combo moves to index 1 and is locked, and from
    // then on the text field takes digits only.
    QTest::mouseClick(d->Chave(ChaveLocalizar::Pis), Qt::LeftButton);
    EXPECT_EQ(d->ProcurarPor()->currentIndex(), 1);
    EXPECT_FALSE(d->ProcurarPor()->isEnabled());
    QTest::keyClicks(d->Conteudo(), "12A022334455");  // the letter is not taken
    EXPECT_EQ(d->Conteudo()->text().toStdString(), "12022334455");
    d->BotaoLocalizar()->click();
    ASSERT_EQ(d->Grade()->rowCount(), 1);
    EXPECT_EQ(d->Grade()->item(0, 0)->text().toStdString(), "JOSE CARLOS LIMA");
    // Mouse events on an item view go to its viewport, so the cell's centre is taken in viewport
    // coordinates.
    const QPoint celula = d->Grade()->visualItemRect(d->Grade()->item(0, 0)).center();
    QTest::mouseClick(d->Grade()->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(d->Grade()->viewport(), Qt::LeftButton, {}, celula);
    // If the double click left the dialog open, it is closed here so that ExecutarComando can
    // return and the test fails instead of waiting forever.
    if (d->isVisible()) {
      ADD_FAILURE() << "a double click on the grid does not close the dialog";
      d->BotaoFechar()->click();
    }
  });
  janela.ExecutarComando(Comando::Localizar);
  const TNoArvore no = janela.Arvore()->Selecionado();
  ASSERT_TRUE(no);
  EXPECT_EQ(janela.Arvore()->Texto(no), "JOSE CARLOS LIMA");
  // Level 2 is what the tree reports for the worker node found below its company.
  EXPECT_EQ(janela.Arvore()->Nivel(no), 2);
}

TEST_F(LocalizarTest, AnEmptyTextAndATextWithoutHitsAreTold) {
  TfrmLocalizar d(global::SessaoAtual(), mensageiro);
  // With an empty field the Localizar button starts disabled, so both searches below call
  // Localizar() directly.
  EXPECT_FALSE(d.BotaoLocalizar()->isEnabled());
  QTest::keyClicks(d.Conteudo(), "   ");
  // Blanks only are treated as an empty text, and 990405 is the code expected for it.
  d.Localizar();
  EXPECT_EQ(UltimoCodigo(), "990405");
  d.Conteudo()->setText(QStringLiteral("NINGUEM"));
  d.Localizar();
  EXPECT_EQ(UltimoCodigo(), "990092");
  EXPECT_EQ(d.Grade()->rowCount(), 0);
  EXPECT_FALSE(d.Resultado());
}

}  // namespace
}  // namespace tuvo::gui
