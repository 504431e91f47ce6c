// The company form in the main window, driven as a user drives it: a new
// company keyed in (the CEI zero-filled, the area code left empty stays empty,
// Salvar adds its node under the root), the inscription of a company on file
// refused with 100207, Alterar renaming the node, a refused field keeping the
// form editing, and Excluir.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "Empresas.h"
#include "JanelaPrincipalTeste.h"
#include "Principal.h"
#include "app/Global.h"

namespace tuvo::gui {
namespace {

class EmpresasJanelaTest : public teste::TesteJanelaPrincipal {
 protected:
  TfrmEmpresas* Form() { return qobject_cast<TfrmEmpresas*>(janela->FrameDe(Frame::Empresas)); }
  static void Escolher(QComboBox* lista, const QString& inicio) { teste::EscolherItem(lista, inicio); }
};

TEST_F(EmpresasJanelaTest, ANewCompanyKeyedInGetsItsNodeUnderTheRoot) {
  janela->ExecutarComando(Comando::NovoEmpresa);
  TfrmEmpresas* f = Form();
  ASSERT_EQ(janela->FrameVisivel(), f);
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Inserindo);
  f->Tipo()->setCurrentIndex(1);  // CEI
  f->Numero()->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(f->Numero(), "123");
  QTest::keyClick(f->Numero(), Qt::Key_Tab);
  EXPECT_EQ(f->Numero()->text().toStdString(), "000000000123");
  f->Numero()->setText(QStringLiteral("500000000002"));  // a CEI with its check digit
  QTest::keyClicks(f->RazaoSocial(), "PADARIA NOVA");
  f->Logradouro()->setText(QStringLiteral("RUA DOIS 20"));
  f->Bairro()->setText(QStringLiteral("CENTRO"));
  f->Cidade()->setText(QStringLiteral("SANTOS"));
  f->CEP()->setText(QStringLiteral("11010000"));
  Escolher(f->UF(), QStringLiteral("SP"));
  f->DDD()->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(f->DDD(), Qt::Key_Tab);
  EXPECT_EQ(f->DDD()->text().toStdString(), "");
  // An empty area code is none: the save points at it.
  f->BotaoSalvar()->click();
  EXPECT_EQ(UltimoCodigo(), "100024");
  EXPECT_FALSE(f->Navegando());
  f->DDD()->setText(QStringLiteral("13"));
  f->Telefone()->setText(QStringLiteral("32345678"));
  Escolher(f->CNAE(), QStringLiteral("4711302"));
  Escolher(f->FPAS(), QStringLiteral("515"));
  Escolher(f->Simples(), QStringLiteral("1 "));
  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoSalvar()->click();
  EXPECT_EQ(UltimoCodigo(), "100078");
  EXPECT_TRUE(f->Navegando());
  EXPECT_TRUE(teste::NoPorCaminho(*janela->Arvore(), "PADARIA NOVA"));
  EXPECT_EQ(janela->Arvore()->Selecionado(), janela->Arvore()->Primeiro());
}

TEST_F(EmpresasJanelaTest, TheInscriptionOfACompanyOnFileIsRefusedWhenLeft) {
  janela->ExecutarComando(Comando::NovoEmpresa);
  TfrmEmpresas* f = Form();
  f->Tipo()->setCurrentIndex(0);
  f->Numero()->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(f->Numero(), "45723174000110");  // the 14th digit moves on
  QApplication::processEvents();
  EXPECT_EQ(UltimoCodigo(), "100207");
  EXPECT_EQ(TFrameEstabelecimento::Digitos(f->Numero()), "");
}

TEST_F(EmpresasJanelaTest, AlterRenamesTheNodeAndExcluirRemovesIt) {
  const TNoArvore no = teste::NoPorCaminho(*janela->Arvore(), "ESCOLA ABC");
  ASSERT_TRUE(no);
  janela->Arvore()->Selecionar(no);
  TfrmEmpresas* f = Form();
  ASSERT_EQ(janela->FrameVisivel(), f);
  f->BotaoAlterar()->click();
  EXPECT_FALSE(f->Numero()->isEnabled());
  f->RazaoSocial()->setText(QStringLiteral("ESCOLA ABC DOIS"));
  f->DDD()->setText(QStringLiteral("11"));
  f->Telefone()->setText(QStringLiteral("32345678"));
  f->Logradouro()->setText(QStringLiteral("RUA TRES 30"));
  f->Bairro()->setText(QStringLiteral("CENTRO"));
  f->CEP()->setText(QStringLiteral("01310100"));
  Escolher(f->CNAE(), QStringLiteral("4711302"));
  Escolher(f->FPAS(), QStringLiteral("515"));
  Escolher(f->Simples(), QStringLiteral("1 "));
  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoSalvar()->click();
  EXPECT_EQ(UltimoCodigo(), "100001");
  EXPECT_EQ(janela->Arvore()->Texto(no), "ESCOLA ABC DOIS");
  EXPECT_TRUE(f->Navegando());

  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoExcluir()->click();
  EXPECT_EQ(UltimoCodigo(), "100068");
  EXPECT_FALSE(janela->Arvore()->Existe(no));
}

// Browsing, the company's fields sit on the single tab page "Empresa" and take
// no keys; Alterar opens the page, Cancelar and Salvar lock it again.
TEST_F(EmpresasJanelaTest, TheFieldsAreReadOnlyWhileBrowsingAndOpenWithAlterar) {
  const TNoArvore no = teste::NoPorCaminho(*janela->Arvore(), "ESCOLA ABC");
  ASSERT_TRUE(no);
  janela->Arvore()->Selecionar(no);
  TfrmEmpresas* f = Form();
  ASSERT_EQ(janela->FrameVisivel(), f);
  QTabWidget* paginas = f->Paginas();
  ASSERT_NE(paginas, nullptr);
  ASSERT_EQ(paginas->count(), 1);
  EXPECT_EQ(paginas->tabText(0).toStdString(), "Empresa");
  const std::vector<QWidget*> campos = {f->Tipo(), f->Numero(), f->RazaoSocial(), f->CEP(),    f->UF(),
                                        f->DDD(),  f->CNAE(),   f->FPAS(),        f->Simples()};
  auto editaveis = [&] {
    int n = 0;
    for (QWidget* c : campos) n += c->isEnabled() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(editaveis(), 0);
  const QString antes = f->RazaoSocial()->text();
  QTest::keyClicks(f->RazaoSocial(), "X");
  EXPECT_EQ(f->RazaoSocial()->text(), antes);

  f->BotaoAlterar()->click();
  // Everything but the key (type and number) opens.
  EXPECT_EQ(editaveis(), static_cast<int>(campos.size()) - 2);
  f->BotaoCancelar()->click();
  EXPECT_EQ(editaveis(), 0);

  // A new company (from the root) opens every field.
  janela->Arvore()->Selecionar(janela->Arvore()->Primeiro());
  janela->ExecutarComando(Comando::NovoEmpresa);
  ASSERT_EQ(janela->FrameVisivel(), f);
  EXPECT_EQ(editaveis(), static_cast<int>(campos.size()));
  f->BotaoCancelar()->click();
  EXPECT_EQ(editaveis(), 0);
}

TEST_F(EmpresasJanelaTest, F8AltersTheShownCompany) {
  const TNoArvore no = teste::NoPorCaminho(*janela->Arvore(), "ESCOLA ABC");
  ASSERT_TRUE(no);
  janela->Arvore()->Selecionar(no);
  QTest::keyClick(janela.get(), Qt::Key_F8);
  EXPECT_FALSE(Form()->Navegando());
  EXPECT_FALSE(Form()->Numero()->isEnabled());
  Form()->BotaoCancelar()->click();
  EXPECT_TRUE(Form()->Navegando());
  EXPECT_TRUE(janela->NavegacaoHabilitada());
}

}  // namespace
}  // namespace tuvo::gui
