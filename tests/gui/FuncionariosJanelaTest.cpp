// The worker form in the main window, driven as a user drives it: a new worker
// keyed in under a company (the 11th PIS digit moving to the CPF, the option
// date taken from an admission on 05/10/1988 and locked), the refused field of
// each page taking page and focus, category 6 locking its CBO, the withdrawal
// code's Tab, a dissídio removing the complements (400371), the question for
// deleting a closed worker (400445), the balance occurrences (400419) and the
// consignee institutions' list (its refill by the update, 0508 when empty).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "EditData.h"
#include "Funcionarios.h"
#include "JanelaPrincipalTeste.h"
#include "Principal.h"
#include "app/Global.h"
#include "maintenance/AtualizacaoConsignataria.h"
#include "support/ServidorHttp.h"

namespace tuvo::gui {
namespace {

// The company whose tree node the new workers go under, and the first part of the node paths
// below.
const char* const Empresa = "MERCADO BOA VISTA LTDA";

class FuncionariosJanelaTest : public teste::TesteJanelaPrincipal {
 protected:
  // qobject_cast gives nullptr if the frame registered for Frame::Funcionarios is not a
  // TfrmFuncionarios.
  TfrmFuncionarios* Form() { return qobject_cast<TfrmFuncionarios*>(janela->FrameDe(Frame::Funcionarios)); }
  static void Escolher(QComboBox* lista, const QString& inicio) { teste::EscolherItem(lista, inicio); }
  // Novo > Trabalhador under the company.
  TfrmFuncionarios* Novo() {
    // The company's node is selected first, because the new-worker command works on the selected
    // node.
    janela->Arvore()->Selecionar(teste::NoPorCaminho(*janela->Arvore(), Empresa));
    janela->ExecutarComando(Comando::NovoTrabalhador);
    return Form();
  }
  // Types a worker every rule accepts, from the PIS on.
  void Digitar(TfrmFuncionarios* f) {
    // These setText calls send no key events, so rules that run on typing do not run here.
    f->Edicao("pis")->setText(QStringLiteral("17000000013"));
    Escolher(f->Lista("category"), QStringLiteral("01"));
    f->Edicao("name")->setText(QStringLiteral("MARIA SOUZA"));
    Escolher(f->Lista("sex"), QStringLiteral("2"));
    Escolher(f->Lista("education"), QStringLiteral("07"));
    Escolher(f->Lista("cbo"), QStringLiteral("252105"));
    f->Edicao("ctps")->setText(QStringLiteral("1234567"));
    f->Edicao("serie")->setText(QStringLiteral("12345"));
    f->Edicao("birth")->setText(QStringLiteral("10/05/1960"));
    f->Edicao("admission")->setFocus(Qt::OtherFocusReason);
    // The admission is typed as eight digits and left with Tab, followed by processEvents, so its
    // exit rules, including the option date, run before the next fields are filled.
    QTest::keyClicks(f->Edicao("admission"), "05101988");
    QTest::keyClick(f->Edicao("admission"), Qt::Key_Tab);
    QApplication::processEvents();
    Escolher(f->Lista("movement"), QStringLiteral("I1"));
    f->Edicao("movement-date")->setText(QStringLiteral("05/02/2024"));
    Escolher(f->Lista("notice"), QStringLiteral("1"));
    f->Edicao("hours")->setText(QStringLiteral("44"));
    Escolher(f->Lista("withdrawal"), QStringLiteral("01"));
    f->Edicao("rem-previous")->setText(QStringLiteral("0,00"));
    f->Edicao("rem-rescission")->setText(QStringLiteral("1.000,00"));
    Escolher(f->Lista("alimony"), QString::fromUtf8("Não"));
    f->Edicao("employer-balance")->setText(QStringLiteral("1.000,00"));
  }
  // Evaluates to false while no such node exists, which the refusal cases use to check that
  // nothing was saved.
  TNoArvore NoNovo() { return teste::NoPorCaminho(*janela->Arvore(), std::string(Empresa) + "/MARIA SOUZA"); }
};

TEST_F(FuncionariosJanelaTest, ANewWorkerKeyedInGetsItsNodeUnderTheCompany) {
  TfrmFuncionarios* f = Novo();
  ASSERT_EQ(janela->FrameVisivel(), f);
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Inserindo);
  EXPECT_FALSE(f->Navegando());
  // The company label starts with the company's formatted registration number, then its name.
  EXPECT_TRUE(f->RotuloEmpresa()->text().startsWith(QStringLiteral("45.723.174/0001-10 - MERCADO")));
  // The 11th PIS digit moves on to the CPF without Tab.
  f->Edicao("pis")->setFocus(Qt::OtherFocusReason);
  // Typing the PIS key by key is what moves the focus on after the 11th digit; the setText in
  // Digitar does not.
  QTest::keyClicks(f->Edicao("pis"), "17000000013");
  EXPECT_TRUE(f->Edicao("cpf")->hasFocus());
  Digitar(f);
  // Category 1 admitted on 05/10/1988: the option is the admission, locked.
  EXPECT_EQ(f->Edicao("option")->text().toStdString(), "05/10/1988");
  EXPECT_FALSE(f->Data("option")->isEnabled());
  // The focus went past the locked option field to the movement date; with an admission on
  // 04/10/1988 the open option field takes the focus instead.
  EXPECT_TRUE(f->Edicao("movement-date")->hasFocus());
  // The save asks for confirmation, so "Sim" is set up before the click.
  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoSalvar()->click();
  EXPECT_EQ(UltimoCodigo(), "400078");
  EXPECT_TRUE(f->Navegando());
  const TNoArvore no = NoNovo();
  ASSERT_TRUE(no);
  EXPECT_EQ(janela->Arvore()->Selecionado(), no);
  EXPECT_EQ(f->Edicao("name")->text().toStdString(), "MARIA SOUZA");
  // Back in browsing, the Cadastrais page is disabled.
  EXPECT_FALSE(f->Paginas()->widget(TfrmFuncionarios::Cadastrais)->isEnabled());
}

// The worker's name is typed as its rule takes it: upper case, no accents,
// no digits.
TEST_F(FuncionariosJanelaTest, TheNameDropsAccentsAsItIsTyped) {
  TfrmFuncionarios* f = Novo();
  ASSERT_NE(f, nullptr);
  f->Edicao("name")->setFocus(Qt::OtherFocusReason);
  // Worked case: "Aline2 Conceição" becomes "ALINE CONCEICAO": the 2 is dropped, letters are
  // upper-cased, and ç and ã lose their accents.
  teste::DigitarTexto(f->Edicao("name"), QString::fromUtf8("Aline2 Conceição"));
  EXPECT_EQ(f->Edicao("name")->text().toStdString(), "ALINE CONCEICAO");
}

// An admission on 04/10/1988, one day before the 05/10/1988 in Digitar, leaves the option date
// open and focused.
TEST_F(FuncionariosJanelaTest, AnAdmissionBeforeTheOptionLawLeavesTheOptionOpen) {
  TfrmFuncionarios* f = Novo();
  Escolher(f->Lista("category"), QStringLiteral("01"));
  f->Edicao("admission")->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(f->Edicao("admission"), "04101988");
  QTest::keyClick(f->Edicao("admission"), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(f->Data("option")->isEnabled());
  EXPECT_TRUE(f->Edicao("option")->hasFocus());
  // The field shows its date mask, so slashes and spaces are removed before checking that no date
  // was filled in.
  EXPECT_EQ(f->Edicao("option")->text().remove(QLatin1Char('/')).trimmed().toStdString(), "");
}

// One refusal case: the gtest name, the field key, the text put in it, the message code expected
// and the page the field is on.
struct TCasoFalha {
  const char* nome;
  const char* chave;
  const char* texto;
  const char* codigo;
  int pagina;
};

const TCasoFalha kFalhas[] = {
    {"no_birth_date_on_page_0", "birth", "", "400329", 0},
    {"dissidio_date_not_a_date_on_page_1", "dissidio-date", "32/01/2024", "400048", 1},
};

class FalhasFuncionarios : public FuncionariosJanelaTest, public ::testing::WithParamInterface<TCasoFalha> {};

TEST_P(FalhasFuncionarios, ARefusedFieldTakesItsPageAndTheFocus) {
  TfrmFuncionarios* f = Novo();
  Digitar(f);
  // The test starts on the other page, so it can see the form switch to the refused field's page.
  f->Paginas()->setCurrentIndex(GetParam().pagina == 0 ? 1 : 0);
  f->Edicao(GetParam().chave)->setText(QString::fromUtf8(GetParam().texto));
  f->BotaoSalvar()->click();
  QApplication::processEvents();
  EXPECT_EQ(UltimoCodigo(), GetParam().codigo);
  EXPECT_FALSE(f->Navegando());
  EXPECT_EQ(f->Paginas()->currentIndex(), GetParam().pagina);
  EXPECT_TRUE(f->Edicao(GetParam().chave)->hasFocus());
  EXPECT_FALSE(NoNovo());
}

// The gtest case name comes from nome, which is why those names use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FalhasFuncionarios, ::testing::ValuesIn(kFalhas),
                         [](const ::testing::TestParamInfo<TCasoFalha>& i) { return std::string(i.param.nome); });

TEST_F(FuncionariosJanelaTest, CategoriesSixOneAndFiveSetCboMovementCtpsAndNotice) {
  TfrmFuncionarios* f = Novo();
  // Category 06 fills the CBO with 005121 and locks it.
  Escolher(f->Lista("category"), QStringLiteral("06"));
  EXPECT_EQ(f->Lista("cbo")->currentText().toStdString(), "005121");
  EXPECT_FALSE(f->Lista("cbo")->isEnabled());
  Escolher(f->Lista("movement"), QStringLiteral("I4"));
  Escolher(f->Lista("category"), QStringLiteral("01"));
  EXPECT_TRUE(f->Lista("cbo")->isEnabled());
  // The movement chosen under category 06 is cleared when the category changes to 01.
  EXPECT_EQ(f->Lista("movement")->currentIndex(), -1);
  // Category 5 has no CTPS and is always absent from the notice.
  f->Edicao("ctps")->setText(QStringLiteral("1234567"));
  Escolher(f->Lista("category"), QStringLiteral("05"));
  EXPECT_EQ(f->Edicao("ctps")->text().toStdString(), "");
  EXPECT_FALSE(f->Edicao("ctps")->isEnabled());
  // Category 05 empties and locks the CTPS and sets the notice to index 2, locked.
  EXPECT_EQ(f->Lista("notice")->currentIndex(), 2);
  EXPECT_FALSE(f->Lista("notice")->isEnabled());
}

TEST_F(FuncionariosJanelaTest, TabOutOfTheWithdrawalCodeGoesToTheAreaCode) {
  TfrmFuncionarios* f = Novo();
  f->Lista("withdrawal")->setFocus(Qt::OtherFocusReason);
  // The Tab leaves the withdrawal code for the area code on the Cadastrais page, which the form
  // switches to.
  QTest::keyClick(f->Lista("withdrawal"), Qt::Key_Tab);
  EXPECT_EQ(f->Paginas()->currentIndex(), TfrmFuncionarios::Cadastrais);
  EXPECT_TRUE(f->Edicao("ddd")->hasFocus());
}

TEST_F(FuncionariosJanelaTest, ADissidioOnAWorkerWithComplementsDeletesThem) {
  TfrmFuncionarios* f = Novo();
  Digitar(f);
  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoSalvar()->click();
  ASSERT_EQ(UltimoCodigo(), "400078");
  // The complement row uses the saved worker's company, PIS, category and admission date, so the
  // dissídio that follows finds a complement to remove.
  Executar(
      "INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
      "VALUES (1, 45723174000110, 17000000013, 1, '1988-10-05', 43, 2023, 5, 1000, 80)");
  // F8 starts altering the saved worker: the PIS is locked and the focus is on the name.
  QTest::keyClick(janela.get(), Qt::Key_F8);
  ASSERT_FALSE(f->Navegando());
  EXPECT_FALSE(f->Edicao("pis")->isEnabled());
  EXPECT_TRUE(f->Edicao("name")->hasFocus());
  f->Edicao("dissidio-date")->setText(QStringLiteral("01/03/2024"));
  f->Edicao("dissidio-value")->setText(QStringLiteral("100,00"));
  f->Edicao("rem-rescission")->setText(QStringLiteral("0,00"));
  f->Edicao("employer-balance")->setText(QStringLiteral("0,00"));
  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoSalvar()->click();
  // The second-to-last message is 400371, about the complements; the last one is 400001.
  EXPECT_EQ(mensageiro.Mensagens()[mensageiro.Mensagens().size() - 2].texto.substr(0, 6), "400371");
  EXPECT_EQ(UltimoCodigo(), "400001");
  EXPECT_TRUE(f->Navegando());
}

TEST_F(FuncionariosJanelaTest, DeletingAClosedWorkerAsksItsOwnQuestion) {
  const TNoArvore no = teste::NoPorCaminho(*janela->Arvore(), "OFICINA SAO JORGE ME/MARIA DAS DORES");
  ASSERT_TRUE(no);
  janela->Arvore()->Selecionar(no);
  TfrmFuncionarios* f = Form();
  ASSERT_EQ(janela->FrameVisivel(), f);
  // The worker is closed, so Alterar is disabled.
  EXPECT_FALSE(f->BotaoAlterar()->isEnabled());
  EXPECT_EQ(f->Edicao("name")->text().toStdString(), "MARIA DAS DORES");
  QTest::keyClick(janela.get(), Qt::Key_F9);
  EXPECT_EQ(UltimoCodigo(), "400445");
  // With no "Sim" set up, the 400445 question did not delete the node.
  EXPECT_TRUE(janela->Arvore()->Existe(no));
  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoExcluir()->click();
  EXPECT_EQ(UltimoCodigo(), "400068");
  EXPECT_FALSE(janela->Arvore()->Existe(no));
}

TEST_F(FuncionariosJanelaTest, TheBalanceOccurrencesOfAWorkerWithoutAnyAreTold) {
  janela->Arvore()->Selecionar(teste::NoPorCaminho(*janela->Arvore(), std::string(Empresa) + "/ANA MARIA SOUZA"));
  TfrmFuncionarios* f = Form();
  // The balance-occurrences button is enabled for a worker that is not closed; clicking it reports
  // 400419.
  ASSERT_TRUE(f->BotaoOcorrenciaSaldo()->isEnabled());
  f->BotaoOcorrenciaSaldo()->click();
  EXPECT_EQ(UltimoCodigo(), "400419");
  // A closed worker has no balance occurrences to print.
  janela->Arvore()->Selecionar(teste::NoPorCaminho(*janela->Arvore(), "OFICINA SAO JORGE ME/MARIA DAS DORES"));
  EXPECT_FALSE(f->BotaoOcorrenciaSaldo()->isEnabled());
}

TEST_F(FuncionariosJanelaTest, TheInstitutionsUpdateRefillsTheFormsListWhileTheWindowLives) {
  janela->Arvore()->Selecionar(teste::NoPorCaminho(*janela->Arvore(), std::string(Empresa) + "/ANA MARIA SOUZA"));
  TfrmFuncionarios* f = Form();
  // The lists have to be loaded first, so that the count taken before the update is the full list.
  ASSERT_TRUE(f->ListasCarregadas());
  const int antes = f->Consignatarias()->count();
  // A local HTTP server answers 200 with one record line, and confServer.txt, written next, names
  // its address and the file to fetch, separated by CRLF.
  teste::TServidorHttp servidor(200, "00777Nova Financeira\r\n");
  std::ofstream(pasta / "confServer.txt", std::ios::binary) << servidor.Endereco() << "\r\nconsig.txt\r\n";
  janela->ExecutarComando(Comando::CargaInstituicao);
  EXPECT_EQ(mensageiro.Ultima().tipo, ui::TipoMensagem::Informacao) << mensageiro.Ultima().texto;
  // The update added exactly one entry to the open form's list.
  EXPECT_EQ(f->Consignatarias()->count(), antes + 1);
  // With the window gone the update has no list to refill.
  janela.reset();
  const std::filesystem::path trabalho = pasta / "trabalho";
  std::filesystem::create_directories(trabalho);
  TAtualizacaoConsignataria atualizacao(global::SessaoAtual(), pasta, trabalho);
  EXPECT_TRUE(atualizacao.Atualizar()) << atualizacao.CodigoErro();
}

TEST_F(FuncionariosJanelaTest, AnEmptyInstitutionListIsReportedWhenADateIsTyped) {
  // Deletes every row from the institutions table, leaving the list empty before the form is
  // opened.
  Executar("DELETE FROM ZQMTBT24_INSTITUICAO_CNSGTRA");
  TfrmFuncionarios* f = Novo();
  f->Edicao("birth")->setFocus(Qt::OtherFocusReason);
  // A single typed character in a date field is enough to report the empty list.
  QTest::keyClicks(f->Edicao("birth"), "1");
  // Shown without the form's prefix: the catalogue's text of 0508.
  EXPECT_EQ(mensageiro.Ultima().tipo, ui::TipoMensagem::Erro);
  // rfind with start position 0 only matches a prefix, so this checks the text does not start with
  // 400508.
  EXPECT_NE(mensageiro.Ultima().texto.rfind("400508", 0), 0u);
  EXPECT_NE(mensageiro.Ultima().texto.find("consignatárias está vazia"), std::string::npos)
      << mensageiro.Ultima().texto;
}

TEST_F(FuncionariosJanelaTest, AWorkerOnFileIsCopiedAndCategoryFiveRemembersItsCtps) {
  janela->Arvore()->Selecionar(teste::NoPorCaminho(*janela->Arvore(), "ESCOLA ABC"));
  janela->ExecutarComando(Comando::NovoTrabalhador);
  TfrmFuncionarios* f = Form();
  // ANA MARIA SOUZA's PIS, nothing else typed: copied without a question.
  f->Edicao("pis")->setFocus(Qt::OtherFocusReason);
  // This PIS belongs to a worker already on file, and nothing else is typed yet, so the form
  // copies the record without asking.
  QTest::keyClicks(f->Edicao("pis"), "12011223344");
  QApplication::processEvents();
  EXPECT_TRUE(f->CopiadoDoCadastro());
  EXPECT_EQ(f->Edicao("name")->text().toStdString(), "ANA MARIA SOUZA");
  EXPECT_EQ(f->Edicao("ctps")->text().toStdString(), "1234567");
  EXPECT_TRUE(mensageiro.Mensagens().empty());
  Escolher(f->Lista("category"), QStringLiteral("05"));
  EXPECT_EQ(f->Edicao("ctps")->text().toStdString(), "");
  EXPECT_FALSE(f->Edicao("ctps")->isEnabled());
  // Going back from category 05 to 01 restores the copied CTPS, and the series as "00012".
  Escolher(f->Lista("category"), QStringLiteral("01"));
  EXPECT_EQ(f->Edicao("ctps")->text().toStdString(), "1234567");
  EXPECT_EQ(f->Edicao("serie")->text().toStdString(), "00012");
}

TEST_F(FuncionariosJanelaTest, AdmissionAndMovementInOneMonthLockThePreviousRemuneration) {
  TfrmFuncionarios* f = Novo();
  // An admission on 03/02/2024 and a movement on 20/02/2024 fall in the same month.
  f->Edicao("admission")->setText(QStringLiteral("03/02/2024"));
  f->Edicao("rem-previous")->setText(QStringLiteral("500,00"));
  f->Edicao("movement-date")->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(f->Edicao("movement-date"), "20022024");
  // The focus leaves the movement date, which runs its rule: the previous remuneration becomes
  // 0,00 and is locked.
  f->Edicao("hours")->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(f->Edicao("rem-previous")->text().toStdString(), "0,00");
  EXPECT_FALSE(f->Edicao("rem-previous")->isEnabled());
}

TEST_F(FuncionariosJanelaTest, APercentageAboveAHundredIsReset) {
  TfrmFuncionarios* f = Novo();
  f->Paginas()->setCurrentIndex(TfrmFuncionarios::Financeiros);
  QComboBox* pensao = f->Lista("alimony");
  struct {
    const char* valor;
    const char* fica;
  } casos[] = {{"150,00", "0,00"}, {"100,00", "100,00"}};
  // Each case sets an amount while the type is "Valor", then switches to "Percentual": 150,00 is
  // reset to 0,00 and 100,00 is kept.
  for (const auto& c : casos) {
    Escolher(pensao, QStringLiteral("Valor"));
    f->Edicao("alimony-value")->setText(QString::fromUtf8(c.valor));
    pensao->setFocus(Qt::OtherFocusReason);
    Escolher(pensao, QStringLiteral("Percentual"));
    f->Edicao("agency")->setFocus(Qt::OtherFocusReason);  // leaving the list runs its rule
    EXPECT_EQ(f->Edicao("alimony-value")->text().toStdString(), c.fica) << c.valor;
  }
  // A percentage goes up to 10000: a digit more is not taken.
  f->Edicao("alimony-value")->clear();
  f->Edicao("alimony-value")->setFocus(Qt::OtherFocusReason);
  // Typing six digits keeps only the first five, "10000".
  QTest::keyClicks(f->Edicao("alimony-value"), "100000");
  EXPECT_EQ(f->Edicao("alimony-value")->text().toStdString(), "10000");
}

}  // namespace
}  // namespace tuvo::gui
