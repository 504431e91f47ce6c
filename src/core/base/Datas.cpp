/*
 * Converts between the floating day count (whole days since 30/12/1899, fraction for the time of
 * day) and civil dates through the std::chrono calendar types. Encoding goes through Contagem and
 * decoding through Dia and Civil, which move a count a hair below a whole number to the next day.
 * The same conversions back month arithmetic, token formatting and strict reading of "dd/mm/yyyy"
 * text.
 */
#include "base/Datas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "base/Texto.h"

namespace tuvo::datas {

namespace {

namespace ch = std::chrono;

// Day 0 of the count.
constexpr ch::sys_days kDiaZero{ch::year{1899} / ch::December / 30};

// The calendar day of a count. A count a hair below a whole number (a time of day
// rounded in floating point) belongs to the next day.
ch::sys_days Dia(TDataHora d) { return kDiaZero + ch::days{static_cast<long long>(std::floor(d + 1e-9))}; }

ch::year_month_day Civil(TDataHora d) { return ch::year_month_day{Dia(d)}; }

// Whole days only; the time of day is added by callers when needed.
TDataHora Contagem(ch::sys_days dia) { return static_cast<TDataHora>((dia - kDiaZero).count()); }

}  // namespace

bool AnoBissexto(int ano) { return ch::year{ano}.is_leap(); }

int DiasNoMes(int ano, int mes) {
  if (mes < 1 || mes > 12) return 0;
  // ch::last gives the month's last day: year 2024, month 2 gives 29.
  return static_cast<int>(static_cast<unsigned>((ch::year{ano} / ch::month(mes) / ch::last).day()));
}

bool DataValida(int ano, int mes, int dia) {
  return ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= DiasNoMes(ano, mes);
}

TDataHora CodificarData(int ano, int mes, int dia) {
  // Adding months to January carries the month over: month 13 becomes January of the next year.
  // The day is an offset from day 1, so day 0 is the previous month's last day.
  const ch::year_month ym = ch::year{ano} / ch::January + ch::months{mes - 1};
  return Contagem(ch::sys_days{ym / 1} + ch::days{dia - 1});
}

std::optional<TDataHora> TentarCodificarData(int ano, int mes, int dia) {
  if (!DataValida(ano, mes, dia)) return std::nullopt;
  return CodificarData(ano, mes, dia);
}

TDataHora CodificarHora(int hora, int minuto, int segundo, int milissegundo) {
  // 12:00:00.000 gives 43200000 / 86400000 = 0.5.
  return (hora * 3600000.0 + minuto * 60000.0 + segundo * 1000.0 + milissegundo) / 86400000.0;
}

TDataCivil DecodificarData(TDataHora d) {
  const ch::year_month_day c = Civil(d);
  return TDataCivil{static_cast<int>(c.year()), static_cast<int>(static_cast<unsigned>(c.month())),
                    static_cast<int>(static_cast<unsigned>(c.day()))};
}

THoraCivil DecodificarHora(TDataHora d) {
  // The fraction is taken as absolute: -1.25 reads as 0.25, 06:00. The rounded milliseconds are
  // capped at 86399999, so rounding never yields hour 24.
  double frac = std::fabs(d - std::trunc(d));
  auto ms = static_cast<long long>(std::llround(frac * 86400000.0));
  if (ms >= 86400000) ms = 86399999;
  THoraCivil h;
  h.hora = static_cast<int>(ms / 3600000);
  h.minuto = static_cast<int>(ms / 60000 % 60);
  h.segundo = static_cast<int>(ms / 1000 % 60);
  h.milissegundo = static_cast<int>(ms % 1000);
  return h;
}

// trunc cuts toward zero, also for negative counts.
TDataHora SoData(TDataHora d) { return std::trunc(d); }

int DiaDaSemana(TDataHora d) {
  const ch::weekday dia{kDiaZero + ch::days{static_cast<long long>(std::floor(d))}};
  // c_encoding is 0 for Sunday, so adding 1 gives the header's 1 to 7 scale.
  return static_cast<int>(dia.c_encoding()) + 1;
}

int DiaDoAno(TDataHora d) {
  const ch::year_month_day c = Civil(d);
  // Days since 1 January of the same year plus one: 1 January gives 1, 31 December of a leap year
  // 366.
  return static_cast<int>(std::floor(d) - Contagem(ch::sys_days{c.year() / ch::January / 1})) + 1;
}

TDataHora Agora() {
  using namespace std::chrono;
  const auto agora = system_clock::now();
  const std::time_t t = system_clock::to_time_t(agora);
  std::tm local{};
  localtime_r(&t, &local);
  // Milliseconds come from the same clock reading as the seconds, so the fraction stays
  // consistent.
  const int ms = static_cast<int>(duration_cast<milliseconds>(agora.time_since_epoch()).count() % 1000);
  return CodificarData(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         CodificarHora(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

TDataHora Hoje() { return SoData(Agora()); }

TDataHora IncrementarMes(TDataHora d, int meses) {
  const ch::year_month_day c = Civil(d);
  const ch::year_month mes = c.year() / c.month() + ch::months{meses};
  // Clamped to the target month: 31/01 plus one month gives 29/02 in a leap year. The time of day
  // is carried by adding the fraction back.
  const ch::day dia = std::min(c.day(), (mes / ch::last).day());
  return Contagem(ch::sys_days{mes / dia}) + (d - std::trunc(d));
}

TDataHora FimDoMes(TDataHora d) {
  const ch::year_month_day c = Civil(d);
  // Answers the whole day, without the time of day.
  return Contagem(ch::sys_days{c.year() / c.month() / ch::last});
}

TDataHora InicioDoMes(TDataHora d) {
  const ch::year_month_day c = Civil(d);
  return Contagem(ch::sys_days{c.year() / c.month() / 1});
}

std::string Formatar(const std::string& formato, TDataHora d) {
  const TDataCivil c = DecodificarData(d);
  const THoraCivil h = DecodificarHora(d);
  std::string r;
  bool aposHora = false;
  for (size_t i = 0; i < formato.size();) {
    // Tokens are tried in this order and match case-sensitively, so "yyyy" is never read as two
    // "yy".
    auto comeca = [&](const char* tok) { return formato.compare(i, std::char_traits<char>::length(tok), tok) == 0; };
    if (comeca("yyyy")) {
      r += texto::CompletarZeros(c.ano, 4);
      i += 4;
    } else if (comeca("yy")) {
      r += texto::CompletarZeros(c.ano % 100, 2);
      i += 2;
    } else if (comeca("dd")) {
      r += texto::CompletarZeros(c.dia, 2);
      i += 2;
    } else if (comeca("mm")) {
      // mm is minutes only when an hh came earlier with no mm since; characters between them do
      // not reset it. "hh:mm" gives hour and minute, and "dd/mm" gives the month.
      r += aposHora ? texto::CompletarZeros(h.minuto, 2) : texto::CompletarZeros(c.mes, 2);
      aposHora = false;
      i += 2;
    } else if (comeca("hh")) {
      r += texto::CompletarZeros(h.hora, 2);
      aposHora = true;
      i += 2;
    } else if (comeca("nn")) {
      r += texto::CompletarZeros(h.minuto, 2);
      i += 2;
    } else if (comeca("ss")) {
      r += texto::CompletarZeros(h.segundo, 2);
      i += 2;
    } else if (comeca("zzz")) {
      r += texto::CompletarZeros(h.milissegundo, 3);
      i += 3;
    } else {
      r += formato[i];
      ++i;
    }
  }
  return r;
}

std::optional<TDataHora> LerDDMMAAAA(const std::string& texto) {
  int partes[3] = {0, 0, 0};
  int digitos[3] = {0, 0, 0};
  int k = 0;
  for (char ch : texto) {
    if (ch >= '0' && ch <= '9') {
      // A fifth digit in any part ends the reading.
      if (digitos[k] >= 4) return std::nullopt;
      partes[k] = partes[k] * 10 + (ch - '0');
      ++digitos[k];
    } else if (ch == '/') {
      if (++k > 2) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (k != 2 || digitos[0] == 0 || digitos[1] == 0 || digitos[2] == 0) return std::nullopt;
  // Day and month take one or two digits, the year one to four.
  if (digitos[0] > 2 || digitos[1] > 2) return std::nullopt;
  int ano = partes[2];
  // "1/2/49" reads as 2049, "1/2/50" as 1950; a three-digit year such as 199 stays year 199.
  if (digitos[2] <= 2) ano += ano < 50 ? 2000 : 1900;  // two-digit years as the process settings read them
  // A date that does not exist, such as 31/02, answers nullopt.
  return TentarCodificarData(ano, partes[1], partes[0]);
}

}  // namespace tuvo::datas
