// The main window's Importar Folha over the fixture tree with the sample index
// edition of April 2024: the import runs in the progress window and the window's
// tree is rebuilt with the imported employers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "DialogoEscolhaArquivo.h"
#include "ImportacaoFolha.h"
#include "Principal.h"
#include "amostras/GeradorFolha.h"
#include "app/Global.h"
#include "flows/ReimportacaoFolha.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

// Fixture that opens the program over the tree fixture, loads the sample index edition of 1 April
// 2024, and writes a generated file whose edition year and month (2024, 4) are the same.
class ImportacaoFolhaTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    teste::CarregarEdicaoExemplo(datas::CodificarData(2024, 4, 1));
    TOpcoesFolha o;
    // Two employers go into the file, which is why the first test expects exactly two more
    // children under the tree's first node.
    o.empresas = 2;
    o.trabalhadores = 4;
    o.anoEdital = 2024;
    o.mesEdital = 4;
    o.semente = 11;
    arquivo = teste::PastaTeste(teste::NomeTesteAtual()) / "TUVO.re";
    // A fatal failure here means gtest skips the test body, so no test runs without the file.
    ASSERT_TRUE(TGeradorFolha::Gerar(o).Gravar(arquivo));
  }
  // Path of the generated file, named TUVO.re, inside the folder named after the current test.
  fs::path arquivo;
};

TEST_F(ImportacaoFolhaTest, TheCommandImportsTheFileAndRebuildsTheWindowsTree) {
  TfrmPrincipal janela;
  // Counted before the command so the check after it is relative to whatever the fixture already
  // holds.
  const size_t antes = janela.Arvore()->Filhos(janela.Arvore()->Primeiro()).size();
  // The callback receives the modal widget the command opens, checks it is the file-choice dialog
  // with the expected title, then selects the generated file and accepts it.
  teste::QuandoModal([this](QWidget* w) {
    auto* d = qobject_cast<TDialogoEscolhaArquivo*>(w);
    // ASSERT_NE here returns only from the lambda, not from the test.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Selecione o arquivo de TUVO para importação");
    d->selectFile(QString::fromStdString(arquivo.string()));
    d->accept();
  });
  // The command runs as the menu would run it, and the modal callback answers the dialog during
  // this call.
  janela.ExecutarComando(Comando::ImportarFolha);
  EXPECT_EQ(janela.Arvore()->Filhos(janela.Arvore()->Primeiro()).size(), antes + 2);
  EXPECT_EQ(janela.Arvore()->Selecionado(), janela.Arvore()->Primeiro());
  // rfind with position 0 checks a prefix: the first recorded message must start with the code
  // "990074 - ".
  EXPECT_EQ(mensageiro.Mensagens().front().texto.rfind("990074 - ", 0), 0u);
}

// Loading the file again once its links were closed asks first, naming how
// many return to "não participante" (No by default: nothing is loaded); a yes
// loads it as always.
TEST_F(ImportacaoFolhaTest, AReimportOfClosedLinksIsAskedFirst) {
  TIbxUtils& sessao = global::SessaoAtual();
  // Counts link rows; `filtro` is appended to the SELECT, so an empty string counts every row.
  auto contar = [&](const std::string& filtro) {
    return sessao.AbrirConsulta("SELECT COUNT(*) FROM ZQMTBG04_VINCULO_EMPREGATICIO" + filtro)->Campo(0).AsInteger();
  };
  const int daArvore = contar("");  // the fixture's links, which the file does not name
  TfrmPrincipal janela;
  ASSERT_TRUE(TImportacaoFolha::Importar(arquivo, janela, &janela));
  // Links the file added: for example, 3 before the import and 8 after gives 5.
  const int doArquivo = contar("") - daArvore;
  ASSERT_GT(doArquivo, 1);
  // Puts every link, the fixture's and the file's, into state 2, which the `fechados` filter
  // counts.
  Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
  const std::string fechados = " WHERE IC_ESTADO_MOVIMENTO = 2";

  mensageiro.Limpar();
  // No answer has been prepared, so the import is refused and returns false.
  EXPECT_FALSE(TImportacaoFolha::Importar(arquivo, janela, &janela));
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(mensageiro.Ultima().texto, TReimportacaoFolha::Pergunta(doArquivo));
  EXPECT_NE(mensageiro.Ultima().texto.find(std::to_string(doArquivo) +
                                           " vínculos com movimento fechado ou guia processada voltam a \"não "
                                           "participante\". As guias já geradas permanecem."),
            std::string::npos)
      << mensageiro.Ultima().texto;
  // The refusal changed nothing: every link is still in state 2.
  EXPECT_EQ(contar(fechados), daArvore + doArquivo);

  mensageiro.Limpar();
  mensageiro.Responder(ui::ResultadoSim);
  EXPECT_TRUE(TImportacaoFolha::Importar(arquivo, janela, &janela));
  // Only the file's links leave state 2; the fixture's links, which the file does not name, stay
  // there.
  EXPECT_EQ(contar(fechados), daArvore);
}

TEST_F(ImportacaoFolhaTest, WorkOnTheInterfaceThreadIsRunForTheImportsThreadAndItsErrorsComeBack) {
  QThread* onde = nullptr;
  bool relancou = false;
  std::atomic<bool> terminou{false};
  std::thread t([&] {
    // A std::thread, not the application's thread, calls NaInterface, and the work records the
    // thread it ran on.
    TImportacaoFolha::NaInterface([&] { onde = QThread::currentThread(); });
    try {
      // The exception thrown by the work comes back to the calling thread and is caught here.
      TImportacaoFolha::NaInterface([] { throw std::runtime_error("falha"); });
    } catch (const std::runtime_error&) {
      relancou = true;
    }
    terminou = true;
  });
  // qWaitFor keeps the main event loop running for up to 10 seconds, which the work needs in order
  // to run on the interface thread; join comes only after the flag is set.
  EXPECT_TRUE(QTest::qWaitFor([&] { return terminou.load(); }, 10000));
  t.join();
  EXPECT_TRUE(relancou);
  EXPECT_EQ(onde, qApp->thread());
}

}  // namespace
}  // namespace tuvo::gui
