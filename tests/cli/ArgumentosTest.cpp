// The shared employer and link arguments of the command line.
#include <gtest/gtest.h>

#include "Argumentos.h"
#include "support/DatasTeste.h"

using namespace tuvo;
using namespace tuvo::cli;

namespace {

using tuvo::teste::D;

struct CasoVinculo {
  const char* texto;
  bool valido;
  TChaveVinculo chave;  // when valid
  const char* erro;     // part of the reason when not
};

class LerVinculoTest : public ::testing::TestWithParam<CasoVinculo> {};

TEST_P(LerVinculoTest, ReadsTheLinkOrNamesTheFault) {
  const auto& c = GetParam();
  std::string erro;
  const auto chave = LerVinculo(c.texto, erro);
  ASSERT_EQ(chave.has_value(), c.valido) << c.texto << ": " << erro;
  if (c.valido)
    EXPECT_EQ(*chave, c.chave) << c.texto;
  else
    EXPECT_NE(erro.find(c.erro), std::string::npos) << c.texto << ": " << erro;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LerVinculoTest,
    ::testing::Values(
        CasoVinculo{
            "1,11222333000181,20000000013,1,02012000", true, {1, 11222333000181, 20000000013, 1, D(2, 1, 2000)}, ""},
        // Leading zeros are optional, blanks around fields ignored, DD/MM/YYYY read too.
        CasoVinculo{
            "2, 0123456789010 ,00017000000013,01,2/1/2000", true, {2, 123456789010, 17000000013, 1, D(2, 1, 2000)}, ""},
        CasoVinculo{"1,191,13,7,29022024", true, {1, 191, 13, 7, D(29, 2, 2024)}, ""},
        // No admission date: a link stored with NULL.
        CasoVinculo{"1,11222333000181,20000000013,2,", true, {1, 11222333000181, 20000000013, 2, 0}, ""},
        CasoVinculo{"1,11222333000181,20000000013,1", false, {}, "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA"},
        CasoVinculo{"1,11222333000181,20000000013,1,02012000,9", false, {}, "TIPO,INSCRICAO"},
        CasoVinculo{"3,11222333000181,20000000013,1,02012000", false, {}, "tipo de inscrição"},
        CasoVinculo{"1,112223330001810,20000000013,1,02012000", false, {}, "inscrição"},
        CasoVinculo{"2,1122233300018,20000000013,1,02012000", false, {}, "12 dígitos"},
        CasoVinculo{"1,11.222.333/0001-81,20000000013,1,02012000", false, {}, "inscrição"},
        CasoVinculo{"1,0,20000000013,1,02012000", false, {}, "inscrição"},
        CasoVinculo{"1,11222333000181,200000000130,1,02012000", false, {}, "PIS"},
        CasoVinculo{"1,11222333000181,0,1,02012000", false, {}, "PIS"},
        CasoVinculo{"1,11222333000181,20000000013,100,02012000", false, {}, "categoria"},
        CasoVinculo{"1,11222333000181,20000000013,0,02012000", false, {}, "categoria"},
        CasoVinculo{"1,11222333000181,20000000013,1,30022024", false, {}, "data de admissão"},
        CasoVinculo{"1,11222333000181,20000000013,1,2012000", false, {}, "data de admissão"},
        CasoVinculo{"1,11222333000181,20000000013,1,2000-01-02", false, {}, "data de admissão"}));

TEST(LerEmpresaTest, ReadsTypeAndInscription) {
  std::string erro;
  EXPECT_EQ(LerEmpresa("1,11222333000181", erro), (TChaveEmpresa{1, 11222333000181}));
  EXPECT_EQ(LerEmpresa("2,000123456789010", erro), (TChaveEmpresa{2, 123456789010}));
  EXPECT_FALSE(LerEmpresa("1", erro));
  EXPECT_NE(erro.find("TIPO,INSCRICAO"), std::string::npos);
  EXPECT_FALSE(LerEmpresa("1,11222333000181,20000000013", erro));
  EXPECT_FALSE(LerEmpresa("0,11222333000181", erro));
  EXPECT_FALSE(LerEmpresa("1,", erro));
  EXPECT_FALSE(LerEmpresa("1,-5", erro));
}

}  // namespace
