/*
 * Packs rows of values into one byte string: Acrescentar writes each column as a one-byte tag
 * followed by the value's raw bytes and records where the row starts, Linha walks the tags from
 * that start to rebuild the values, and CopiaDaLinha wraps one rebuilt row in a result set of its
 * own. Integers take the narrowest of 1, 2, 4 or 8 bytes, texts a 32-bit length and their bytes,
 * and NULL the tag alone. Bytes are written in the machine's own order.
 */
#include "persistence/LinhasCompactas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace tuvo {

namespace {

// The tag before each value; an integer takes the fewest bytes that hold it.
enum Etiqueta : char { Nulo, Inteiro8, Inteiro16, Inteiro32, Inteiro64, Real, Texto };

// Appends the raw bytes of v through memcpy, so no alignment is needed in the string.
template <class T>
void Gravar(std::string& d, T v) {
  char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  d.append(bytes, sizeof v);
}

// Copies sizeof(T) unaligned bytes at p and moves p past them; the caller must know those bytes
// follow.
template <class T>
T Ler(const char*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

// Whether v survives narrowing to T: 200 fails int8_t (max 127) but fits int16_t.
template <class T>
bool Cabe(int64_t v) {
  return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

}  // namespace

// modelo_ is built from colunas_ after the move, which works because colunas_ is declared before
// modelo_.
TLinhasCompactas::TLinhasCompactas(std::vector<TColuna> colunas) : colunas_(std::move(colunas)), modelo_(colunas_) {}

size_t TLinhasCompactas::Acrescentar(const std::vector<TValor>& linha) {
  // Values beyond the column count are ignored.
  if (linha.size() < colunas_.size()) throw EResultado("Linha com menos valores que colunas");
  // The start is recorded before any byte of the row is written, so it points at the row's first
  // tag.
  inicios_.push_back(dados_.size());
  for (size_t i = 0; i < colunas_.size(); ++i) {
    const TValor& v = linha[i];
    if (const auto* n = std::get_if<int64_t>(&v)) {
      // The narrowest kind wins: -5 takes a tag and 1 byte, 70000 a tag and 4 bytes.
      if (Cabe<int8_t>(*n)) {
        dados_.push_back(Inteiro8);
        Gravar(dados_, static_cast<int8_t>(*n));
      } else if (Cabe<int16_t>(*n)) {
        dados_.push_back(Inteiro16);
        Gravar(dados_, static_cast<int16_t>(*n));
      } else if (Cabe<int32_t>(*n)) {
        dados_.push_back(Inteiro32);
        Gravar(dados_, static_cast<int32_t>(*n));
      } else {
        dados_.push_back(Inteiro64);
        Gravar(dados_, *n);
      }
    } else if (const auto* r = std::get_if<double>(&v)) {
      dados_.push_back(Real);
      Gravar(dados_, *r);
    } else if (const auto* t = std::get_if<std::string>(&v)) {
      // The length is stored as uint32_t, so a longer text could not be read back.
      if (t->size() > std::numeric_limits<uint32_t>::max()) throw EResultado("Texto longo demais");
      dados_.push_back(Texto);
      Gravar(dados_, static_cast<uint32_t>(t->size()));
      dados_.append(*t);
    } else {
      // Any other alternative of TValor is stored as the tag alone.
      dados_.push_back(Nulo);
    }
  }
  // The index is the row's position in inicios_.
  return inicios_.size() - 1;
}

std::vector<TValor> TLinhasCompactas::Linha(size_t linha) const {
  if (linha >= inicios_.size()) throw EResultado("Registro fora do intervalo");
  // Each value starts default-constructed; a NULL tag leaves it so.
  std::vector<TValor> r(colunas_.size());
  const char* p = dados_.data() + inicios_[linha];
  for (TValor& v : r) {
    // Reads the tag and steps past it; the value's bytes follow.
    switch (*p++) {
      case Inteiro8:
        v = static_cast<int64_t>(Ler<int8_t>(p));
        break;
      case Inteiro16:
        v = static_cast<int64_t>(Ler<int16_t>(p));
        break;
      case Inteiro32:
        v = static_cast<int64_t>(Ler<int32_t>(p));
        break;
      case Inteiro64:
        v = Ler<int64_t>(p);
        break;
      case Real:
        v = Ler<double>(p);
        break;
      case Texto: {
        const uint32_t n = Ler<uint32_t>(p);
        // Takes exactly n bytes, so a text may hold zero bytes; p then skips them.
        v = std::string(p, n);
        p += n;
        break;
      }
      default:
        break;  // NULL
    }
  }
  return r;
}

std::unique_ptr<TResultado> TLinhasCompactas::CopiaDaLinha(int linha, size_t colunas) const {
  // A request for more columns than exist gives all of them.
  colunas = std::min(colunas, colunas_.size());
  // The check is done as int, so a negative row passes it and means no row.
  if (linha >= static_cast<int>(inicios_.size())) throw EResultado("Registro fora do intervalo");
  // Every column: a copy of the empty set, whose names are not indexed again.
  auto copia = colunas == colunas_.size()
                   ? std::make_unique<TResultado>(modelo_)
                   : std::make_unique<TResultado>(std::vector<TColuna>(
                         colunas_.begin(), colunas_.begin() + static_cast<std::ptrdiff_t>(colunas)));
  // Only a row of zero or more is decoded; a negative one leaves the set empty.
  if (linha >= 0) {
    std::vector<TValor> valores = Linha(static_cast<size_t>(linha));
    // Drops the trailing values of columns left out of the copy.
    valores.resize(colunas);
    copia->AcrescentarLinha(std::move(valores));
  }
  return copia;
}

}  // namespace tuvo
