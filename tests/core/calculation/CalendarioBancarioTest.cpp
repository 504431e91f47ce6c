// The bank calendar: Easter, the national and bank holidays, and the delivered
// business-day table, which must be exactly what the generator writes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "calculation/CalendarioBancario.h"
#include "support/DatasTeste.h"

using namespace tuvo;

namespace {

using tuvo::teste::D;

}  // namespace

TEST(CalendarioBancario, EasterOfKnownYears) {
  const std::pair<int, TDataHora> casos[] = {
      {1998, D(12, 4, 1998)}, {2000, D(23, 4, 2000)}, {2008, D(23, 3, 2008)}, {2011, D(24, 4, 2011)},
      {2019, D(21, 4, 2019)}, {2024, D(31, 3, 2024)}, {2025, D(20, 4, 2025)}, {2035, D(25, 3, 2035)},
  };
  for (const auto& [ano, pascoa] : casos) EXPECT_EQ(TCalendarioBancario::Pascoa(ano), pascoa) << ano;
}

TEST(CalendarioBancario, NationalAndBankHolidays) {
  const TDataHora feriados[] = {
      D(1, 1, 2024),  D(12, 2, 2024),  D(13, 2, 2024),  // Carnival Monday and Tuesday
      D(29, 3, 2024),                                   // Good Friday
      D(21, 4, 2025), D(1, 5, 2024),   D(30, 5, 2024),  // Tiradentes, Labour Day, Corpus Christi
      D(7, 9, 2023),  D(12, 10, 2023), D(2, 11, 2023), D(15, 11, 2023), D(20, 11, 2024), D(25, 12, 2024),
  };
  for (const auto d : feriados) {
    EXPECT_TRUE(TCalendarioBancario::Feriado(d)) << datas::Formatar("dd/mm/yyyy", d);
    EXPECT_FALSE(TCalendarioBancario::DiaUtil(d)) << datas::Formatar("dd/mm/yyyy", d);
  }
  // Black Consciousness Day is national only from 2024; Ash Wednesday opens the banks.
  EXPECT_FALSE(TCalendarioBancario::Feriado(D(20, 11, 2023)));
  EXPECT_TRUE(TCalendarioBancario::DiaUtil(D(20, 11, 2023)));
  EXPECT_TRUE(TCalendarioBancario::DiaUtil(D(14, 2, 2024)));
  EXPECT_FALSE(TCalendarioBancario::DiaUtil(D(16, 3, 2024)));  // Saturday
  EXPECT_FALSE(TCalendarioBancario::DiaUtil(D(17, 3, 2024)));  // Sunday
  EXPECT_TRUE(TCalendarioBancario::DiaUtil(D(15, 3, 2024) + 0.75));
}

TEST(CalendarioBancario, BusinessDaysOfAYear) {
  // 2024: 262 weekdays less nine holidays on weekdays.
  EXPECT_EQ(TCalendarioBancario::DiasUteis(2024, 2024).size(), 253u);
  const auto dias = TCalendarioBancario::DiasUteis();
  ASSERT_FALSE(dias.empty());
  EXPECT_EQ(dias.front(), D(2, 1, 1998));
  EXPECT_EQ(dias.back(), D(31, 12, 2035));
  EXPECT_TRUE(std::is_sorted(dias.begin(), dias.end()));
  EXPECT_TRUE(TCalendarioBancario::DiasUteis(2025, 2024).empty());
}

TEST(CalendarioBancario, DeliveredTableIsTheGeneratorsOutput) {
  std::ifstream arq(std::string(TUVO_SOURCE_DIR) + "/db/ref/ZQMTBT15_DIA_UTIL.tsv");
  ASSERT_TRUE(arq) << "db/ref/ZQMTBT15_DIA_UTIL.tsv";
  std::vector<std::string> linhas;
  for (std::string l; std::getline(arq, l);) linhas.push_back(l);
  std::vector<std::string> esperado = {"DT_UTIL"};
  for (const auto d : TCalendarioBancario::DiasUteis()) esperado.push_back(datas::Formatar("yyyy-mm-dd", d));
  EXPECT_EQ(linhas, esperado) << "regenerate with build/tools/gerar_dias_uteis db/ref/ZQMTBT15_DIA_UTIL.tsv";
}
