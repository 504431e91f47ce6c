#include "persistence/AmbienteMotor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>

#include "base/PastaPrivada.h"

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

TAmbienteMotor::TLocal TAmbienteMotor::Local() {
  fs::path propria;
  if (const char* p = std::getenv("XDG_CACHE_HOME"); p && *p)
    propria = fs::path(p) / "tuvo";
  else if (const char* h = std::getenv("HOME"); h && *h)
    propria = fs::path(h) / ".cache" / "tuvo";
  else  // a shared folder: a name anyone could have taken first, so judged like the rest
    propria = fs::temp_directory_path() / ("tuvo-" + std::to_string(::geteuid()));
  return {propria, propria / "firebird-3.0"};
}

fs::path TAmbienteMotor::Construir(const TLocal& local, const fs::path& sistema) {
  if (!fs::exists(sistema / "plugins")) return {};  // engine not where expected: leave it to the system
  const fs::path raiz = local.pasta;
  // Its parents: made 0700 when missing, and the program's own judged.
  try {
    TPastaPrivada::Garantir(local.propria, raiz.parent_path());
  } catch (const EPastaPrivada& e) {
    throw EAmbienteMotor(std::string("Pasta de configuração do banco de dados recusada. ") + e.what());
  }
  auto confiavel = [&] {
    if (auto motivo = TPastaPrivada::Recusa(raiz))
      throw EAmbienteMotor("Pasta de configuração do banco de dados recusada. " + *motivo);
  };
  std::error_code ec;
  if (fs::exists(fs::symlink_status(raiz, ec))) {
    confiavel();
    if (Completa(raiz, sistema)) return raiz;
  }

  // Built beside the final folder (0700 from the start) and renamed, so two
  // first starts never see half a folder.
  std::random_device rd;
  const fs::path tmp = raiz.parent_path() / (".firebird-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  if (::mkdir(tmp.c_str(), 0700) != 0)
    throw EAmbienteMotor("Não foi possível criar a pasta " + tmp.string() + ": " + std::strerror(errno));
  try {
    fs::create_directory(tmp / "intl");
    {
      std::ofstream conf(tmp / "firebird.conf");
      conf << kConfiguracao;
    }
    fs::create_directory_symlink(sistema / "plugins", tmp / "plugins");
    for (const char* nome : {"plugins.conf", "firebird.msg"})
      if (fs::exists(sistema / nome)) fs::copy_file(sistema / nome, tmp / nome);
    fs::copy_file(sistema / "intl" / "fbintl.conf", tmp / "intl" / "fbintl.conf");
    CopiarOuLigar(sistema / "intl" / "libfbintl.so", tmp / "intl" / "libfbintl.so");
  } catch (...) {
    fs::remove_all(tmp, ec);
    throw;
  }

  // A stale or incomplete folder of this user goes (judged above: never a link).
  if (fs::exists(fs::symlink_status(raiz, ec))) fs::remove_all(raiz, ec);
  fs::rename(tmp, raiz, ec);
  if (ec) {
    fs::remove_all(tmp, ec);
    confiavel();  // another first start won the race: its folder is judged too
    if (!Completa(raiz, sistema)) return {};
  }
  confiavel();
  return raiz;
}

fs::path TAmbienteMotor::Preparar() {
  static std::mutex trava;
  static bool pronto = false;
  static fs::path raiz;
  std::lock_guard<std::mutex> guarda(trava);
  if (pronto) return raiz;
  try {
    raiz = Construir(Local(), PastaSistema());
  } catch (const EAmbienteMotor&) {
    throw;
  } catch (const std::exception& e) {
    throw EAmbienteMotor(std::string("Não foi possível preparar a pasta de configuração do banco de dados: ") +
                         e.what());
  }
  if (!raiz.empty()) setenv("FIREBIRD", raiz.c_str(), 1);
  pronto = true;
  return raiz;
}

}  // namespace tuvo
