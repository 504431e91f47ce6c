// The payroll file choice accepts only an existing file called TUVO.re; the
// program's file dialog shows a request and keeps asking while the choice is
// refused; each dialog opens where its file is expected.
#include <gtest/gtest.h>

#include <QTest>
#include <fstream>

#include "AmbienteJanelas.h"
#include "ArquivosBanco.h"
#include "DialogoArquivoFolha.h"
#include "DialogoEscolhaArquivo.h"
#include "EscolhaArquivoQt.h"
#include "ImportacaoIndice.h"
#include "PastasArquivos.h"
#include "app/Global.h"
#include "support/BancoTeste.h"
#include "support/EscolhaArquivoRoteiro.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

class DialogoArquivoFolhaTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    pasta = teste::PastaTeste(teste::NomeTesteAtual());
    for (const char* n : {"TUVO.re", "outro.re", "TUVO.re.txt"}) std::ofstream(pasta / n) << "00\n";
    fs::create_directories(pasta / "minusculo");
    std::ofstream(pasta / "minusculo" / "tuvo.RE") << "00\n";
  }
  QString Caminho(const fs::path& p) { return QString::fromStdString(p.string()); }
};

TEST_F(DialogoArquivoFolhaTest, OnlyAnExistingTuvoReIsAccepted) {
  const struct {
    fs::path arquivo;
    bool aceito;
  } casos[] = {
      {pasta / "TUVO.re", true},      {pasta / "minusculo" / "tuvo.RE", true}, {pasta / "outro.re", false},
      {pasta / "TUVO.re.txt", false}, {pasta / "ausente" / "TUVO.re", false},  {pasta / "minusculo", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo.string());
    EXPECT_EQ(TDialogoArquivoFolha::ArquivoAceito(Caminho(c.arquivo)), c.aceito);
  }
}

TEST_F(DialogoArquivoFolhaTest, AnotherNameKeepsTheDialogOpen) {
  TDialogoEscolhaArquivo d(
      TDialogoArquivoFolha::Pedido(QStringLiteral("Selecione"), QStringLiteral("Arquivo"), Caminho(pasta)));
  EXPECT_EQ(d.windowTitle().toStdString(), "Selecione");
  EXPECT_EQ(d.nameFilters(), QStringList{QStringLiteral("Arquivo (TUVO.re)")});
  d.show();
  d.selectFile(Caminho(pasta / "outro.re"));
  d.accept();
  EXPECT_TRUE(d.Recusado());
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_EQ(mensageiro.Caixas()[0].texto, "Selecione um arquivo existente com o nome TUVO.re.");
  d.selectFile(Caminho(pasta / "TUVO.re"));
  d.accept();
  EXPECT_FALSE(d.Recusado());
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Escolhido(), pasta / "TUVO.re");
}

TEST_F(DialogoArquivoFolhaTest, TheWizardsDialogOpensInArquivos) {
  global::PastaPrograma = pasta;
  fs::create_directories(pasta / "Arquivos");
  teste::QuandoModal([&](QWidget* w) {
    auto* d = qobject_cast<TDialogoEscolhaArquivo*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Selecione o arquivo de folha de pagamento para importação");
    EXPECT_EQ(fs::path(d->directory().absolutePath().toStdString()), pasta / "Arquivos");
    d->reject();
  });
  EXPECT_FALSE(TDialogoArquivoFolha::EscolherNoAssistente());
  global::PastaPrograma.clear();
}

TEST_F(DialogoArquivoFolhaTest, ASaveRequestBecomesASaveDialogThatAnswersTheFullPath) {
  ui::TPedidoArquivo pedido;
  pedido.modo = ui::ModoArquivo::Salvar;
  pedido.titulo = "Salvar Arquivo Rescisório";
  pedido.filtro = "Arquivo Rescisório|*.ZUT";
  pedido.pasta = pasta;
  pedido.nome = "GuiaTUVO.ZUT";
  pedido.extensaoPadrao = "ZUT";
  teste::QuandoModal([&](QWidget* w) {
    auto* d = qobject_cast<TDialogoEscolhaArquivo*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("Arquivo Rescisório (*.ZUT)")});
    EXPECT_EQ(fs::path(d->directory().absolutePath().toStdString()), pasta);
    d->selectFile(Caminho(pasta / "ausente" / "GuiaTUVO.ZUT"));  // no such folder: refused, still open
    d->accept();
    EXPECT_TRUE(d->Recusado());
    d->selectFile(Caminho(pasta / "Guia"));
    d->accept();
  });
  TEscolhaArquivoQt porta;
  EXPECT_EQ(porta.Escolher(pedido), pasta / "Guia.ZUT");
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_EQ(mensageiro.Caixas()[0].texto, "A pasta " + (pasta / "ausente").string() + " não existe.");
}

// Each file dialog opens where its file is expected: the payroll in
// "Arquivos", the bank's receipt beside the rescission file, never the
// working directory.
TEST_F(DialogoArquivoFolhaTest, EachRequestNamesTheFolderWhereItsFileIsExpected) {
  global::PastaPrograma = pasta;
  teste::TEscolhaArquivoRoteiro escolha;
  ui::IEscolhaArquivo* anterior = global::EscolhaArquivo;
  global::EscolhaArquivo = &escolha;
  escolha.Cancelar();
  EXPECT_FALSE(TDialogoArquivoFolha::EscolherNaPrincipal());
  escolha.Cancelar();
  EXPECT_FALSE(TDialogoArquivoFolha::EscolherNoAssistente());
  global::EscolhaArquivo = anterior;
  ASSERT_EQ(escolha.Pedidos().size(), 2u);
  EXPECT_EQ(escolha.Pedidos()[0].pasta, pasta / "Arquivos");
  EXPECT_EQ(escolha.Pedidos()[1].pasta, pasta / "Arquivos");
  EXPECT_EQ(TArquivosBanco::PedidoProtocolo().pasta, pasta / "Arquivos/Guia Rescisoria");
  EXPECT_EQ(TfrmImportacaoIndice::Pedido().pasta, pasta / "Arquivos");
  global::PastaPrograma.clear();
}

// The dialog opens in the requested folder (a relative one under the program
// folder), or in its nearest existing parent when it is missing; with no
// folder, in the user's documents - never in the process's working directory.
TEST_F(DialogoArquivoFolhaTest, TheDialogOpensInTheNearestExistingFolderNeverTheWorkingDirectory) {
  global::PastaPrograma = pasta;
  const fs::path anterior = fs::current_path();
  fs::create_directories(pasta / "trabalho");
  fs::current_path(pasta / "trabalho");
  const struct {
    fs::path pedida;
    fs::path esperada;
  } casos[] = {
      {pasta / "minusculo", pasta / "minusculo"},
      {pasta / "Arquivos" / "Guia Rescisoria", pasta},
      // A relative folder is the program folder's, as the closing and the
      // requests ask for theirs.
      {fs::path("minusculo"), pasta / "minusculo"},
      {fs::path("Arquivos") / "Guia Rescisoria", pasta},
      {fs::path(), TPastasArquivos::Documentos()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pedida.string());
    ui::TPedidoArquivo pedido;
    pedido.pasta = c.pedida;
    TDialogoEscolhaArquivo d(pedido);
    const fs::path aberta(d.directory().absolutePath().toStdString());
    EXPECT_EQ(aberta, c.esperada);
    EXPECT_NE(aberta, pasta / "trabalho");
  }
  fs::current_path(anterior);
  global::PastaPrograma.clear();
}

}  // namespace
}  // namespace tuvo::gui
