// The file-choice request: its filter entries, the default extension of a saved
// name and the acceptance rule every shell applies; the scripted port keeps asking
// while the choice is refused.
#include <gtest/gtest.h>

#include <fstream>

#include "support/BancoTeste.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "ui/EscolhaArquivo.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

using ui::ModoArquivo;
using ui::TPedidoArquivo;

// Sets only the mode and the accepted names; an empty name list accepts any name, as the cases
// below show.
TPedidoArquivo Pedido(ModoArquivo modo, std::vector<std::string> nomes = {}) {
  TPedidoArquivo p;
  p.modo = modo;
  p.nomesAceitos = std::move(nomes);
  return p;
}

class EscolhaArquivoTest : public ::testing::Test {
 protected:
  // Each test gets its own folder named after it. The folder holds TUVO.re, a lowercase-named
  // tuvo.RE in a subfolder, two other files for the multi-name and save cases, and a folder named
  // pasta.re.
  void SetUp() override {
    pasta = teste::PastaTeste(teste::NomeTesteAtual());
    fs::create_directories(pasta / "minusculo");
    // Every file gets the same short content; the cases below depend only on the names and on
    // whether each file exists.
    for (const fs::path& p : {pasta / "TUVO.re", pasta / "minusculo" / "tuvo.RE", pasta / "outro.re",
                              pasta / "ind_tuvo.zip", pasta / "GuiaTUVO.ZUT"})
      std::ofstream(p) << "00\n";
    // A directory whose name looks like a file's, so the cases can show that neither opening nor
    // saving accepts a folder.
    fs::create_directories(pasta / "pasta.re");
  }
  fs::path pasta;
};

TEST_F(EscolhaArquivoTest, AChoiceIsAcceptedOrRefusedWithTheTextTheUserSees) {
  const std::string soFolha = "Selecione um arquivo existente com o nome TUVO.re.";
  const std::string indices = "Selecione um arquivo existente com um destes nomes: IndicesTUVO.zip, IND_TUVO.ZIP.";
  const struct {
    TPedidoArquivo pedido;
    fs::path caminho;
    std::optional<std::string> recusa;
  } casos[] = {
      // Opening a file with a fixed name: the name in any case, and only an existing file.
      {Pedido(ModoArquivo::Abrir, {"TUVO.re"}), pasta / "TUVO.re", std::nullopt},
      {Pedido(ModoArquivo::Abrir, {"TUVO.re"}), pasta / "minusculo" / "tuvo.RE", std::nullopt},
      {Pedido(ModoArquivo::Abrir, {"TUVO.re"}), pasta / "outro.re", soFolha},
      {Pedido(ModoArquivo::Abrir, {"TUVO.re"}), pasta / "ausente" / "TUVO.re", soFolha},
      {Pedido(ModoArquivo::Abrir, {"TUVO.re"}), pasta / "minusculo", soFolha},
      {Pedido(ModoArquivo::Abrir, {"TUVO.re"}), fs::path(), "Selecione um arquivo."},
      // One of several names.
      {Pedido(ModoArquivo::Abrir, {"IndicesTUVO.zip", "IND_TUVO.ZIP"}), pasta / "ind_tuvo.zip", std::nullopt},
      {Pedido(ModoArquivo::Abrir, {"IndicesTUVO.zip", "IND_TUVO.ZIP"}), pasta / "TUVO.re", indices},
      // Any name, but an existing file.
      {Pedido(ModoArquivo::Abrir), pasta / "outro.re", std::nullopt},
      {Pedido(ModoArquivo::Abrir), pasta / "nada.re", "Selecione um arquivo existente."},
      {Pedido(ModoArquivo::Abrir), pasta / "pasta.re", "Selecione um arquivo existente."},
      // Saving: a new or an existing file in an existing folder.
      {Pedido(ModoArquivo::Salvar), pasta / "novo.ZUT", std::nullopt},
      {Pedido(ModoArquivo::Salvar), pasta / "GuiaTUVO.ZUT", std::nullopt},
      {Pedido(ModoArquivo::Salvar), pasta / "pasta.re", "Informe o nome do arquivo."},
      {Pedido(ModoArquivo::Salvar), pasta / "falta" / "novo.ZUT",
       "A pasta " + (pasta / "falta").string() + " não existe."},
      {Pedido(ModoArquivo::Salvar, {"Backup.zip"}), pasta / "backup.ZIP", std::nullopt},
      {Pedido(ModoArquivo::Salvar, {"Backup.zip"}), pasta / "outro.zip", "Informe um arquivo com o nome Backup.zip."},
  };
  // All cases share one loop, so SCOPED_TRACE tags any failure with the path under test. Recusa
  // returns the text shown to the user, or nullopt, and Aceita must be exactly its negation.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho.string());
    EXPECT_EQ(c.pedido.Recusa(c.caminho), c.recusa);
    EXPECT_EQ(c.pedido.Aceita(c.caminho), !c.recusa);
  }
}

TEST(PedidoArquivo, TheFilterTextBecomesItsEntries) {
  TPedidoArquivo p;
  p.filtro = "Arquivo Rescisório|*.ZUT";
  ASSERT_EQ(p.Filtros().size(), 1u);
  EXPECT_EQ(p.Filtros()[0].descricao, "Arquivo Rescisório");
  EXPECT_EQ(p.Filtros()[0].padroes, std::vector<std::string>{"*.ZUT"});

  p.filtro = "Índices|IndicesTUVO.zip; IND_TUVO.ZIP|Todos|*.*";
  ASSERT_EQ(p.Filtros().size(), 2u);
  EXPECT_EQ(p.Filtros()[0].padroes, (std::vector<std::string>{"IndicesTUVO.zip", "IND_TUVO.ZIP"}));
  EXPECT_EQ(p.Filtros()[1].descricao, "Todos");

  p.filtro = "";
  EXPECT_TRUE(p.Filtros().empty());
  p.filtro = "Sem padrões|";
  EXPECT_TRUE(p.Filtros().empty());
}

// Completar appends extensaoPadrao only in save mode and only when the name has no extension. The
// existing ".ZIP", in a different case, is kept, an empty path stays empty, and in open mode the
// name is returned unchanged.
TEST(PedidoArquivo, OnlyASavedNameWithoutExtensionGetsTheDefaultOne) {
  TPedidoArquivo p = Pedido(ModoArquivo::Salvar);
  p.extensaoPadrao = "zip";
  EXPECT_EQ(p.Completar("/tmp/TUVO_db"), fs::path("/tmp/TUVO_db.zip"));
  EXPECT_EQ(p.Completar("/tmp/TUVO_db.ZIP"), fs::path("/tmp/TUVO_db.ZIP"));
  EXPECT_EQ(p.Completar(""), fs::path(""));
  p.modo = ModoArquivo::Abrir;
  EXPECT_EQ(p.Completar("/tmp/TUVO_db"), fs::path("/tmp/TUVO_db"));
}

// Answers are used in queue order. The first path is refused, its message is kept in Recusas, and
// the port asks again and takes the second path.
TEST_F(EscolhaArquivoTest, TheScriptedPortKeepsAskingWhileTheChoiceIsRefused) {
  teste::TEscolhaArquivoRoteiro roteiro;
  roteiro.Responder(pasta / "outro.re");
  roteiro.Responder(pasta / "minusculo" / "tuvo.RE");
  const auto pedido = Pedido(ModoArquivo::Abrir, {"TUVO.re"});
  EXPECT_EQ(roteiro.Escolher(pedido), pasta / "minusculo" / "tuvo.RE");
  EXPECT_EQ(roteiro.Recusas(), std::vector<std::string>{"Selecione um arquivo existente com o nome TUVO.re."});

  roteiro.Responder(pasta / "outro.re");
  // A refusal with no answer left in the queue makes Escolher return nullopt.
  EXPECT_EQ(roteiro.Escolher(pedido), std::nullopt);  // refused, then nothing more: cancelled
  // After Cancelar, the next Escolher returns nullopt even though an answer is queued.
  roteiro.Cancelar();
  roteiro.Responder(pasta / "TUVO.re");
  EXPECT_EQ(roteiro.Escolher(pedido), std::nullopt);
  // Three entries, one per Escolher call, even though the first call tried two answers.
  EXPECT_EQ(roteiro.Pedidos().size(), 3u);
}

}  // namespace
