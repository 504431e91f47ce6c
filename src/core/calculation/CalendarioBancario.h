// Brazil's bank calendar: the national holidays and the bank holidays that move
// with Easter (Carnival Monday and Tuesday, Good Friday, Corpus Christi). It
// generates the business-day table the delivered database carries.
#pragma once

#include <vector>

#include "base/Datas.h"

namespace tuvo {

class TCalendarioBancario {
 public:
  // Years the delivered business-day table covers.
  static constexpr int AnoInicial = 1998;
  static constexpr int AnoFinal = 2035;

  // Easter Sunday of the Gregorian calendar.
  static TDataHora Pascoa(int ano);
  // A national holiday or one of the four bank holidays tied to Easter. Black
  // Consciousness Day (20 November) is national from 2024 on.
  static bool Feriado(TDataHora data);
  // Monday to Friday and not a holiday.
  static bool DiaUtil(TDataHora data);
  // Every business day from 1 January of the first year to 31 December of the
  // last, in ascending order.
  static std::vector<TDataHora> DiasUteis(int anoInicial = AnoInicial, int anoFinal = AnoFinal);
};

}  // namespace tuvo
