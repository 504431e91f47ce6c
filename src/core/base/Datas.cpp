#include "base/Datas.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace tuvo::datas {

namespace {

// Days from 0001-01-01 (proleptic Gregorian) to 30/12/1899.
constexpr long long kDiasAte1899 = 693594;

long long DiasDesdeEpocaCivil(int y, int m, int d) {
  // Howard Hinnant's days_from_civil, counted from 1970-01-01.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

TDataCivil CivilDeDias(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return TDataCivil{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 1970-01-01 is day 25569 of the count.
constexpr long long kDia1970 = 25569;

}  // namespace

bool AnoBissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

int DiasNoMes(int ano, int mes) {
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mes < 1 || mes > 12) return 0;
  return mes == 2 && AnoBissexto(ano) ? 29 : dias[mes - 1];
}

bool DataValida(int ano, int mes, int dia) {
  return ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= DiasNoMes(ano, mes);
}

TDataHora CodificarData(int ano, int mes, int dia) {
  return static_cast<TDataHora>(DiasDesdeEpocaCivil(ano, mes, dia) + kDia1970);
}

std::optional<TDataHora> TentarCodificarData(int ano, int mes, int dia) {
  if (!DataValida(ano, mes, dia)) return std::nullopt;
  return CodificarData(ano, mes, dia);
}

TDataHora CodificarHora(int hora, int minuto, int segundo, int milissegundo) {
  return (hora * 3600000.0 + minuto * 60000.0 + segundo * 1000.0 + milissegundo) / 86400000.0;
}

TDataCivil DecodificarData(TDataHora d) {
  const auto dias = static_cast<long long>(std::floor(d + 1e-9));
  return CivilDeDias(dias - kDia1970);
}

THoraCivil DecodificarHora(TDataHora d) {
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

TDataHora SoData(TDataHora d) { return std::trunc(d); }

int DiaDaSemana(TDataHora d) {
  // 30/12/1899 was a Saturday (7).
  long long n = static_cast<long long>(std::floor(d));
  long long r = ((n + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<int>(r) + 1;
}

int DiaDoAno(TDataHora d) {
  TDataCivil c = DecodificarData(d);
  return static_cast<int>(std::floor(d) - CodificarData(c.ano, 1, 1)) + 1;
}

TDataHora Agora() {
  using namespace std::chrono;
  const auto agora = system_clock::now();
  const std::time_t t = system_clock::to_time_t(agora);
  std::tm local{};
  localtime_r(&t, &local);
  const int ms = static_cast<int>(duration_cast<milliseconds>(agora.time_since_epoch()).count() % 1000);
  return CodificarData(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         CodificarHora(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

TDataHora Hoje() { return SoData(Agora()); }

TDataHora IncrementarMes(TDataHora d, int meses) {
  TDataCivil c = DecodificarData(d);
  int total = c.ano * 12 + (c.mes - 1) + meses;
  int ano = total / 12;
  int mes = total % 12 + 1;
  int dia = std::min(c.dia, DiasNoMes(ano, mes));
  return CodificarData(ano, mes, dia) + (d - std::trunc(d));
}

TDataHora FimDoMes(TDataHora d) {
  TDataCivil c = DecodificarData(d);
  return CodificarData(c.ano, c.mes, DiasNoMes(c.ano, c.mes));
}

TDataHora InicioDoMes(TDataHora d) {
  TDataCivil c = DecodificarData(d);
  return CodificarData(c.ano, c.mes, 1);
}

namespace {
std::string Zeros(long long v, int largura) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < largura) s.insert(0, static_cast<size_t>(largura) - s.size(), '0');
  return v < 0 ? "-" + s : s;
}
}  // namespace

std::string Formatar(const std::string& formato, TDataHora d) {
  const TDataCivil c = DecodificarData(d);
  const THoraCivil h = DecodificarHora(d);
  std::string r;
  bool aposHora = false;
  for (size_t i = 0; i < formato.size();) {
    auto comeca = [&](const char* tok) { return formato.compare(i, std::char_traits<char>::length(tok), tok) == 0; };
    if (comeca("yyyy")) {
      r += Zeros(c.ano, 4);
      i += 4;
    } else if (comeca("yy")) {
      r += Zeros(c.ano % 100, 2);
      i += 2;
    } else if (comeca("dd")) {
      r += Zeros(c.dia, 2);
      i += 2;
    } else if (comeca("mm")) {
      r += aposHora ? Zeros(h.minuto, 2) : Zeros(c.mes, 2);
      aposHora = false;
      i += 2;
    } else if (comeca("hh")) {
      r += Zeros(h.hora, 2);
      aposHora = true;
      i += 2;
    } else if (comeca("nn")) {
      r += Zeros(h.minuto, 2);
      i += 2;
    } else if (comeca("ss")) {
      r += Zeros(h.segundo, 2);
      i += 2;
    } else if (comeca("zzz")) {
      r += Zeros(h.milissegundo, 3);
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
  if (digitos[0] > 2 || digitos[1] > 2) return std::nullopt;
  int ano = partes[2];
  if (digitos[2] <= 2) ano += ano < 50 ? 2000 : 1900;  // two-digit years as the process settings read them
  return TentarCodificarData(ano, partes[1], partes[0]);
}

}  // namespace tuvo::datas
