// The seal of an envelope being built (created by TEnvelopadorVNT, which it
// must not outlive): writes seal fields through the envelope library with the
// envelope's handle. Error code of the last call: empty after a success,
// "1147" without a handle, "1146" when the library refuses the field.
#pragma once

#include <string>

namespace tuvo {

class TBibliotecaVNT;

class TSeloVNT {
 public:
  TSeloVNT(TBibliotecaVNT& biblioteca, const int& handle) : biblioteca_(biblioteca), handle_(handle) {}

  // EscreveSeloDeEnvio(handle, name, index, value).
  bool Escrever(const std::string& nome, int indice, const std::string& valor);

  std::string CodigoErro;

 private:
  TBibliotecaVNT& biblioteca_;
  const int& handle_;  // the envelope's, which may be obtained after this object exists
};

}  // namespace tuvo
