// The address checks of an employer or responsible party: the texts of street,
// district and town, the postal code and the state.
#include <gtest/gtest.h>

#include "domain/Endereco.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"

using namespace tuvo;

namespace {

// One address text and whether TextoEnderecoValido should accept it.
struct CasoTexto {
  const char* texto;
  bool valido;
};

class TextoEndereco : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(TextoEndereco, FollowsTheRuleOfAddressTexts) {
  EXPECT_EQ(TEndereco::TextoEnderecoValido(GetParam().texto), GetParam().valido) << GetParam().texto;
}

// Trailing spaces, digits and mixed case pass; an empty text, a leading or doubled space, three
// equal letters in a row (also in mixed case), punctuation and accented letters fail, while
// alternating letters and digits such as A1A1A pass.
INSTANTIATE_TEST_SUITE_P(Cases, TextoEndereco,
                         ::testing::Values(CasoTexto{"RUA DAS FLORES 100", true}, CasoTexto{"rua das flores", true},
                                           CasoTexto{"RUA 1000", true},          // a run of digits is allowed
                                           CasoTexto{"RUA DO CENTRO   ", true},  // padding of a fixed-width field
                                           CasoTexto{"", false}, CasoTexto{" RUA", false},
                                           CasoTexto{"RUA  DAS FLORES", false}, CasoTexto{"RUA AAA", false},
                                           CasoTexto{"RUA aAa", false},  // compared upper-cased
                                           CasoTexto{"RUA A1A1A", true}, CasoTexto{"AV. BRASIL", false},
                                           CasoTexto{"RUA SÃO JOÃO", false}));

struct CasoCep {
  const char* cep;
  bool valido;
};

class CepEndereco : public ::testing::TestWithParam<CasoCep> {};

// A failed check leaves "101" in CodigoErro and a passing one leaves it empty.
TEST_P(CepEndereco, Code101WhenInvalid) {
  TIbxUtils sessao;
  TEndereco e(sessao);
  e.CEP = GetParam().cep;
  EXPECT_EQ(e.ValidarCEP(), GetParam().valido) << GetParam().cep;
  EXPECT_EQ(e.CodigoErro, GetParam().valido ? "" : "101");
}

// Eight digits are needed but are not enough: several eight-digit values are refused, as are seven
// digits, a hyphen and an empty text.
INSTANTIATE_TEST_SUITE_P(Cases, CepEndereco,
                         ::testing::Values(CasoCep{"70040010", true}, CasoCep{"01310100", true},
                                           CasoCep{"01000000", true}, CasoCep{"00999999", false},
                                           CasoCep{"20000000", false}, CasoCep{"30000000", false},
                                           CasoCep{"70000000", false}, CasoCep{"80000000", false},
                                           CasoCep{"55555555", false}, CasoCep{"7004001", false},
                                           CasoCep{"7004-010", false}, CasoCep{"", false}));

// Each text check trims trailing spaces from its field in place, as the reads after the three
// passing calls show.
TEST(ValidarTextosEndereco, EachFieldHasItsCodeAndIsTrimmed) {
  TIbxUtils sessao;
  TEndereco e(sessao);
  e.Logradouro = "RUA UM  ";
  e.Bairro = "CENTRO ";
  e.Localidade = "BRASILIA ";
  EXPECT_TRUE(e.ValidarLogradouro());
  EXPECT_TRUE(e.ValidarBairro());
  EXPECT_TRUE(e.ValidarLocalidade());
  EXPECT_EQ(e.Logradouro, "RUA UM");
  EXPECT_EQ(e.Bairro, "CENTRO");
  EXPECT_EQ(e.Localidade, "BRASILIA");

  // "XXX" is three equal letters, so each check fails and leaves its own code: 96 for the street,
  // 95 for the district, 94 for the town.
  e.Logradouro = e.Bairro = e.Localidade = "XXX";
  EXPECT_FALSE(e.ValidarLogradouro());
  EXPECT_EQ(e.CodigoErro, "96");
  EXPECT_FALSE(e.ValidarBairro());
  EXPECT_EQ(e.CodigoErro, "95");
  EXPECT_FALSE(e.ValidarLocalidade());
  EXPECT_EQ(e.CodigoErro, "94");
}

TEST(ValidarUF, EmptyGives132UnknownGives133) {
  // This check uses a real test database, since the UF is looked up there.
  teste::TBancoTeste db(teste::NomeTesteAtual());
  TEndereco e(db.Sessao());
  // A blank UF counts as empty and gives 132, while an unknown one gives 133.
  e.UF = " ";
  EXPECT_FALSE(e.ValidarUF());
  EXPECT_EQ(e.CodigoErro, "132");
  e.UF = "XX";
  EXPECT_FALSE(e.ValidarUF());
  EXPECT_EQ(e.CodigoErro, "133");
  e.UF = "X'";  // a quote in the value never breaks the lookup
  EXPECT_FALSE(e.ValidarUF());
  EXPECT_EQ(e.CodigoErro, "133");
  // A passing check clears the 133 left by the previous call, so CodigoErro always reflects the
  // latest call.
  e.UF = "SP";
  EXPECT_TRUE(e.ValidarUF());
  EXPECT_EQ(e.CodigoErro, "");
}

}  // namespace
