#include "base/PastaTrabalho.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#include "base/Texto.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

fs::path Base(const fs::path& base) { return base.empty() ? fs::temp_directory_path() : base; }

std::string Hexadecimal(uint32_t v) {
  static const char digitos[] = "0123456789abcdef";
  std::string r(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) r[static_cast<size_t>(i)] = digitos[v & 0xF];
  return r;
}

// The process number of a name "tuvo-<pid>-<rest>", or 0 when the name is not one.
pid_t ProcessoDoNome(const std::string& nome) {
  if (!texto::ComecaCom(nome, TPastaTrabalho::Prefixo)) return 0;
  const size_t inicio = std::char_traits<char>::length(TPastaTrabalho::Prefixo);
  const size_t traco = nome.find('-', inicio);
  if (traco == std::string::npos || traco == inicio || traco + 1 >= nome.size() || traco - inicio > 9) return 0;
  pid_t pid = 0;
  for (size_t i = inicio; i < traco; ++i) {
    if (nome[i] < '0' || nome[i] > '9') return 0;
    pid = pid * 10 + (nome[i] - '0');
  }
  return pid;
}

// A process that exists but belongs to someone else still counts as running.
bool ProcessoAtivo(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

TPastaTrabalho::TPastaTrabalho(const fs::path& base) {
  const fs::path raiz = Base(base);
  std::random_device aleatorio;
  const std::string inicio = Prefixo + std::to_string(::getpid()) + "-";
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    const fs::path p = raiz / (inicio + Hexadecimal(aleatorio()));
    if (::mkdir(p.c_str(), 0700) == 0) {
      caminho_ = p;
      // The creation mode is reduced by the process's umask; the folder must
      // still be the owner's to write.
      std::error_code ec;
      fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
      return;
    }
    if (errno != EEXIST)
      throw std::runtime_error("Não foi possível criar a pasta de trabalho " + p.string() + ": " +
                               std::strerror(errno));
  }
  throw std::runtime_error("Não foi possível criar uma pasta de trabalho em " + raiz.string());
}

TPastaTrabalho::~TPastaTrabalho() {
  std::error_code ec;
  fs::remove_all(caminho_, ec);
}

int TPastaTrabalho::RemoverAbandonadas(const fs::path& base) {
  std::error_code ec;
  const fs::path raiz = base.empty() ? fs::temp_directory_path(ec) : base;
  int removidas = 0;
  for (fs::directory_iterator it(raiz, ec), fim; !ec && it != fim; it.increment(ec)) {
    const fs::path& p = it->path();
    const pid_t pid = ProcessoDoNome(p.filename().string());
    if (pid <= 0 || ProcessoAtivo(pid)) continue;
    struct stat info {};
    // Only a real folder of this user: never a link, never someone else's.
    if (::lstat(p.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
    std::error_code erro;
    fs::remove_all(p, erro);
    if (!erro) ++removidas;
  }
  return removidas;
}

}  // namespace tuvo
