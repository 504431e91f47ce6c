/*
 * Finds the program's delivered files from the executable's location. Normal makes paths
 * comparable, PastaCompartilhada turns <prefix>/bin/<program> into <prefix>/share/tuvo, and
 * NaArvoreCompilacao compares the executable with the compiled-in build folder. Localizar uses
 * both: the share folder first, then the source tree only for a build-tree executable.
 */
#include "base/Instalacao.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tuvo {

namespace {

// The path made absolute and free of links and dot segments where it exists.
fs::path Normal(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  // If either call fails, the path is normalised by its text alone, so the comparison still has
  // something to compare.
  return ec ? p.lexically_normal() : r;
}

bool Dentro(const fs::path& caminho, const fs::path& pasta) {
  const fs::path relativo = Normal(caminho).lexically_relative(Normal(pasta));
  // lexically_relative gives an empty path when the two cannot be related, and a path starting
  // with ".." when the first lies outside the second. The folder itself gives ".", which counts as
  // inside.
  return !relativo.empty() && *relativo.begin() != "..";
}

}  // namespace

fs::path TInstalacao::Executavel() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

fs::path TInstalacao::PastaCompartilhada(const fs::path& executavel) {
  // Two parent_path calls go from the program file past its bin folder to the prefix:
  // /usr/bin/tuvo gives /usr/share/tuvo.
  return Normal(executavel).parent_path().parent_path() / "share" / "tuvo";
}

bool TInstalacao::NaArvoreCompilacao(const fs::path& executavel) {
  return !executavel.empty() && Dentro(executavel, TUVO_BINARY_DIR);
}

fs::path TInstalacao::Localizar(const fs::path& instalado, const fs::path& fonte, const fs::path& executavel) {
  const fs::path noPacote = PastaCompartilhada(executavel) / instalado;
  std::error_code ec;
  // An error while checking counts as the file not being there.
  if (fs::exists(noPacote, ec)) return noPacote;
  if (NaArvoreCompilacao(executavel)) return fs::path(TUVO_SOURCE_DIR) / fonte;
  return noPacote;
}

fs::path TInstalacao::GuiaUsuario(const fs::path& executavel) {
  return Localizar(fs::path("ajuda") / "index.html", fs::path("docs") / "ajuda" / "index.html", executavel);
}

}  // namespace tuvo
