// The file list of an envelope being built (created by TEnvelopadorVNT, which
// it must not outlive): inserts files through the envelope library with the
// envelope's handle. Error code of the last call: empty after a success,
// "1147" without a handle, "1108" when the library refuses the file.
#pragma once

#include <filesystem>
#include <string>

namespace tuvo {

class TBibliotecaVNT;

class TArquivosVNT {
 public:
  TArquivosVNT(TBibliotecaVNT& biblioteca, const int& handle) : biblioteca_(biblioteca), handle_(handle) {}

  // InsereArquivo(handle, full path, 3, " "): the file is put into the
  // envelope under its bare name.
  bool Inserir(const std::filesystem::path& caminho);

  std::string CodigoErro;

 private:
  TBibliotecaVNT& biblioteca_;
  const int& handle_;  // the envelope's, which may be obtained after this object exists
};

}  // namespace tuvo
