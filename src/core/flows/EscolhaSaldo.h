// The account choice behind the worker form's "..." (the dialog "Saldo Base
// para Fins Rescisórios", message prefix "40"): the link's accounts at the
// bank, the "SIM" ones (PIS situation 1) already in the balance, the "NÃO"
// ones that may be added; the chosen balance is the "SIM" sum plus the marked
// "NÃO" rows. Nothing changes the worker's balance until a choice is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "flows/ResultadoFormulario.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

class TIbxUtils;

class TEscolhaSaldo {
 public:
  struct TConta {
    bool batida = false;  // NU_SITUACAO_PIS 1: already in the balance
    int64_t numeroTorvi = 0;
    double valor = 0;
  };

  TEscolhaSaldo(TIbxUtils& sessao, TUtilitarios utilitarios);

  // Whether "..." has anything to offer: an account of PIS situation 2 with a
  // positive balance. Without one "400408" is shown and false answered.
  bool Disponivel(const TChaveVinculo& chave);

  // Loads the link's accounts, in the order stored (every situation but the
  // bank's "not located"); false when it has none.
  bool Preparar(const TChaveVinculo& chave);
  const std::vector<TConta>& Contas() const { return contas_; }

  // The sum of the "SIM" rows: what the dialog shows as the current balance.
  double SaldoBatido() const;

  // "&Selecionar" with the marked rows (indexes into Contas): none marked,
  // "400290"; a marked "SIM" row, "400287"; both answered nullopt (the dialog
  // stays open). Otherwise the chosen balance; a choice of 0 leaves the dialog
  // open too (nullopt).
  std::optional<double> Selecionar(const std::vector<size_t>& marcadas);

 private:
  TIbxUtils& sessao_;
  TUtilitarios utilitarios_;
  std::vector<TConta> contas_;
};

}  // namespace tuvo
