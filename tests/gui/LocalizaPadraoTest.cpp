// The key-entry dialogs typed as a user types: the fields each mode reaches,
// Localizar enabled only while a key is there, the inscription and the name
// clearing each other, digits only where digits belong, the protocol mask in
// upper case, and Fechar or Escape handing back no key.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AmbienteJanelas.h"
#include "LocalizaEmpresa.h"
#include "LocalizaProtocolo.h"
#include "LocalizaTrabalhador.h"

namespace tuvo::gui {
namespace {

// Types a text key by key; QTest::keyClicks knows only ASCII keys.
void Digitar(QWidget* campo, const QString& texto) {
  // Each character goes out as a Key_unknown click carrying the character as its text, so
  // non-ASCII letters such as "ã" reach the field.
  for (const QChar c : texto) QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST(LocalizaPadrao, EachCompanyModeReachesItsFirstFields) {
  // A mode, and whether the name and PIS fields are visible in it.
  struct Caso {
    int modo;
    bool razao, pis;
  };
  for (const Caso c : {Caso{1, false, false}, Caso{2, true, false}, Caso{3, true, true}}) {
    SCOPED_TRACE(c.modo);
    TfrmLocalizaEmpresa d(c.modo);
    EXPECT_EQ(d.windowTitle().toStdString(), "Localizar Empresa");
    // isVisibleTo the dialog answers before show(), since the dialog itself is never shown here.
    EXPECT_TRUE(d.Inscricao()->isVisibleTo(&d));
    EXPECT_EQ(d.RazaoSocial()->isVisibleTo(&d), c.razao);
    EXPECT_EQ(d.Pis()->isVisibleTo(&d), c.pis);
  }
}

TEST(LocalizaPadrao, TypingANameClearsTheInscriptionAndTheKeyIsTheUpperCasedName) {
  TfrmLocalizaEmpresa d(3);
  d.show();
  EXPECT_FALSE(d.BotaoLocalizar()->isEnabled());
  QTest::keyClicks(d.Inscricao(), "45a723");  // the letter is not taken
  EXPECT_EQ(d.Inscricao()->text().toStdString(), "45723");
  EXPECT_TRUE(d.BotaoLocalizar()->isEnabled());
  // Typing the name empties the inscription typed before it.
  Digitar(d.RazaoSocial(), QString::fromUtf8("mercado são"));
  EXPECT_TRUE(d.Inscricao()->text().isEmpty());
  // Return triggers the default button, which hides the dialog.
  QTest::keyClick(d.RazaoSocial(), Qt::Key_Return);  // Localizar is the default button
  EXPECT_FALSE(d.isVisible());
  // The key is "RAZAO-" plus the upper-cased name, accents included: "mercado são" becomes
  // "MERCADO SÃO".
  EXPECT_EQ(d.Chave(), "RAZAO-MERCADO SÃO");
}

TEST(LocalizaPadrao, TypingAnInscriptionClearsTheNameAndClearingItDisablesLocalizar) {
  TfrmLocalizaEmpresa d(2);
  d.show();
  QTest::keyClicks(d.RazaoSocial(), "padaria");
  QTest::keyClicks(d.Inscricao(), "123");
  EXPECT_TRUE(d.RazaoSocial()->text().isEmpty());
  // Three backspaces empty "123", and with no key left Localizar turns off.
  for (int i = 0; i < 3; ++i) QTest::keyClick(d.Inscricao(), Qt::Key_Backspace);
  EXPECT_FALSE(d.BotaoLocalizar()->isEnabled());
  QTest::keyClick(d.Inscricao(), Qt::Key_Return);  // a disabled default button does nothing
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Chave(), "");
}

TEST(LocalizaPadrao, FecharAndEscapeHandBackNoKey) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Fechar");
    TfrmLocalizaTrabalhador d;
    d.show();
    // A PIS is typed first, so closing discards a key that was present.
    QTest::keyClicks(d.Pis(), "12022334455");
    if (escape)
      QTest::keyClick(d.Pis(), Qt::Key_Escape);
    else
      d.BotaoFechar()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Confirmado());
    EXPECT_EQ(d.Chave(), "");
  }
}

TEST(LocalizaPadrao, TheWorkerKeyIsThePisOrTheUpperCasedName) {
  TfrmLocalizaTrabalhador d;
  d.show();
  EXPECT_EQ(d.windowTitle().toStdString(), "Localizar Trabalhador");
  // Twelve digits typed; the field keeps the first eleven.
  QTest::keyClicks(d.Pis(), "120223344559");  // eleven digits at most
  EXPECT_EQ(d.Pis()->text().toStdString(), "12022334455");
  d.BotaoLocalizar()->click();
  EXPECT_EQ(d.Chave(), "PIS/PASEP-12022334455");

  TfrmLocalizaTrabalhador n;
  n.show();
  QTest::keyClicks(n.Pis(), "1202");
  // With both fields typed, the name typed last gives the key.
  Digitar(n.Nome(), QString::fromUtf8("josé"));
  n.BotaoLocalizar()->click();
  EXPECT_EQ(n.Chave(), "NOME-JOSÉ");
}

TEST(LocalizaPadrao, TheProtocolIsTypedInUpperCaseGroupsAndWinsOverTheOtherFields) {
  // Mode 2 with a text that Texto() returns unchanged.
  TfrmLocalizaProtocolo d(2, QStringLiteral("arquivos"));
  d.show();
  EXPECT_EQ(d.windowTitle().toStdString(), "Localizar Protocolo");
  EXPECT_FALSE(d.Nome()->isVisible());
  EXPECT_TRUE(d.Pis()->isVisible());
  EXPECT_EQ(d.Texto().toStdString(), "arquivos");
  EXPECT_FALSE(d.BotaoLocalizar()->isEnabled());  // the mask's dots are no key
  QTest::keyClicks(d.Inscricao(), "45723174000110");
  d.Protocolo()->setFocus();
  // Moves the cursor to the start of the mask so typing fills it from the first position.
  d.Protocolo()->home(false);
  QTest::keyClicks(d.Protocolo(), "abcd1234ef");
  // Letters are upper-cased, and the mask's separators and unfilled places remain in the text.
  EXPECT_EQ(d.Protocolo()->text().toStdString(), "ABCD1234.EF..");
  d.BotaoLocalizar()->click();
  // The protocol gives the key even though an inscription was typed too.
  EXPECT_EQ(d.Chave(), "PROTOCOLO-ABCD1234.EF..");
}

TEST(LocalizaPadrao, WithoutAProtocolThePisEnablesLocalizarOnlyInModeTwo) {
  TfrmLocalizaProtocolo um(1);
  um.show();
  // Mode 1 has no PIS field, so only mode 2 can search by PIS.
  EXPECT_FALSE(um.Pis()->isVisible());

  TfrmLocalizaProtocolo d(2);
  d.show();
  QTest::keyClicks(d.Pis(), "12022334455");
  EXPECT_TRUE(d.BotaoLocalizar()->isEnabled());
  d.BotaoLocalizar()->click();
  EXPECT_EQ(d.Chave(), "PIS/PASEP-12022334455");
}

TEST(LocalizaPadrao, TheModeThreeSearchRecordComesBackFromTheModalDialog) {
  // The callback answers the modal dialog that PerguntarRegistro opens, which must be a company
  // search in mode 3.
  teste::QuandoModal([](QWidget* w) {
    auto* d = qobject_cast<TfrmLocalizaEmpresa*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Modo(), 3);
    QTest::keyClicks(d->Pis(), "12022334455");
    // Key_Enter, the keypad key, also accepts the dialog.
    QTest::keyClick(d->Pis(), Qt::Key_Enter);
  });
  const TRegistroBusca r = TfrmLocalizaEmpresa::PerguntarRegistro(nullptr);
  EXPECT_TRUE(r.achado);
  // A PIS search comes back with tipo "F" and the bare digits, without the "PIS/PASEP-" prefix.
  EXPECT_EQ(r.tipo, "F");
  EXPECT_EQ(r.valor, "12022334455");

  teste::QuandoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  // Escape closes the dialog and the record reports nothing found.
  EXPECT_FALSE(TfrmLocalizaEmpresa::PerguntarRegistro(nullptr).achado);
}

}  // namespace
}  // namespace tuvo::gui
