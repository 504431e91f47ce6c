// The business-day calendar (ZQMTBT15_DIA_UTIL) and the date rules built on it:
// moving a date to a business day, the regular due date of a competence, and
// which index edition applies to a payment date. The calculation engine owns
// one, loaded once, and searches it in memory.
#pragma once

#include <vector>

#include "base/Datas.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TDiaUtil : public TNegocio {
 public:
  // With `carregar`, reads the whole calendar at once ("SELECT DT_UTIL AS DATA
  // FROM ZQMTBT15_DIA_UTIL"); without it the calendar is empty and the searches
  // find nothing.
  explicit TDiaUtil(TIbxUtils& sessao, bool carregar = true);
  ~TDiaUtil() override;

  void Inicializar() override;
  void Limpar() override {}

  bool Carregado() const { return carregado_; }
  size_t QuantidadeDias() const { return dias_.size(); }

  // d itself when it is a business day, else the first of d-1 ... d-7 (previous)
  // or d+1 ... d+7 (next) that is one; 0 when none of the eight is. Whole dates
  // are compared (a time of day is dropped).
  TDataHora DiaUtilAnterior(TDataHora d) const;
  TDataHora DiaUtilPosterior(TDataHora d) const;

  // DiaUtilPosterior (proximo) or DiaUtilAnterior of d; d itself when that finds
  // no business day.
  TDataHora AjustarDiaUtil(bool proximo, TDataHora d) const;

  // The regular due date of the competence holding d: the 7th of the following
  // month, moved back to a business day.
  TDataHora VencimentoRegular(TDataHora d) const;

  // Whether the date is a business day: searched in memory when the calendar was
  // loaded, else asked of ZQMTBT15_DIA_UTIL.
  bool EhDiaUtil(TDataHora d);

  // Whether the index tables follow the collection window that ends on the 20th:
  // the latest DT_RECOLHIMENTO_PRORATA falls after the 19th; false when the
  // pro-rata table is empty. Reads the table on every call.
  bool RegimeProrataNovo();
  // The same rule from the latest collection date (DataNula: empty table).
  static bool RegimeProrataNovo(TDataHora maiorRecolhimento);

  // Whether x lies in the loaded edition's payment window, the one the payroll
  // import accepts and the opening's refusal shows (TEdicaoIndices::Janela).
  bool PagamentoNaJanelaDoEdital(TDataHora x);

  // First day of the index-edition month for payment date p (RegimeProrataNovo
  // read from the table).
  TDataHora MesEditalDoPagamento(TDataHora p);
  // The same with the regime given: new regime, p on or after 21/04/2024: p's
  // month from its 21st on, else the month before; new regime before 21/04/2024:
  // March 2024; otherwise p's month from its 10th on, else the month before.
  static TDataHora MesEditalDoPagamento(TDataHora p, bool regimeNovo);

 private:
  bool Contem(long long dia) const;

  std::vector<long long> dias_;  // whole day counts, ascending
  bool carregado_ = false;
};

}  // namespace tuvo
