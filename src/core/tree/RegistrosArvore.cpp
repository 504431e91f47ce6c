/*
 * Implements the segmented record sequence. Each segment is a vector of owned entries, fenwick_
 * sums segment sizes, and a mutable cache remembers where the last located segment starts. Appends
 * and inserts add one entry, add one to its segment's Fenwick count and renumber the offsets after
 * it. Remover erases run by run. Any edit that shifts positions invalidates the cache, whose
 * stored start would go stale.
 */
#include "tree/RegistrosArvore.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <tuple>

namespace tuvo {

// Each entry is cloned, so the copy owns identities of its own; its cache starts invalid.
TRegistrosArvore::TRegistrosArvore(const TRegistrosArvore& o) : fenwick_(o.fenwick_), tamanho_(o.tamanho_) {
  segmentos_.reserve(o.segmentos_.size());
  for (const TSegmento& s : o.segmentos_) {
    TSegmento& copia = segmentos_.emplace_back();
    copia.reserve(s.size());
    for (const auto& e : s) copia.push_back(std::make_unique<TEntrada>(*e));
  }
}

TRegistrosArvore& TRegistrosArvore::operator=(const TRegistrosArvore& o) {
  if (this != &o) *this = TRegistrosArvore(o);
  return *this;
}

TRegistrosArvore::TRegistrosArvore(TRegistrosArvore&& o) noexcept
    : segmentos_(std::move(o.segmentos_)), fenwick_(std::move(o.fenwick_)), tamanho_(std::exchange(o.tamanho_, 0)) {
  o.segmentos_.clear();
  o.fenwick_.clear();
  o.cacheValido_ = false;
}

TRegistrosArvore& TRegistrosArvore::operator=(TRegistrosArvore&& o) noexcept {
  if (this == &o) return *this;
  segmentos_ = std::move(o.segmentos_);
  fenwick_ = std::move(o.fenwick_);
  tamanho_ = std::exchange(o.tamanho_, 0);
  cacheValido_ = false;
  o.segmentos_.clear();
  o.fenwick_.clear();
  o.cacheValido_ = false;
  return *this;
}

void TRegistrosArvore::clear() {
  segmentos_.clear();
  fenwick_.clear();
  tamanho_ = 0;
  cacheValido_ = false;
}

size_t TRegistrosArvore::Anteriores(size_t segmento) const {
  int64_t n = 0;
  // Fenwick prefix sum: i & (~i + 1) is the lowest set bit, stripped at each step. Segment 6 sums
  // fenwick_[6] and fenwick_[4].
  for (size_t i = segmento; i > 0; i -= i & (~i + 1)) n += fenwick_[i];
  return static_cast<size_t>(n);
}

void TRegistrosArvore::Somar(size_t segmento, int64_t quantidade) {
  // Segment s is Fenwick index s + 1 (index 0 is a dummy). The climb stops at the tree's current
  // end.
  for (size_t i = segmento + 1; i < fenwick_.size(); i += i & (~i + 1)) fenwick_[i] += quantidade;
}

void TRegistrosArvore::AbrirSegmento() {
  // The new node of the Fenwick tree covers the segments (n - lowbit(n), n],
  // the last of them the new, empty one.
  if (fenwick_.empty()) fenwick_.push_back(0);
  const size_t n = segmentos_.size() + 1;
  const size_t menor = n & (~n + 1);
  // Opening the fourth segment gives n = 4 and lowbit 4. The node then holds Anteriores(3) -
  // Anteriores(0), the records of the first three segments.
  fenwick_.push_back(static_cast<int64_t>(Anteriores(n - 1) - Anteriores(n - menor)));
  segmentos_.emplace_back();
}

void TRegistrosArvore::Renumerar(TSegmento& segmento, size_t desde) {
  for (size_t i = desde; i < segmento.size(); ++i) segmento[i]->deslocamento = i;
}

std::pair<size_t, size_t> TRegistrosArvore::Localizar(size_t posicao) const {
  if (posicao >= tamanho_) throw std::out_of_range("Posição de registro da árvore inexistente");
  if (cacheValido_ && posicao >= cacheInicio_ && posicao - cacheInicio_ < segmentos_[cacheSegmento_].size())
    return {cacheSegmento_, posicao - cacheInicio_};
  // The most leading segments whose records all come before the position.
  size_t s = 0;
  int64_t resto = static_cast<int64_t>(posicao);
  // Binary descent over the Fenwick tree: it takes each node whose count still fits in the
  // remainder. With sizes 3, 2, 4 and position 5, k = 2 holds 5, so s = 2 with remainder 0:
  // segment 2, offset 0.
  for (size_t passo = std::bit_floor(segmentos_.size()); passo > 0; passo >>= 1) {
    const size_t k = s + passo;
    if (k < fenwick_.size() && fenwick_[k] <= resto) {
      s = k;
      resto -= fenwick_[k];
    }
  }
  cacheSegmento_ = s;
  cacheInicio_ = posicao - static_cast<size_t>(resto);
  cacheValido_ = true;
  return {s, static_cast<size_t>(resto)};
}

TRegistrosArvore::TEntrada& TRegistrosArvore::Entrada(size_t posicao) const {
  const auto [s, d] = Localizar(posicao);
  return *segmentos_[s][d];
}

TRegistrosArvore::TId TRegistrosArvore::push_back(TRecArvore registro) {
  // The first record always opens a segment. After that, an employer record starts a new one.
  if (segmentos_.empty() || (registro.Empresa() && tamanho_ > 0)) AbrirSegmento();
  const size_t s = segmentos_.size() - 1;
  TSegmento& segmento = segmentos_.back();
  segmento.push_back(std::make_unique<TEntrada>(TEntrada{std::move(registro), s, segmento.size()}));
  Somar(s, 1);
  ++tamanho_;
  return segmento.back().get();
}

TRegistrosArvore::TId TRegistrosArvore::Inserir(size_t posicao, TRecArvore registro) {
  if (posicao >= tamanho_) return push_back(std::move(registro));
  size_t s = 0, d = 0;
  if (posicao > 0) {
    // The record joins its predecessor's segment. A record inserted just before an employer
    // therefore stays in the previous employer's segment.
    std::tie(s, d) = Localizar(posicao - 1);
    ++d;
  }
  TSegmento& segmento = segmentos_[s];
  auto it = segmento.insert(segmento.begin() + static_cast<std::ptrdiff_t>(d),
                            std::make_unique<TEntrada>(TEntrada{std::move(registro), s, d}));
  Renumerar(segmento, d);
  Somar(s, 1);
  ++tamanho_;
  cacheValido_ = false;
  return it->get();
}

void TRegistrosArvore::Remover(size_t inicio, size_t fim) {
  fim = std::min(fim, tamanho_);
  while (inicio < fim) {
    const auto [s, d] = Localizar(inicio);
    TSegmento& segmento = segmentos_[s];
    // Each pass erases at most to the end of one segment. Emptied segments stay in place and are
    // skipped by iterators and by the search.
    const size_t n = std::min(fim - inicio, segmento.size() - d);
    const auto primeiro = segmento.begin() + static_cast<std::ptrdiff_t>(d);
    segmento.erase(primeiro, primeiro + static_cast<std::ptrdiff_t>(n));
    Renumerar(segmento, d);
    Somar(s, -static_cast<int64_t>(n));
    tamanho_ -= n;
    fim -= n;
    cacheValido_ = false;
  }
}

}  // namespace tuvo
