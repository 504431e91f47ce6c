// The maintenance archive: written encrypted and read back entry by entry by
// name ignoring case, never through files; every damaged or foreign archive is
// refused with its reason; a write that fails or is stopped leaves the target
// as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "maintenance/ArquivoZip.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

using tuvo::teste::Gravar;

class ArquivoZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = teste::PastaTeste(teste::NomeTesteAtual());
    // A text long enough for the compressed data to span many bytes.
    for (int i = 0; i < 2000; ++i) grande += "INSERT INTO T (A) VALUES (" + std::to_string(i * 7919) + ");\r\n";
    Gravar(pasta / "um.txt", grande);
    Gravar(pasta / "dois.txt", "D'\xC1vila\r\n");
    zip = pasta / "arquivo.zip";
    TArquivoZip::Gravar(zip, {{"VERSAO.txt", pasta / "um.txt"}, {"Outro.TXT", pasta / "dois.txt"}});
  }

  fs::path pasta, zip;
  std::string grande;
};

TEST_F(ArquivoZipTest, EntriesAreFoundIgnoringCaseAndReadWhole) {
  TArquivoZip arquivo(zip);
  ASSERT_EQ(arquivo.Entradas().size(), 2u);
  const TEntradaZip* versao = arquivo.Procurar("versao.TXT");
  ASSERT_NE(versao, nullptr);
  EXPECT_EQ(versao->nome, "VERSAO.txt");
  EXPECT_EQ(arquivo.LerTudo(*versao, 1 << 20), grande);
  EXPECT_EQ(arquivo.LerTudo(*arquivo.Procurar("OUTRO.txt"), 100), "D'\xC1vila\r\n");
  EXPECT_EQ(arquivo.Procurar("outro"), nullptr);
  EXPECT_THROW(arquivo.LerTudo(*versao, 100), EArquivoZip);
  // Nothing was written beside the archive.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 3);
}

TEST_F(ArquivoZipTest, EntriesAreEncryptedAndCompressed) {
  const std::string bytes = teste::LerArquivo(zip);
  EXPECT_LT(bytes.size(), grande.size() / 4);
  EXPECT_EQ(bytes.find("INSERT INTO"), std::string::npos);
  // Read with another password: refused, never handed over as data.
  TArquivoZip outra(zip, "outra");
  EXPECT_THROW(outra.LerTudo(*outra.Procurar("VERSAO.txt"), 1 << 20), EArquivoZip);
}

TEST_F(ArquivoZipTest, DamagedOrForeignArchivesAreRefused) {
  const std::string bytes = teste::LerArquivo(zip);
  const size_t meio = bytes.size() / 4;  // inside the first entry's data
  std::string alterado = bytes;
  alterado[meio] = static_cast<char>(alterado[meio] ^ 0x55);
  const struct {
    const char* caso;
    std::string conteudo;
  } casos[] = {
      {"not a zip", "INSERT INTO T (A) VALUES (1);\r\n"},
      {"empty", ""},
      {"truncated", bytes.substr(0, bytes.size() - 30)},
      {"damaged data", alterado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const fs::path caminho = pasta / "ruim.zip";
    Gravar(caminho, c.conteudo);
    EXPECT_THROW(
        {
          TArquivoZip arquivo(caminho);
          for (const auto& e : arquivo.Entradas()) arquivo.LerTudo(e, 1 << 20);
        },
        EArquivoZip);
  }
  EXPECT_THROW(TArquivoZip(pasta / "ausente.zip"), EArquivoZip);
}

TEST_F(ArquivoZipTest, ANameTwiceIgnoringCaseIsRefused) {
  const fs::path repetido = pasta / "repetido.zip";
  TArquivoZip::Gravar(repetido, {{"VERSAO.txt", pasta / "um.txt"}, {"versao.TXT", pasta / "dois.txt"}});
  try {
    TArquivoZip arquivo(repetido);
    FAIL() << "aceito";
  } catch (const EArquivoZip& e) {
    EXPECT_NE(std::string(e.what()).find("mais de uma vez"), std::string::npos) << e.what();
  }
}

TEST_F(ArquivoZipTest, AFailedOrStoppedWriteLeavesTheTargetAsItWas) {
  const std::string antes = teste::LerArquivo(zip);
  EXPECT_THROW(TArquivoZip::Gravar(zip, {{"a.txt", pasta / "ausente.txt"}}), EArquivoZip);
  EXPECT_EQ(teste::LerArquivo(zip), antes);
  EXPECT_THROW(
      TArquivoZip::Gravar(zip, {{"a.txt", pasta / "um.txt"}}, TArquivoZip::Senha, [](double) { return false; }),
      EArquivoZip);
  EXPECT_EQ(teste::LerArquivo(zip), antes);
  // Only the archive and its two sources: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 3);
}

}  // namespace
