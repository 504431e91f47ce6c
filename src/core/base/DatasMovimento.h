// The two dates every job of a collection movement looks at: the edition date of
// the pro-rata index table and the payment date of the open movement. They are
// read from the database when it opens and kept current by the jobs that change
// them (the movement's opening and closing, the payroll import, an index
// edition); the session over that database carries them, so that each database
// a program or a test opens has its own.
#pragma once

#include "base/Datas.h"

namespace tuvo {

struct TDatasMovimento {
  // Edition date of the pro-rata index table; DataNula when the table is empty.
  TDataHora EditalProrata = DataNula;
  // Payment date of the open collection movement; DataNula when none is open.
  TDataHora Pagamento = DataNula;

  bool MovimentoAberto() const { return Pagamento > 0; }
};

}  // namespace tuvo
