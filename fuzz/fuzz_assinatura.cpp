// Fuzz target: arbitrary bytes as the signed text of a protocol receipt. The
// check must never crash and must answer as it promises: true with the signed
// content and no code, or false with "0491" and no content. The last bit of
// the first byte chooses between the machine's trust store alone and that
// store with the trust folder fuzz/confianca (the authority of the seeds'
// signer).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "envelope/Assinatura.h"
#include "envelope/Envelope.h"

using namespace tuvo;

namespace {

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static const std::filesystem::path confianca = TUVO_FUZZ_CONFIANCA;
  const bool comPasta = tamanho > 0 && (dados[0] & 1) != 0;
  const std::string mensagem(reinterpret_cast<const char*>(dados), tamanho);
  std::string conteudo = "?", motivo = "?";
  const bool ok = VerificarAssinatura(mensagem, conteudo, comPasta ? confianca : std::filesystem::path(), motivo);
  if (ok) {
    Exigir(ErroEnvelope().empty() && motivo.empty());
  } else {
    Exigir(conteudo.empty() && ErroEnvelope() == "0491" && !motivo.empty());
  }
  return 0;
}
