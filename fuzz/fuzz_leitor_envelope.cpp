// Fuzz target: arbitrary bytes as an envelope read from memory. Besides crashes
// and sanitizer reports, the reader's promises are checked: bytes are either an
// envelope or refused with EEnvelope, the limits hold however the archive
// declares its sizes, every listed name is bare and a file said to match has
// the size and digest its seal gives it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Texto.h"
#include "envelope/EEnvelope.h"
#include "envelope/FormatoEnvelope.h"
#include "envelope/LeitorEnvelope.h"

using namespace tuvo;

namespace {

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

// Small limits, so that a ZIP bomb of a few kilobytes meets them.
envelope::TLimites Limites() {
  envelope::TLimites l;
  l.arquivo = 1 << 20;
  l.total = 2 << 20;
  l.selo = 256 << 10;
  l.entradas = 64;
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static const envelope::TLimites limites = Limites();
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  try {
    const TLeitorEnvelope env = TLeitorEnvelope::LerBytes(bytes, limites);
    uint64_t total = 0;
    for (const auto& c : env.Campos())
      Exigir(!c.nome.empty() && texto::Utf8Valido(c.nome) && texto::Utf8Valido(c.valor));
    for (const auto& a : env.Arquivos()) {
      Exigir(envelope::NomeSimples(a.nome));
      const std::string* conteudo = env.Conteudo(a.nome);
      Exigir((conteudo != nullptr) == a.confere);
      if (conteudo) {
        Exigir(conteudo->size() == a.tamanho && conteudo->size() <= limites.arquivo);
        Exigir(envelope::Sha256Hex(*conteudo) == a.sha256);
        total += conteudo->size();
      }
    }
    Exigir(total <= limites.total);
    for (const auto& n : env.EntradasNaoListadas()) Exigir(texto::Utf8Valido(n));
    Exigir(env.Integro() ==
           (env.EntradasNaoListadas().empty() && std::all_of(env.Arquivos().begin(), env.Arquivos().end(),
                                                             [](const TArquivoSelado& a) { return a.confere; })));
  } catch (const EEnvelope&) {
  }
  return 0;
}
