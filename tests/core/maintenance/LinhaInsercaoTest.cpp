// The INSERT line writer: each kind of value written without any process-wide
// format, decimals exactly as the engine gives them, texts byte for byte.
#include <gtest/gtest.h>

#include "base/Datas.h"
#include "maintenance/LinhaInsercao.h"

using namespace tuvo;

namespace {

// Each case pairs a column kind and a stored value with the exact literal expected; the column
// kind picks the rule, so int64 1 is written as 1 under Inteiro but as TRUE under Booleano, and a
// text under Decimal is written bare only when it reads as a number.
TEST(LinhaInsercao, EachKindOfValueIsWrittenByItsOwnRule) {
  // One fixed day is built once so the Data and DataHora cases can add time to it; a part of a day
  // is seconds divided by 86400, so adding 0.5 / 86400 adds half a second, written as .5000.
  const double dia = datas::CodificarData(2024, 3, 15);
  const struct {
    TipoColuna tipo;
    TValor valor;
    std::string esperado;
  } casos[] = {
      {TipoColuna::Texto, std::monostate{}, "NULL"},
      {TipoColuna::Decimal, std::monostate{}, "NULL"},
      {TipoColuna::Data, std::monostate{}, "NULL"},
      {TipoColuna::Texto, std::string("D'Ávila"), "'D''Ávila'"},
      {TipoColuna::Texto, std::string(), "''"},
      {TipoColuna::Texto, std::string("''"), "''''''"},
      {TipoColuna::Inteiro, int64_t{-12345678901234}, "-12345678901234"},
      // The engine's exact text of a NUMERIC: the fraction's trailing zeros go.
      {TipoColuna::Decimal, std::string("1234.50"), "1234.5"},
      {TipoColuna::Decimal, std::string("123456789.123456789"), "123456789.123456789"},
      {TipoColuna::Decimal, std::string("0.000000001"), "0.000000001"},
      {TipoColuna::Decimal, std::string("100.00"), "100"},
      {TipoColuna::Decimal, std::string("0.00"), "0"},
      {TipoColuna::Decimal, std::string("-0.050"), "-0.05"},
      {TipoColuna::Decimal, std::string("1,5"), "'1,5'"},  // never written bare when not a number
      {TipoColuna::Decimal, 1234.5, "1234.5"},
      {TipoColuna::Real, 0.1, "0.1"},
      {TipoColuna::Real, -2.5e-7, "-2.5e-07"},
      {TipoColuna::Data, dia, "'03/15/2024'"},
      {TipoColuna::DataHora, dia + datas::CodificarHora(13, 45, 7), "'03/15/2024 13:45:07'"},
      {TipoColuna::DataHora, dia, "'03/15/2024 00:00:00'"},
      // The engine's ten-thousandths of a second, when there are any.
      {TipoColuna::DataHora, dia + datas::CodificarHora(23, 59, 59) + 0.1234 / 86400, "'03/15/2024 23:59:59.1234'"},
      {TipoColuna::DataHora, dia + datas::CodificarHora(13, 45, 7) + 0.5 / 86400, "'03/15/2024 13:45:07.5000'"},
      {TipoColuna::DataHora, dia + 0.0001 / 86400, "'03/15/2024 00:00:00.0001'"},
      {TipoColuna::Hora, datas::CodificarHora(8, 5, 9), "'08:05:09'"},
      {TipoColuna::Booleano, int64_t{1}, "TRUE"},
      {TipoColuna::Booleano, int64_t{0}, "FALSE"},
  };
  for (const auto& c : casos) {
    // The expected literal labels any failure, so a mismatch inside the loop shows which case it
    // came from.
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(TLinhaInsercao::Valor(c.tipo, c.valor), c.esperado);
  }
}

TEST(LinhaInsercao, ATextKeepsEveryByteInsideItsQuotes) {
  const std::pair<std::string, std::string> casos[] = {
      {"Rua A\r\nfundos", "'Rua A\r\nfundos'"},
      {"\nO'Hara\n", "'\nO''Hara\n'"},
      {"fim ", "'fim '"},
      {"a;b&c", "'a;b&c'"},
  };
  // Carriage returns, newlines, trailing blanks, semicolons and ampersands all pass through
  // unchanged; only the single quote is doubled, so O'Hara becomes O''Hara.
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(TLinhaInsercao::Texto(texto), esperado);
}

TEST(LinhaInsercao, ARowBecomesOneInsertStatement) {
  std::vector<TColuna> colunas = {
      {"ID", TipoColuna::Inteiro, 0}, {"NOME", TipoColuna::Texto, 0}, {"VALOR", TipoColuna::Decimal, 2}};
  TResultado linhas(colunas);
  linhas.AcrescentarLinha({int64_t{7}, std::string("Conceição"), std::string("10.10")});
  linhas.AcrescentarLinha({int64_t{8}, std::monostate{}, std::monostate{}});
  const TLinhaInsercao insercao("T_X", colunas);
  // Linha writes the cursor's current row, so the result is positioned with Primeiro before the
  // first call and moved with Proximo before the second.
  linhas.Primeiro();
  // Column names come in declared order; the Decimal text 10.10 loses its trailing zero and
  // becomes 10.1.
  EXPECT_EQ(insercao.Linha(linhas), "INSERT INTO T_X (ID, NOME, VALOR) VALUES (7, 'Conceição', 10.1);");
  linhas.Proximo();
  // A monostate in any column kind becomes NULL.
  EXPECT_EQ(insercao.Linha(linhas), "INSERT INTO T_X (ID, NOME, VALOR) VALUES (8, NULL, NULL);");
}

}  // namespace
