// Opening the collection movement: the payment date the employer will pay the
// guides on is checked against the index edition and the business days and
// stored as the one row of ZQMTBG01_ABERTURA_RECOLHIMENTO, mirrored in
// the session's payment date (Datas().Pagamento). The opening frame and the command line use it.
#pragma once

#include "base/Datas.h"

namespace tuvo {

class TIbxUtils;

namespace ui {
class IMensageiro;
}

// How a save of the payment date ended; every refusal was shown to the user.
enum class ResultadoAbertura {
  Gravada,         // stored; the movement is open with that date
  DataInvalida,    // FE0063: not a date
  DataVazia,       // FE0062: no date
  NaoEhDiaUtil,    // FE0397: inside the edition's window but not a business day
  ForaDoPeriodo,   // FE0201: not a collection date of the edition (with its period)
  SemResponsavel,  // no responsible to open the movement for
  FalhaBanco,      // "0144": the database refused the row
};

class TAberturaMovimento {
 public:
  TAberturaMovimento(TIbxUtils& sessao, ui::IMensageiro& mensageiro) : sessao_(&sessao), mensageiro_(&mensageiro) {}

  // Checks the date (its time of day is dropped) and stores the opening through
  // the responsible: a date of the pro-rata table is accepted; any other date is
  // refused with FE0397 (a non-business day inside the edition's window) or
  // FE0201 with the valid period "lowest à highest".
  ResultadoAbertura SalvarDataPagamento(TDataHora data);

 private:
  TIbxUtils& Sessao() const;
  ui::IMensageiro& Mensageiro() const;

  TIbxUtils* sessao_ = nullptr;
  ui::IMensageiro* mensageiro_ = nullptr;
};

}  // namespace tuvo
