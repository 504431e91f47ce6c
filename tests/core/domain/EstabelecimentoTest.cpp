// The identification checks shared by employers and the responsible party, and
// the basic load of a row of ZQMTBG02_EMPRESA.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/Estabelecimento.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Types 1 and 2 pass; 0 and 3 fail with 0129.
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

// One case of the inscription check: type, inscription text, and the expected code, empty for
// success.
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

// Changing the last digit of a valid type-1 inscription from 1 to 2 gives 0021, as do all zeros;
// for type 2, ending in 0 passes and ending in 1 gives 0018; type 3 passes here, leaving type
// errors to ValidarTipoInscricao.
INSTANTIATE_TEST_SUITE_P(Cases, InscricaoEstabelecimento,
                         ::testing::Values(CasoInscricao{1, "11222333000181", ""},
                                           CasoInscricao{1, "11222333000182", "0021"},
                                           CasoInscricao{1, "00000000000000", "0021"},
                                           CasoInscricao{2, "00123456789010", ""},
                                           CasoInscricao{2, "00123456789011", "0018"}, CasoInscricao{3, "12", ""}));

struct CasoTextoEstabelecimento {
  const char* texto;
  const char* codigo;
};

class RazaoSocial : public ::testing::TestWithParam<CasoTextoEstabelecimento> {};

// The true argument also turns on the double-space check, which is what makes "PADARIA  CENTRAL"
// fail below.
TEST_P(RazaoSocial, Code0177WhenInvalid) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.RazaoSocial = GetParam().texto;
  EXPECT_EQ(e.ValidarRazaoSocial(true), std::string(GetParam().codigo).empty()) << GetParam().texto;
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

// Digits, including runs of them, and trailing spaces pass; empty, a leading space, three equal
// letters, punctuation, an apostrophe, a double space and an accented letter all give 0177.
INSTANTIATE_TEST_SUITE_P(Cases, RazaoSocial,
                         ::testing::Values(CasoTextoEstabelecimento{"COMERCIO DE PECAS 2000 LTDA", ""},
                                           CasoTextoEstabelecimento{"LOJA 111 LTDA", ""},
                                           CasoTextoEstabelecimento{"EMPRESA   ", ""},
                                           CasoTextoEstabelecimento{"", "0177"},
                                           CasoTextoEstabelecimento{" EMPRESA", "0177"},
                                           CasoTextoEstabelecimento{"MERCADO AAA LTDA", "0177"},
                                           CasoTextoEstabelecimento{"COMERCIO S.A.", "0177"},
                                           CasoTextoEstabelecimento{"JOANA D'ARC LTDA", "0177"},
                                           CasoTextoEstabelecimento{"PADARIA  CENTRAL", "0177"},
                                           CasoTextoEstabelecimento{"CONSTRUÇÃO LTDA", "0177"}));

TEST(RazaoSocialWithoutTheDoubleSpaceCheck, AcceptsADoubleSpaceAndKeepsItTrimmed) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.RazaoSocial = "PADARIA  CENTRAL  ";
  // With false, an inner double space is kept while trailing spaces are trimmed.
  EXPECT_TRUE(e.ValidarRazaoSocial(false));
  EXPECT_EQ(e.RazaoSocial, "PADARIA  CENTRAL");
}

class Ddd : public ::testing::TestWithParam<CasoTextoEstabelecimento> {};

TEST_P(Ddd, WrittenWithFourDigitsAndFewerThanThreeZeros) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.DDD = GetParam().texto;
  EXPECT_EQ(e.ValidarDDD(), std::string(GetParam().codigo).empty()) << GetParam().texto;
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

// 11 and 61 pass; 10, 100, 0, an empty text, letters and a negative number all give 0024.
INSTANTIATE_TEST_SUITE_P(Cases, Ddd,
                         ::testing::Values(CasoTextoEstabelecimento{"11", ""}, CasoTextoEstabelecimento{"61", ""},
                                           CasoTextoEstabelecimento{"10", "0024"},
                                           CasoTextoEstabelecimento{"100", "0024"},
                                           CasoTextoEstabelecimento{"0", "0024"}, CasoTextoEstabelecimento{"", "0024"},
                                           CasoTextoEstabelecimento{"AB", "0024"},
                                           CasoTextoEstabelecimento{"-5", "0024"}));

class Telefone : public ::testing::TestWithParam<CasoTextoEstabelecimento> {};

TEST_P(Telefone, Code0128WhenInvalid) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.Telefone = GetParam().texto;
  EXPECT_EQ(e.ValidarTelefone(), std::string(GetParam().codigo).empty()) << GetParam().texto;
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

// Seven to nine digits pass, and so does surrounding space; a leading zero, six or ten digits, a
// hyphen and an empty text give 0128, and so does 11000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Telefone,
    ::testing::Values(CasoTextoEstabelecimento{"32345678", ""}, CasoTextoEstabelecimento{"3234567", ""},
                      CasoTextoEstabelecimento{" 32345678 ", ""}, CasoTextoEstabelecimento{"987654321", ""},
                      CasoTextoEstabelecimento{"0234567", "0128"}, CasoTextoEstabelecimento{"323456", "0128"},
                      CasoTextoEstabelecimento{"11000000", "0128"}, CasoTextoEstabelecimento{"3234-5678", "0128"},
                      CasoTextoEstabelecimento{"9999999999", "0128"}, CasoTextoEstabelecimento{"", "0128"}));

class Email : public ::testing::TestWithParam<CasoTextoEstabelecimento> {};

TEST_P(Email, Code0065WhenInvalid) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  e.Email = GetParam().texto;
  EXPECT_EQ(e.ValidarEmail(), std::string(GetParam().codigo).empty()) << GetParam().texto;
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

// Empty or blank passes, so the email is optional; a doubled or second @, no dot after the @, an
// inner space or an accented letter give 0065.
INSTANTIATE_TEST_SUITE_P(Cases, Email,
                         ::testing::Values(CasoTextoEstabelecimento{"", ""}, CasoTextoEstabelecimento{"   ", ""},
                                           CasoTextoEstabelecimento{"contato@empresa.com.br", ""},
                                           CasoTextoEstabelecimento{"rh_dp-1@empresa.com", ""},
                                           CasoTextoEstabelecimento{"a@@b.com", "0065"},
                                           CasoTextoEstabelecimento{"a@b@c.com", "0065"},
                                           CasoTextoEstabelecimento{"contato@empresa", "0065"},
                                           CasoTextoEstabelecimento{"con tato@empresa.com", "0065"},
                                           CasoTextoEstabelecimento{"joão@empresa.com", "0065"}));

TEST(InscricaoFormatada, CnpjWith14DigitsCeiWith12) {
  TIbxUtils sessao;
  TEstabelecimento e(sessao);
  // The same 14-character inscription is shown with 12 digits under type 2 and with all 14 under
  // type 1, while type 0 gives "0".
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
  // The CEP is stored as the number 1310100, which has lost its leading zero.
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET NU_CEP = 1310100");
  TEstabelecimento e(db.Sessao());
  // Carregar reads the row even in state R, unlike CarregarAtiva, which skips it.
  ASSERT_TRUE(e.Carregar(2, CeiA));
  ASSERT_TRUE(e.TemRegistro());
  // The inscription comes back as 14 characters, the name is trimmed on both sides, and the CEP is
  // padded to "01310100", which then passes ValidarCEP.
  EXPECT_EQ(e.Inscricao, "00123456789010");
  EXPECT_EQ(e.InscricaoFormatada(), "123456789010");
  EXPECT_EQ(e.RazaoSocial, "ESCRITORIO CONTABIL");
  EXPECT_EQ(e.Estado, "R");
  EXPECT_EQ(e.Endereco().CEP, "01310100");
  EXPECT_TRUE(e.Endereco().ValidarCEP());
  EXPECT_EQ(e.Endereco().UF, "DF");
  EXPECT_EQ(e.DDD, "61");
  EXPECT_EQ(e.Telefone, "32345678");

  // Carregar still returns true when no row matches, so TemRegistro is what shows the miss.
  EXPECT_TRUE(e.Carregar(1, CnpjA));
  EXPECT_FALSE(e.TemRegistro());
}

}  // namespace
