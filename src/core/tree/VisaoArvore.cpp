#include "tree/VisaoArvore.h"

#include <algorithm>
#include <utility>

namespace tuvo {

int IVisaoArvore::Nivel(TNoArvore no) const {
  int nivel = 0;
  for (TNoArvore p = Pai(no); p; p = Pai(p)) ++nivel;
  return nivel;
}

TNoArvore IVisaoArvore::Primeiro() const {
  const auto raizes = Filhos(TNoArvore{});
  return raizes.empty() ? TNoArvore{} : raizes.front();
}

std::vector<TNoArvore> IVisaoArvore::Todos() const {
  std::vector<TNoArvore> todos;
  std::vector<TNoArvore> pilha = Filhos(TNoArvore{});
  std::reverse(pilha.begin(), pilha.end());
  while (!pilha.empty()) {
    const TNoArvore no = pilha.back();
    pilha.pop_back();
    todos.push_back(no);
    auto filhos = Filhos(no);
    pilha.insert(pilha.end(), filhos.rbegin(), filhos.rend());
  }
  return todos;
}

namespace {

// Code points of a UTF-8 text; a byte that does not start a valid sequence is
// taken as the Windows-1252/Latin-1 character of that value.
std::vector<char32_t> CodigosUtf8(const std::string& s) {
  std::vector<char32_t> r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    bool valido = n >= 0 && i + static_cast<size_t>(n) < s.size();
    char32_t c = n <= 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; valido && k <= n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((t & 0xC0) != 0x80) valido = false;
      c = (c << 6) | (t & 0x3F);
    }
    if (valido) {
      r.push_back(c);
      i += static_cast<size_t>(n) + 1;
    } else {
      r.push_back(b);
      ++i;
    }
  }
  return r;
}

// Upper case without accents for the letters of Latin-1; other characters as they are.
char32_t Dobrar(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c < 0xC0 || c > 0xFF || c == 0xD7 || c == 0xF7) return c;
  static const char base[] =
      "AAAAAAACEEEEIIII"   // C0-CF
      "DNOOOOO*OUUUUYTS"   // D0-DF
      "AAAAAAACEEEEIIII"   // E0-EF
      "DNOOOOO/OUUUUYTY";  // F0-FF
  return static_cast<char32_t>(base[c - 0xC0]);
}

}  // namespace

TTextoNo::TTextoNo(std::string t) : texto(std::move(t)) {
  const auto codigos = CodigosUtf8(texto);
  dobrado.reserve(codigos.size());
  for (char32_t c : codigos) dobrado.push_back(Dobrar(c));
}

int CompararTextoNo(const TTextoNo& a, const TTextoNo& b) {
  // Folded code points first (a prefix before the longer text), then the bytes.
  const int r = a.dobrado.compare(b.dobrado);
  if (r != 0) return r < 0 ? -1 : 1;
  const int bytes = a.texto.compare(b.texto);
  return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

int CompararTextoNo(const std::string& a, const std::string& b) { return CompararTextoNo(TTextoNo(a), TTextoNo(b)); }

}  // namespace tuvo
