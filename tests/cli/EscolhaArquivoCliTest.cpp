// The command line's file choice: the path it was given, made absolute, when the
// request accepts it; otherwise a message on the error stream and a cancel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EscolhaArquivoCli.h"
#include "support/BancoTeste.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

class EscolhaArquivoCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = teste::PastaTeste(teste::NomeTesteAtual());
    std::ofstream(pasta / "TUVO.re") << "00\n";
    salvar.modo = ui::ModoArquivo::Salvar;
    salvar.titulo = "Salvar Backup da Base de Dados";
    salvar.extensaoPadrao = "zip";
    abrir.modo = ui::ModoArquivo::Abrir;
    abrir.titulo = "Selecione o arquivo";
    abrir.nomesAceitos = {"TUVO.RE"};
  }
  fs::path pasta;
  ui::TPedidoArquivo salvar, abrir;
  std::optional<fs::path> dado;
  std::ostringstream erros;
  cli::TEscolhaArquivoCli escolha{erros, dado};
};

TEST_F(EscolhaArquivoCliTest, AnswersTheGivenPathWhenTheRequestAcceptsIt) {
  dado = pasta / "TUVO.re";
  EXPECT_EQ(escolha.Escolher(abrir), pasta / "TUVO.re");
  dado = pasta / "TUVO_db";  // the default extension is added to a saved name
  EXPECT_EQ(escolha.Escolher(salvar), pasta / "TUVO_db.zip");
  EXPECT_EQ(erros.str(), "");
}

TEST_F(EscolhaArquivoCliTest, ARelativePathIsTakenFromTheCurrentFolder) {
  dado = fs::path("saida.zip");
  EXPECT_EQ(escolha.Escolher(salvar), fs::current_path() / "saida.zip");
}

TEST_F(EscolhaArquivoCliTest, ARefusedPathIsReportedAndCancels) {
  std::ofstream(pasta / "outro.re") << "00\n";
  dado = pasta / "outro.re";
  EXPECT_EQ(escolha.Escolher(abrir), std::nullopt);
  EXPECT_EQ(erros.str(), "[Selecione o arquivo] " + (pasta / "outro.re").string() +
                             ": Selecione um arquivo existente com o nome TUVO.RE.\n");
}

// Saving over an existing file takes --yes, as every output of the command line
// does. A link is refused whatever the answer.
TEST_F(EscolhaArquivoCliTest, AnExistingFileIsTakenOnlyWithYesAndALinkNever) {
  std::ofstream(pasta / "existente.zip") << "x";
  fs::create_symlink(pasta / "existente.zip", pasta / "link.zip");
  cli::TEscolhaArquivoCli comSim{erros, dado, true};
  dado = pasta / "existente.zip";
  EXPECT_EQ(escolha.Escolher(salvar), std::nullopt);
  EXPECT_NE(erros.str().find("já existe; use --yes"), std::string::npos) << erros.str();
  EXPECT_EQ(comSim.Escolher(salvar), pasta / "existente.zip");
  dado = pasta / "link.zip";
  for (auto* e : {&escolha, &comSim}) {
    erros.str("");
    EXPECT_EQ(e->Escolher(salvar), std::nullopt);
    EXPECT_NE(erros.str().find("link simbólico"), std::string::npos) << erros.str();
  }
  EXPECT_EQ(comSim.Escolher(abrir), std::nullopt);  // opening: the name list refuses it
}

TEST_F(EscolhaArquivoCliTest, NoPathGivenCancelsTheChoice) {
  EXPECT_EQ(escolha.Escolher(salvar), std::nullopt);
  EXPECT_EQ(erros.str(),
            "[Salvar Backup da Base de Dados] Nenhum arquivo informado (use --out ARQUIVO): operação cancelada.\n");
}

}  // namespace
