// Reads the movement's dates (TDatasMovimento) from the database into the
// session that carries them: when the database opens, and again after a job
// that changed them by other means than the session's own writes (a restore,
// an index edition, another copy's opening or closing seen on a reload).
#pragma once

namespace tuvo {

class TIbxUtils;

class TCargaDatasMovimento {
 public:
  // Both dates.
  static void Recarregar(TIbxUtils& sessao);
  // The edition date of the loaded pro-rata index table (DataNula when empty).
  static void RecarregarEdital(TIbxUtils& sessao);
  // The payment date of the open movement (DataNula when none is open).
  static void RecarregarPagamento(TIbxUtils& sessao);
};

}  // namespace tuvo
