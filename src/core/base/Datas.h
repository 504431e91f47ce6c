// Dates as a floating day count: 30/12/1899 is day 0 and the fraction is the time
// of day. Two sentinels stand for "no date" and "not a date" everywhere.
#pragma once

#include <optional>
#include <string>

namespace tuvo {

using TDataHora = double;

// An absent date in every business object; lies before any valid calendar date.
inline constexpr TDataHora DataNula = -700000.0;
// What text-to-date conversion answers for a text that is not a date.
inline constexpr TDataHora DataInvalida = -600000.0;

struct TDataCivil {
  int ano = 0;
  int mes = 0;
  int dia = 0;
};

struct THoraCivil {
  int hora = 0;
  int minuto = 0;
  int segundo = 0;
  int milissegundo = 0;
};

namespace datas {

// Civil-date arithmetic runs on the <chrono> calendar types (proleptic Gregorian
// calendar, years -32767 to 32767); a date of the program lies from 01/01/0001 to
// 31/12/9999 (DataValida).
bool AnoBissexto(int ano);
// 0 for a month out of 1..12.
int DiasNoMes(int ano, int mes);
bool DataValida(int ano, int mes, int dia);

// Day count of a calendar date. A month or day out of its range carries over
// (month 13 is January of the next year, day 0 the last day of the month before);
// DataValida tells a real date.
TDataHora CodificarData(int ano, int mes, int dia);
std::optional<TDataHora> TentarCodificarData(int ano, int mes, int dia);
TDataHora CodificarHora(int hora, int minuto, int segundo, int milissegundo = 0);

TDataCivil DecodificarData(TDataHora d);
THoraCivil DecodificarHora(TDataHora d);

// Whole-day part (drops the time of day).
TDataHora SoData(TDataHora d);

// 1 = Sunday ... 7 = Saturday.
int DiaDaSemana(TDataHora d);
int DiaDoAno(TDataHora d);

TDataHora Agora();
TDataHora Hoje();

// Same day of the month n months later (clamped to the month's last day).
TDataHora IncrementarMes(TDataHora d, int meses);
TDataHora FimDoMes(TDataHora d);
TDataHora InicioDoMes(TDataHora d);

// Formats with the tokens dd, mm, yyyy, yy, hh, nn, ss, zzz (mm right after hh is
// read as minutes); every other character is copied.
std::string Formatar(const std::string& formato, TDataHora d);

// "dd/mm/yyyy" (also d/m/yyyy) read strictly; nullopt when not a valid date.
std::optional<TDataHora> LerDDMMAAAA(const std::string& texto);

}  // namespace datas
}  // namespace tuvo
