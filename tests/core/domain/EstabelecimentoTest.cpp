// The identification checks shared by employers and the responsible party, and
// the basic load of a row of ZQMTBG02_EMPRESA.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/Estabelecimento.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

TEST(ValidarTipoInscricao, OnlyCnpjAndCei) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  for (int tipo : {1, 2}) {
    e.TipoInscricao = tipo;
    EXPECT_TRUE(e.ValidarTipoInscricao());
  }
  for (int tipo : {0, 3}) {
    e.TipoInscricao = tipo;
    EXPECT_FALSE(e.ValidarTipoInscricao());
    EXPECT_EQ(e.CodigoErro, "0129");
  }
}

struct CasoInscricao {
  int tipo;
  const char* inscricao;
  const char* codigo;
};

class InscricaoEstabelecimento : public ::testing::TestWithParam<CasoInscricao> {};

TEST_P(InscricaoEstabelecimento, CheckDigitsByType) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.TipoInscricao = GetParam().tipo;
  e.Inscricao = GetParam().inscricao;
  EXPECT_EQ(e.ValidarInscricao(), std::string(GetParam().codigo).empty());
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

INSTANTIATE_TEST_SUITE_P(Cases, InscricaoEstabelecimento,
                         ::testing::Values(CasoInscricao{1, "11222333000181", ""},
                                           CasoInscricao{1, "11222333000182", "0021"},
                                           CasoInscricao{1, "00000000000000", "0021"},
                                           CasoInscricao{2, "00123456789010", ""},
                                           CasoInscricao{2, "00123456789011", "0018"}, CasoInscricao{3, "12", ""}));

struct CasoTexto {
  const char* texto;
  const char* codigo;
};

class RazaoSocial : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(RazaoSocial, Code0177WhenInvalid) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.RazaoSocial = GetParam().texto;
  EXPECT_EQ(e.ValidarRazaoSocial(true), std::string(GetParam().codigo).empty()) << GetParam().texto;
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

INSTANTIATE_TEST_SUITE_P(Cases, RazaoSocial,
                         ::testing::Values(CasoTexto{"COMERCIO DE PECAS 2000 LTDA", ""}, CasoTexto{"LOJA 111 LTDA", ""},
                                           CasoTexto{"EMPRESA   ", ""}, CasoTexto{"", "0177"},
                                           CasoTexto{" EMPRESA", "0177"}, CasoTexto{"MERCADO AAA LTDA", "0177"},
                                           CasoTexto{"COMERCIO S.A.", "0177"}, CasoTexto{"JOANA D'ARC LTDA", "0177"},
                                           CasoTexto{"PADARIA  CENTRAL", "0177"},
                                           CasoTexto{"CONSTRUÇÃO LTDA", "0177"}));

TEST(RazaoSocialWithoutTheDoubleSpaceCheck, AcceptsADoubleSpaceAndKeepsItTrimmed) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.RazaoSocial = "PADARIA  CENTRAL  ";
  EXPECT_TRUE(e.ValidarRazaoSocial(false));
  EXPECT_EQ(e.RazaoSocial, "PADARIA  CENTRAL");
}

class Ddd : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(Ddd, WrittenWithFourDigitsAndFewerThanThreeZeros) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.DDD = GetParam().texto;
  EXPECT_EQ(e.ValidarDDD(), std::string(GetParam().codigo).empty()) << GetParam().texto;
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

INSTANTIATE_TEST_SUITE_P(Cases, Ddd,
                         ::testing::Values(CasoTexto{"11", ""}, CasoTexto{"61", ""}, CasoTexto{"10", "0024"},
                                           CasoTexto{"100", "0024"}, CasoTexto{"0", "0024"}, CasoTexto{"", "0024"},
                                           CasoTexto{"AB", "0024"}, CasoTexto{"-5", "0024"}));

class Telefone : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(Telefone, Code0128WhenInvalid) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.Telefone = GetParam().texto;
  EXPECT_EQ(e.ValidarTelefone(), std::string(GetParam().codigo).empty()) << GetParam().texto;
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

INSTANTIATE_TEST_SUITE_P(Cases, Telefone,
                         ::testing::Values(CasoTexto{"32345678", ""}, CasoTexto{"3234567", ""},
                                           CasoTexto{" 32345678 ", ""}, CasoTexto{"987654321", ""},
                                           CasoTexto{"0234567", "0128"}, CasoTexto{"323456", "0128"},
                                           CasoTexto{"11000000", "0128"}, CasoTexto{"3234-5678", "0128"},
                                           CasoTexto{"9999999999", "0128"}, CasoTexto{"", "0128"}));

class Email : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(Email, Code0065WhenInvalid) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.Email = GetParam().texto;
  EXPECT_EQ(e.ValidarEmail(), std::string(GetParam().codigo).empty()) << GetParam().texto;
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

INSTANTIATE_TEST_SUITE_P(Cases, Email,
                         ::testing::Values(CasoTexto{"", ""}, CasoTexto{"   ", ""},
                                           CasoTexto{"contato@empresa.com.br", ""},
                                           CasoTexto{"rh_dp-1@empresa.com", ""}, CasoTexto{"a@@b.com", "0065"},
                                           CasoTexto{"a@b@c.com", "0065"}, CasoTexto{"contato@empresa", "0065"},
                                           CasoTexto{"con tato@empresa.com", "0065"},
                                           CasoTexto{"joão@empresa.com", "0065"}));

TEST(InscricaoFormatada, CnpjWith14DigitsCeiWith12) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.Inscricao = "00123456789010";
  e.TipoInscricao = 2;
  EXPECT_EQ(e.InscricaoFormatada(), "123456789010");
  e.TipoInscricao = 1;
  EXPECT_EQ(e.InscricaoFormatada(), "00123456789010");
  e.TipoInscricao = 0;
  EXPECT_EQ(e.InscricaoFormatada(), "0");
}

TEST(CarregarEstabelecimento, ReadsAnyStateWithA14DigitInscriptionAndAZeroPaddedCep) {
  TBancoTeste db(NomeTesteAtual());
  InserirEmpresa(db, 2, CeiA, "R", "  ESCRITORIO CONTABIL  ");
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET NU_CEP = 1310100");
  TEstabelecimento e(db.Sessao());
  ASSERT_TRUE(e.Carregar(2, CeiA));
  ASSERT_TRUE(e.TemRegistro());
  EXPECT_EQ(e.Inscricao, "00123456789010");
  EXPECT_EQ(e.InscricaoFormatada(), "123456789010");
  EXPECT_EQ(e.RazaoSocial, "ESCRITORIO CONTABIL");
  EXPECT_EQ(e.Estado, "R");
  EXPECT_EQ(e.Endereco().CEP, "01310100");
  EXPECT_TRUE(e.Endereco().ValidarCEP());
  EXPECT_EQ(e.Endereco().UF, "DF");
  EXPECT_EQ(e.DDD, "61");
  EXPECT_EQ(e.Telefone, "32345678");

  EXPECT_TRUE(e.Carregar(1, CnpjA));
  EXPECT_FALSE(e.TemRegistro());
}

}  // namespace
