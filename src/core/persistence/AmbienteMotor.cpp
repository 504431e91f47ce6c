#include "persistence/AmbienteMotor.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace tuvo {

namespace {

const char* kConfiguracao =
    "# Private engine configuration of the program: the SuperClassic mode lets\n"
    "# several processes open the same database file at the same time.\n"
    "ServerMode = SuperClassic\n";

fs::path PastaSistema() {
  if (const char* p = std::getenv("TUVO_FIREBIRD_HOME"); p && *p) return p;
  return TUVO_FIREBIRD_HOME;
}

fs::path PastaCache() {
  if (const char* p = std::getenv("XDG_CACHE_HOME"); p && *p) return fs::path(p) / "tuvo";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".cache" / "tuvo";
  return fs::temp_directory_path() / ("tuvo-" + std::to_string(getuid()));
}

bool Completa(const fs::path& raiz, const fs::path& sistema) {
  std::error_code ec;
  if (!fs::exists(raiz / "firebird.conf", ec) || !fs::exists(raiz / "plugins", ec) ||
      !fs::exists(raiz / "intl" / "fbintl.conf", ec))
    return false;
  // The character-set module must be a real file of the same size as the system's
  // (the engine refuses a module reached through a link to another folder).
  auto a = fs::file_size(raiz / "intl" / "libfbintl.so", ec);
  if (ec) return false;
  auto b = fs::file_size(sistema / "intl" / "libfbintl.so", ec);
  return !ec && a == b;
}

void CopiarOuLigar(const fs::path& de, const fs::path& para) {
  std::error_code ec;
  fs::create_hard_link(de, para, ec);
  if (ec) fs::copy_file(de, para, fs::copy_options::overwrite_existing);
}

}  // namespace

fs::path TAmbienteMotor::Construir() {
  const fs::path sistema = PastaSistema();
  if (!fs::exists(sistema / "plugins")) return {};  // engine not where expected: leave it to the system
  const fs::path raiz = PastaCache() / "firebird-3.0";
  if (Completa(raiz, sistema)) return raiz;

  // Build beside the final folder and rename, so two first starts never see half a folder.
  std::error_code ec;
  fs::create_directories(raiz.parent_path(), ec);
  std::random_device rd;
  const fs::path tmp = raiz.parent_path() / (".firebird-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(tmp / "intl");
  {
    std::ofstream conf(tmp / "firebird.conf");
    conf << kConfiguracao;
  }
  fs::create_directory_symlink(sistema / "plugins", tmp / "plugins");
  for (const char* nome : {"plugins.conf", "firebird.msg"})
    if (fs::exists(sistema / nome)) fs::copy_file(sistema / nome, tmp / nome);
  fs::copy_file(sistema / "intl" / "fbintl.conf", tmp / "intl" / "fbintl.conf");
  CopiarOuLigar(sistema / "intl" / "libfbintl.so", tmp / "intl" / "libfbintl.so");

  if (fs::exists(raiz)) fs::remove_all(raiz, ec);  // stale or incomplete folder
  fs::rename(tmp, raiz, ec);
  if (ec) {
    fs::remove_all(tmp, ec);
    if (!Completa(raiz, sistema)) return {};
  }
  return raiz;
}

fs::path TAmbienteMotor::Preparar() {
  static std::once_flag uma;
  static fs::path raiz;
  std::call_once(uma, [] {
    try {
      raiz = Construir();
    } catch (const std::exception&) {
      raiz.clear();
    }
    if (!raiz.empty()) setenv("FIREBIRD", raiz.c_str(), 1);
  });
  return raiz;
}

}  // namespace tuvo
