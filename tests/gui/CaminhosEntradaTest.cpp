// The first-run wizard's payroll import over an empty program folder with the
// sample index edition of April 2024: the file dialog in "Arquivos", the import
// in the progress window, the wizard closing only when the file was loaded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "AmbienteJanelas.h"
#include "CaminhosEntrada.h"
#include "DialogoEscolhaArquivo.h"
#include "Entrada.h"
#include "amostras/GeradorFolha.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

// Opens the program without a tree, points the program folder at the test folder, loads the April
// 2024 sample edition and creates Arquivos, where the file dialog is expected to open.
class CaminhosEntradaTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma(/*comArvore=*/false);
    global::PastaPrograma = pasta;
    // April 2024 matches the anoEdital and mesEdital of the payroll that Folha generates.
    teste::CarregarEdicaoExemplo(datas::CodificarData(2024, 4, 1));
    fs::create_directories(pasta / "Arquivos");
  }
  void TearDown() override {
    // Clearing the global program folder keeps the next test from seeing this test's folder.
    global::PastaPrograma.clear();
    teste::TesteJanelas::TearDown();
  }
  // Writes a generated payroll of 2 employers and 5 workers with the fixed seed 7, so its contents
  // repeat; falhas injects defects into the file.
  fs::path Folha(std::vector<FalhaFolha> falhas = {}) {
    TOpcoesFolha o;
    o.empresas = 2;
    o.trabalhadores = 5;
    o.anoEdital = 2024;
    o.mesEdital = 4;
    o.semente = 7;
    o.falhas = std::move(falhas);
    const fs::path arquivo = pasta / "Arquivos" / "TUVO.re";
    EXPECT_TRUE(TGeradorFolha::Gerar(o).Gravar(arquivo));
    return arquivo;
  }
  int Contar(const std::string& tabela) {
    // The argument may carry a WHERE clause after the table name, as the first test does.
    return global::SessaoAtual().AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabela)->Campo("N").AsInteger();
  }
  // Chooses the file in the wizard's dialog as a user would.
  void EscolherNoDialogo(const fs::path& arquivo) {
    // Registers a handler for the next modal window; it records the folder the dialog opened in,
    // selects the file and accepts, all while the Avançar click is running.
    teste::QuandoModal([this, arquivo](QWidget* w) {
      auto* d = qobject_cast<TDialogoEscolhaArquivo*>(w);
      ASSERT_NE(d, nullptr);
      pastaDialogo = d->directory().absolutePath().toStdString();
      d->selectFile(QString::fromStdString(arquivo.string()));
      d->accept();
    });
  }
  // Stays empty when the file dialog never appeared.
  std::string pastaDialogo;
};

TEST_F(CaminhosEntradaTest, ImportingAPayrollFileLoadsItAndClosesTheWizard) {
  const fs::path arquivo = Folha();
  TfrmEntrada entrada;
  TCaminhosEntrada::Registrar(entrada);
  entrada.Escolher(OpcaoEntrada::ImportarFolha);
  entrada.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&entrada));
  EscolherNoDialogo(arquivo);
  // The click opens the file dialog modally and then runs the import with the chosen file.
  entrada.BotaoAvancar()->click();

  EXPECT_EQ(fs::path(pastaDialogo), pasta / "Arquivos");
  EXPECT_FALSE(entrada.isVisible());
  EXPECT_EQ(entrada.result(), QDialog::Accepted);
  // Both generated employers are stored in state E or A, and all 5 workers are stored as links.
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', 'A')"), 2);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 5);
  // The success message and the balance-request question (answered No).
  ASSERT_GE(mensageiro.Mensagens().size(), 2u);
  // rfind with position 0 returns 0 only when the text starts with the message code.
  EXPECT_EQ(mensageiro.Mensagens()[0].texto.rfind("990074 - ", 0), 0u) << mensageiro.Mensagens()[0].texto;
  EXPECT_EQ(mensageiro.Mensagens()[1].texto.rfind("990075 - ", 0), 0u);
  EXPECT_GT(global::DatasMovimento().Pagamento, 0);
  // After the import, a payment date is set and no transaction is left open.
  EXPECT_FALSE(global::SessaoAtual().EmTransacao());
}

TEST_F(CaminhosEntradaTest, ARefusedFileKeepsTheWizardOpenAndLoadsNothing) {
  // A file with an invalid PIS is refused, so nothing may reach the database.
  const fs::path arquivo = Folha({FalhaFolha::PisInvalido});
  TfrmEntrada entrada;
  TCaminhosEntrada::Registrar(entrada);
  entrada.Escolher(OpcaoEntrada::ImportarFolha);
  entrada.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&entrada));
  EscolherNoDialogo(arquivo);
  // Queues No for the question that offers the inconsistency report.
  mensageiro.Responder(ui::ResultadoNao);  // no inconsistency report
  entrada.BotaoAvancar()->click();

  EXPECT_TRUE(entrada.isVisible());
  EXPECT_TRUE(entrada.isEnabled());
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA"), 0);
  ASSERT_EQ(mensageiro.Mensagens().size(), 2u);
  EXPECT_EQ(mensageiro.Mensagens()[0].texto.rfind("990209", 0), 0u) << mensageiro.Mensagens()[0].texto;
  EXPECT_EQ(mensageiro.Mensagens()[1].texto.rfind("990476", 0), 0u);
}

TEST_F(CaminhosEntradaTest, LeavingTheFileDialogDoesNothing) {
  TfrmEntrada entrada;
  TCaminhosEntrada::Registrar(entrada);
  entrada.Escolher(OpcaoEntrada::ImportarFolha);
  entrada.show();
  // Rejecting the file dialog must leave the wizard open and show no message.
  teste::QuandoModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  entrada.BotaoAvancar()->click();
  EXPECT_TRUE(entrada.isVisible());
  EXPECT_TRUE(mensageiro.Mensagens().empty());
}

}  // namespace
}  // namespace tuvo::gui
