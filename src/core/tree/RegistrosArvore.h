// The records of the company tree model in tree order: the root, then each
// employer followed by its workers and their cadastral changes. A sequence with
// positions like a vector, built so that one edit costs the size of one employer
// and not of the whole tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "tree/RecArvore.h"

namespace tuvo {

// The records are held in segments: appending an employer record after others
// opens a new one, so each employer's records make one segment. Inserting or
// removing a record shifts only the records of its segment; the number of
// records before each segment is kept in a Fenwick tree, so the record at a
// position, and the position of a record, are found in logarithmic time (and a
// walk through consecutive positions in constant time). A record keeps its
// address and its identity (TId) until it is removed or the sequence cleared.
// Not safe for concurrent reads: reading by position caches the last segment.
class TRegistrosArvore {
  struct TEntrada;

 public:
  // A record's identity: names the same record, however positions shift around
  // it, until the record is removed.
  using TId = TEntrada*;

  template <bool Constante>
  class TIterador {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TRecArvore;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Constante, const TRecArvore*, TRecArvore*>;
    using reference = std::conditional_t<Constante, const TRecArvore&, TRecArvore&>;

    TIterador() = default;
    // A mutable iterator converts to a constant one.
    template <bool Outro, std::enable_if_t<Constante && !Outro, int> = 0>
    TIterador(const TIterador<Outro>& o) : dono_(o.dono_), segmento_(o.segmento_), deslocamento_(o.deslocamento_) {}

    reference operator*() const { return dono_->segmentos_[segmento_][deslocamento_]->registro; }
    pointer operator->() const { return &**this; }
    TIterador& operator++() {
      ++deslocamento_;
      Saltar();
      return *this;
    }
    TIterador operator++(int) {
      TIterador r = *this;
      ++*this;
      return r;
    }
    bool operator==(const TIterador& o) const { return segmento_ == o.segmento_ && deslocamento_ == o.deslocamento_; }
    // The identity of the record pointed at.
    TId Id() const { return dono_->segmentos_[segmento_][deslocamento_].get(); }

   private:
    friend class TRegistrosArvore;
    template <bool>
    friend class TIterador;
    using TDono = std::conditional_t<Constante, const TRegistrosArvore, TRegistrosArvore>;
    TIterador(TDono* dono, size_t segmento) : dono_(dono), segmento_(segmento) { Saltar(); }
    // Past the empty segments.
    void Saltar() {
      while (segmento_ < dono_->segmentos_.size() && deslocamento_ >= dono_->segmentos_[segmento_].size()) {
        ++segmento_;
        deslocamento_ = 0;
      }
    }

    TDono* dono_ = nullptr;
    size_t segmento_ = 0;
    size_t deslocamento_ = 0;
  };
  using iterator = TIterador<false>;
  using const_iterator = TIterador<true>;

  TRegistrosArvore() = default;
  // Copies hold copies of the records, with identities of their own.
  TRegistrosArvore(const TRegistrosArvore& o);
  TRegistrosArvore& operator=(const TRegistrosArvore& o);
  // A moved-from sequence is left empty.
  TRegistrosArvore(TRegistrosArvore&& o) noexcept;
  TRegistrosArvore& operator=(TRegistrosArvore&& o) noexcept;
  ~TRegistrosArvore() = default;

  size_t size() const { return tamanho_; }
  bool empty() const { return tamanho_ == 0; }
  // The record at a position (< size()).
  TRecArvore& operator[](size_t posicao) { return Entrada(posicao).registro; }
  const TRecArvore& operator[](size_t posicao) const { return Entrada(posicao).registro; }
  TRecArvore& front() { return (*this)[0]; }
  const TRecArvore& front() const { return (*this)[0]; }
  TRecArvore& back() { return (*this)[tamanho_ - 1]; }
  const TRecArvore& back() const { return (*this)[tamanho_ - 1]; }

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, segmentos_.size()); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, segmentos_.size()); }

  void clear();
  // Appends a record; an employer record after others opens a segment.
  TId push_back(TRecArvore registro);
  // Inserts a record at the position (size(): appends it), in the segment of the
  // record before it (the first segment at position 0). Costs the size of that
  // segment.
  TId Inserir(size_t posicao, TRecArvore registro);
  // Removes the records at positions [inicio, fim). Costs the size of the
  // segments they are in.
  void Remover(size_t inicio, size_t fim);

  TId Id(size_t posicao) const { return &Entrada(posicao); }
  size_t Posicao(TId id) const { return Anteriores(id->segmento) + id->deslocamento; }
  TRecArvore& Registro(TId id) { return id->registro; }
  const TRecArvore& Registro(TId id) const { return id->registro; }

 private:
  struct TEntrada {
    TRecArvore registro;
    size_t segmento = 0;
    size_t deslocamento = 0;  // the position inside the segment
  };
  using TSegmento = std::vector<std::unique_ptr<TEntrada>>;

  TEntrada& Entrada(size_t posicao) const;
  // Segment and position inside it of a position (< size()).
  std::pair<size_t, size_t> Localizar(size_t posicao) const;
  // Records in the segments before this one.
  size_t Anteriores(size_t segmento) const;
  void Somar(size_t segmento, int64_t quantidade);
  void AbrirSegmento();
  // Stores the records' places inside the segment from the position on.
  static void Renumerar(TSegmento& segmento, size_t desde);

  std::vector<TSegmento> segmentos_;
  std::vector<int64_t> fenwick_;  // 1-based over the segments' sizes (empty without segments)
  size_t tamanho_ = 0;
  // The segment of the last position read: consecutive positions skip the search.
  mutable size_t cacheSegmento_ = 0;
  mutable size_t cacheInicio_ = 0;
  mutable bool cacheValido_ = false;
};

}  // namespace tuvo
