// Where the delivered files are found: an installed program (a package installed
// or extracted anywhere) takes them from share/tuvo beside its bin folder and
// never from the source tree; a program of the build tree takes them from the
// sources; TUVO_DB_DIR names the database's files for every program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/Instalacao.h"
#include "persistence/Esquema.h"
#include "support/BancoTeste.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

// The build tree holds the tests' working folder.
fs::path PastaCompilacao() { return fs::weakly_canonical(fs::path(TUVO_TEST_WORK).parent_path()); }

void Tocar(const fs::path& arquivo) {
  fs::create_directories(arquivo.parent_path());
  std::ofstream(arquivo) << "x";
}

}  // namespace

TEST(Instalacao, TheInstalledShareFolderComesFirstWhereverThePackageLies) {
  const fs::path raiz = fs::weakly_canonical(teste::PastaTeste(teste::NomeTesteAtual())) / "extraido";
  Tocar(raiz / "usr/share/tuvo/db/schema.sql");
  Tocar(raiz / "usr/share/tuvo/ajuda/index.html");
  const fs::path exe = raiz / "usr/bin/tuvo-cli";
  EXPECT_EQ(TInstalacao::PastaCompartilhada(exe), raiz / "usr/share/tuvo");
  EXPECT_EQ(TInstalacao::Localizar("db", "db", exe), raiz / "usr/share/tuvo/db");
  EXPECT_EQ(TInstalacao::GuiaUsuario(exe), raiz / "usr/share/tuvo/ajuda/index.html");
  // The same through a link to the bin folder, as /proc/self/exe never gives
  // but a user's PATH may.
  Tocar(exe);
  fs::create_directory_symlink(raiz / "usr/bin", raiz / "atalho");
  EXPECT_EQ(TInstalacao::Localizar("db", "db", raiz / "atalho/tuvo-cli"), raiz / "usr/share/tuvo/db");
}

TEST(Instalacao, BuildTreeOrNotDecidesTheFallbackToTheSources) {
  const std::string compilacao = PastaCompilacao().string();
  const struct {
    const char* nome;
    fs::path executavel;
    bool naArvore;
  } casos[] = {
      {"build tree", fs::path(compilacao) / "src/cli/tuvo-cli", true},
      {"build tree, dot segments", fs::path(compilacao) / "src/../src/gui/tuvo", true},
      {"installed", "/usr/bin/tuvo-cli", false},
      {"sibling with the build folder's name as prefix", fs::path(compilacao + "-outra") / "bin/tuvo-cli", false},
      {"parent of the build tree", PastaCompilacao().parent_path() / "tuvo-cli", false},
      {"unknown executable", fs::path(), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(TInstalacao::NaArvoreCompilacao(c.executavel), c.naArvore) << c.executavel;
    if (c.executavel.empty()) continue;
    const fs::path db = TInstalacao::Localizar("db", "db", c.executavel);
    if (c.naArvore)
      EXPECT_EQ(db, fs::path(TUVO_SOURCE_DIR) / "db");
    else  // the installed path, missing: its reader says so
      EXPECT_EQ(db, TInstalacao::PastaCompartilhada(c.executavel) / "db");
  }
}

TEST(Instalacao, TheRunningTestsReadTheSources) {
  ASSERT_TRUE(TInstalacao::NaArvoreCompilacao(TInstalacao::Executavel())) << TInstalacao::Executavel();
  const fs::path guia = TInstalacao::GuiaUsuario(TInstalacao::Executavel());
  EXPECT_EQ(guia, fs::path(TUVO_SOURCE_DIR) / "docs/ajuda/index.html");
  EXPECT_TRUE(fs::is_regular_file(guia));
}

TEST(Instalacao, TheDatabaseFolderIsTuvoDbDirWhenSetElseTheSources) {
  unsetenv("TUVO_DB_DIR");
  EXPECT_EQ(TEsquema::PastaPadrao(), fs::path(TUVO_SOURCE_DIR) / "db");
  EXPECT_TRUE(fs::is_regular_file(TEsquema::PastaPadrao() / "schema.sql"));
  setenv("TUVO_DB_DIR", "/algum/lugar/db", 1);
  EXPECT_EQ(TEsquema::PastaPadrao(), fs::path("/algum/lugar/db"));
  unsetenv("TUVO_DB_DIR");
}
