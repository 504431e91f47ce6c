/*
 * Decides which dates are bank business days and lists them. A day is excluded when it is a
 * weekend, a fixed national holiday (one counts only from 2024 on), or a movable feast placed
 * relative to Easter Sunday. Feriado computes Easter again for the date's year on every call.
 */
#include "calculation/CalendarioBancario.h"

#include <cmath>

namespace tuvo {

TDataHora TCalendarioBancario::Pascoa(int ano) {
  // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
  const int a = ano % 19, b = ano / 100, c = ano % 100;
  const int d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // For 2024, h=4, l=5 and m=0 give mes=123/31=3 and dia=123%31+1=31, so Easter falls on 31 March.
  const int mes = (h + l - 7 * m + 114) / 31;
  const int dia = (h + l - 7 * m + 114) % 31 + 1;
  return datas::CodificarData(ano, mes, dia);
}

bool TCalendarioBancario::Feriado(TDataHora data) {
  // The time of day is dropped so the equality with pascoa plus an offset below still holds.
  const TDataHora dia = std::floor(data);
  const TDataCivil c = datas::DecodificarData(dia);
  struct TFixo {
    int dia, mes, desde;
  };
  static constexpr TFixo fixos[] = {
      {1, 1, 0},       // Confraternização Universal
      {21, 4, 0},      // Tiradentes
      {1, 5, 0},       // Dia do Trabalho
      {7, 9, 0},       // Independência
      {12, 10, 0},     // Nossa Senhora Aparecida
      {2, 11, 0},      // Finados
      {15, 11, 0},     // Proclamação da República
      {20, 11, 2024},  // Consciência Negra
      {25, 12, 0},     // Natal
  };
  for (const auto& f : fixos)
    if (c.dia == f.dia && c.mes == f.mes && c.ano >= f.desde) return true;
  const TDataHora pascoa = Pascoa(c.ano);
  // Carnival Monday and Tuesday, Good Friday, Corpus Christi.
  for (const int deslocamento : {-48, -47, -2, 60})
    if (dia == pascoa + deslocamento) return true;
  return false;
}

bool TCalendarioBancario::DiaUtil(TDataHora data) {
  const int semana = datas::DiaDaSemana(data);
  return semana != 1 && semana != 7 && !Feriado(data);
}

std::vector<TDataHora> TCalendarioBancario::DiasUteis(int anoInicial, int anoFinal) {
  std::vector<TDataHora> dias;
  // A reversed year range yields an empty list.
  if (anoFinal < anoInicial) return dias;
  const TDataHora fim = datas::CodificarData(anoFinal, 12, 31);
  // Steps one whole day at a time from 1 January through 31 December inclusive.
  for (TDataHora d = datas::CodificarData(anoInicial, 1, 1); d <= fim; d += 1)
    if (DiaUtil(d)) dias.push_back(d);
  return dias;
}

}  // namespace tuvo
