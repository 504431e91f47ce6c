/*
 * Owns one library object and one envelope handle, mapping the library's integer results to "1147"
 * and "1108". Iniciar must succeed before Gravar or the file helper do anything. The helpers are
 * created on first use with the library and handle_.
 */
#include "envelope/EnvelopadorVNT.h"

#include "envelope/ArquivosVNT.h"
#include "envelope/BibliotecaVNT.h"
#include "envelope/SeloVNT.h"

namespace tuvo {

namespace {
constexpr const char* kBibliotecaIndisponivel = "1147";
constexpr const char* kFalhaGravacao = "1108";
}  // namespace

TEnvelopadorVNT::TEnvelopadorVNT() : biblioteca_(std::make_unique<TBibliotecaVNT>()) {}

TEnvelopadorVNT::~TEnvelopadorVNT() = default;

bool TEnvelopadorVNT::Iniciar(const std::filesystem::path& pastaTrabalho) {
  // Reset first, so a failed Iniciar leaves no handle and Gravar and the file helper answer "1147"
  // instead of using an old envelope.
  handle_ = 0;
  if (biblioteca_->IniciaEnvelopador(1, pastaTrabalho.string()) != 0) {
    CodigoErro = kBibliotecaIndisponivel;
    return false;
  }
  handle_ = biblioteca_->CriaEnvelopadorHandle();
  CodigoErro = handle_ == 0 ? kBibliotecaIndisponivel : "";
  return handle_ != 0;
}

TArquivosVNT& TEnvelopadorVNT::Arquivos() {
  // Binds to handle_ itself, so a helper made before Iniciar still sees the handle it sets.
  if (!arquivos_) arquivos_ = std::make_unique<TArquivosVNT>(*biblioteca_, handle_);
  return *arquivos_;
}

TSeloVNT& TEnvelopadorVNT::Selo() {
  if (!selo_) selo_ = std::make_unique<TSeloVNT>(*biblioteca_, handle_);
  return *selo_;
}

bool TEnvelopadorVNT::Gravar(const std::filesystem::path& caminho) {
  if (handle_ == 0) {
    CodigoErro = kBibliotecaIndisponivel;
    return false;
  }
  const bool ok = biblioteca_->AtualizaMudancasEmEnvelope(handle_, caminho.string(), 0, 1, 1) == 0;
  CodigoErro = ok ? "" : kFalhaGravacao;
  return ok;
}

}  // namespace tuvo
