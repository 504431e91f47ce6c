// The printed formats of the reports over whatever is stored.
#include <gtest/gtest.h>

#include "persistence/Utilitarios.h"
#include "reports/FormatosRelatorio.h"

using namespace tuvo;
using F = TFormatosRelatorio;

// The cases expect the bank padded with zeros to three digits and the agency's last digit set
// after a dash, the rest padded to four, as "1" and "5" giving "001/0000-5". Over-long parts come
// back cut and without the dash, and an empty or blank part empties the whole text.
TEST(FormatosRelatorio, BankAndAgency) {
  struct Caso {
    const char* banco;
    const char* agencia;
    const char* esperado;
  };
  const Caso casos[] = {
      {"1", "1234", "001/0123-4"},
      {"104", "12345", "104/1234-5"},
      {"1234", "1234567", "123/123456"},
      {"1", "5", "001/0000-5"},
      {"", "1234", ""},
      {"1", "", ""},
      {" ", " ", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(F::BancoAgencia(c.banco, c.agencia), c.esperado) << c.banco << "/" << c.agencia;
}

// Type 1 takes the 14-digit mask, zero-filled when the flag is set. Type 2 keeps twelve digits
// with the flag and drops the leading zeros without it. A value with a letter comes back
// unchanged.
TEST(FormatosRelatorio, InscriptionByType) {
  EXPECT_EQ(F::Inscricao(1, "11222333000181", false), "11.222.333/0001-81");
  EXPECT_EQ(F::Inscricao(1, "191", true), "00.000.000/0001-91");
  EXPECT_EQ(F::Inscricao(2, "00001234567890", true), "001234567890");
  EXPECT_EQ(F::Inscricao(2, "00001234567890", false), "1234567890");
  EXPECT_EQ(F::Inscricao(2, "", false), "");
  EXPECT_EQ(F::Inscricao(1, "10123A57700122", false), "10123A57700122");
}

// The date prints as day/month/year. The code follows after " - " only when it is not blank, and a
// null date prints nothing even with a code.
TEST(FormatosRelatorio, MovementPrintsWhatExists) {
  const TDataHora d = datas::CodificarData(2024, 2, 29);
  EXPECT_EQ(F::Movimentacao(d, "I1"), "29/02/2024 - I1");
  EXPECT_EQ(F::Movimentacao(d, " "), "29/02/2024");
  EXPECT_EQ(F::Movimentacao(DataNula, "I1"), "");
}

// Seven digits gain the leading zero before the mask. Empty, over-long or non-digit values come
// back as given.
TEST(FormatosRelatorio, CepKeepsALeadingZero) {
  EXPECT_EQ(TUtilitarios::FormatarCEP("1234567"), "01.234-567");
  EXPECT_EQ(TUtilitarios::FormatarCEP("70000000"), "70.000-000");
  EXPECT_EQ(TUtilitarios::FormatarCEP(""), "");
  EXPECT_EQ(TUtilitarios::FormatarCEP("123456789"), "123456789");
  EXPECT_EQ(TUtilitarios::FormatarCEP("7A"), "7A");
}
