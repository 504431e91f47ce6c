/*
 * Forwards one seal field to the envelope library, after checking that the owner has already
 * obtained a handle, and records the call's outcome in CodigoErro.
 */
#include "envelope/SeloVNT.h"

#include "envelope/BibliotecaVNT.h"

namespace tuvo {

bool TSeloVNT::Escrever(const std::string& nome, int indice, const std::string& valor) {
  if (handle_ == 0) {
    CodigoErro = "1147";
    return false;
  }
  const bool ok = biblioteca_.EscreveSeloDeEnvio(handle_, nome, indice, valor) == 0;
  CodigoErro = ok ? "" : "1146";
  return ok;
}

}  // namespace tuvo
