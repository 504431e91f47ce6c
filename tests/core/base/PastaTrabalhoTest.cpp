// The private working folder: made for this user only, gone with its contents at
// the end; the start-up cleanup removes only what dead processes of this user left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "base/PastaTrabalho.h"
#include "support/BancoTeste.h"
#include "support/ProcessosTeste.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

// Each test gets its own base folder from PastaTeste, named after the test, so leftovers of one
// test cannot count in another.
class PastaTrabalhoTest : public ::testing::Test {
 protected:
  void SetUp() override { base = teste::PastaTeste(teste::NomeTesteAtual()); }
  fs::path base;
};

// The inner block ends both objects' lifetimes; leaving it must remove both folders with their
// files and subfolders and leave the base empty. The name begins with "tuvo-", the process id and
// "-" (rfind at 0 tests the prefix), the mode is exactly 0700, and a second object in the same
// process still gets a different name.
TEST_F(PastaTrabalhoTest, IsAPrivateFolderRemovedWithItsContents) {
  fs::path caminho;
  {
    TPastaTrabalho pasta(base);
    caminho = pasta.Caminho();
    EXPECT_EQ(caminho.parent_path(), base);
    EXPECT_EQ(caminho.filename().string().rfind("tuvo-" + std::to_string(::getpid()) + "-", 0), 0u);
    ASSERT_TRUE(fs::is_directory(caminho));
    EXPECT_EQ(fs::status(caminho).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::create_directories(caminho / "sub");
    std::ofstream(caminho / "sub" / "GuiaTUVO.ZU") << "00";
    std::ofstream(caminho / "VERSAO.txt") << "3.3.15";

    TPastaTrabalho outra(base);
    EXPECT_NE(outra.Caminho(), caminho);
  }
  EXPECT_FALSE(fs::exists(caminho));
  EXPECT_TRUE(fs::is_empty(base));
}

TEST_F(PastaTrabalhoTest, ByDefaultLivesInTheSystemTemporaryFolder) {
  TPastaTrabalho pasta;
  EXPECT_EQ(pasta.Caminho().parent_path(), fs::temp_directory_path());
}

// A missing base folder is not created; the constructor raises instead.
TEST_F(PastaTrabalhoTest, AMissingBaseFolderRaises) {
  EXPECT_THROW(TPastaTrabalho(base / "ausente"), std::runtime_error);
}

TEST_F(PastaTrabalhoTest, StartUpRemovesOnlyTheFoldersOfDeadProcesses) {
  // ProcessoEncerrado gives the id of a process that has already ended, so its folders count as
  // abandoned.
  const std::string morto = std::to_string(teste::ProcessoEncerrado());
  const std::string vivo = std::to_string(::getpid());
  // Of these entries only the first matches the "tuvo-" + dead id + "-" + suffix form and is a
  // real folder; the live id, the other prefix, the non-numeric id and the name with no suffix are
  // all refused.
  for (const std::string& nome : {"tuvo-" + morto + "-1a2b3c4d", "tuvo-" + vivo + "-1a2b3c4d", "outro-" + morto + "-x",
                                  "tuvo-x" + morto + "-x", "tuvo-" + morto})
    fs::create_directories(base / nome / "sub");
  std::ofstream(base / ("tuvo-" + morto + "-1a2b3c4d") / "sub" / "arquivo.txt") << "x";
  std::ofstream(base / ("tuvo-" + morto + "-arquivo")) << "not a folder";
  fs::create_directory_symlink(base / ("tuvo-" + vivo + "-1a2b3c4d"), base / ("tuvo-" + morto + "-link"));

  // The result counts the folders removed: here one.
  EXPECT_EQ(TPastaTrabalho::RemoverAbandonadas(base), 1);
  EXPECT_FALSE(fs::exists(base / ("tuvo-" + morto + "-1a2b3c4d")));
  for (const std::string& nome : {"tuvo-" + vivo + "-1a2b3c4d", "outro-" + morto + "-x", "tuvo-x" + morto + "-x",
                                  "tuvo-" + morto, "tuvo-" + morto + "-arquivo"}) {
    SCOPED_TRACE(nome);
    EXPECT_TRUE(fs::exists(base / nome));
  }
  // The link named for the dead process is neither removed nor followed, so the live folder it
  // points to keeps its contents.
  EXPECT_TRUE(fs::is_symlink(base / ("tuvo-" + morto + "-link")));
  EXPECT_TRUE(fs::exists(base / ("tuvo-" + vivo + "-1a2b3c4d") / "sub"));
}

}  // namespace
