// The first-run wizard's shell: choices, paths, heights and buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AmbienteJanelas.h"
#include "CaminhosEntrada.h"
#include "Entrada.h"
#include "Responsavel.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"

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
  // The label is found by its object name, so renaming that object makes the lookup return null
  // and stops the test at the assertion below.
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
  // The path returns false, so running it would leave the wizard open. Registering it is enough to
  // hide the no-path notice, enable and check that choice and enable Avançar.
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
  // The path reports success through the captured flag, so the same registration is first run as a
  // failure and then as a success.
  e.DefinirCaminho(OpcaoEntrada::ImportarFolha, [&](TfrmEntrada& w) {
    ++chamadas;
    // Records whether the wizard disables itself for as long as the path runs.
    desabilitadoDurante = !w.isEnabled();
    return sucesso;
  });
  // The wizard is shown so that staying open after a failed path and closing after a successful
  // one can be read from isVisible.
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  e.BotaoAvancar()->click();
  EXPECT_EQ(chamadas, 1);
  EXPECT_TRUE(desabilitadoDurante);
  EXPECT_TRUE(e.isVisible());
  EXPECT_TRUE(e.isEnabled());
  // With the path now returning true, the next press closes the wizard with Accepted.
  sucesso = true;
  e.BotaoAvancar()->click();
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(e.result(), QDialog::Accepted);
}

TEST(Entrada, TheResponsibleFormGrowsTheWindowAndVoltarShrinksIt) {
  TfrmEntrada e;
  // The path only swaps in the responsible panel and returns false, so the wizard stays open at
  // the form height instead of closing.
  e.DefinirCaminho(OpcaoEntrada::CadastrarResponsavel, [](TfrmEntrada& w) {
    w.ExibirPainelResponsavel(true);
    return false;
  });
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  EXPECT_EQ(e.height(), TfrmEntrada::AlturaNormal);
  EXPECT_TRUE(e.BotaoVoltar()->isHidden());
  // Either Avançar holds the initial focus, or no widget has focus at all.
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
  // The path would return true on its first run, so any call would both close the wizard and leave
  // chamadas at 1. Cancelar must reach Rejected with it still at 0.
  e.DefinirCaminho(OpcaoEntrada::ImportarFolha, [&](TfrmEntrada&) { return ++chamadas > 0; });
  e.show();
  e.BotaoCancelar()->click();
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(e.result(), QDialog::Rejected);
  EXPECT_EQ(chamadas, 0);
}

// The "Cadastrar Responsável" path over an empty database, as start-up registers it.
class EntradaResponsavelTest : public teste::TesteJanelas {
 protected:
  // Paths are registered before a choice is made because a choice without a path stays disabled.
  // Choosing before showing makes the first Avançar run the responsible path.
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma(/*comArvore=*/false);
    TCaminhosEntrada::Registrar(entrada);
    entrada.Escolher(OpcaoEntrada::CadastrarResponsavel);
    entrada.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&entrada));
  }
  // Looked up on each call, so it always finds the form currently inside the panel.
  TfrmResponsavel* Form() { return entrada.PainelResponsavel()->findChild<TfrmResponsavel*>(); }
  void Preencher() {
    TfrmResponsavel* f = Form();
    // Index 0 is the type whose number mask takes the 14 digits keyed next.
    // TheNumberMovesOnOnlyWhenItsMaskIsFull shows that this mask fills at 14 digits.
    f->Tipo()->setCurrentIndex(0);
    QTest::keyClicks(f->Numero(), "11222333000181");
    QTest::keyClicks(f->RazaoSocial(), "ESCRITORIO MODELO LTDA");
    QTest::keyClicks(f->Logradouro(), "RUA DAS FLORES 100");
    QTest::keyClicks(f->Bairro(), "CENTRO");
    QTest::keyClicks(f->Cidade(), "SAO PAULO");
    QTest::keyClicks(f->CEP(), "01310100");
    // The state is chosen by its text, so the order of the list does not matter.
    f->UF()->setCurrentIndex(f->UF()->findText(QStringLiteral("SP")));
    QTest::keyClicks(f->Contato(), "MARCIA");
    QTest::keyClicks(f->DDD(), "11");
    QTest::keyClicks(f->Telefone(), "32145678");
    QTest::keyClicks(f->Email(), "contato@modelo.com.br");
  }
  // Counts the company rows with state 'R', the rows that saving the responsible inserts.
  int Responsaveis() {
    return global::SessaoAtual()
        .AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'")
        ->Campo("N")
        .AsInteger();
  }
  TfrmEntrada entrada;
};

TEST_F(EntradaResponsavelTest, TheFirstPressShowsAnEmptyFormInInsertMode) {
  entrada.BotaoAvancar()->click();
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(entrada.PainelResponsavelVisivel());
  EXPECT_FALSE(entrada.BotaoVoltar()->isHidden());
  EXPECT_EQ(entrada.height(), TfrmEntrada::AlturaFormulario);
  // After the first press, the form is empty in insert mode: no type is chosen and the state list
  // is already filled.
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Inserindo);
  EXPECT_EQ(Form()->Tipo()->currentIndex(), -1);
  EXPECT_GT(Form()->UF()->count(), 20);
  EXPECT_TRUE(mensageiro.Mensagens().empty());
  entrada.BotaoVoltar()->click();
  EXPECT_FALSE(entrada.PainelResponsavelVisivel());
  EXPECT_TRUE(entrada.Escolha(OpcaoEntrada::CadastrarResponsavel)->isVisible());
}

TEST_F(EntradaResponsavelTest, PressingTwiceWithAnEmptyFormShowsTheFirstRuleAndStaysOpen) {
  entrada.BotaoAvancar()->click();
  entrada.BotaoAvancar()->click();
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().tipo, ui::TipoMensagem::Erro);
  // rfind with position 0 can only match at the start, so this checks that the text begins with
  // the rule's code.
  EXPECT_EQ(mensageiro.Ultima().texto.rfind("000129 - ", 0), 0u) << mensageiro.Ultima().texto;
  EXPECT_TRUE(entrada.isVisible());
  // Lets pending events run before the focus is read, since the focus lands on the offending field
  // only afterwards.
  QTest::qWait(0);
  EXPECT_EQ(QApplication::focusWidget(), Form()->Tipo());
  EXPECT_EQ(Responsaveis(), 0);
}

TEST_F(EntradaResponsavelTest, AnInvalidFieldStopsAtItsRuleWithItsField) {
  entrada.BotaoAvancar()->click();
  Preencher();
  // Every other field is valid, so the single message must come from the email rule.
  Form()->Email()->setText(QStringLiteral("sem-arroba"));
  entrada.BotaoAvancar()->click();
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto.rfind("000065 - ", 0), 0u) << mensageiro.Ultima().texto;
  QTest::qWait(0);
  EXPECT_EQ(QApplication::focusWidget(), Form()->Email());
}

TEST_F(EntradaResponsavelTest, SavingAsksAndInsertsTheResponsibleThenCloses) {
  entrada.BotaoAvancar()->click();
  Preencher();
  // The queued answer Não goes to the save question. The wizard must stay open and nothing may be
  // inserted.
  mensageiro.Responder(ui::ResultadoNao);
  entrada.BotaoAvancar()->click();
  EXPECT_TRUE(entrada.isVisible());
  EXPECT_EQ(Responsaveis(), 0);
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto.rfind("000035 - ", 0), 0u);
  EXPECT_EQ(mensageiro.Ultima().botoes, ui::BotoesSimNao);

  // The same press answered Sim inserts the record, shows information 000078 and closes the wizard
  // as Accepted.
  mensageiro.Responder(ui::ResultadoSim);
  entrada.BotaoAvancar()->click();
  EXPECT_FALSE(entrada.isVisible());
  EXPECT_EQ(entrada.result(), QDialog::Accepted);
  EXPECT_EQ(mensageiro.Ultima().texto.rfind("000078 - ", 0), 0u);
  EXPECT_EQ(mensageiro.Ultima().tipo, ui::TipoMensagem::Informacao);
  auto r = global::SessaoAtual().AbrirConsulta(
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_CEP, SG_UF, NU_DDD, NU_TELEFONE, NO_CONTATO, "
      "CO_ENDERECO_VIRTUAL_CONTATO FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'");
  ASSERT_FALSE(r->Vazio());
  EXPECT_EQ(r->Campo("NU_INSCRICAO").AsInt64(), 11222333000181);
  EXPECT_EQ(r->Campo("NO_RAZAO_SOCIAL").AsString(), "ESCRITORIO MODELO LTDA");
  // The CEP keyed as "01310100" is read back as the integer 1310100, so the leading zero is not
  // kept.
  EXPECT_EQ(r->Campo("NU_CEP").AsInteger(), 1310100);
  EXPECT_EQ(r->Campo("SG_UF").AsString(), "SP");
  EXPECT_EQ(r->Campo("NU_TELEFONE").AsInt64(), 32145678);
  EXPECT_EQ(r->Campo("CO_ENDERECO_VIRTUAL_CONTATO").AsString(), "contato@modelo.com.br");
}

TEST(ResponsavelForm, ExitRulesPadTheNumberPostalCodeAndAreaCode) {
  TfrmResponsavel f;
  f.ModoNavegacao(false);  // editing: browsing, the fields take no keys
  f.show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  // Under this type, leaving the number pads it on the left to 12 digits: "123" becomes
  // "000000000123".
  f.Tipo()->setCurrentIndex(1);  // CEI
  f.Numero()->setFocus();
  QTest::keyClicks(f.Numero(), "123");
  f.RazaoSocial()->setFocus();
  EXPECT_EQ(TfrmResponsavel::Digitos(f.Numero()), "000000000123");
  // A type change clears a number keyed under the other mask.
  f.Tipo()->setCurrentIndex(0);
  EXPECT_EQ(TfrmResponsavel::Digitos(f.Numero()), "");
  // Focus passes through the empty DDD and leaves it, to show that the exit rule does not pad a
  // blank field.
  f.DDD()->setFocus();
  f.Telefone()->setFocus();
  EXPECT_EQ(f.DDD()->text().toStdString(), "");  // left empty, it stays empty
  f.DDD()->setFocus();
  f.DDD()->selectAll();
  QTest::keyClicks(f.DDD(), "11");
  f.Telefone()->setFocus();
  // Two keyed digits are padded to four on leaving: "11" becomes "0011".
  EXPECT_EQ(f.DDD()->text().toStdString(), "0011");
  // Only digits are taken, so "12ab34" leaves "1234".
  QTest::keyClicks(f.Telefone(), "12ab34");
  EXPECT_EQ(f.Telefone()->text().toStdString(), "1234");
}

TEST(ResponsavelForm, TheNumberMovesOnOnlyWhenItsMaskIsFull) {
  TfrmResponsavel f;
  f.ModoNavegacao(false);  // editing: browsing, the fields take no keys
  f.show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.Tipo()->setCurrentIndex(0);
  f.Numero()->setFocus();
  // With type 0, 13 digits leave the mask one short, so the focus stays on the number. The 14th
  // digit fills the mask and moves the focus on.
  QTest::keyClicks(f.Numero(), "1122233300018");
  EXPECT_TRUE(f.Numero()->hasFocus());
  QTest::keyClicks(f.Numero(), "1");
  EXPECT_FALSE(f.Numero()->hasFocus());
  EXPECT_EQ(TfrmResponsavel::Digitos(f.Numero()), "11222333000181");
}

}  // namespace
}  // namespace tuvo::gui
