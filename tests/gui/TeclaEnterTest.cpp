// Enter and Escape over the data-entry forms: Enter presses the shown form's
// default button ("&Nova Empresa", "&Novo Trabalhador") while it is shown and
// enabled and never Salvar; Escape cancels an edit; in the first-run wizard
// Enter in the embedded form reaches the wizard's "&Avançar".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CaminhosEntrada.h"
#include "Empresas.h"
#include "Entrada.h"
#include "JanelaPrincipalTeste.h"
#include "Responsavel.h"
#include "app/Global.h"

namespace tuvo::gui {
namespace {

class TeclaEnterTest : public teste::TesteJanelaPrincipal {
 protected:
  void SetUp() override {
    teste::TesteJanelaPrincipal::SetUp();
    form = qobject_cast<TfrmResponsavel*>(janela->FrameVisivel());
    ASSERT_NE(form, nullptr);
  }
  TfrmResponsavel* form = nullptr;
};

TEST_F(TeclaEnterTest, EnterOnTheResponsibleStartsANewCompany) {
  ASSERT_TRUE(form->BotaoNovaEmpresa()->isVisible());
  QTest::keyClick(form->RazaoSocial(), Qt::Key_Return);
  auto* empresas = qobject_cast<TfrmEmpresas*>(janela->FrameVisivel());
  ASSERT_NE(empresas, nullptr);
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Inserindo);
  EXPECT_FALSE(empresas->Navegando());
  EXPECT_FALSE(janela->NavegacaoHabilitada());
  EXPECT_FALSE(empresas->BotaoNovoTrabalhador()->isVisible());

  // Editing, Enter presses nothing (never Salvar); Escape cancels.
  QTest::keyClick(empresas->RazaoSocial(), Qt::Key_Return);
  EXPECT_FALSE(empresas->Navegando());
  EXPECT_TRUE(mensageiro.Mensagens().empty());
  QTest::keyClick(empresas->RazaoSocial(), Qt::Key_Escape);
  EXPECT_TRUE(janela->NavegacaoHabilitada());
  EXPECT_EQ(janela->FrameVisivel(), form);
  EXPECT_TRUE(form->BotaoNovaEmpresa()->isEnabled());
}

TEST_F(TeclaEnterTest, WhileTheResponsibleIsEditedEnterDoesNotSave) {
  form->BotaoAlterar()->click();
  EXPECT_FALSE(form->BotaoNovaEmpresa()->isVisible());
  form->RazaoSocial()->selectAll();
  QTest::keyClicks(form->RazaoSocial(), "OUTRO NOME");
  QTest::keyClick(form->RazaoSocial(), Qt::Key_Enter);
  EXPECT_FALSE(form->Navegando());
  EXPECT_TRUE(mensageiro.Mensagens().empty());  // no save question
  // Escape throws the typed name away once the user agrees.
  mensageiro.Responder(ui::ResultadoSim);
  QTest::keyClick(form->RazaoSocial(), Qt::Key_Escape);
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto, "Descartar os dados digitados?");
  EXPECT_TRUE(form->Navegando());
  EXPECT_TRUE(form->BotaoNovaEmpresa()->isVisible());
  EXPECT_EQ(form->RazaoSocial()->text().toStdString(), "ESCRITORIO CONTABIL MODELO LTDA");
}

class TeclaEnterAssistenteTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma(/*comArvore=*/false);
  }
};

TEST_F(TeclaEnterAssistenteTest, EnterInTheEmbeddedFormPressesAvancar) {
  TfrmEntrada entrada;
  TCaminhosEntrada::Registrar(entrada);
  entrada.Escolher(OpcaoEntrada::CadastrarResponsavel);
  entrada.show();
  entrada.BotaoAvancar()->click();
  auto* f = entrada.PainelResponsavel()->findChild<TfrmResponsavel*>();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->BotaoNovaEmpresa()->isVisible());
  QTest::keyClick(f->RazaoSocial(), Qt::Key_Return);
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto.rfind("000129 - ", 0), 0u) << mensageiro.Ultima().texto;
  EXPECT_TRUE(entrada.isVisible());
}

}  // namespace
}  // namespace tuvo::gui
