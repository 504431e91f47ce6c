// The maintenance archive: written encrypted and read back entry by entry by
// name ignoring case, never through files; every damaged or foreign archive is
// refused with its reason, and so is one beyond its limits (the file's size,
// its entries, an entry's size once inflated) before the part in excess is
// read; a write that fails or is stopped leaves the target as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>

#include "maintenance/ArquivoZip.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

void Gravar(const fs::path& arquivo, const std::string& conteudo) {
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << conteudo;
}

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

// A plain (not encrypted) archive of one deflated entry whose stated size,
// once inflated, is `declarado` instead of its own.
void GravarDeclarando(const fs::path& arquivo, const std::string& conteudo, uint32_t declarado) {
  int erro = 0;
  zip_t* za = zip_open(arquivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  ASSERT_NE(za, nullptr);
  zip_source_t* fonte = zip_source_buffer(za, conteudo.data(), conteudo.size(), 0);
  ASSERT_GE(zip_file_add(za, "VERSAO.txt", fonte, 0), 0);
  ASSERT_EQ(zip_set_file_compression(za, 0, ZIP_CM_DEFLATE, 9), 0);
  ASSERT_EQ(zip_close(za), 0);
  std::string bytes = teste::LerArquivo(arquivo);
  // The size in the local header (offset 22) and in the central directory's
  // (offset 24), both little-endian.
  const auto trocar = [&](size_t onde) {
    for (int i = 0; i < 4; ++i) bytes[onde + static_cast<size_t>(i)] = static_cast<char>((declarado >> (8 * i)) & 0xFF);
  };
  ASSERT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04"));
  trocar(22);
  const size_t central = bytes.find(std::string("PK\x01\x02"));
  ASSERT_NE(central, std::string::npos);
  trocar(central + 24);
  Gravar(arquivo, bytes);
}

TEST_F(ArquivoZipTest, AnArchiveBeyondItsLimitsIsRefusedBeforeTheExcessIsRead) {
  const uint64_t tamanho = fs::file_size(zip);
  // 1 GiB and one byte, holding no data: refused by its size alone.
  const fs::path enorme = pasta / "enorme.zip";
  Gravar(enorme, "");
  fs::resize_file(enorme, (uint64_t{1} << 30) + 1);
  const fs::path fila = pasta / "fila.zip";
  ASSERT_EQ(::mkfifo(fila.c_str(), 0600), 0);
  const auto limites = [](uint64_t arquivo, uint64_t entradas, uint64_t entrada) {
    TLimitesZip l;
    l.arquivo = arquivo, l.entradas = entradas, l.entrada = entrada;
    return l;
  };
  const TLimitesZip padrao;
  const struct {
    std::string caso;
    fs::path arquivo;
    TLimitesZip limites;
    std::string motivo;  // empty: opened and read
  } casos[] = {
      {"at every limit", zip, limites(tamanho, 2, grande.size()), ""},
      {"a byte beyond the archive's size", zip, limites(tamanho - 1, 2, grande.size()),
       "arquivo acima do limite de " + std::to_string(tamanho - 1) + " bytes"},
      {"an entry beyond the count", zip, limites(tamanho, 1, grande.size()), "mais de 1 entradas"},
      {"an entry stated a byte beyond the limit", zip, limites(tamanho, 2, grande.size() - 1),
       "a entrada \"VERSAO.txt\" descompactada tem " + std::to_string(grande.size()) + " bytes, acima do limite de " +
           std::to_string(grande.size() - 1) + " bytes"},
      {"beyond 1 GiB", enorme, padrao, "arquivo acima do limite de 1 GiB"},
      {"a named pipe", fila, padrao, "não é um arquivo comum"},
      {"a folder", pasta, padrao, "não é um arquivo comum"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    try {
      TArquivoZip arquivo(c.arquivo, TArquivoZip::Senha, c.limites);
      EXPECT_EQ(arquivo.LerTudo(*arquivo.Procurar("VERSAO.txt"), 1 << 20), grande);
      EXPECT_EQ(c.motivo, "");
    } catch (const EArquivoZip& e) {
      EXPECT_EQ(std::string(e.what()), c.arquivo.string() + ": " + c.motivo);
    }
  }
  EXPECT_EQ(padrao.arquivo, uint64_t{1} << 30);
  EXPECT_EQ(padrao.entrada, uint64_t{1} << 30);
  EXPECT_EQ(padrao.entradas, 1000u);
}

TEST_F(ArquivoZipTest, AnEntryInflatingBeyondItsStatedSizeIsRefused) {
  const fs::path mentido = pasta / "mentido.zip";
  GravarDeclarando(mentido, grande, 100);
  TArquivoZip arquivo(mentido);
  ASSERT_EQ(arquivo.Entradas().at(0).tamanho, 100u);
  auto leitura = arquivo.Abrir(arquivo.Entradas().at(0));
  char bloco[64 * 1024];
  uint64_t lidos = 0;
  try {
    while (const size_t n = leitura->Ler(bloco, sizeof bloco)) lidos += n;
    ADD_FAILURE() << "lida inteira";
  } catch (const EArquivoZip& e) {
    EXPECT_EQ(std::string(e.what()), "VERSAO.txt: descompactada passa do tamanho declarado (100 bytes)");
  }
  EXPECT_LE(lidos, 100u);
  // Stated as it is, the same entry reads whole.
  GravarDeclarando(mentido, grande, static_cast<uint32_t>(grande.size()));
  EXPECT_EQ(TArquivoZip(mentido).LerTudo(*TArquivoZip(mentido).Procurar("VERSAO.txt"), 1 << 20), grande);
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
