// The open movement's row taken under lock: every change of participation
// (mark, unmark, withdraw) and the closing take it first in their transaction,
// so that copies of the program running them at once go one after the other: a
// mark either enters the movement before a closing reads it, or finds after it
// that no movement is open.
#pragma once

#include <optional>

#include "base/Datas.h"

namespace tuvo {

class TIbxUtils;

class TTravaAbertura {
 public:
  // Locks the row in the session's open transaction, waiting for another copy
  // that holds it (TIbxUtils::AguardandoOutraCopia). Answers the payment date
  // of the open movement, or nothing when no movement is open (nothing to
  // lock). When the other copy changed the row meanwhile and the transaction
  // has run nothing else yet, the transaction begins again, with the same
  // isolation, after that copy's commit; otherwise the conflict is raised
  // (EBancoDados::Concorrencia).
  static std::optional<TDataHora> Travar(TIbxUtils& sessao);
};

}  // namespace tuvo
