// tuvo-cli resend-request, run as a program: guides given on the command line
// become a registered, packed request; the first refused guide ends with status
// 2 and its SP code, writing nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Each guide argument is one comma-separated value: the same three leading fields, then the line
// TUtilitarios::LinhaDigitavel builds from a barcode. kGuiaA and kGuiaB differ only in that
// barcode.
const std::string kGuiaA =
    "1,11222333000181,15022024," + TUtilitarios::LinhaDigitavel("85810000001912345678901099999999999700000000");
const std::string kGuiaB =
    "1,11222333000181,15022024," + TUtilitarios::LinhaDigitavel("85820000002712345678901099999999999700000001");

class CliResendRequest : public ::testing::Test {
 protected:
  // Every run points --dir at this test's program folder, quoting the path so that it stays one
  // argument. The run's output goes to saida.
  int Rodar(const std::string& argumentos) { return RodarCli("--dir '" + pasta.string() + "' " + argumentos, saida); }
  // Counts the rows of table t in the folder's database file, BD/TUVO.FDB.
  int Contar(const std::string& t) { return ContarNoBanco(pasta / "BD" / "TUVO.FDB", t); }
  // The program folder is named after the current test, so each test checks its own database.
  fs::path pasta = PastaPrograma(NomeTesteAtual(), std::string());
  fs::path saida = PastaTeste(NomeTesteAtual() + "_saida") / "saida.txt";
  fs::path destino = pasta / "Reenvio.ZUT";
};

}  // namespace

TEST_F(CliResendRequest, TheGuidesBecomeARegisteredRequest) {
  // Both guides go into one request written to destination. On failure, the command's output is
  // printed.
  ASSERT_EQ(Rodar("resend-request --guide " + kGuiaA + " --guide " + kGuiaB + " --out '" + destino.string() + "'"), 0)
      << LerArquivo(saida);
  EXPECT_TRUE(fs::exists(destino));
  // The output is checked only by its length, 31 bytes.
  EXPECT_EQ(LerArquivo(saida).size(), 31u);
  // One ZQMTBG15_ENVIO_EMPRESA row is kept for each of the two guides.
  EXPECT_EQ(Contar("ZQMTBG15_ENVIO_EMPRESA"), 2);
  // kGuiaA is now registered, so a new request with it alone is refused with status 2.
  EXPECT_EQ(Rodar("resend-request --guide " + kGuiaA + " --out '" + destino.string() + "'"), 2);
}

TEST_F(CliResendRequest, TheFirstRefusedGuideEndsWithItsCode) {
  // The second copy of kGuiaA is the refused guide. Its refusal ends the whole run, so the first
  // copy is not kept either.
  EXPECT_EQ(Rodar("resend-request --guide " + kGuiaA + " --guide " + kGuiaA + " --out '" + destino.string() + "'"), 2);
  EXPECT_NE(LerArquivo(saida).find("SP0471"), std::string::npos) << LerArquivo(saida);
  EXPECT_FALSE(fs::exists(destino));
  // No ZQMTBG13_ARQUIVO row is written, so a refusal leaves the database as it was.
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 0);
}

// An existing --copy is replaced only with --yes, as the output is.
TEST_F(CliResendRequest, AnExistingCopyIsReplacedOnlyWithYes) {
  const fs::path copia = pasta / "Reenvio.ZU";
  // The copy exists before the run, holding the text "antiga".
  std::ofstream(copia) << "antiga";
  const std::string comando =
      "resend-request --guide " + kGuiaA + " --out '" + destino.string() + "' --copy '" + copia.string() + "'";
  // Without --yes the run is refused and names the existing file. The copy, the output and the
  // database are all left untouched.
  EXPECT_EQ(Rodar(comando), 2) << LerArquivo(saida);
  EXPECT_NE(LerArquivo(saida).find("já existe"), std::string::npos) << LerArquivo(saida);
  EXPECT_EQ(LerArquivo(copia), "antiga");
  EXPECT_FALSE(fs::exists(destino));
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 0);
  // The same command with --yes replaces the copy and records one ZQMTBG13_ARQUIVO row.
  ASSERT_EQ(Rodar(comando + " --yes"), 0) << LerArquivo(saida);
  EXPECT_NE(LerArquivo(copia), "antiga");
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 1);
}
