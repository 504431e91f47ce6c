// Dates as day counts (30/12/1899 is day 0): calendar dates and their counts both
// ways, the two sentinels, month arithmetic at month ends, the time of day,
// formatting and the strict reading of typed dates with two-digit years.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "base/Datas.h"
#include "support/DatasTeste.h"

namespace tuvo {
namespace {

using tuvo::teste::D;

std::string Txt(TDataHora d) { return datas::Formatar("dd/mm/yyyy", d); }

// ---------------------------------------------------------------- day counts

TEST(Datas, CalendarDatesAndDayCountsMapBothWays) {
  struct Caso {
    int ano, mes, dia;
    TDataHora contagem;
    int semana;  // 1 = Sunday ... 7 = Saturday
    int diaDoAno;
  };
  const Caso casos[] = {
      {1899, 12, 30, 0, 7, 364},  // day 0, a Saturday
      {1899, 12, 31, 1, 1, 365},       {1899, 12, 29, -1, 6, 363}, {1900, 1, 1, 2, 2, 1},
      {1900, 3, 1, 61, 5, 60},  // 1900 has no 29 February
      {2024, 2, 29, 45351, 5, 60},     {2024, 3, 1, 45352, 6, 61}, {2024, 12, 31, 45657, 3, 366},
      {2023, 12, 31, 45291, 1, 365},   {1, 1, 1, -693593, 2, 1},  // first day of the calendar
      {9999, 12, 31, 2958465, 6, 365},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.dia) + "/" + std::to_string(c.mes) + "/" + std::to_string(c.ano));
    EXPECT_EQ(datas::CodificarData(c.ano, c.mes, c.dia), c.contagem);
    const TDataCivil lida = datas::DecodificarData(c.contagem);
    EXPECT_EQ(lida.ano, c.ano);
    EXPECT_EQ(lida.mes, c.mes);
    EXPECT_EQ(lida.dia, c.dia);
    EXPECT_EQ(datas::DiaDaSemana(c.contagem), c.semana);
    EXPECT_EQ(datas::DiaDoAno(c.contagem), c.diaDoAno);
  }
}

TEST(Datas, LeapYearsDaysInMonthAndValidDates) {
  struct Caso {
    int ano, mes;
    bool bissexto;
    int dias;
  };
  const Caso casos[] = {
      {2024, 2, true, 29},   {2023, 2, false, 28}, {1900, 2, false, 28}, {2000, 2, true, 29},
      {2100, 2, false, 28},  {2400, 2, true, 29},  {2024, 1, true, 31},  {2023, 4, false, 30},
      {2023, 12, false, 31}, {2023, 0, false, 0},  {2023, 13, false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.mes) + "/" + std::to_string(c.ano));
    EXPECT_EQ(datas::AnoBissexto(c.ano), c.bissexto);
    EXPECT_EQ(datas::DiasNoMes(c.ano, c.mes), c.dias);
    if (c.dias > 0) {
      EXPECT_TRUE(datas::DataValida(c.ano, c.mes, c.dias));
      EXPECT_FALSE(datas::DataValida(c.ano, c.mes, c.dias + 1));
      EXPECT_EQ(datas::TentarCodificarData(c.ano, c.mes, c.dias), D(c.dias, c.mes, c.ano));
      EXPECT_EQ(datas::TentarCodificarData(c.ano, c.mes, c.dias + 1), std::nullopt);
    }
  }
  // Out of range, a month or day carries over.
  EXPECT_EQ(datas::CodificarData(2024, 13, 1), D(1, 1, 2025));
  EXPECT_EQ(datas::CodificarData(2024, 0, 15), D(15, 12, 2023));
  EXPECT_EQ(datas::CodificarData(2024, 3, 0), D(29, 2, 2024));
  EXPECT_EQ(datas::CodificarData(2023, 2, 29), D(1, 3, 2023));
  for (const auto& [ano, mes, dia] : {std::tuple{2023, 2, 0}, {0, 1, 1}, {10000, 1, 1}, {2023, 0, 1}, {2023, 13, 1}})
    EXPECT_FALSE(datas::DataValida(ano, mes, dia)) << dia << "/" << mes << "/" << ano;
  EXPECT_TRUE(datas::DataValida(1, 1, 1));
  EXPECT_TRUE(datas::DataValida(9999, 12, 31));
}

// The sentinels are plain day counts: DataNula lies before the first day of the
// calendar, DataInvalida does not (it decodes to a date of the year 257), so
// callers compare with the sentinel itself, never with a decoded date.
TEST(Datas, SentinelsAreDayCountsOfTheirOwn) {
  EXPECT_LT(DataNula, D(1, 1, 1));
  EXPECT_LT(DataNula, DataInvalida);
  EXPECT_GT(DataInvalida, D(1, 1, 1));
  const TDataCivil nula = datas::DecodificarData(DataNula);
  EXPECT_EQ(nula.ano, -17);
  EXPECT_EQ(nula.mes, 6);
  EXPECT_EQ(nula.dia, 18);
  const TDataCivil invalida = datas::DecodificarData(DataInvalida);
  EXPECT_EQ(invalida.ano, 257);
  EXPECT_EQ(invalida.mes, 4);
  EXPECT_EQ(invalida.dia, 2);
  EXPECT_EQ(datas::Formatar("dd/mm/yyyy", DataNula), "18/06/-0017");
  EXPECT_EQ(datas::SoData(DataNula), DataNula);
}

// ----------------------------------------------------------- month arithmetic

TEST(Datas, MonthsAddedKeepTheDayOrFallOnTheMonthsLastDay) {
  struct Caso {
    TDataHora de;
    int meses;
    TDataHora esperada;
  };
  const Caso casos[] = {
      {D(31, 1, 2024), 1, D(29, 2, 2024)},                                           // leap February
      {D(31, 1, 2023), 1, D(28, 2, 2023)},                                           // common February
      {D(31, 1, 1900), 1, D(28, 2, 1900)},                                           // a century that is not leap
      {D(31, 1, 2000), 1, D(29, 2, 2000)},                                           // a century that is
      {D(29, 2, 2024), 12, D(28, 2, 2025)},                                          // 29/02 into a common year
      {D(29, 2, 2024), 48, D(29, 2, 2028)},                                          // and into the next leap year
      {D(29, 2, 2024), -12, D(28, 2, 2023)},                                         // and back
      {D(29, 2, 2024), 1, D(29, 3, 2024)},   {D(28, 2, 2023), 1, D(28, 3, 2023)},    // the day stays, not the month end
      {D(31, 12, 2024), 1, D(31, 1, 2025)},                                          // year rollover
      {D(15, 12, 2023), 1, D(15, 1, 2024)},  {D(15, 1, 2024), -1, D(15, 12, 2023)},  // and back over it
      {D(31, 3, 2024), -1, D(29, 2, 2024)},  {D(30, 11, 2023), 3, D(29, 2, 2024)},
      {D(31, 5, 2024), -12, D(31, 5, 2023)}, {D(31, 8, 2024), 13, D(30, 9, 2025)},
      {D(10, 6, 2024), 0, D(10, 6, 2024)},   {D(1, 1, 2024), -1200, D(1, 1, 1924)},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Txt(datas::IncrementarMes(c.de, c.meses)), Txt(c.esperada)) << Txt(c.de) << " + " << c.meses;

  // The time of day goes along.
  const TDataHora meioDia = datas::CodificarHora(12, 30, 0);
  EXPECT_DOUBLE_EQ(datas::IncrementarMes(D(31, 1, 2024) + meioDia, 1), D(29, 2, 2024) + meioDia);
}

TEST(Datas, FirstAndLastDayOfTheMonth) {
  struct Caso {
    TDataHora data, inicio, fim;
  };
  const Caso casos[] = {
      {D(15, 2, 2024), D(1, 2, 2024), D(29, 2, 2024)},    {D(1, 2, 2023), D(1, 2, 2023), D(28, 2, 2023)},
      {D(28, 2, 2100), D(1, 2, 2100), D(28, 2, 2100)},    {D(31, 12, 2024), D(1, 12, 2024), D(31, 12, 2024)},
      {D(30, 12, 1899), D(1, 12, 1899), D(31, 12, 1899)}, {D(10, 4, 2024), D(1, 4, 2024), D(30, 4, 2024)},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Txt(datas::InicioDoMes(c.data)), Txt(c.inicio)) << Txt(c.data);
    EXPECT_EQ(Txt(datas::FimDoMes(c.data)), Txt(c.fim)) << Txt(c.data);
  }
  // Both drop the time of day.
  EXPECT_EQ(datas::FimDoMes(D(15, 2, 2024) + 0.75), D(29, 2, 2024));
  EXPECT_EQ(datas::InicioDoMes(D(15, 2, 2024) + 0.75), D(1, 2, 2024));
}

// ----------------------------------------------------------------- time of day

TEST(Datas, TimeOfDayIsTheFractionOfTheCount) {
  struct Caso {
    TDataHora valor;
    const char* texto;  // "dd/mm/yyyy hh:nn:ss.zzz"
  };
  const Caso casos[] = {
      {0.5, "30/12/1899 12:00:00.000"},
      {D(29, 2, 2024) + datas::CodificarHora(23, 59, 59, 999), "29/02/2024 23:59:59.999"},
      {D(1, 3, 2024) + datas::CodificarHora(0, 0, 1), "01/03/2024 00:00:01.000"},
      {D(31, 12, 2024) + 0.75, "31/12/2024 18:00:00.000"},
  };
  for (const auto& c : casos) EXPECT_EQ(datas::Formatar("dd/mm/yyyy hh:nn:ss.zzz", c.valor), c.texto) << c.valor;
  EXPECT_EQ(datas::SoData(D(29, 2, 2024) + 0.99), D(29, 2, 2024));
  const THoraCivil h = datas::DecodificarHora(datas::CodificarHora(7, 8, 9, 10));
  EXPECT_EQ(h.hora, 7);
  EXPECT_EQ(h.minuto, 8);
  EXPECT_EQ(h.segundo, 9);
  EXPECT_EQ(h.milissegundo, 10);
}

// ------------------------------------------------------ formatting and reading

TEST(Datas, FormatTokensWithTwoDigitYearsAndMinutesAfterHours) {
  const TDataHora d = D(5, 3, 2007) + datas::CodificarHora(14, 9, 3, 45);
  const std::pair<const char*, const char*> casos[] = {
      {"dd/mm/yyyy", "05/03/2007"},
      {"ddmmyyyy", "05032007"},
      {"yyyymmdd", "20070305"},
      {"yyyy-mm-dd", "2007-03-05"},
      {"dd/mm/yy", "05/03/07"},  // the year modulo 100
      {"mm/yyyy", "03/2007"},
      {"hh:mm", "14:09"},  // mm right after hh is the minute
      {"hh:nn:ss", "14:09:03"},
      {"hh mm", "14 09"},
      {"yyyymmddhhnnsszzz", "20070305140903045"},
      {"dia dd", "dia 05"},  // other characters are copied
      {"", ""},
  };
  for (const auto& [formato, esperado] : casos) EXPECT_EQ(datas::Formatar(formato, d), esperado) << formato;
  EXPECT_EQ(datas::Formatar("dd/mm/yy", D(31, 12, 1999)), "31/12/99");
  EXPECT_EQ(datas::Formatar("dd/mm/yy", D(1, 1, 2000)), "01/01/00");
  EXPECT_EQ(datas::Formatar("yyyy", D(1, 1, 5)), "0005");
}

// Typed dates: day and month of one or two digits, a year of up to four; a year
// of one or two digits is 2000-2049 below 50 and 1950-1999 from 50 on.
TEST(Datas, TypedDatesAreReadStrictlyWithTheTwoDigitYearPivot) {
  struct Caso {
    const char* texto;
    std::optional<TDataHora> esperada;
  };
  const Caso casos[] = {
      {"29/02/2024", D(29, 2, 2024)},
      {"1/2/2024", D(1, 2, 2024)},
      {"01/02/49", D(1, 2, 2049)},
      {"01/02/50", D(1, 2, 1950)},
      {"01/02/99", D(1, 2, 1999)},
      {"01/02/00", D(1, 2, 2000)},
      {"1/2/5", D(1, 2, 2005)},
      {"01/02/0", D(1, 2, 2000)},
      {"29/02/00", D(29, 2, 2000)},
      {"29/02/96", D(29, 2, 1996)},
      {"01/02/049", D(1, 2, 49)},  // three digits are the year itself
      {"31/12/9999", D(31, 12, 9999)},
      {"29/02/2023", std::nullopt},
      {"29/02/1900", std::nullopt},
      {"29/02/99", std::nullopt},  // 1999
      {"31/04/2024", std::nullopt},
      {"00/01/2024", std::nullopt},
      {"01/13/2024", std::nullopt},
      {"01/01/0000", std::nullopt},
      {"001/02/2024", std::nullopt},
      {"01/002/2024", std::nullopt},
      {"01/02/20240", std::nullopt},
      {"01/02/", std::nullopt},
      {"/02/2024", std::nullopt},
      {"01-02-2024", std::nullopt},
      {"01/02/2024/", std::nullopt},
      {" 01/02/2024", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : casos) {
    const auto lida = datas::LerDDMMAAAA(c.texto);
    EXPECT_EQ(lida.has_value(), c.esperada.has_value()) << c.texto;
    if (lida && c.esperada) {
      EXPECT_EQ(Txt(*lida), Txt(*c.esperada)) << c.texto;
    }
  }
}

}  // namespace
}  // namespace tuvo
