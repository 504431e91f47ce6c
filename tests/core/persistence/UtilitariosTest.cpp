// The utilities' routines that need neither the database nor the user: SQL value
// writers, conversions, checks, formatting, guide codes, the file identifier and
// the file-field readers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <set>
#include <thread>

#include "persistence/Utilitarios.h"
#include "support/DatasTeste.h"

using namespace tuvo;
using U = TUtilitarios;

namespace {

using tuvo::teste::D;
// Builds a date-time by adding the encoded time of day to the date from D, so the time lives in
// the fractional part of the value.
TDataHora DH(int dia, int mes, int ano, int h, int m, int s, int ms = 0) {
  return D(dia, mes, ano) + datas::CodificarHora(h, m, s, ms);
}

}  // namespace

// ------------------------------------------------------------ SQL writers

TEST(SQLTexto, QuotesAreDoubledAndBlankBecomesNull) {
  // Each single quote is doubled and the whole text is wrapped in quotes, so the injection-shaped
  // input stays one literal. Inner and outer blanks are kept, but empty or all-blank text yields
  // Null.
  const std::pair<std::string, std::string> casos[] = {
      {"JOANA D'ARC", "'JOANA D''ARC'"},
      {"'", "''''"},
      {"x' OR '1'='1", "'x'' OR ''1''=''1'"},
      {" a ", "' a '"},
      {"ação", "'ação'"},
      {"", "Null"},
      {"   ", "Null"},
  };
  for (const auto& [entrada, esperado] : casos) EXPECT_EQ(U::SQLTexto(entrada), esperado) << entrada;
}

TEST(SQLValores, NumbersIntegersFlagsAndLists) {
  EXPECT_EQ(U::SQLIndicador(true), "'S'");
  EXPECT_EQ(U::SQLIndicador(false), "'N'");
  // Zero is treated as no value, so the integer writers turn 0 into Null and write negatives such
  // as -7 as they are.
  EXPECT_EQ(U::SQLInteiro(0), "Null");
  EXPECT_EQ(U::SQLInteiro(-7), "-7");
  EXPECT_EQ(U::SQLInteiro64(0), "Null");
  EXPECT_EQ(U::SQLInteiro64(91222333000181LL), "91222333000181");
  // An empty list gives an empty string, not Null, and items are joined by commas without spaces.
  EXPECT_EQ(U::ListaInteiros({}), "");
  EXPECT_EQ(U::ListaInteiros({406, 407, 408}), "406,407,408");

  // SQLNumero writes up to fifteen significant digits with no trailing zeros, so 1/3 gives fifteen
  // 3s. Both 0.0 and NaN become Null.
  const std::pair<double, std::string> numeros[] = {
      {0.0, "Null"},
      {1.5, "1.5"},
      {-2.25, "-2.25"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {NAN, "Null"},
      {12345678.9, "12345678.9"},
  };
  for (const auto& [v, esperado] : numeros) EXPECT_EQ(U::SQLNumero(v), esperado) << v;

  // SQLValor always writes two decimals. Unlike SQLNumero it writes zero as 0.00 rather than Null.
  // 0.125 rounds up to 0.13, 999.999 carries to 1000.00, and -0.001 comes out as 0.00 without a
  // minus sign.
  const std::pair<double, std::string> valores[] = {
      {1234.5, "1234.50"}, {0.0, "0.00"},    {-1.5, "-1.50"},      {0.29, "0.29"},
      {0.125, "0.13"},     {-0.001, "0.00"}, {999.999, "1000.00"}, {1234567.891, "1234567.89"},
  };
  for (const auto& [v, esperado] : valores) EXPECT_EQ(U::SQLValor(v), esperado) << v;
}

TEST(SQLValores, AmountsUseAPointWhateverTheProcessLocale) {
  // Calling setlocale with null only queries, so the current numeric locale is saved here and can
  // be restored after the calls.
  const char* anterior = std::setlocale(LC_NUMERIC, nullptr);
  const std::string salvo = anterior ? anterior : "C";
  // Two names of a decimal-comma locale are tried. If neither is installed the test is skipped,
  // because under the C locale it would prove nothing.
  if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "nenhum local com vírgula decimal instalado";
  // The results are captured before the locale is restored and checked only afterwards, so a
  // failing assertion cannot leave the process in the changed locale.
  const std::string valor = U::SQLValor(1234.5);
  const std::string numero = U::SQLNumero(2.5);
  // Under the comma locale "1.234,5" still reads as 1234.5, so the parser's point and comma rules
  // do not follow the locale either.
  const double lido = U::TextoParaNumero("1.234,5");
  std::setlocale(LC_NUMERIC, salvo.c_str());
  EXPECT_EQ(valor, "1234.50");
  EXPECT_EQ(numero, "2.5");
  EXPECT_DOUBLE_EQ(lido, 1234.5);
}

TEST(SQLData, FormsWithAndWithoutTimeAndNull) {
  // The null date and anything below it become uppercase NULL, unlike the Null written by the text
  // and number writers.
  EXPECT_EQ(U::SQLData(DataNula), "NULL");
  EXPECT_EQ(U::SQLData(DataNula - 1), "NULL");
  EXPECT_EQ(U::SQLData(D(15, 3, 2024), true), "'2024-03-15'");
  // With the second argument true only the date is written. By default the seconds are written and
  // the milliseconds dropped; the third argument adds them as .123.
  EXPECT_EQ(U::SQLData(DH(15, 3, 2024, 10, 20, 30, 123), true), "'2024-03-15'");
  EXPECT_EQ(U::SQLData(DH(15, 3, 2024, 10, 20, 30, 123)), "'2024-03-15 10:20:30'");
  EXPECT_EQ(U::SQLData(DH(15, 3, 2024, 10, 20, 30, 123), false, true), "'2024-03-15 10:20:30.123'");
  EXPECT_EQ(U::SQLData(D(1, 1, 2000)), "'2000-01-01 00:00:00'");
}

// ------------------------------------------------------------ conversions

TEST(Conversoes, TextToNumberDropsPointsAndReadsTheComma) {
  // Points are dropped as thousands separators and the comma is the decimal mark, so "1234.56"
  // reads as 123456. Anything that is not a plain number gives 0, including two commas, inf, nan
  // and hex.
  const std::pair<std::string, double> casos[] = {
      {"1.234,56", 1234.56}, {"12,5", 12.5}, {"-3,2", -3.2}, {" 7 ", 7.0}, {"1234.56", 123456.0}, {"", 0.0},
      {"abc", 0.0},          {"1,2,3", 0.0}, {"inf", 0.0},   {"nan", 0.0}, {"0x10", 0.0},
  };
  for (const auto& [t, esperado] : casos) EXPECT_DOUBLE_EQ(U::TextoParaNumero(t), esperado) << t;
}

TEST(Conversoes, TextToIntegers) {
  EXPECT_EQ(U::TextoParaInteiro("42"), 42);
  EXPECT_EQ(U::TextoParaInteiro(" 42 "), 42);
  EXPECT_EQ(U::TextoParaInteiro("+5"), 5);
  EXPECT_EQ(U::TextoParaInteiro("-5"), -5);
  // Surrounding blanks and a leading sign are accepted. Trailing junk, empty text or a value
  // beyond 32 bits all give 0.
  EXPECT_EQ(U::TextoParaInteiro("4x"), 0);
  EXPECT_EQ(U::TextoParaInteiro(""), 0);
  EXPECT_EQ(U::TextoParaInteiro("99999999999"), 0);
  EXPECT_EQ(U::TextoParaInt64("91222333000181"), 91222333000181LL);
  // A decimal text is not truncated to its integer part; it gives 0.
  EXPECT_EQ(U::TextoParaInt64("1.5"), 0);
  // The text comes back only when it parses to a value above zero. Zero, negatives and non-numbers
  // give an empty string.
  EXPECT_EQ(U::Int64PositivoOuVazio("123"), "123");
  EXPECT_EQ(U::Int64PositivoOuVazio("0"), "");
  EXPECT_EQ(U::Int64PositivoOuVazio("-1"), "");
  EXPECT_EQ(U::Int64PositivoOuVazio("abc"), "");
  // Int64OuTexto writes the number when it is positive and the fallback text otherwise, zero
  // included.
  EXPECT_EQ(U::Int64OuTexto("nenhum", 5), "5");
  EXPECT_EQ(U::Int64OuTexto("nenhum", 0), "nenhum");
  EXPECT_EQ(U::Int64OuTexto("nenhum", -3), "nenhum");
}

TEST(Conversoes, NormalisingAndTextToDate) {
  // Eight digits or an ISO form become dd/mm/yyyy. An incomplete input such as "15/03" is only
  // stripped of its separators.
  EXPECT_EQ(U::NormalizarData("15032024", OrdemData::DiaMesAno), "15/03/2024");
  EXPECT_EQ(U::NormalizarData("2024-03-15", OrdemData::AnoMesDia), "15/03/2024");
  EXPECT_EQ(U::NormalizarData("15/03", OrdemData::DiaMesAno), "1503");

  struct Caso {
    std::string texto;
    OrdemData ordem;
    TDataHora esperado;
  };
  // Eight digits are read in the given order, with or without separators. All zeros or empty text
  // give DataNula. A wrong length or an impossible day such as 31 or 30 February gives
  // DataInvalida, a separate value.
  const Caso casos[] = {
      {"15032024", OrdemData::DiaMesAno, D(15, 3, 2024)}, {"15/03/2024", OrdemData::DiaMesAno, D(15, 3, 2024)},
      {"20240315", OrdemData::AnoMesDia, D(15, 3, 2024)}, {"00000000", OrdemData::DiaMesAno, DataNula},
      {"00/00/0000", OrdemData::DiaMesAno, DataNula},     {"", OrdemData::DiaMesAno, DataNula},
      {"1503202", OrdemData::DiaMesAno, DataInvalida},    {"31022024", OrdemData::DiaMesAno, DataInvalida},
      {"20240230", OrdemData::AnoMesDia, DataInvalida},   {"150320241", OrdemData::DiaMesAno, DataInvalida},
  };
  for (const auto& c : casos) EXPECT_EQ(U::TextoParaData(c.texto, c.ordem), c.esperado) << c.texto;
}

TEST(Conversoes, DateToTextAndFormatDateOrEmpty) {
  // DataNula prints as 00/00/0000 and DataInvalida as empty, and the time of day is dropped. 1
  // January 1900 prints empty while 2 January 1900 prints, matching the range SituacaoData checks
  // below.
  EXPECT_EQ(U::DataParaTexto(DataNula), "00/00/0000");
  EXPECT_EQ(U::DataParaTexto(DataInvalida), "");
  EXPECT_EQ(U::DataParaTexto(D(15, 3, 2024)), "15/03/2024");
  EXPECT_EQ(U::DataParaTexto(DH(15, 3, 2024, 23, 59, 59)), "15/03/2024");
  EXPECT_EQ(U::DataParaTexto(D(1, 1, 1900)), "");
  EXPECT_EQ(U::DataParaTexto(D(2, 1, 1900)), "02/01/1900");

  // The flag chooses whether a null date is written as zeros of the pattern's width or left empty;
  // 0.0 with the flag off is also written as zeros. In the last pattern, nn is the minutes:
  // 08:05:09 gives 080509.
  EXPECT_EQ(U::FormatarDataOuVazio("ddmmyyyy", false, DataNula), "00000000");
  EXPECT_EQ(U::FormatarDataOuVazio("ddmmyyyy", true, DataNula), "");
  EXPECT_EQ(U::FormatarDataOuVazio("ddmmyyyy", false, 0.0), "00000000");
  EXPECT_EQ(U::FormatarDataOuVazio("yyyymmdd", true, D(15, 3, 2024)), "20240315");
  EXPECT_EQ(U::FormatarDataOuVazio("ddmmyyyyhhnnss", true, DH(15, 3, 2024, 8, 5, 9)), "15032024080509");
}

TEST(Conversoes, MonthsBetweenTwoDates) {
  // Only year and month count. (2024*12+3) - (2023*12+11) = 4, the days being ignored, which is
  // why 31/03 and 01/03 give 0. The sign follows the argument order.
  EXPECT_EQ(U::MesesEntre(D(15, 3, 2024), D(20, 11, 2023)), 4);
  EXPECT_EQ(U::MesesEntre(D(20, 11, 2023), D(15, 3, 2024)), -4);
  EXPECT_EQ(U::MesesEntre(D(31, 3, 2024), D(1, 3, 2024)), 0);
}

TEST(Truncar, FollowsTheProductWrittenWithFifteenDigits) {
  struct Caso {
    int casas;
    double valor;
    double esperado;
  };
  // The value is multiplied by 10^casas, the product is written with fifteen significant digits
  // and then cut toward zero. The written form absorbs binary error such as 28.999999999999996,
  // but a product that writes as x.5 is still cut down.
  const Caso casos[] = {
      {2, 0.29, 0.29},    // 0.29 * 100 = 28.999999999999996, written "29"
      {2, -0.29, -0.29},  // toward zero on the negative side too
      {2, 0.57, 0.57},    // 56.99999999999999 -> "57"
      {2, 4.355, 4.35},   // 435.49999999999994 -> "435.5" -> 435
      {2, 1.999, 1.99},
      {2, -1.999, -1.99},
      {2, 1.005, 1.0},  // 100.49999999999999 -> "100.5" -> 100
      {0, 2.7, 2.0},
      {0, -2.7, -2.0},
      {2, -0.004, 0.0},
      {2, 1e-7, 0.0},  // the product is written in exponent form
      {2, 123456789.987, 123456789.98},
      {4, 0.123456, 0.1234},
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(U::Truncar(c.casas, c.valor), c.esperado) << c.valor;
  // EXPECT_DOUBLE_EQ treats -0.0 as equal to 0.0, so signbit is checked separately to require a
  // positive zero.
  EXPECT_FALSE(std::signbit(U::Truncar(2, -0.004)));
}

// ----------------------------------------------------------------- checks

TEST(Verificacoes, CharactersAndCounts) {
  // Empty text passes both checks. SoLetras allows spaces but only unaccented ASCII letters, so
  // "José" fails.
  EXPECT_TRUE(U::SoDigitos(""));
  EXPECT_TRUE(U::SoDigitos("0123456789"));
  EXPECT_FALSE(U::SoDigitos("12a"));
  EXPECT_FALSE(U::SoDigitos(" 1"));
  EXPECT_TRUE(U::SoLetras(""));
  EXPECT_TRUE(U::SoLetras("Jose da Silva"));
  EXPECT_FALSE(U::SoLetras("José"));
  EXPECT_FALSE(U::SoLetras("A1"));
  // The text must also have exactly the given length, so "000" fails for 4.
  EXPECT_TRUE(U::TodosZeros("000", 3));
  EXPECT_FALSE(U::TodosZeros("000", 4));
  EXPECT_FALSE(U::TodosZeros("010", 3));
  EXPECT_TRUE(U::TodosNoves("99", 2));
  EXPECT_FALSE(U::TodosNoves("98", 2));
  EXPECT_TRUE(U::EstaVazio(" \t "));
  EXPECT_FALSE(U::EstaVazio(" x "));
  // Characters are compared, not bytes, so "ççç" passes although each ç is two UTF-8 bytes. Case
  // matters.
  EXPECT_TRUE(U::MesmoCaractere(""));
  EXPECT_TRUE(U::MesmoCaractere("a"));
  EXPECT_TRUE(U::MesmoCaractere("ççç"));
  EXPECT_FALSE(U::MesmoCaractere("aab"));
  EXPECT_FALSE(U::MesmoCaractere("aA"));
  EXPECT_TRUE(U::SemEspacoDuplo("A B C"));
  EXPECT_FALSE(U::SemEspacoDuplo("A  B"));
  // True only when the first occurrence of the first text lies past the start of the second. "ABA"
  // fails because A occurs at position 0, and an absent or empty text fails too.
  EXPECT_TRUE(U::ContemApos("B", "ABC"));
  EXPECT_FALSE(U::ContemApos("A", "ABC"));
  EXPECT_FALSE(U::ContemApos("A", "ABA"));
  EXPECT_FALSE(U::ContemApos("X", "ABC"));
  EXPECT_FALSE(U::ContemApos("", "ABC"));
}

TEST(Verificacoes, WithoutRepetition) {
  // False when the trimmed text is a single character or one character repeated, with case ignored
  // even for Ç and ç. Blank text and any mix of two distinct characters pass.
  const std::pair<std::string, bool> casos[] = {
      {"", true},     {"   ", true}, {"a", false},     {"aa", false},  {"aA", false},
      {"ÇçÇ", false}, {"ab", true},  {" aaa ", false}, {"aaab", true},
  };
  for (const auto& [t, esperado] : casos) EXPECT_EQ(U::SemRepeticao(t), esperado) << "'" << t << "'";
}

TEST(Verificacoes, ValidName) {
  // Only ASCII letters, digits and single inner blanks are accepted, and trailing blanks from
  // fixed-width fields are allowed but leading ones are not. A single letter or one letter
  // repeated is refused as well.
  const std::pair<std::string, bool> casos[] = {
      {"JOSE DA SILVA", true},
      {"jose da silva", true},
      {"MARIA 2", true},
      {"JOSE SILVA    ", true},  // padding of a fixed-width field
      {"JOSE  SILVA", false},    // two consecutive blanks
      {"CONCEIÇÃO", false},
      {"JOSÉ", false},
      {"AAAA", false},  // one repeated letter
      {"A", false},     // one letter
      {" JOSE", false},
      {"", false},
      {"JOSE-SILVA", false},
      {"JOSE\tSILVA", false},
  };
  for (const auto& [t, esperado] : casos) EXPECT_EQ(U::NomeValido(t), esperado) << "'" << t << "'";
}

TEST(Verificacoes, CompoundName) {
  // At least two words are needed, and the first and last each need two or more letters. A
  // one-letter middle word and extra blanks are allowed.
  const std::pair<std::string, bool> casos[] = {
      {"JOSE", false},       {"J SILVA", false}, {"JOSE A", false}, {"JOSE A SILVA", true}, {"JOSE  SILVA", true},
      {"JOSE SILVA ", true}, {"JOSE ", false},   {"", false},       {"JO SILVA", true},
  };
  for (const auto& [t, esperado] : casos) EXPECT_EQ(U::NomeComposto(t), esperado) << "'" << t << "'";
}

// CNPJ: r = weighted sum mod 11; digit 0 when r < 2, else 11 - r.
//   11222333000181: 1*5+1*4+2*3+2*2+2*9+3*8+3*7+3*6+0+0+0+1*2 = 102, r 3 -> 8;
//     then with the 8: 1*6+1*5+2*4+2*3+2*2+3*9+3*8+3*7+0+0+0+1*3+8*2 = 120, r 10 -> 1.
//   01234567000195 (leading zero): 0*5+1*4+2*3+3*2+4*9+5*8+6*7+7*6+0+0+0+1*2 = 178, r 2 -> 9;
//     0*6+1*5+2*4+3*3+4*2+5*9+6*8+7*7+0+0+0+1*3+9*2 = 193, r 6 -> 5.
//   00000000021008: 2*4+1*3 = 11, r 0 -> 0; 2*5+1*4+0*3+0*2 = 14, r 3 -> 8.
TEST(ValidarCNPJ, CheckDigits) {
  // Numbers shorter than fourteen digits are checked as if left-padded with zeros, so 21008 is
  // read as 00000000021008. Zero, negatives and 15-digit values fail.
  const std::pair<int64_t, bool> casos[] = {
      {11222333000181LL, true},   {1234567000195LL, true},    {21008LL, true},          {11444777000161LL, true},
      {11222333000182LL, false},  {11222333000171LL, false},  {1234567000196LL, false}, {0LL, false},
      {-11222333000181LL, false}, {111222333000181LL, false},  // 15 digits
  };
  for (const auto& [n, esperado] : casos) EXPECT_EQ(U::ValidarCNPJ(n), esperado) << n;
}

// CEI weights 7,4,1,8,5,2,1,6,3,7,4 over d1..d11:
//   000000000016: S = 1*4 = 4 (one digit) -> 10 - 4 = 6.
//   110000000008: S = 7 + 4 = 11 (two digits) -> t = 1 + 1 = 2 -> 10 - 2 = 8.
//   999999999995: S = 9 * 48 = 432 (three digits) -> t = 3 + 2 = 5 -> 5.
//   550000000000: S = 35 + 20 = 55 -> t = 10 -> 10 - 0 = 10 -> 0.
TEST(ValidarCEI, CheckDigit) {
  // Padding works as for the CNPJ, to twelve digits. Each false case differs from a valid one only
  // in its check digit, apart from zero and the 13-digit value.
  const std::pair<int64_t, bool> casos[] = {
      {16LL, true},
      {110000000008LL, true},
      {999999999995LL, true},
      {550000000000LL, true},
      {17LL, false},
      {110000000009LL, false},
      {999999999990LL, false},
      {0LL, false},
      {1000000000000LL, false},  // 13 digits
  };
  for (const auto& [n, esperado] : casos) EXPECT_EQ(U::ValidarCEI(n), esperado) << n;
}

TEST(SituacaoData, ValidityRanges) {
  // Valid dates run from 2 January 1900 to 31 December 9999. Earlier dates, including 1 January
  // 1900 and a huge negative, are ForaDoIntervalo. A day past 9999, NaN and DataInvalida are
  // Invalida, while DataNula counts as Valida.
  const std::pair<TDataHora, SituacaoDataValor> casos[] = {
      {D(1, 1, 1900), SituacaoDataValor::ForaDoIntervalo},
      {D(2, 1, 1900), SituacaoDataValor::Valida},
      {D(31, 12, 1899), SituacaoDataValor::ForaDoIntervalo},
      {DataNula, SituacaoDataValor::Valida},
      {DataInvalida, SituacaoDataValor::Invalida},
      {D(15, 3, 2024), SituacaoDataValor::Valida},
      {D(31, 12, 9999), SituacaoDataValor::Valida},
      {D(31, 12, 9999) + 1, SituacaoDataValor::Invalida},
      {NAN, SituacaoDataValor::Invalida},
      {-1e300, SituacaoDataValor::ForaDoIntervalo},
  };
  for (const auto& [d, esperado] : casos) EXPECT_EQ(U::SituacaoData(d), esperado) << d;
}

// ------------------------------------------------------------- formatting

TEST(Formatacao, IdentifiersAndMasks) {
  // FormatarCNPJ pads to fourteen digits before masking and re-masks an already masked input.
  // FormatarPIS pads to eleven digits, and blank input stays empty.
  EXPECT_EQ(U::FormatarCNPJ("11222333000181"), "11.222.333/0001-81");
  EXPECT_EQ(U::FormatarCNPJ("1234567000195"), "01.234.567/0001-95");
  EXPECT_EQ(U::FormatarCNPJ("01.234.567/0001-95"), "01.234.567/0001-95");
  EXPECT_EQ(U::FormatarPIS(""), "");
  EXPECT_EQ(U::FormatarPIS("  "), "");
  EXPECT_EQ(U::FormatarPIS("12345678901"), "123.45678.90-1");
  EXPECT_EQ(U::FormatarPIS("1234"), "000.00001.23-4");
  // The mask is filled only as far as the digits reach, so three digits give "12.3" with no
  // padding.
  EXPECT_EQ(U::AplicarMascara("123", TipoMascara::Cnpj), "12.3");
  EXPECT_EQ(U::AplicarMascara("12345678901", TipoMascara::Pis), "123.45678.90-1");
  // Type 1 is formatted as a CNPJ. Type 2 is padded to twelve digits and left unmasked.
  EXPECT_EQ(U::FormatarInscricao(1, 98765432000198), "98.765.432/0001-98");
  EXPECT_EQ(U::FormatarInscricao(2, 123456789012), "123456789012");
  EXPECT_EQ(U::FormatarInscricao(2, 1234567890), "001234567890");
  EXPECT_EQ(U::Formatar12(123), "000000000123");
  EXPECT_EQ(U::Formatar12(0), "000000000000");
}

TEST(Formatacao, FormatsAmountsWithTheProcessSeparators) {
  // Amounts use point thousands and a comma with two decimals. Half cents round up, so 999.995
  // carries to 1.000,00, and -0.001 loses its sign.
  const std::pair<double, std::string> casos[] = {
      {1234567.891, "1.234.567,89"},
      {0.0, "0,00"},
      {-1234.5, "-1.234,50"},
      {999.995, "1.000,00"},
      {0.125, "0,13"},
      {100.0, "100,00"},
      {0.29, "0,29"},
      {-0.001, "0,00"},
  };
  for (const auto& [v, esperado] : casos) EXPECT_EQ(U::FormatarValor(v), esperado) << v;
}

TEST(Formatacao, FixedWidthTexts) {
  // Only digits are kept. CompletarZeros pads on the left and never cuts a longer text.
  EXPECT_EQ(U::ApenasDigitos("12.345-6/x"), "123456");
  EXPECT_EQ(U::SemPontos("1.2.3"), "123");
  EXPECT_EQ(U::CompletarZeros("12", 5), "00012");
  EXPECT_EQ(U::CompletarZeros("123456", 3), "123456");
  // The text is cut to the width or padded with the given character, on the left when the last
  // argument is true and on the right otherwise.
  EXPECT_EQ(U::Ajustar("ABCDEF", '*', 3, false), "ABC");
  EXPECT_EQ(U::Ajustar("AB", '*', 4, true), "**AB");
  EXPECT_EQ(U::Ajustar("AB", '*', 4, false), "AB**");
  EXPECT_EQ(U::AjustarEspacos("AÇÃO", 6, false), "AÇÃO  ");  // counts characters, not bytes
  EXPECT_EQ(U::AjustarEspacos("AÇÃO", 2, false), "AÇ");
  // With the flag true, every listed text is replaced by the second argument. With it false, each
  // occurrence of the second argument takes the next list item in turn, and extra items are
  // ignored.
  EXPECT_EQ(U::SubstituirVarios("a.b-c.d", "", {".", "-"}, true), "abcd");
  EXPECT_EQ(U::SubstituirVarios("? e ?", "?", {"X", "Y"}, false), "X e Y");
  EXPECT_EQ(U::SubstituirVarios("?", "?", {"X", "Y"}, false), "X");
  // Empty text gives a blank, and a multi-byte character such as Á comes back whole.
  EXPECT_EQ(U::PrimeiroCaractere(""), " ");
  EXPECT_EQ(U::PrimeiroCaractere("Ábc"), "Á");
}

// ------------------------------------------------------------ guide codes

// From the rightmost digit with weights 2..9, then 2 again:
//   "123": 3*2 + 2*3 + 1*4 = 16, r 5 -> 6.
//   "123456789": 9*2+8*3+7*4+6*5+5*6+4*7+3*8+2*9 + 1*2 = 202, r 4 -> 7.
//   "19": 9*2 + 1*3 = 21, r 10 -> 1.   "6": 12, r 1 -> 0.   "0": r 0 -> 0.
TEST(Modulo11, CheckDigit) {
  // Remainders 0 and 1 both give 0: "6" gives 12, remainder 1. Otherwise the digit is 11 minus the
  // remainder. Empty text also gives 0.
  const std::pair<std::string, int> casos[] = {
      {"123", 6}, {"123456789", 7}, {"19", 1}, {"6", 0}, {"0", 0}, {"", 0},
  };
  for (const auto& [d, esperado] : casos) EXPECT_EQ(U::DigitoModulo11(d), esperado) << d;
}

// Guide of inscription 11222333000181, due 15/03/2024, 1234,56, issued at
// 14/03/2024 10:20:30:
//   free field: day of year of 15/03/2024 = 31 + 29 + 15 = 075; year digit 4;
//   second of day 10*3600 + 20*60 + 30 = 37230; inscription digits 2..8 1222333;
//   "2" -> 07543723012223332.
//   "858" 00000123456 "0239" 20240315 07543723012223332: weighted sum 620, r 4 -> 7.
TEST(CodigoBarrasGuia, AssemblyAtAFixedMoment) {
  const std::string codigo =
      U::CodigoBarrasGuia(11222333000181LL, D(15, 3, 2024), 1234.56, DH(14, 3, 2024, 10, 20, 30));
  // The check digit 7 sits fourth, after "858". The value in cents fills the next eleven digits,
  // and 44 characters is the whole code.
  EXPECT_EQ(codigo, "85870000012345602392024031507543723012223332");
  EXPECT_EQ(codigo.size(), 44u);
  // On 31/12 the next day is day 001.
  const std::string virada = U::CodigoBarrasGuia(1234567000195LL, D(5, 1, 2024), 0.29, DH(31, 12, 2023, 0, 0, 1));
  EXPECT_EQ(virada.substr(4, 11), "00000000029");
  EXPECT_EQ(virada.substr(27), "00130000112345672");
}

TEST(CodigoBarrasGuia, RefusesValuesThatDoNotFit) {
  // Each of these throws: a negative value, a billion or more (which needs over eleven digits of
  // cents), a null due date, or a negative inscription. 999999999.99 is 99999999999 cents, the
  // largest value that fits.
  EXPECT_THROW(U::CodigoBarrasGuia(1, D(15, 3, 2024), -0.01, DH(14, 3, 2024, 1, 0, 0)), std::invalid_argument);
  EXPECT_THROW(U::CodigoBarrasGuia(1, D(15, 3, 2024), 1e9, DH(14, 3, 2024, 1, 0, 0)), std::invalid_argument);
  EXPECT_THROW(U::CodigoBarrasGuia(1, DataNula, 1.0, DH(14, 3, 2024, 1, 0, 0)), std::invalid_argument);
  EXPECT_THROW(U::CodigoBarrasGuia(-1, D(15, 3, 2024), 1.0, DH(14, 3, 2024, 1, 0, 0)), std::invalid_argument);
  EXPECT_NO_THROW(U::CodigoBarrasGuia(1, D(15, 3, 2024), 999999999.99, DH(14, 3, 2024, 1, 0, 0)));
}

TEST(CodigoBarrasGuia, TwoGuidesNeverShareTheSecondOfTheDay) {
  // No moment is passed here, yet two guides built back to back must still differ in the nine
  // characters of day, year digit and second.
  const std::string a = U::CodigoBarrasGuia(11222333000181LL, D(15, 3, 2024), 10.0);
  const std::string b = U::CodigoBarrasGuia(11222333000181LL, D(15, 3, 2024), 10.0);
  // Free field from position 28: day (3), year digit (1), second of the day (5).
  EXPECT_NE(a.substr(27, 9), b.substr(27, 9));
}

TEST(CodigoBarrasGuia, TheGuidesMomentNeverRepeatsAcrossThreads) {
  // A moment is scaled from day fraction to whole seconds by 86400 and rounded, the resolution at
  // which moments must differ.
  auto segundos = [](TDataHora m) { return std::llround(m * 86400.0); };
  long long anterior = segundos(U::ProximoMomentoGuia());
  // On a single thread, each moment must be strictly later than the one before.
  for (int i = 0; i < 20; ++i) {
    const long long atual = segundos(U::ProximoMomentoGuia());
    EXPECT_GT(atual, anterior);
    anterior = atual;
  }

  // Four threads take 50 moments each. All 200 must be distinct, and all must come after the last
  // moment taken on this thread.
  std::vector<std::vector<long long>> porThread(4);
  std::vector<std::thread> threads;
  for (auto& lista : porThread)
    threads.emplace_back([&lista, &segundos] {
      for (int i = 0; i < 50; ++i) lista.push_back(segundos(U::ProximoMomentoGuia()));
    });
  for (auto& t : threads) t.join();
  std::set<long long> todos;
  for (const auto& lista : porThread) todos.insert(lista.begin(), lista.end());
  EXPECT_EQ(todos.size(), 200u);
  EXPECT_GT(*todos.begin(), anterior);
}

// Blocks of the code above, each with its digit:
//   85870000012: 2*2+1*3+7*9+8*2+5*3+8*4 = 133, r 1 -> 0.
//   23012223332: 2*2+3*3+3*4+3*5+2*6+2*7+2*8+1*9+0*2+3*3+2*4 = 108, r 9 -> 2.
TEST(LinhaDigitavel, BlocksWithCheckDigitsAndBack) {
  // The 44 digits are split into four blocks of eleven, each followed by its check digit, giving
  // 48. DigitosLinha returns just those four digits, and CodigoDeLinha strips them back out.
  const std::string codigo = "85870000012345602392024031507543723012223332";
  const std::string linha = U::LinhaDigitavel(codigo);
  EXPECT_EQ(linha, "858700000120345602392020403150754370230122233322");
  EXPECT_EQ(U::DigitosLinha(codigo), "0002");
  EXPECT_EQ(U::CodigoDeLinha(linha), codigo);
  EXPECT_TRUE(U::LinhaConfere(linha));
  // The line is also accepted when written with hyphens and blanks between the blocks.
  EXPECT_TRUE(U::LinhaConfere("85870000012-0 34560239202-0 40315075437-0 23012223332-2"));

  std::string errada = linha;
  // Changing one digit breaks its block's check, and a 47-digit line is refused.
  errada[5] = '9';
  EXPECT_FALSE(U::LinhaConfere(errada));
  EXPECT_FALSE(U::LinhaConfere(linha.substr(0, 47)));

  std::string comLetra = codigo;
  comLetra[10] = 'A';
  // A letter in the code, or a length other than 44, makes both builders return empty text instead
  // of throwing.
  EXPECT_EQ(U::LinhaDigitavel(comLetra), "");
  EXPECT_EQ(U::DigitosLinha(comLetra), "");
  EXPECT_EQ(U::LinhaDigitavel(codigo.substr(0, 43)), "");
}

// --------------------------------------------------------- file identifier

TEST(Identificador, ServerDateTimeAndTheSumOfTheCharacters) {
  const TDataHora momento = DH(15, 3, 2024, 10, 20, 30, 123);
  // The identifier is the moment as yyyymmddhhnnsszzz in 17 digits, then the character sum in 13
  // zero-padded digits, 30 in all.
  EXPECT_EQ(U::MontarIdentificador(momento, ""), "20240315102030123" + std::string(13, '0'));
  EXPECT_EQ(U::MontarIdentificador(momento, "AB"), "202403151020301230000000000131");  // 65 + 66
  EXPECT_EQ(U::MontarIdentificador(momento, "ç").substr(17), "0000000000231");         // Windows-1252 code E7
  // 1100 times 65 is 71500. The sum wraps past 65535 and leaves 5964.
  EXPECT_EQ(U::MontarIdentificador(momento, std::string(1100, 'A')).substr(17),
            "0000000005964");  // 71500 mod 65536
  EXPECT_EQ(U::MontarIdentificador(momento, "x").size(), 30u);
}

// ------------------------------------------------------ file-field readers

TEST(FieldReaders, IntegerNumberAndAmount) {
  struct Caso {
    std::string texto;
    int32_t valor;
    std::string erro;
  };
  // Only plain digits are read. An empty field gives 0 with no error. Letters, a leading blank, a
  // sign or a value beyond 32 bits give 0 and record code 0011, with the offending text as the
  // error's content.
  const Caso inteiros[] = {
      {"123", 123, ""},   {"", 0, ""},       {"0042", 42, ""},           {"12a", 0, "0011"},
      {" 12", 0, "0011"}, {"-1", 0, "0011"}, {"99999999999", 0, "0011"},
  };
  for (const auto& c : inteiros) {
    EXPECT_EQ(U::LerInteiroCampo(c.texto), c.valor) << c.texto;
    EXPECT_EQ(U::UltimoErroConversao().codigo, c.erro) << c.texto;
    EXPECT_EQ(U::UltimoErroConversao().conteudo, c.erro.empty() ? "" : c.texto);
  }

  EXPECT_DOUBLE_EQ(U::LerNumeroCampo("150"), 150.0);
  // This successful read clears the error left by the last integer case.
  EXPECT_EQ(U::UltimoErroConversao().codigo, "");
  // A decimal comma is refused here, unlike in TextoParaNumero.
  EXPECT_DOUBLE_EQ(U::LerNumeroCampo("1,5"), 0.0);
  EXPECT_EQ(U::UltimoErroConversao().codigo, "0011");

  // Fifteen digits are read as cents, so 123456789 becomes 1234567.89 and 29 becomes 0.29. Unlike
  // the integer reader, an all-blank field is an error.
  EXPECT_DOUBLE_EQ(U::LerValor15Campo("000000123456789"), 1234567.89);
  EXPECT_EQ(U::UltimoErroConversao().codigo, "");
  EXPECT_DOUBLE_EQ(U::LerValor15Campo("000000000000029"), 0.29);
  EXPECT_DOUBLE_EQ(U::LerValor15Campo("00000000000000A"), 0.0);
  EXPECT_EQ(U::UltimoErroConversao().codigo, "0011");
  EXPECT_EQ(U::UltimoErroConversao().conteudo, "00000000000000A");
  EXPECT_DOUBLE_EQ(U::LerValor15Campo("               "), 0.0);
  EXPECT_EQ(U::UltimoErroConversao().codigo, "0011");
}

TEST(FieldReaders, FileDate) {
  struct Caso {
    std::string texto;
    OrdemData ordem;
    std::string saida;
    std::string erro;
  };
  // The field is trimmed first. Empty, blank, short or all-zero fields give the null-date text
  // without error. An impossible date gives "1" with 0212, while separators or letters give
  // 00/00/0000 with 0212.
  const Caso casos[] = {
      {"", OrdemData::DiaMesAno, "00/00/0000", ""},
      {"        ", OrdemData::DiaMesAno, "00/00/0000", ""},
      {"1234567", OrdemData::DiaMesAno, "00/00/0000", ""},
      {"00000000", OrdemData::DiaMesAno, "00/00/0000", ""},
      {"15032024", OrdemData::DiaMesAno, "15/03/2024", ""},
      {"  15032024  ", OrdemData::DiaMesAno, "15/03/2024", ""},
      {"31022024", OrdemData::DiaMesAno, "1", "0212"},
      {"20240315", OrdemData::AnoMesDia, "15/03/2024", ""},
      {"20240230", OrdemData::AnoMesDia, "1", "0212"},
      {"15/03/2024", OrdemData::DiaMesAno, "00/00/0000", "0212"},
      {"1503AB24", OrdemData::DiaMesAno, "00/00/0000", "0212"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(U::LerDataCampo(c.texto, c.ordem), c.saida) << c.texto;
    EXPECT_EQ(U::UltimoErroConversao().codigo, c.erro) << c.texto;
  }
}

TEST(FieldReaders, TheConversionErrorBelongsToEachThread) {
  // The error belongs to each thread. A new thread starts with no error, and an error it records
  // does not overwrite this thread's.
  U::LerInteiroCampo("x");
  ASSERT_EQ(U::UltimoErroConversao().codigo, "0011");
  std::string vistoNaOutra = "?";
  std::thread([&] {
    vistoNaOutra = U::UltimoErroConversao().codigo;
    U::LerDataCampo("31022024", OrdemData::DiaMesAno);
  }).join();
  EXPECT_EQ(vistoNaOutra, "");
  EXPECT_EQ(U::UltimoErroConversao().codigo, "0011");
  EXPECT_EQ(U::UltimoErroConversao().conteudo, "x");
  // LimparErroConversao resets the error without any read.
  U::LimparErroConversao();
  EXPECT_EQ(U::UltimoErroConversao().codigo, "");
}
