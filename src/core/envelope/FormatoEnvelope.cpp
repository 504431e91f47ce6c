/*
 * Holds the envelope format's helpers: the lower-case SHA-256 digest the seal records for each
 * file, the test that a name is bare, and the case-insensitive name comparison that the reader
 * uses to refuse colliding names.
 */
#include "envelope/FormatoEnvelope.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "base/Texto.h"

namespace tuvo::envelope {

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &tamanho, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("Falha ao calcular o resumo SHA-256");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string r;
  r.reserve(2 * tamanho);
  // Each byte gives two characters, high nibble first: 0x3F becomes "3f", so a 32-byte SHA-256
  // digest gives the 64 characters that the reader's Sha256Valido demands.
  for (unsigned int i = 0; i < tamanho; ++i) {
    r += kHex[digest[i] >> 4];
    r += kHex[digest[i] & 0x0F];
  }
  return r;
}

bool NomeSimples(std::string_view nome) {
  if (nome.empty() || nome.size() > 255 || nome == "." || nome == "..") return false;
  for (const unsigned char c : nome)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  return texto::Utf8Valido(nome);
}

bool MesmoNome(std::string_view a, std::string_view b) { return texto::IgualSemCaixa(a, b); }

}  // namespace tuvo::envelope
