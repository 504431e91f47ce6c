// The shared employer and link arguments of the command line.
#include <gtest/gtest.h>

#include "Argumentos.h"
#include "support/DatasTeste.h"

using namespace tuvo;
using namespace tuvo::cli;

namespace {

using tuvo::teste::D;

// The four outcomes a case expects from LerVinculo. Valida means a key is returned. Forma means an
// empty optional, with the reason written into erro. Inexistente and NaoNumero both mean an
// EChaveInexistente is thrown, one saying "not found" and the other saying the field is not a
// number.
enum class Leitura { Valida, Forma, Inexistente, NaoNumero };

// One parameterized case: the text given to LerVinculo, the outcome it must produce, the key that
// is compared only for Valida, and a fragment that must appear in erro or in the exception message
// otherwise.
struct CasoVinculo {
  const char* texto;
  Leitura leitura;
  TChaveVinculo chave;  // when valid
  const char* erro;     // part of the reason when not
};

// Runs ReadsTheLinkOrNamesTheFault once for each CasoVinculo listed in the instantiation below.
class LerVinculoTest : public ::testing::TestWithParam<CasoVinculo> {};

// A wrong number of fields is a usage error; a value no link can have names
// nothing (EChaveInexistente, answered as "not found").
TEST_P(LerVinculoTest, ReadsTheLinkOrNamesTheFault) {
  const auto& c = GetParam();
  std::string erro;
  // Gets a value only if LerVinculo returns. After a throw it stays empty and is never read,
  // because the catch returns.
  std::optional<TChaveVinculo> chave;
  try {
    chave = LerVinculo(c.texto, erro);
  } catch (const EChaveInexistente& e) {
    // Only the two exception kinds may throw. A throw for a Valida or Forma case fails here and
    // shows the input and the message.
    ASSERT_TRUE(c.leitura == Leitura::Inexistente || c.leitura == Leitura::NaoNumero) << c.texto << ": " << e.what();
    // The head of the message tells the two kinds apart. NaoNumero cases must say "não é um
    // número" and Inexistente cases "Nenhum registro encontrado".
    EXPECT_NE(
        std::string(e.what()).find(c.leitura == Leitura::NaoNumero ? "não é um número" : "Nenhum registro encontrado"),
        std::string::npos)
        << e.what();
    // Besides the head, the message must carry the case's fragment. For example "PIS" or
    // "categoria" names the field, and "Inscrição \"11.222" shows the value quoted as it was
    // typed, mask included.
    EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << c.texto << ": " << e.what();
    return;
  }
  // Reaching this line means nothing was thrown, which only Valida and Forma cases allow.
  ASSERT_TRUE(c.leitura == Leitura::Valida || c.leitura == Leitura::Forma) << c.texto;
  // A wrong field count must come back as an empty optional, not as an exception. A valid text
  // must come back as a key.
  ASSERT_EQ(chave.has_value(), c.leitura == Leitura::Valida) << c.texto << ": " << erro;
  if (chave)
    EXPECT_EQ(*chave, c.chave) << c.texto;
  else
    EXPECT_NE(erro.find(c.erro), std::string::npos) << c.texto << ": " << erro;
}

// The cases cover the field count (four or six fields is Forma) and values no link can have: tipo
// 3, a 15-digit CNPJ, a 13-digit CEI, zero, a 12-digit PIS, category 0 or 100, 30/02, a
// seven-digit date or an ISO date. They also cover masked numbers and fields that stay non-numeric
// once the mask is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LerVinculoTest,
    ::testing::Values(
        CasoVinculo{"1,11222333000181,20000000013,1,02012000",
                    Leitura::Valida,
                    {1, 11222333000181, 20000000013, 1, D(2, 1, 2000)},
                    ""},
        // Leading zeros are optional, blanks around fields ignored, DD/MM/YYYY read too.
        CasoVinculo{"2, 0123456789010 ,00017000000013,01,2/1/2000",
                    Leitura::Valida,
                    {2, 123456789010, 17000000013, 1, D(2, 1, 2000)},
                    ""},
        CasoVinculo{"1,191,13,7,29022024", Leitura::Valida, {1, 191, 13, 7, D(29, 2, 2024)}, ""},
        // No admission date: a link stored with NULL.
        CasoVinculo{"1,11222333000181,20000000013,2,", Leitura::Valida, {1, 11222333000181, 20000000013, 2, 0}, ""},
        CasoVinculo{"1,11222333000181,20000000013,1", Leitura::Forma, {}, "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA"},
        CasoVinculo{"1,11222333000181,20000000013,1,02012000,9", Leitura::Forma, {}, "TIPO,INSCRICAO"},
        CasoVinculo{"3,11222333000181,20000000013,1,02012000", Leitura::Inexistente, {}, "tipo de inscrição"},
        CasoVinculo{"1,112223330001810,20000000013,1,02012000", Leitura::Inexistente, {}, "inscrição"},
        CasoVinculo{"2,1122233300018,20000000013,1,02012000", Leitura::Inexistente, {}, "inscrição"},
        // A CNPJ, CEI and PIS copied with their masks.
        CasoVinculo{"1,11.222.333/0001-81,200.00000.01-3,1,02012000",
                    Leitura::Valida,
                    {1, 11222333000181, 20000000013, 1, D(2, 1, 2000)},
                    ""},
        CasoVinculo{"2, 12.345.67890/10 ,170 0000 001 3,1,", Leitura::Valida, {2, 123456789010, 17000000013, 1, 0}, ""},
        // Still not a number once the mask is dropped: said so.
        CasoVinculo{"1,11.222.333/0001-8A,20000000013,1,02012000", Leitura::NaoNumero, {}, "Inscrição \"11.222"},
        CasoVinculo{"1,-11222333000181,20000000013,1,02012000", Leitura::NaoNumero, {}, "Inscrição"},
        CasoVinculo{"1,11222333000181,2000000001.,1,02012000", Leitura::NaoNumero, {}, "PIS"},
        CasoVinculo{"1,11222333000181,PIS,1,02012000", Leitura::NaoNumero, {}, "PIS \"PIS\" não é um número"},
        CasoVinculo{"1,11.222.333/0001-810,20000000013,1,02012000", Leitura::Inexistente, {}, "inscrição"},
        CasoVinculo{"1,0,20000000013,1,02012000", Leitura::Inexistente, {}, "inscrição"},
        CasoVinculo{"1,11222333000181,200000000130,1,02012000", Leitura::Inexistente, {}, "PIS"},
        CasoVinculo{"1,11222333000181,0,1,02012000", Leitura::Inexistente, {}, "PIS"},
        CasoVinculo{"1,11222333000181,20000000013,100,02012000", Leitura::Inexistente, {}, "categoria"},
        CasoVinculo{"1,11222333000181,20000000013,0,02012000", Leitura::Inexistente, {}, "categoria"},
        CasoVinculo{"1,11222333000181,20000000013,1,30022024", Leitura::Inexistente, {}, "data de admissão"},
        CasoVinculo{"1,11222333000181,20000000013,1,2012000", Leitura::Inexistente, {}, "data de admissão"},
        CasoVinculo{"1,11222333000181,20000000013,1,2000-01-02", Leitura::Inexistente, {}, "data de admissão"}));

// LerEmpresa follows the same split as LerVinculo. One or three fields return an empty optional
// with "TIPO,INSCRICAO" in erro. Type 0 or an empty, negative or 300-digit inscrição throws
// EChaveInexistente.
TEST(LerEmpresaTest, ReadsTypeAndInscription) {
  std::string erro;
  EXPECT_EQ(LerEmpresa("1,11222333000181", erro), (TChaveEmpresa{1, 11222333000181}));
  // Leading zeros drop out, so "000123456789010" reads as 123456789010.
  EXPECT_EQ(LerEmpresa("2,000123456789010", erro), (TChaveEmpresa{2, 123456789010}));
  EXPECT_FALSE(LerEmpresa("1", erro));
  EXPECT_NE(erro.find("TIPO,INSCRICAO"), std::string::npos);
  EXPECT_FALSE(LerEmpresa("1,11222333000181,20000000013", erro));
  EXPECT_THROW(LerEmpresa("0,11222333000181", erro), EChaveInexistente);
  EXPECT_THROW(LerEmpresa("1,", erro), EChaveInexistente);
  EXPECT_THROW(LerEmpresa("1,-5", erro), EChaveInexistente);
  // A 300-digit value is refused with EChaveInexistente like any other impossible key.
  EXPECT_THROW(LerEmpresa("1," + std::string(300, '9'), erro), EChaveInexistente);
}

// The message names the field and shows at most 40 characters of its value.
TEST(LerEmpresaTest, AKeyNoRecordCanHaveIsNotFound) {
  std::string erro;
  try {
    LerEmpresa("1," + std::string(300, '7'), erro);
    FAIL() << "read";
  } catch (const EChaveInexistente& e) {
    // Of the 300 sevens, only the first 40 are quoted, followed by "...".
    EXPECT_EQ(std::string(e.what()), "Nenhum registro encontrado: inscrição \"" + std::string(40, '7') + "...\"");
  }
  // LerInscricao on its own drops leading zeros and throws for zero and for 31 digits. It strips a
  // dot between digits ("11.222" gives 11222) but keeps a comma, which then fails as a number.
  EXPECT_EQ(LerInscricao("00191"), 191);
  EXPECT_THROW(LerInscricao("0"), EChaveInexistente);
  EXPECT_THROW(LerInscricao(std::string(31, '1')), EChaveInexistente);
  EXPECT_EQ(LerInscricao("11.222"), 11222);
  EXPECT_THROW(LerInscricao("11,222"), EChaveInexistente);
}

// Numbers as users copy them: the mask dropped only between digits.
TEST(SemMascaraTest, DropsTheMaskBetweenDigitsOnly) {
  // Each pair is an input and its expected SemMascara result. Dots, slashes, dashes and blanks go
  // when they sit between digits, and outer blanks go too. A leading minus, a trailing dot, a
  // letter or a comma leaves the text unchanged, so the number check that follows still sees it.
  const std::pair<const char*, const char*> casos[] = {
      {"78.703.486/0001-11", "78703486000111"},
      {"113.03281.06-0", "11303281060"},
      {"01310-100", "01310100"},
      {" 85800000001 2  23450328202-4 ", "858000000012234503282024"},
      {"12345", "12345"},
      {"-5", "-5"},
      {"5.", "5."},
      {"12A45", "12A45"},
      {"1,2", "1,2"},
      {"", ""},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(SemMascara(texto), esperado) << texto;
  // Numero returns the unmasked digits. If what remains is not all digits, as in "0131O-100" with
  // a letter O, it throws EChaveInexistente naming the field and quoting the text as given.
  EXPECT_EQ(Numero("CEP", "01310-100"), "01310100");
  try {
    Numero("CEP", "0131O-100");
    FAIL() << "read";
  } catch (const EChaveInexistente& e) {
    EXPECT_EQ(std::string(e.what()), "CEP \"0131O-100\" não é um número");
  }
}

}  // namespace
