// The engine's settings folder is this user's own: made 0700 with the parents
// the program makes, and refused (never used, never written into) when it is a
// link, another user's, or open to writes by others, wherever it lies,
// including the fallback under the shared temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "persistence/AmbienteMotor.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

const fs::path kSistema = TUVO_FIREBIRD_HOME;

// An environment variable set (or unset) for as long as this lives.
class TVariavel {
 public:
  TVariavel(const char* nome, const std::optional<std::string>& valor) : nome_(nome) {
    if (const char* v = std::getenv(nome)) anterior_ = v;
    if (valor)
      ::setenv(nome, valor->c_str(), 1);
    else
      ::unsetenv(nome);
  }
  ~TVariavel() {
    if (anterior_)
      ::setenv(nome_, anterior_->c_str(), 1);
    else
      ::unsetenv(nome_);
  }

 private:
  const char* nome_;
  std::optional<std::string> anterior_;
};

}  // namespace

TEST(AmbienteMotor, TheFolderAndTheParentsItMakesAreThisUsersAlone) {
  const fs::path base = teste::PastaTeste(teste::NomeTesteAtual());
  const TAmbienteMotor::TLocal local{base / "cache" / "tuvo", base / "cache" / "tuvo" / "firebird-3.0"};
  ASSERT_EQ(TAmbienteMotor::Construir(local, kSistema), local.pasta);
  for (const fs::path& p : {base / "cache", local.propria, local.pasta}) EXPECT_EQ(teste::ModoArquivo(p), 0700u) << p;
  EXPECT_TRUE(fs::exists(local.pasta / "firebird.conf"));
  // Used again as it is.
  EXPECT_EQ(TAmbienteMotor::Construir(local, kSistema), local.pasta);
}

// Whatever was planted, the engine is never pointed at it and nothing is
// written into it or through it.
TEST(AmbienteMotor, AFolderThatCannotBeTrustedIsRefused) {
  const struct {
    const char* caso;
    std::function<void(const fs::path& base, const TAmbienteMotor::TLocal&)> plantar;
    bool precisaRoot;
  } casos[] = {
      {"the folder is a link to a prepared one",
       [](const fs::path& base, const TAmbienteMotor::TLocal& l) {
         fs::create_directories(l.propria);
         ::chmod(l.propria.c_str(), 0700);
         fs::create_directories(base / "falsa");
         fs::create_directory_symlink(base / "falsa", l.pasta);
       },
       false},
      {"the program's own folder is a link",
       [](const fs::path& base, const TAmbienteMotor::TLocal& l) {
         fs::create_directories(base / "falsa");
         ::chmod((base / "falsa").c_str(), 0700);
         fs::create_directories(l.propria.parent_path());
         fs::create_directory_symlink(base / "falsa", l.propria);
       },
       false},
      {"the folder is open to everyone",
       [](const fs::path&, const TAmbienteMotor::TLocal& l) {
         fs::create_directories(l.pasta);
         ::chmod(l.propria.c_str(), 0700);
         ::chmod(l.pasta.c_str(), 01777);
       },
       false},
      {"the program's own folder is group-writable",
       [](const fs::path&, const TAmbienteMotor::TLocal& l) {
         fs::create_directories(l.propria);
         ::chmod(l.propria.c_str(), 0775);
       },
       false},
      {"the folder belongs to another user",
       [](const fs::path&, const TAmbienteMotor::TLocal& l) {
         fs::create_directories(l.pasta);
         ::chmod(l.propria.c_str(), 0700);
         ::chmod(l.pasta.c_str(), 0755);
         EXPECT_EQ(::chown(l.pasta.c_str(), 65534, 65534), 0);
       },
       true},
      {"the program's own folder belongs to another user",
       [](const fs::path&, const TAmbienteMotor::TLocal& l) {
         fs::create_directories(l.propria);
         ::chmod(l.propria.c_str(), 0755);
         EXPECT_EQ(::chown(l.propria.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    if (c.precisaRoot && ::geteuid() != 0) continue;
    const fs::path base = teste::PastaTeste(teste::NomeTesteAtual());
    const TAmbienteMotor::TLocal local{base / "cache" / "tuvo", base / "cache" / "tuvo" / "firebird-3.0"};
    c.plantar(base, local);
    try {
      TAmbienteMotor::Construir(local, kSistema);
      ADD_FAILURE() << "accepted";
    } catch (const EAmbienteMotor& e) {
      EXPECT_NE(std::string(e.what()).find("não é segura"), std::string::npos) << e.what();
    }
    if (fs::exists(base / "falsa")) {
      EXPECT_TRUE(fs::is_empty(base / "falsa"));
    }
    if (fs::is_directory(local.pasta) && !fs::is_symlink(local.pasta)) {
      EXPECT_FALSE(fs::exists(local.pasta / "firebird.conf"));
    }
  }
}

// With neither XDG_CACHE_HOME nor HOME the folder goes under the shared
// temporary folder, where anyone may have taken its name first.
TEST(AmbienteMotor, TheFallbackUnderTheTemporaryFolderIsJudgedToo) {
  const fs::path tmp = teste::PastaTeste(teste::NomeTesteAtual());
  ::chmod(tmp.c_str(), 01777);  // as a system's temporary folder
  const TVariavel xdg("XDG_CACHE_HOME", std::nullopt), home("HOME", std::nullopt), tmpdir("TMPDIR", tmp.string());
  const TAmbienteMotor::TLocal local = TAmbienteMotor::Local();
  EXPECT_EQ(local.propria, tmp / ("tuvo-" + std::to_string(::geteuid())));
  EXPECT_EQ(local.pasta, local.propria / "firebird-3.0");

  ASSERT_EQ(TAmbienteMotor::Construir(local, kSistema), local.pasta);
  EXPECT_EQ(teste::ModoArquivo(local.propria), 0700u);

  // Taken first by someone else, as an open folder or as a link.
  fs::remove_all(local.propria);
  fs::create_directories(local.propria);
  ::chmod(local.propria.c_str(), 0777);
  EXPECT_THROW(TAmbienteMotor::Construir(local, kSistema), EAmbienteMotor);
  EXPECT_TRUE(fs::is_empty(local.propria));
  fs::remove_all(local.propria);
  fs::create_directories(tmp / "alheia");
  ::chmod((tmp / "alheia").c_str(), 0700);
  fs::create_directory_symlink(tmp / "alheia", local.propria);
  EXPECT_THROW(TAmbienteMotor::Construir(local, kSistema), EAmbienteMotor);
  EXPECT_TRUE(fs::is_empty(tmp / "alheia"));
}

// The program itself refuses to start on a settings folder it cannot trust,
// saying which folder and why.
TEST(AmbienteMotor, TheProgramRefusesToStartWithAClearMessage) {
  const fs::path pasta = teste::PastaPrograma(teste::NomeTesteAtual(), std::string());
  const fs::path cache = teste::PastaTeste(teste::NomeTesteAtual() + "_cache");
  fs::create_directories(cache / "tuvo" / "firebird-3.0");
  ::chmod((cache / "tuvo" / "firebird-3.0").c_str(), 0777);
  const teste::TSaidaCli r = teste::RodarCliSeparado(pasta, "tree", "XDG_CACHE_HOME='" + cache.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.erros.find((cache / "tuvo" / "firebird-3.0").string()), std::string::npos) << r.erros;
  EXPECT_NE(r.erros.find("não é segura"), std::string::npos) << r.erros;
  EXPECT_FALSE(fs::exists(cache / "tuvo" / "firebird-3.0" / "firebird.conf"));
  EXPECT_NE(teste::LerArquivo(pasta / "LogErro.log").find("não é segura"), std::string::npos);
}
