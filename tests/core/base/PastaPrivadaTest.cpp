// A folder the program keeps for itself is trusted only when it is a real
// folder of this user that nobody else may write; the folders it makes are made
// 0700.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "base/PastaPrivada.h"
#include "support/BancoTeste.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

// A folder made with the mode given.
void PastaCom(const fs::path& p, mode_t modo) {
  fs::create_directories(p);
  ::chmod(p.c_str(), modo);
}

unsigned Modo(const fs::path& p) {
  struct stat info {};
  EXPECT_EQ(::lstat(p.c_str(), &info), 0) << p;
  return info.st_mode & 07777;
}

// The owner a test may give a folder that must not be this user's: another
// user only root can hand it to.
bool PodeMudarDono() { return ::geteuid() == 0; }

}  // namespace

TEST(PastaPrivada, MissingFoldersAreMadeForThisUserAlone) {
  const fs::path base = teste::PastaTeste(teste::NomeTesteAtual());
  const fs::path pasta = base / "cache" / "tuvo" / "firebird-3.0";
  TPastaPrivada::Garantir(base / "cache" / "tuvo", pasta);
  for (const fs::path& p : {base / "cache", base / "cache" / "tuvo", pasta}) {
    EXPECT_TRUE(fs::is_directory(p)) << p;
    EXPECT_EQ(Modo(p), 0700u) << p;
  }
  EXPECT_FALSE(TPastaPrivada::Recusa(pasta));
  // Made again, nothing changes.
  EXPECT_NO_THROW(TPastaPrivada::Garantir(base / "cache" / "tuvo", pasta));
}

// The program's own folders are judged even when they were there already; an
// ancestor that existed before is the user's and is not.
TEST(PastaPrivada, AFolderThatCannotBeTrustedIsRefused) {
  const struct {
    const char* caso;
    std::function<void(const fs::path& propria)> preparar;
    bool recusada;
    bool precisaRoot;
  } casos[] = {
      {"own folder already there, 0755", [](const fs::path& p) { PastaCom(p, 0755); }, false, false},
      {"group may write", [](const fs::path& p) { PastaCom(p, 0770); }, true, false},
      {"others may write", [](const fs::path& p) { PastaCom(p, 0707); }, true, false},
      {"sticky and open to all, as a shared temporary folder", [](const fs::path& p) { PastaCom(p, 01777); }, true,
       false},
      {"a link to a private folder",
       [](const fs::path& p) {
         PastaCom(p.parent_path() / "alvo", 0700);
         fs::create_directory_symlink(p.parent_path() / "alvo", p);
       },
       true, false},
      {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }, true, false},
      {"another user's",
       [](const fs::path& p) {
         PastaCom(p, 0700);
         EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
       },
       true, true},
      {"the folder inside another user's own folder",
       [](const fs::path& p) {
         PastaCom(p / "firebird-3.0", 0700);
         ::chmod(p.c_str(), 0755);
         EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
       },
       true, true},
      {"the user's own group-writable ancestor is not judged",
       [](const fs::path& p) {
         ::chmod(p.parent_path().c_str(), 0775);
         PastaCom(p, 0700);
       },
       false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    if (c.precisaRoot && !PodeMudarDono()) continue;
    const fs::path base = teste::PastaTeste(teste::NomeTesteAtual());
    const fs::path propria = base / "tuvo";
    c.preparar(propria);
    const fs::path pasta = propria / "firebird-3.0";
    if (c.recusada) {
      try {
        TPastaPrivada::Garantir(propria, pasta);
        ADD_FAILURE() << "accepted";
      } catch (const EPastaPrivada& e) {
        EXPECT_NE(std::string(e.what()).find("não é segura"), std::string::npos) << e.what();
      }
      // Nothing was made through a link.
      EXPECT_FALSE(fs::exists(base / "alvo" / "firebird-3.0"));
    } else {
      EXPECT_NO_THROW(TPastaPrivada::Garantir(propria, pasta));
    }
  }
}
