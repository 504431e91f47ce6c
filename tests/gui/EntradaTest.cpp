// The first-run wizard's shell: choices, paths, heights and buttons.
#include "Entrada.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tuvo::gui {
namespace {

TEST(Entrada, ShowsItsTextsChoicesAndButtons) {
  TfrmEntrada e;
  EXPECT_EQ(e.windowTitle().toStdString(), "TUVO Eletrônica");
  EXPECT_EQ(e.Escolha(OpcaoEntrada::ImportarFolha)->text().toStdString(), "Importar Folha de Pagamento");
  EXPECT_EQ(e.Escolha(OpcaoEntrada::CadastrarResponsavel)->text().toStdString(), "Cadastrar Responsável");
  EXPECT_EQ(e.Escolha(OpcaoEntrada::RestaurarBackup)->text().toStdString(), "Restaurar Backup");
  EXPECT_EQ(e.BotaoVoltar()->text().toStdString(), "&Voltar");
  EXPECT_EQ(e.BotaoAvancar()->text().toStdString(), "&Avançar");
  EXPECT_EQ(e.BotaoCancelar()->text().toStdString(), "&Cancelar");
  const auto* texto1 = e.findChild<QLabel*>(QStringLiteral("lblTexto1"));
  ASSERT_NE(texto1, nullptr);
  EXPECT_EQ(texto1->text().toStdString(),
            "Esta é a primeira vez que o sistema está sendo executado. Para continuar\n"
            "é necessário que os dados do responsável sejam cadastrados.");
}

TEST(Entrada, ChoicesWithoutAPathAreDisabled) {
  TfrmEntrada e;
  for (auto o : {OpcaoEntrada::ImportarFolha, OpcaoEntrada::CadastrarResponsavel, OpcaoEntrada::RestaurarBackup})
    EXPECT_FALSE(e.Escolha(o)->isEnabled());
  EXPECT_FALSE(e.BotaoAvancar()->isEnabled());
  EXPECT_FALSE(e.AvisoSemCaminhos()->isHidden());
  e.DefinirCaminho(OpcaoEntrada::RestaurarBackup, [](TfrmEntrada&) { return false; });
  EXPECT_TRUE(e.AvisoSemCaminhos()->isHidden());
  EXPECT_TRUE(e.Escolha(OpcaoEntrada::RestaurarBackup)->isEnabled());
  EXPECT_TRUE(e.Escolha(OpcaoEntrada::RestaurarBackup)->isChecked());
  EXPECT_TRUE(e.BotaoAvancar()->isEnabled());
}

TEST(Entrada, AdvanceRunsTheChosenPathAndClosesOnlyOnSuccess) {
  TfrmEntrada e;
  int chamadas = 0;
  bool desabilitadoDurante = false;
  bool sucesso = false;
  e.DefinirCaminho(OpcaoEntrada::ImportarFolha, [&](TfrmEntrada& w) {
    ++chamadas;
    desabilitadoDurante = !w.isEnabled();
    return sucesso;
  });
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  e.BotaoAvancar()->click();
  EXPECT_EQ(chamadas, 1);
  EXPECT_TRUE(desabilitadoDurante);
  EXPECT_TRUE(e.isVisible());
  EXPECT_TRUE(e.isEnabled());
  sucesso = true;
  e.BotaoAvancar()->click();
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(e.result(), QDialog::Accepted);
}

TEST(Entrada, TheResponsibleFormGrowsTheWindowAndVoltarShrinksIt) {
  TfrmEntrada e;
  e.DefinirCaminho(OpcaoEntrada::CadastrarResponsavel, [](TfrmEntrada& w) {
    w.ExibirPainelResponsavel(true);
    return false;
  });
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  EXPECT_EQ(e.height(), TfrmEntrada::AlturaNormal);
  EXPECT_TRUE(e.BotaoVoltar()->isHidden());
  EXPECT_TRUE(e.BotaoAvancar()->hasFocus() || QApplication::focusWidget() == nullptr);
  e.BotaoAvancar()->click();
  EXPECT_EQ(e.height(), TfrmEntrada::AlturaFormulario);
  EXPECT_TRUE(e.PainelResponsavelVisivel());
  EXPECT_FALSE(e.BotaoVoltar()->isHidden());
  e.BotaoVoltar()->click();
  EXPECT_EQ(e.height(), TfrmEntrada::AlturaNormal);
  EXPECT_FALSE(e.PainelResponsavelVisivel());
  EXPECT_TRUE(e.BotaoVoltar()->isHidden());
}

TEST(Entrada, CancelarClosesWithoutRunningAPath) {
  TfrmEntrada e;
  int chamadas = 0;
  e.DefinirCaminho(OpcaoEntrada::ImportarFolha, [&](TfrmEntrada&) { return ++chamadas > 0; });
  e.show();
  e.BotaoCancelar()->click();
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(e.result(), QDialog::Rejected);
  EXPECT_EQ(chamadas, 0);
}

}  // namespace
}  // namespace tuvo::gui
