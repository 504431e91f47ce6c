/*
 * Judges private folders with lstat and creates them. Recusa checks one folder: it must be a real
 * folder, not a link, owned by the effective user and not writable by the group or others.
 * Garantir walks the absolute path one component at a time from the root. It creates each missing
 * folder with mode 0700 and applies Recusa to every folder it created and to every folder from
 * `raiz` down.
 */
#include "base/PastaPrivada.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace tuvo {

namespace {

std::string Octal(mode_t modo) {
  std::string r = "0000";
  // Four octal digits from the lowest bits up, so mode 0755 gives "0755".
  for (int i = 3; i >= 0; --i, modo >>= 3) r[static_cast<size_t>(i)] = static_cast<char>('0' + (modo & 7));
  return r;
}

std::string Insegura(const fs::path& pasta, const std::string& motivo) {
  return "A pasta " + pasta.string() + " não é segura: " + motivo + ".";
}

// Whether `pasta` is `raiz` or lies under it (both made absolute and normal).
bool DentroDe(const fs::path& pasta, const fs::path& raiz) {
  // Each component of `raiz` must match the component at the same position in `pasta`; a `pasta`
  // with fewer components fails.
  auto r = raiz.begin();
  for (auto p = pasta.begin(); r != raiz.end(); ++p, ++r)
    if (p == pasta.end() || *p != *r) return false;
  return true;
}

}  // namespace

std::optional<std::string> TPastaPrivada::Recusa(const fs::path& pasta) {
  struct stat info {};
  // lstat examines a link itself rather than its target, so a link is refused instead of being
  // followed.
  if (::lstat(pasta.c_str(), &info) != 0) return Insegura(pasta, errno == ENOENT ? "não existe" : std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return Insegura(pasta, "é um link simbólico");
  if (!S_ISDIR(info.st_mode)) return Insegura(pasta, "não é uma pasta");
  if (info.st_uid != ::geteuid())
    return Insegura(pasta, "pertence a outro usuário (uid " + std::to_string(info.st_uid) + ")");
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return Insegura(pasta, "o grupo ou outros usuários podem alterá-la (modo " + Octal(info.st_mode & 07777) + ")");
  return std::nullopt;
}

void TPastaPrivada::Garantir(const fs::path& raiz, const fs::path& pasta) {
  const fs::path alvo = fs::absolute(pasta).lexically_normal();
  const fs::path propria = fs::absolute(raiz).lexically_normal();
  if (!DentroDe(alvo, propria))
    throw EPastaPrivada("A pasta " + alvo.string() + " não fica dentro de " + propria.string() + ".");
  fs::path atual;
  // The first component of an absolute path is the root, so `atual` builds the path down from "/".
  for (const auto& parte : alvo) {
    if (parte.empty()) continue;  // the empty name a trailing separator leaves
    atual /= parte;
    bool criada = false;
    struct stat info {};
    if (::lstat(atual.c_str(), &info) != 0) {
      if (errno != ENOENT)
        throw EPastaPrivada("Não foi possível examinar a pasta " + atual.string() + ": " + std::strerror(errno));
      // EEXIST is accepted because the folder may have been created between lstat and mkdir. The
      // check below then judges it.
      if (::mkdir(atual.c_str(), 0700) != 0 && errno != EEXIST)
        throw EPastaPrivada("Não foi possível criar a pasta " + atual.string() + ": " + std::strerror(errno));
      // Made now, by this process or meanwhile by someone else: judged either way.
      criada = true;
    }
    // Existing folders above `raiz` are passed over; created ones are always checked.
    if (criada || DentroDe(atual, propria))
      if (auto motivo = Recusa(atual)) throw EPastaPrivada(*motivo);
  }
}

}  // namespace tuvo
