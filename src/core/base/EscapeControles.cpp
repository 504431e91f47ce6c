#include "base/EscapeControles.h"

#include <cstdio>

namespace tuvo::texto {

namespace {

bool Continuacao(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

size_t SequenciaUtf8(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  size_t n = 0;
  // The allowed range of the second byte narrows for the lead bytes whose
  // sequences could be overlong, surrogates or beyond U+10FFFF.
  unsigned char menor = 0x80, maior = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) menor = 0xA0;
    if (c == 0xED) maior = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) menor = 0x90;
    if (c == 0xF4) maior = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  const auto segundo = static_cast<unsigned char>(s[i + 1]);
  if (segundo < menor || segundo > maior) return 0;
  for (size_t k = 2; k < n; ++k)
    if (!Continuacao(static_cast<unsigned char>(s[i + k]))) return 0;
  return n;
}

bool SequenciaControle(std::string_view s, size_t i, size_t n) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (n == 1) return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
  return n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) <= 0x9F;
}

std::string EscaparControles(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenciaUtf8(s, i);
    if (n > 0 && !SequenciaControle(s, i, n)) {
      r.append(s.substr(i, n));
      i += n;
      continue;
    }
    // A control character is escaped whole, a malformed byte alone: the next
    // byte may start a good sequence.
    for (const size_t fim = i + (n > 0 ? n : 1); i < fim; ++i) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(s[i]));
      r += escape;
    }
  }
  return r;
}

}  // namespace tuvo::texto
