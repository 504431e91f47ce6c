// Many rows of one query kept packed: each value takes its own bytes (a tag and
// the integer, real or text it holds) instead of a slot as wide as the widest
// kind, so that a run holding a row per link of a large office stays small. A
// row comes back as a result set of its own, the same as TResultado::CopiaDaLinha
// would give for the rows it was filled with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/Resultado.h"

namespace tuvo {

class TLinhasCompactas {
 public:
  TLinhasCompactas() = default;
  explicit TLinhasCompactas(std::vector<TColuna> colunas);

  const std::vector<TColuna>& Colunas() const { return colunas_; }
  size_t Quantidade() const { return inicios_.size(); }

  // Appends a row: its first Colunas().size() values (a shorter row raises
  // EResultado). Answers the row's index.
  size_t Acrescentar(const std::vector<TValor>& linha);
  // The values of a row (< Quantidade(), else EResultado), as they were given.
  std::vector<TValor> Linha(size_t linha) const;
  // A set of its own with the first columns (all of them when there are fewer)
  // and that row; no row (linha < 0) gives an empty set of those columns.
  std::unique_ptr<TResultado> CopiaDaLinha(int linha, size_t colunas) const;
  std::unique_ptr<TResultado> CopiaDaLinha(int linha) const { return CopiaDaLinha(linha, colunas_.size()); }
  // Bytes the packed values take.
  size_t Bytes() const { return dados_.size(); }

 private:
  std::vector<TColuna> colunas_;
  TResultado modelo_;              // an empty set of every column, its names indexed once
  std::string dados_;              // every row's values, one after the other
  std::vector<uint64_t> inicios_;  // where each row starts in dados_
};

}  // namespace tuvo
