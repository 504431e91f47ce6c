/*
 * Forwards to the library's insert with the handle read at call time, so a handle set after
 * construction still counts.
 */
#include "envelope/ArquivosVNT.h"

#include "envelope/BibliotecaVNT.h"

namespace tuvo {

bool TArquivosVNT::Inserir(const std::filesystem::path& caminho) {
  if (handle_ == 0) {
    CodigoErro = "1147";
    return false;
  }
  const bool ok = biblioteca_.InsereArquivo(handle_, caminho.string(), 3, " ") == 0;
  CodigoErro = ok ? "" : "1108";
  return ok;
}

}  // namespace tuvo
