// The envelope wrapper: owns the envelope library for its lifetime (loaded in
// the constructor, released in the destructor) and the handle of the envelope
// it builds; its file list (TArquivosVNT) and seal (TSeloVNT) are created on
// first use and call the library with that handle. Each object keeps the error
// code of its own last call: empty after a success, "1147" when the library
// could not be used (not started, no handle), "1108" when writing the envelope
// failed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tuvo {

class TBibliotecaVNT;
class TArquivosVNT;
class TSeloVNT;

class TEnvelopadorVNT {
 public:
  TEnvelopadorVNT();
  ~TEnvelopadorVNT();
  TEnvelopadorVNT(const TEnvelopadorVNT&) = delete;
  TEnvelopadorVNT& operator=(const TEnvelopadorVNT&) = delete;

  // IniciaEnvelopador(1, folder), then CriaEnvelopadorHandle. False with
  // "1147" when the library refuses to start or gives no handle; the file list
  // and the seal then fail with "1147" too.
  bool Iniciar(const std::filesystem::path& pastaTrabalho);

  // The envelope's file list and seal, created on first use.
  TArquivosVNT& Arquivos();
  TSeloVNT& Selo();

  // AtualizaMudancasEmEnvelope(handle, path, 0, 1, 1): writes the envelope with
  // its files and seal at the path. False with "1147" without a handle, "1108"
  // when the library fails.
  bool Gravar(const std::filesystem::path& caminho);

  // The handle of the envelope being built; 0 before a successful Iniciar.
  int Handle() const { return handle_; }

  std::string CodigoErro;

 private:
  // Declared first, destroyed last: the file list and the seal call it.
  std::unique_ptr<TBibliotecaVNT> biblioteca_;
  int handle_ = 0;
  std::unique_ptr<TArquivosVNT> arquivos_;
  std::unique_ptr<TSeloVNT> selo_;
};

}  // namespace tuvo
