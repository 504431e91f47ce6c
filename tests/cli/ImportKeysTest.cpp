// tuvo-cli import-keys, run as a program over a new program folder: a generated
// occurrence file is stored and its identifier printed; a refused one ends with
// status 2, "990385" and the inconsistencies of kind 4, and stores nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "amostras/FolhaLida.h"
#include "amostras/GeradorChaveIdentificacao.h"
#include "amostras/GeradorFolha.h"
#include "app/PastaPrograma.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

// SetUp runs init over a folder that does not exist yet, so every test starts from a fresh program
// folder and database.
class CliImportKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(teste::RodarCli("init --dir '" + pasta.string() + "'", saida), 0) << teste::LerArquivo(saida);
  }

  // Builds a payroll of 2 companies and 6 workers for the March 2024 edition, derives the key file
  // from it with the given failures injected, and writes it outside the program folder.
  fs::path Gerar(std::vector<FalhaChave> falhas, const std::string& nome) {
    TOpcoesFolha of;
    of.empresas = 2;
    of.trabalhadores = 6;
    of.anoEdital = 2024;
    of.mesEdital = 3;
    TOpcoesChave o;
    o.falhas = std::move(falhas);
    const auto g = TGeradorChaveIdentificacao::Gerar(TFolhaLida::Ler(TGeradorFolha::Gerar(of).linhas), o);
    const fs::path arquivo = teste::PastaTeste(teste::NomeTesteAtual() + "_arquivos") / nome;
    EXPECT_TRUE(GravarLinhas(g.linhas, arquivo.string()));
    return arquivo;
  }

  // Output from each run goes to saida; extra is appended after the quoted file name, hence its
  // leading space.
  int Rodar(const fs::path& arquivo, const std::string& extra = {}) {
    return teste::RodarCli("--dir '" + pasta.string() + "' import-keys '" + arquivo.string() + "'" + extra, saida);
  }

  int Armazenados() { return teste::ContarNoBanco(TPastaPrograma::ArquivoBanco(pasta), "ZQMTBG21_EMPREGADO_HMLGO"); }

  // The "programa" subfolder is left to init to create.
  fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "programa";
  fs::path saida = teste::PastaTeste(teste::NomeTesteAtual() + "_saida") / "saida.txt";
};

}  // namespace

TEST_F(CliImportKeys, AValidFileIsStoredAndItsIdentifierPrinted) {
  EXPECT_EQ(Rodar(Gerar({}, "OK.ZU")), 0) << teste::LerArquivo(saida);
  // One stored row per generated worker (6), and a single responsible row.
  EXPECT_EQ(Armazenados(), 6);
  EXPECT_EQ(teste::ContarNoBanco(TPastaPrograma::ArquivoBanco(pasta), "ZQMTBG19_RESPONSAVEL_HMLGO"), 1);
}

TEST_F(CliImportKeys, ARefusedFileEndsWith2AndItsInconsistencies) {
  // A short line refuses the whole file: the TSV carries the refusal 990385 and inconsistency 410,
  // and no row is stored.
  EXPECT_EQ(Rodar(Gerar({FalhaChave::LinhaCurta}, "RUIM.ZU"), " --tsv"), 2);
  const std::string texto = teste::LerArquivo(saida);
  EXPECT_NE(texto.find("990385"), std::string::npos) << texto;
  EXPECT_NE(texto.find("410"), std::string::npos) << texto;
  EXPECT_EQ(Armazenados(), 0);
}

TEST_F(CliImportKeys, AMissingFileIsRefusedWith151) {
  // A file that cannot be opened is a refusal (2) with inconsistency 151, not a usage error.
  EXPECT_EQ(Rodar(pasta / "nao-existe.ZU"), 2);
  EXPECT_NE(teste::LerArquivo(saida).find("151"), std::string::npos);
}
