// What follows the loading of a new index edition, whoever loaded it (the index
// import, or the sample edition of the command line): the open movement goes
// (its payment date belonged to the old edition's window), the balance
// complements of open links are computed again with the new edition and every
// link's complement total is rewritten; after the commit the process-wide
// edition and payment dates are read again.
#pragma once

#include <cstdint>

namespace tuvo {

class TIbxUtils;

class TNovaEdicaoIndices {
 public:
  // Inside the caller's transaction, after the index tables were replaced.
  // Raises EBancoDados on a database error (the caller rolls back); a complement
  // whose deposit the new edition cannot value keeps its row, as the
  // recomputation leaves it. Answers how many openings were deleted.
  static int64_t AplicarNaTransacao(TIbxUtils& sessao);
  // After the commit (and after a rollback, to forget nothing half-read).
  static void RecarregarDatas(TIbxUtils& sessao);
};

}  // namespace tuvo
