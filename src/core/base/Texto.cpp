/*
 * Byte-level text helpers that use no locale: trimming, ASCII case, prefix checks, splitting, zero
 * padding, substitution, and Windows-1252/UTF-8 conversion. kAlto serves both conversion
 * directions, ParaUtf8 chains Utf8Valido with Win1252ParaUtf8, and the text CompletarZeros
 * measures width through ComprimentoUtf8.
 */
#include "base/Texto.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tuvo::texto {

std::string Aparar(std::string_view s) { return ApararDireita(ApararEsquerda(s)); }

// A byte counts as blank when at most ' ' unsigned, so NUL, tabs and line breaks go while bytes of
// UTF-8 sequences stay.
std::string ApararEsquerda(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return std::string(s.substr(i));
}

std::string ApararDireita(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return std::string(s.substr(0, n));
}

std::string Maiusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string Minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// A 0xC3 lead takes its next byte with it, so a continuation byte is never read as an ASCII
// letter; a 0xC3 at the end is copied as is.
std::string MaiusculasAcentos(std::string_view s) {
  // Latin-1 lower-case letters U+00E0..U+00FE (except U+00F7) map 0x20 down.
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z') {
      r += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < s.size()) {
      unsigned char d = static_cast<unsigned char>(s[i + 1]);
      // "ç" (C3 A7) becomes C3 87, "Ç".
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) d = static_cast<unsigned char>(d - 0x20);
      r += static_cast<char>(c);
      r += static_cast<char>(d);
      ++i;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

// Only ASCII letters fold; texts of different byte length are never equal.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// substr clamps, so a prefix longer than s compares short and fails.
bool ComecaCom(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool TerminaCom(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// n separators give n+1 parts, empty ones included: "a,,b" gives {"a", "", "b"} and "" gives {""}.
std::vector<std::string> Dividir(std::string_view s, char separador) {
  std::vector<std::string> partes;
  size_t inicio = 0;
  for (;;) {
    size_t pos = s.find(separador, inicio);
    if (pos == std::string_view::npos) {
      partes.emplace_back(s.substr(inicio));
      return partes;
    }
    partes.emplace_back(s.substr(inicio, pos - inicio));
    inicio = pos + 1;
  }
}

// A negative n counts as 0; width is in code points, so ("ão", 4) gives "00ão".
std::string CompletarZeros(std::string_view texto, int n) {
  const size_t largura = static_cast<size_t>(std::max(n, 0));
  const size_t atual = ComprimentoUtf8(texto);
  return std::string(largura > atual ? largura - atual : 0, '0').append(texto);
}

std::string CompletarZeros(int64_t valor, int n) {
  // fmt puts the zeros after the sign, which takes a place of the width.
  return fmt::format("{:0{}}", valor, std::max(n, 0) + (valor < 0 ? 1 : 0));
}

std::string Substituir(std::string s, std::string_view de, std::string_view para) {
  if (de.empty()) return s;
  size_t pos = 0;
  while ((pos = s.find(de, pos)) != std::string::npos) {
    s.replace(pos, de.size(), para);
    // Scanning resumes after the inserted text, so replacing "a" by "aa" ends.
    pos += para.size();
  }
  return s;
}

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252 (0 where undefined).
constexpr std::array<uint16_t, 32> kAlto = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The only caller passes code points below 0x10000, so at most three bytes are written.
void AcrescentarUtf8(std::string& r, uint32_t cp) {
  if (cp < 0x80) {
    r += static_cast<char>(cp);
  } else if (cp < 0x800) {
    r += static_cast<char>(0xC0 | (cp >> 6));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    r += static_cast<char>(0xE0 | (cp >> 12));
    r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (cp >> 18));
    r += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

// 0xA0..0xFF equal their code points; 0x80..0x9F go through kAlto, whose five undefined bytes keep
// their own value. 0x80 becomes U+20AC, bytes E2 82 AC.
std::string Win1252ParaUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size() + s.size() / 8);
  for (unsigned char c : s) {
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else if (c < 0xA0) {
      uint16_t cp = kAlto[c - 0x80];
      AcrescentarUtf8(r, cp ? cp : c);
    } else {
      AcrescentarUtf8(r, c);
    }
  }
  return r;
}

std::string Utf8ParaWin1252(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  // Only the lead byte and the bytes left are checked; a stray or cut-off byte becomes '?' and
  // advances by one.
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      n = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3F);
      n = 3;
    } else if ((c & 0xF8) == 0xF0 && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 12) |
           ((static_cast<unsigned char>(s[i + 2]) & 0x3F) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3F);
      n = 4;
    } else {
      r += '?';
      ++i;
      continue;
    }
    i += n;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      r += static_cast<char>(cp);
      continue;
    }
    // Index k of kAlto gives byte 0x80 + k, so U+2014 at index 23 gives 0x97; C1 control points,
    // absent from the table, become '?'.
    char achado = '?';
    for (size_t k = 0; k < kAlto.size(); ++k)
      if (kAlto[k] == cp) {
        achado = static_cast<char>(0x80 + k);
        break;
      }
    r += achado;
  }
  return r;
}

bool Utf8Valido(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // 0xC0 and 0xC1 leads are refused as overlong; each sequence must fit in the text.
    if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Valid UTF-8, pure ASCII included, is kept byte for byte.
std::string ParaUtf8(std::string_view s) { return Utf8Valido(s) ? std::string(s) : Win1252ParaUtf8(s); }

// Each byte not of the form 10xxxxxx counts, so a malformed byte counts as one.
size_t ComprimentoUtf8(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Stops at the lead byte of character n+1, keeping the continuation bytes of character n: ("ação",
// 2) gives "aç".
std::string PrefixoUtf8(std::string_view s, size_t n) {
  size_t i = 0, k = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) {
      if (k == n) break;
      ++k;
    }
    ++i;
  }
  return std::string(s.substr(0, i));
}

// Largest unit that divides exactly: 2048 gives "2 KiB", 1536 gives "1536 bytes", 0 gives "0
// bytes".
std::string TamanhoBytes(uint64_t bytes) {
  static const char* const unidades[] = {"GiB", "MiB", "KiB"};
  for (int i = 0; i < 3; ++i) {
    const uint64_t unidade = uint64_t{1} << (10 * (3 - i));
    if (bytes >= unidade && bytes % unidade == 0) return std::to_string(bytes / unidade) + " " + unidades[i];
  }
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace tuvo::texto
