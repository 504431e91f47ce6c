// A SAMPLE index edition (ZQMTBT16-ZQMTBT18) for one edition month, so that a new
// program folder can open a movement and simulate at once. The figures are made
// up, NOT official: they follow the scales the formulas expect (a deposit rate of
// 0.08 and a rescission-fine rate of 0.5, or 0.4 for due dates after 10/01/2020,
// times the accrued correction, interest and late fine), built from a fine of 5 %
// in the month of the due date and 10 % after it and interest plus correction of
// 3 % a year. Real editions replace it through the index-table import.
//
// The edition covers the collection window from the 10th of the edition month to
// the 9th of the next (business days of ZQMTBT15_DIA_UTIL), every business-day due
// date from 1998 up to each collection date, and every competence from 1967 to the
// edition month.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/Datas.h"

namespace tuvo {

class TConexaoFb;
class TTransacaoFb;

class TEdicaoExemplo {
 public:
  // Shown wherever a sample edition is loaded.
  static constexpr const char* Aviso =
      "Edição de índices de EXEMPLO: valores fictícios, não oficiais, apenas para simulação.";

  // First due date that gets a ZQMTBT16 row, and first competence of ZQMTBT17.
  static TDataHora PrimeiroVencimento() { return datas::CodificarData(1998, 1, 1); }
  static TDataHora PrimeiraCompetencia() { return datas::CodificarData(1967, 1, 1); }

  // The first day of the month of "YYYY-MM"; nullopt when the text is not a month
  // from 1998 to 2099.
  static std::optional<TDataHora> LerMes(const std::string& texto);
  // The first day of the current month.
  static TDataHora MesAtual();

  // The collection window of an edition month: the 10th of the month to the 9th of
  // the following month.
  static TDataHora InicioJanela(TDataHora mes);
  static TDataHora FimJanela(TDataHora mes);

  // Interest and monetary correction of 3 % a year, compounded by day, from one
  // date to another; 0 when the second is not after the first.
  static double Juros(TDataHora de, TDataHora ate);
  // Late fine: 5 % when paid in the month of the due date, 10 % after it.
  static double MultaAtraso(TDataHora vencimento, TDataHora pagamento);

  // The factors of one row of each table (before the nine-decimal rounding).
  static double IndiceGuia(TDataHora vencimento, TDataHora recolhimento);
  static double IndiceMultaRescisoria(TDataHora vencimento, TDataHora recolhimento);
  static double JamCompetencia(TDataHora competencia, TDataHora mes);
  static double AcumuladoCompetencia(TDataHora competencia, TDataHora mes, int conjunto);
  static double AtrasoMes(TDataHora recolhimento, TDataHora mes);
  static double Atraso1Mes(TDataHora recolhimento, TDataHora mes);
  static double Atraso2Meses(TDataHora recolhimento, TDataHora mes);

  struct TResumo {
    TDataHora edital = DataNula;
    TDataHora primeiroRecolhimento = DataNula;
    TDataHora ultimoRecolhimento = DataNula;
    size_t linhasGuia = 0;
    size_t linhasSimplificado = 0;
    size_t linhasProrata = 0;
  };

  // Adds the edition of the month (any day of it) to the three index tables, in
  // the given transaction, reading the business days from ZQMTBT15_DIA_UTIL. Raises
  // when the calendar has no business day in the collection window.
  static TResumo Carregar(TConexaoFb& con, TTransacaoFb& tra, TDataHora mes);
  // Empties ZQMTBT16-ZQMTBT18 and loads the edition of the month; the business
  // days stay.
  static TResumo Substituir(TConexaoFb& con, TTransacaoFb& tra, TDataHora mes);
};

}  // namespace tuvo
