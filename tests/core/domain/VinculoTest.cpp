// The employment link: its loads, every rule with its codes, the full link
// validation with its marks and closing inconsistencies, and the pending mark.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// A category-1 link held in memory that passes the rules below.
void PreencherValido(TVinculo& v) {
  v.TipoInscricao = 1;
  v.Inscricao = CnpjA;
  v.Pis = PisA;
  v.Categoria = 1;
  v.DataAdmissao = D(1, 2, 2010);
  v.DataOpcao = D(1, 2, 2010);
  v.DataMovimentacao = D(15, 3, 2024);
  // The notice start is left null, which the notice-date rule accepts.
  v.DataInicioAviso = DataNula;
  v.CodigoMovimentacao = "I1";
  v.CodigoSaque = "01";
  v.AvisoPrevio = 1;
  v.HorasSemanais = 44;
  v.ReposicaoVaga = "N";
}

// ---------------------------------------------------------- rules in memory

struct CasoData {
  // Category, admission and option dates, and the code ValidarDataOpcao must leave.
  int categoria;
  TDataHora admissao;
  TDataHora opcao;
  const char* codigo;
};

class DataOpcao : public ::testing::TestWithParam<CasoData> {};

// Traced cases: category 1 needs an option date (0057), and an option before admission gives 0059.
// Category 2 needs one only when admitted, so null with null passes. An option six years after a
// 1960 admission gives 0061, while 1980 to 1985 passes and 1980 to 1990 gives 0058. Categories 4,
// 6 and 7 have their own date limits (0180, 0182, 0181), and 0056 hits category 1 in 1990 but not
// category 6 in 2001.
TEST_P(DataOpcao, RulesByCategoryAndDate) {
  TIbxUtils sessao;
  TVinculo v(sessao);
  PreencherValido(v);
  v.Categoria = GetParam().categoria;
  v.DataAdmissao = GetParam().admissao;
  v.DataOpcao = GetParam().opcao;
  EXPECT_EQ(v.ValidarDataOpcao(), std::string(GetParam().codigo).empty());
  EXPECT_EQ(v.CodigoErro, GetParam().codigo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataOpcao,
    ::testing::Values(
        CasoData{1, D(1, 2, 2010), D(1, 2, 2010), ""}, CasoData{1, D(1, 2, 2010), DataInvalida, "0060"},
        CasoData{1, D(1, 2, 2010), D(1, 1, 1900), "0382"}, CasoData{1, D(1, 2, 2010), DataNula, "0057"},
        CasoData{2, D(1, 2, 2010), DataNula, "0059"}, CasoData{2, DataNula, DataNula, ""},
        CasoData{1, D(1, 2, 2010), D(31, 1, 2010), "0059"}, CasoData{1, D(1, 1, 1960), D(1, 1, 1966), "0061"},
        CasoData{5, D(1, 1, 1980), D(1, 6, 1981), "0394"}, CasoData{1, D(1, 1, 1980), D(10, 10, 1990), "0058"},
        CasoData{1, D(1, 1, 1980), D(1, 1, 1985), ""}, CasoData{4, D(1, 1, 1997), D(21, 1, 1998), "0180"},
        CasoData{6, D(1, 1, 1999), D(28, 2, 2000), "0182"}, CasoData{7, D(1, 1, 2000), D(19, 12, 2000), "0181"},
        CasoData{1, D(10, 10, 1990), D(11, 10, 1990), "0056"}, CasoData{6, D(10, 10, 2001), D(11, 10, 2001), ""}));

struct CasoAdmissao {
  int categoria;
  TDataHora admissao;
  const char* codigo;
};

// Calls ValidarDataAdmissao(false), which skips the comparison with the birth date and other links
// tested in the database section.
class DataAdmissaoWithoutTheBirthCheck : public ::testing::TestWithParam<CasoAdmissao> {};

TEST_P(DataAdmissaoWithoutTheBirthCheck, DateRules) {
  TIbxUtils sessao;
  TVinculo v(sessao);
  PreencherValido(v);
  v.Categoria = GetParam().categoria;
  v.DataAdmissao = GetParam().admissao;
  EXPECT_EQ(v.ValidarDataAdmissao(false), std::string(GetParam().codigo).empty());
  EXPECT_EQ(v.CodigoErro, GetParam().codigo);
}

// 01/01/1900 and 0 both give 0043, and an unparseable date gives 0046. A null admission gives 0039
// for category 1 but passes for category 2. Category 4 refuses 21/01/1998 (0041) and accepts the
// next day. Category 7 refuses 19/12/2000 with 0040.
INSTANTIATE_TEST_SUITE_P(Cases, DataAdmissaoWithoutTheBirthCheck,
                         ::testing::Values(CasoAdmissao{1, D(1, 2, 2010), ""}, CasoAdmissao{1, D(1, 1, 1900), "0043"},
                                           CasoAdmissao{1, 0, "0043"}, CasoAdmissao{1, DataNula, "0039"},
                                           CasoAdmissao{2, DataNula, ""}, CasoAdmissao{1, DataInvalida, "0046"},
                                           CasoAdmissao{4, D(21, 1, 1998), "0041"}, CasoAdmissao{4, D(22, 1, 1998), ""},
                                           CasoAdmissao{7, D(19, 12, 2000), "0040"},
                                           CasoAdmissao{11, D(1, 2, 2010), ""}));

// parametro is the ParametroMensagem text the rule builds for the message. It joins two values
// with "  -  ", e.g. "10/11/2017  -  I5".
struct CasoMovCat {
  int categoria;
  const char* movimentacao;
  const char* saque;
  TDataHora data;
  const char* codigo;
  const char* parametro;
};

class MovimentacaoCategoria : public ::testing::TestWithParam<CasoMovCat> {};

TEST_P(MovimentacaoCategoria, I5AndI6) {
  TIbxUtils sessao;
  TVinculo v(sessao);
  PreencherValido(v);
  v.Categoria = GetParam().categoria;
  v.CodigoMovimentacao = GetParam().movimentacao;
  v.CodigoSaque = GetParam().saque;
  v.DataMovimentacao = GetParam().data;
  EXPECT_EQ(v.ValidarMovimentacaoCategoria(), std::string(GetParam().codigo).empty());
  EXPECT_EQ(v.CodigoErro, GetParam().codigo);
  EXPECT_EQ(v.ParametroMensagem, GetParam().parametro);
}

// I5 dated 10/11/2017 gives 0509 with date and code, and a null date leaves the date part blank.
// I6 outside category 4 gives 0510 with the category in two digits. Lowercase "i6" is handled as
// I6. I5 with withdrawal 01 gives 0511. Passing cases leave no parameter.
INSTANTIATE_TEST_SUITE_P(Cases, MovimentacaoCategoria,
                         ::testing::Values(CasoMovCat{1, "I5", "07", D(10, 11, 2017), "0509", "10/11/2017  -  I5"},
                                           CasoMovCat{4, "I6", "07", DataNula, "0509", "  -  I6"},
                                           CasoMovCat{1, "I6", "07", D(11, 11, 2017), "0510", "I6  -  01"},
                                           CasoMovCat{11, "i6", "07", D(1, 1, 2020), "0510", "I6  -  11"},
                                           CasoMovCat{1, "I5", "01", D(1, 1, 2020), "0511", "I5  -  01"},
                                           CasoMovCat{1, "I5", "07", D(1, 1, 2020), "", ""},
                                           CasoMovCat{4, "I6", "07", D(11, 11, 2017), "", ""},
                                           CasoMovCat{1, "I1", "01", D(1, 1, 2010), "", ""}));

// Expected codes of two checks run in turn. A "" after a failing type code shows the date check
// clears the code on success.
struct CasoAvisoVinculo {
  int categoria;
  const char* movimentacao;
  int aviso;
  TDataHora inicio;
  const char* tipo;          // ValidarTipoAviso
  const char* inicioCodigo;  // ValidarDataAvisoPrevio
};

class Aviso : public ::testing::TestWithParam<CasoAvisoVinculo> {};

TEST_P(Aviso, TypeAndStartDate) {
  TIbxUtils sessao;
  TVinculo v(sessao);
  PreencherValido(v);  // admitted 01/02/2010, movement 15/03/2024
  v.Categoria = GetParam().categoria;
  v.CodigoMovimentacao = GetParam().movimentacao;
  v.AvisoPrevio = GetParam().aviso;
  v.DataInicioAviso = GetParam().inicio;
  v.ValidarTipoAviso();
  EXPECT_EQ(v.CodigoErro, GetParam().tipo);
  v.ValidarDataAvisoPrevio();
  EXPECT_EQ(v.CodigoErro, GetParam().inicioCodigo);
}

// Category 5 refuses notice type 2 (0512) but takes 3, and movement I3 refuses 2 (0423). Types 0
// and 4 give 0080. Type 2 with a start date gives 0145. Type 1 dates must be valid (0331), after
// 1900 (0384), and between admission and movement (0399), which 14/02/2024 is.
INSTANTIATE_TEST_SUITE_P(Cases, Aviso,
                         ::testing::Values(CasoAvisoVinculo{1, "I1", 1, D(14, 2, 2024), "", ""},
                                           CasoAvisoVinculo{5, "I1", 2, DataNula, "0512", ""},
                                           CasoAvisoVinculo{5, "I1", 3, DataNula, "", ""},
                                           CasoAvisoVinculo{1, "I3", 2, DataNula, "0423", ""},
                                           CasoAvisoVinculo{1, "I1", 0, DataNula, "0080", ""},
                                           CasoAvisoVinculo{1, "I1", 4, DataNula, "0080", ""},
                                           CasoAvisoVinculo{1, "I1", 2, D(14, 2, 2024), "", "0145"},
                                           CasoAvisoVinculo{1, "I1", 2, 0, "", ""},  // a NULL column is no date
                                           CasoAvisoVinculo{1, "I1", 1, DataInvalida, "", "0331"},
                                           CasoAvisoVinculo{1, "I1", 1, D(1, 1, 1900), "", "0384"},
                                           CasoAvisoVinculo{1, "I1", 1, D(31, 1, 2010), "", "0399"},
                                           CasoAvisoVinculo{1, "I1", 1, D(16, 3, 2024), "", "0399"}));

struct CasoBanco {
  const char* banco;
  const char* agencia;
  const char* conta;
  const char* codigoBanco;
  const char* codigoAgencia;
  const char* codigoConta;
};

class DadosBancarios : public ::testing::TestWithParam<CasoBanco> {};

// Each field reports only its own code. Bank "001" alone gives 0022 for the agency and 0150 for
// the account. An account alone gives 0031, 0022 and 0032. A bank that is short, all zero or
// lettered gives 0032, and agency "0000" gives 0023.
TEST_P(DadosBancarios, AllEmptyOrAllFilled) {
  TIbxUtils sessao;
  TVinculo v(sessao);
  v.Banco = GetParam().banco;
  v.Agencia = GetParam().agencia;
  v.Conta = GetParam().conta;
  v.ValidarBanco();
  EXPECT_EQ(v.CodigoErro, GetParam().codigoBanco);
  v.ValidarAgencia();
  EXPECT_EQ(v.CodigoErro, GetParam().codigoAgencia);
  v.ValidarConta();
  EXPECT_EQ(v.CodigoErro, GetParam().codigoConta);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DadosBancarios,
    ::testing::Values(CasoBanco{"", "", "", "", "", ""}, CasoBanco{"001", "1234", "123456", "", "", ""},
                      CasoBanco{"001", "", "", "", "0022", "0150"}, CasoBanco{"", "1234", "", "0031", "", "0150"},
                      CasoBanco{"", "", "99", "0031", "0022", "0032"}, CasoBanco{"001", "", "99", "", "0022", "0023"},
                      CasoBanco{"01", "1234", "99", "0032", "", ""}, CasoBanco{"000", "1234", "99", "0032", "", ""},
                      CasoBanco{"1A1", "0000", "0", "0032", "0023", "0150"}));

TEST(SimpleLinkRules, HoursReplacementServiceTakerAndEmail) {
  TIbxUtils sessao;
  TVinculo v(sessao);
  // Zero weekly hours give 0111.
  v.HorasSemanais = 0;
  EXPECT_FALSE(v.ValidarHorasSemanais());
  EXPECT_EQ(v.CodigoErro, "0111");
  v.HorasSemanais = 44;
  EXPECT_TRUE(v.ValidarHorasSemanais());

  // An empty value gives 0114 and any other letter 0115. Lowercase "s" is accepted.
  const std::pair<const char*, const char*> reposicao[] = {{"", "0114"}, {"X", "0115"}, {"s", ""}, {"N", ""}};
  for (auto [valor, codigo] : reposicao) {
    v.ReposicaoVaga = valor;
    v.ValidarReposicaoVaga();
    EXPECT_EQ(v.CodigoErro, codigo) << valor;
  }

  struct {
    int tipo;
    int64_t inscricao;
    const char* tipoCodigo;
    const char* inscricaoCodigo;
  } tomadores[] = {{0, 0, "", ""},           {0, CnpjA, "0148", ""},     {3, 0, "0148", ""},
                   {1, CnpjA, "", ""},       {1, CnpjA + 1, "", "0069"}, {2, CeiA, "", ""},
                   {2, CeiA + 1, "", "0054"}};
  for (const auto& t : tomadores) {
    v.TipoInscricaoTomador = t.tipo;
    v.InscricaoTomador = t.inscricao;
    v.ValidarTipoTomador();
    EXPECT_EQ(v.CodigoErro, t.tipoCodigo) << t.tipo << " " << t.inscricao;
    v.ValidarInscricaoTomador();
    EXPECT_EQ(v.CodigoErro, t.inscricaoCodigo) << t.tipo << " " << t.inscricao;
  }

  v.EmailRecrutador = "";
  EXPECT_TRUE(v.ValidarEmailReposicao());
  v.EmailRecrutador = "rh@@empresa.com";
  // An empty e-mail passes; a doubled @ gives 0065.
  EXPECT_FALSE(v.ValidarEmailReposicao());
  EXPECT_EQ(v.CodigoErro, "0065");

  for (auto [aviso, texto] :
       {std::pair{0, ""}, {1, "1 - Trabalhado"}, {2, "2 - Indenizado"}, {3, "3 - Ausência/Dispensa"}}) {
    // Type 0 has no text; the other types show the number and its label.
    v.AvisoPrevio = aviso;
    EXPECT_EQ(v.TextoAvisoPrevio(), texto);
  }
}

TEST(LinkContracts, NumbersRowsAndDates) {
  TIbxUtils sessao;
  TVinculo v(sessao);
  // With no contracts the row check fails with the three-digit "514", while the number and date
  // checks pass vacuously.
  EXPECT_FALSE(v.ValidarLinhasContrato());
  EXPECT_EQ(v.CodigoErro, "514");
  EXPECT_TRUE(v.ValidarNumerosContrato());
  EXPECT_TRUE(v.ValidarDatasContrato());

  v.Contratos = {{"00001", "ABC-123", D(10, 1, 2023)}, {"00029", "78", D(5, 5, 2022)}};
  EXPECT_TRUE(v.ValidarLinhasContrato());
  EXPECT_TRUE(v.ValidarNumerosContrato());
  EXPECT_TRUE(v.ValidarDatasContrato());

  // Letters and a single digit both give 490, and a blank number gives 494.
  v.Contratos[1].Numero = "aaaa";
  EXPECT_FALSE(v.ValidarNumerosContrato());
  EXPECT_EQ(v.CodigoErro, "490");
  v.Contratos[1].Numero = "7";
  EXPECT_FALSE(v.ValidarNumerosContrato());
  EXPECT_EQ(v.CodigoErro, "490");
  v.Contratos[1].Numero = "  ";
  EXPECT_FALSE(v.ValidarNumerosContrato());
  EXPECT_EQ(v.CodigoErro, "494");

  // A blank institution fails the row check with the same 514 an empty list gives.
  v.Contratos[0].Instituicao = " ";
  EXPECT_FALSE(v.ValidarLinhasContrato());
  EXPECT_EQ(v.CodigoErro, "514");

  v.Contratos[0].Data = DataNula;
  EXPECT_FALSE(v.ValidarDatasContrato());
  EXPECT_EQ(v.CodigoErro, "516");
}

// ----------------------------------------------------- rules with the database

class VinculoTest : public ::testing::Test {
 protected:
  // Each test gets its own database, named after the running test.
  TBancoTeste db{NomeTesteAtual()};

  void SetUp() override {
    // Two CEI employers differ in the last argument. Category 6 with I4 passes for CeiA and gives
    // 0424 for CeiB.
    InserirEmpresa(db, 1, CnpjA, "E", "MERCADO CENTRAL", 604);
    InserirEmpresa(db, 2, CeiA, "E", "CASA DE FAMILIA", 868);
    InserirEmpresa(db, 2, CeiB, "E", "SITIO BOA VISTA", 604);
  }
  // The stored link of the key, as the movement loads it.
  std::unique_ptr<TVinculo> Carregar(const TChaveVinculo& c) {
    // EXPECT rather than ASSERT, so a failed load is reported and the object is still returned for
    // the test to inspect.
    auto v = std::make_unique<TVinculo>(db.Sessao());
    EXPECT_TRUE(v->CarregarPorChave(c));
    return v;
  }
};

struct CasoCategoria {
  int tipo;
  int64_t inscricao;
  int categoria;
  const char* movimentacao;
  bool somenteExistencia;
  const char* codigo;
};

class CategoriaVinculo : public VinculoTest, public ::testing::WithParamInterface<CasoCategoria> {};

// Calls ValidarCategoria with the case's flag; true limits the check to whether the category
// exists.
TEST_P(CategoriaVinculo, ExistenceEmployerAndFpas) {
  TVinculo v(db.Sessao());
  PreencherValido(v);
  v.TipoInscricao = GetParam().tipo;
  v.Inscricao = GetParam().inscricao;
  v.Categoria = GetParam().categoria;
  v.CodigoMovimentacao = GetParam().movimentacao;
  EXPECT_EQ(v.ValidarCategoria(GetParam().somenteExistencia), std::string(GetParam().codigo).empty());
  EXPECT_EQ(v.CodigoErro, GetParam().codigo);
}

// Category -1 gives "14" and 0 gives "15". Category 8 fails the existence-only check with 0336,
// and 11 passes it. On the CNPJ employer, category 6 with I4 gives 0412 and lowercase "i4" gives
// 0406. On the CEI employers the outcome depends on the employer, the category and the movement.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoriaVinculo,
    ::testing::Values(CasoCategoria{1, CnpjA, -1, "I1", false, "14"}, CasoCategoria{1, CnpjA, 0, "I1", false, "15"},
                      CasoCategoria{1, CnpjA, 8, "I1", true, "0336"}, CasoCategoria{1, CnpjA, 11, "I1", true, ""},
                      CasoCategoria{1, CnpjA, 1, "I1", false, ""}, CasoCategoria{1, CnpjA, 11, "I1", false, ""},
                      CasoCategoria{1, CnpjA, 6, "I4", false, "0412"}, CasoCategoria{1, CnpjA, 1, "i4", false, "0406"},
                      CasoCategoria{2, CeiB, 6, "I4", false, "0424"}, CasoCategoria{2, CeiA, 1, "I1", false, "0431"},
                      CasoCategoria{2, CeiA, 6, "I1", false, "0433"}, CasoCategoria{2, CeiA, 6, "I4", false, ""}));

TEST_F(VinculoTest, CboByCategoryAndTable) {
  TVinculo v(db.Sessao());
  PreencherValido(v);
  struct {
    int categoria;
    const char* cbo;
    const char* codigo;
  } casos[] = {{1, "252105", ""}, {1, "005121", "0390"}, {6, "123456", "0016"}, {6, "005121", ""},
               {1, "", "0017"},   {1, "000000", "0017"}, {1, "999999", "0337"}, {1, "25'05", "0337"}};
  for (const auto& c : casos) {
    v.Categoria = c.categoria;
    v.Cbo = c.cbo;
    v.ValidarCbo();
    EXPECT_EQ(v.CodigoErro, c.codigo) << c.categoria << " " << c.cbo;
  }
}

TEST_F(VinculoTest, MovementCodeEmptyI3WithABalanceAndUnknown) {
  TVinculo v(db.Sessao());
  // CarregaRelacionados set to false, so the rule works from the in-memory rescission without
  // loading related data.
  v.CarregaRelacionados = false;
  PreencherValido(v);
  v.CodigoMovimentacao = "";
  EXPECT_FALSE(v.ValidarCodigoMovimentacao());
  EXPECT_EQ(v.CodigoErro, "0027");
  v.CodigoMovimentacao = "I3";
  // I3 with a nonzero rescission balance gives 0483, while a zero balance passes. An unknown code
  // gives 0338.
  v.Rescisao().VR_SALDO_RESCISORIO = 10;
  EXPECT_FALSE(v.ValidarCodigoMovimentacao());
  EXPECT_EQ(v.CodigoErro, "0483");
  v.Rescisao().VR_SALDO_RESCISORIO = 0;
  EXPECT_TRUE(v.ValidarCodigoMovimentacao());
  v.CodigoMovimentacao = "Q9";
  EXPECT_FALSE(v.ValidarCodigoMovimentacao());
  EXPECT_EQ(v.CodigoErro, "0338");
}

TEST_F(VinculoTest, WithdrawalCodeOnlyInTheAllowedCombinations) {
  TVinculo v(db.Sessao());
  PreencherValido(v);
  struct {
    const char* saque;
    const char* movimentacao;
    int categoria;
    const char* codigo;
  } casos[] = {{"", "I1", 1, "0029"}, {"01", "I1", 1, ""},     {"01", "I1", 6, "0480"}, {"01", "I4", 6, ""},
               {"07", "I6", 4, ""},   {"07", "I6", 1, "0480"}, {"99", "I1", 1, "0480"}, {"01", "I1", 11, "0480"},
               {"04", "L", 5, ""},    {"0'1", "I1", 1, "0480"}};
  for (const auto& c : casos) {
    v.CodigoSaque = c.saque;
    v.CodigoMovimentacao = c.movimentacao;
    v.Categoria = c.categoria;
    v.ValidarCodigoSaque();
    EXPECT_EQ(v.CodigoErro, c.codigo) << c.saque << " " << c.movimentacao << " " << c.categoria;
  }
}

TEST_F(VinculoTest, MovementDateAndLaterComplements) {
  const auto chave = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  TVinculo v(db.Sessao());
  PreencherValido(v);
  struct {
    TDataHora data;
    const char* codigo;
  } casos[] = {{DataInvalida, "0051"},
               {D(1, 1, 1900), "0383"},
               {DataNula, "0050"},
               {D(31, 1, 2010), "0426"},
               {D(15, 3, 2024), ""}};
  for (const auto& c : casos) {
    v.DataMovimentacao = c.data;
    v.ValidarDataMovimentacao();
    EXPECT_EQ(v.CodigoErro, c.codigo);
  }
  // With a null option date, the same too-early movement date gives 0175 instead of 0426.
  v.DataOpcao = DataNula;
  v.DataMovimentacao = D(31, 1, 2010);
  EXPECT_FALSE(v.ValidarDataMovimentacao());
  EXPECT_EQ(v.CodigoErro, "0175");
  v.DataAdmissao = v.DataOpcao = D(1, 2, 1990);
  // For a 1990 admission, 15/02/1998 gives 0393 and the next day passes.
  v.DataMovimentacao = D(15, 2, 1998);
  EXPECT_FALSE(v.ValidarDataMovimentacao());
  EXPECT_EQ(v.CodigoErro, "0393");
  v.DataMovimentacao = D(16, 2, 1998);
  EXPECT_TRUE(v.ValidarDataMovimentacao());

  v.DataAdmissao = v.DataOpcao = D(1, 2, 2010);
  v.DataMovimentacao = D(15, 3, 2024);
  // A stored complement for 2024 and 3 does not clash with a movement in March 2024. One for 2024
  // and 4 does and gives 0441.
  InserirComplemento(db, chave, 2024, 3);
  EXPECT_TRUE(v.ValidarDataMovimentacao());
  InserirComplemento(db, chave, 2024, 4);
  EXPECT_FALSE(v.ValidarDataMovimentacao());
  EXPECT_EQ(v.CodigoErro, "0441");
}

TEST_F(VinculoTest, AdmissionDateComparedWithBirthAndTheOtherLinks) {
  InserirTrabalhador(db, PisA, "JOSE DA SILVA", D(10, 5, 1980));
  const auto chave = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  InserirVinculo(db, chave);
  auto v = Carregar(chave);
  EXPECT_TRUE(v->ValidarDataAdmissao(true));

  // Admission on the birth day gives 0044.
  v->DataAdmissao = D(10, 5, 1980);  // born on the admission day
  EXPECT_FALSE(v->ValidarDataAdmissao(true));
  EXPECT_EQ(v->CodigoErro, "0044");

  // A record of the file being imported admits the same worker before birth.
  v->DataAdmissao = D(1, 2, 2010);
  // Two records of the file being imported, given as text fields. Index 4 of the second holds the
  // PIS and index 6 a date before the worker's birth. The record is matched by PIS, so changing
  // that field to another worker makes the check pass.
  TRegistrosChave registros(2);
  registros[0][0] = "10";
  registros[1] = {"40", "1", "11222333000181", "", "20000000013", "01", "01011979", "", "", ""};
  EXPECT_FALSE(v->ValidarDataAdmissao(true, &registros));
  EXPECT_EQ(v->CodigoErro, "0443");
  registros[1][4] = "17000000013";
  EXPECT_TRUE(v->ValidarDataAdmissao(true, &registros));

  // A stored link of the same worker starts before the birth date.
  InserirVinculo(db, Chave(CnpjB, PisA, 1, D(1, 1, 1979)));
  // Another stored link of the worker, dated before birth, gives 0443 only when the birth
  // comparison is on.
  EXPECT_FALSE(v->ValidarDataAdmissao(true));
  EXPECT_EQ(v->CodigoErro, "0443");
  EXPECT_TRUE(v->ValidarDataAdmissao(false));
}

TEST_F(VinculoTest, InstitutionsOfEveryContractInTheTable) {
  TVinculo v(db.Sessao());
  v.Contratos = {{"99999", "1", D(1, 1, 2023)}};
  // An institution not in the table gives 491, a known pair passes, and an empty institution gives
  // 495.
  EXPECT_FALSE(v.ValidarInstituicoesContrato());
  EXPECT_EQ(v.CodigoErro, "491");
  v.Contratos = {{"00001", "1", D(1, 1, 2023)}, {"00029", "2", D(1, 1, 2023)}};
  EXPECT_TRUE(v.ValidarInstituicoesContrato());
  v.Contratos[1].Instituicao = "99999";
  EXPECT_FALSE(v.ValidarInstituicoesContrato());
  EXPECT_EQ(v.CodigoErro, "491");
  v.Contratos[1].Instituicao = "";
  EXPECT_FALSE(v.ValidarInstituicoesContrato());
  EXPECT_EQ(v.CodigoErro, "495");
}

// ------------------------------------------------------------------- loads

TEST_F(VinculoTest, LoadByKeyReadsTheFieldsAndTheVacancy) {
  // A category-11 key with admission 0. Pending mark 'S' loads as PendenteValidacao true.
  const auto chave = Chave(CnpjA, PisA, 11, 0);  // category 11, no admission date
  TVinculoTeste dados;
  dados.validacao = "S";
  InserirVinculo(db, chave, dados);
  InserirDependentes(db, chave);
  // Even with the vacancy column 'S', ReposicaoVaga reads "N". A NULL Consignado reads "N", and
  // the bank stays empty since the link's own select leaves it out.
  db.Executar(
      "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'S', IC_CONSIGNADO = NULL, "
      "NU_BANCO_CONTA = '001'");
  auto v = Carregar(chave);
  EXPECT_EQ(v->Chave(), chave);
  EXPECT_EQ(v->CodigoMovimentacao, "I1");
  EXPECT_FALSE(v->DescricaoMovimentacao.empty());
  EXPECT_EQ(v->Cbo, "252105");
  EXPECT_EQ(v->CodigoSaque, "01");
  EXPECT_EQ(v->DataOpcao, D(1, 2, 2010));
  EXPECT_EQ(v->DataMovimentacao, D(15, 3, 2024));
  EXPECT_EQ(v->HorasSemanais, 44);
  EXPECT_TRUE(v->PendenteValidacao);
  EXPECT_EQ(v->ReposicaoVaga, "N");
  EXPECT_EQ(v->Consignado, "N");
  EXPECT_EQ(v->Banco, "");  // not in the link's own select
  EXPECT_EQ(v->VagaNoAplicativo, "S");
  EXPECT_EQ(v->CboReposicao, "252105");
  EXPECT_EQ(v->DddRecrutador, 61);
  EXPECT_EQ(v->TelefoneRecrutador, 32345678);
  EXPECT_EQ(v->EmailRecrutador, "RH@EMPRESA.COM");
  EXPECT_EQ(v->Empresa().RazaoSocial, "MERCADO CENTRAL");
  EXPECT_DOUBLE_EQ(v->Rescisao().VR_REMUNERACAO_ANTERIOR_RSCSO, 3000);
  // The rescission loaded with the link points back to this same object.
  EXPECT_EQ(&v->Rescisao().Vinculo(), v.get());

  // With related loading off, a reload leaves the employer empty.
  v->CarregaRelacionados = false;
  EXPECT_TRUE(v->CarregarPelaChave());
  EXPECT_EQ(v->Empresa().RazaoSocial, "");
}

TEST_F(VinculoTest, LoadFindsOnlyAKnownMovement) {
  TVinculoTeste dados;
  dados.movimentacao = "Q9";
  InserirVinculo(db, Chave(CnpjA, PisA, 1, D(1, 2, 2010)), dados);
  TVinculo v(db.Sessao());
  // A link whose movement code is unknown is found neither by key nor by the full load.
  EXPECT_FALSE(v.CarregarPorChave(TChaveVinculo(1, CnpjA, PisA, 1, D(1, 2, 2010))));
  EXPECT_FALSE(v.CarregarTodos());
}

TEST_F(VinculoTest, LoadsParticipantsInOrderAndFiltered) {
  TVinculoTeste participa;
  participa.estado = 1;
  InserirVinculo(db, Chave(CnpjB, PisA, 1, D(1, 2, 2010)), participa);
  InserirVinculo(db, Chave(CnpjA, PisB, 11, D(1, 2, 2012)), participa);
  InserirVinculo(db, Chave(CnpjA, PisB, 1, D(1, 2, 2012)), participa);
  InserirVinculo(db, Chave(CnpjA, PisA, 1, D(1, 2, 2011)));  // state 0
  TVinculo v(db.Sessao());
  // Only links in movement state 1 are participants, so the state-0 link is left out. The observed
  // order puts employer A's PisB category 1 first, then category 11, then employer B.
  ASSERT_TRUE(v.CarregarParticipantes(TEscopoVinculos::Todos()));
  ASSERT_EQ(v.QuantidadeRegistros(), 3);
  EXPECT_EQ(v.Chave(), Chave(CnpjA, PisB, 1, D(1, 2, 2012)));
  v.Proximo();
  EXPECT_EQ(v.Chave(), Chave(CnpjA, PisB, 11, D(1, 2, 2012)));
  v.Proximo();
  EXPECT_EQ(v.Inscricao, CnpjB);

  ASSERT_TRUE(v.CarregarParticipantes(TEscopoVinculos::Vinculo(TChaveVinculo(1, CnpjA, PisB, 11, D(1, 2, 2012)))));
  EXPECT_EQ(v.QuantidadeRegistros(), 1);
  ASSERT_TRUE(v.CarregarParticipantes(TEscopoVinculos::Empresa(1, CnpjA)));
  EXPECT_EQ(v.QuantidadeRegistros(), 2);
  // Scopes narrow to one link or one employer. An employer without participants gives false, and
  // the full load brings all four links whatever their state.
  EXPECT_FALSE(v.CarregarParticipantes(TEscopoVinculos::Empresa(1, CnpjC)));
  EXPECT_TRUE(v.CarregarTodos());
  EXPECT_EQ(v.QuantidadeRegistros(), 4);
}

TEST_F(VinculoTest, StoredValuesQueriedByTheKey) {
  const auto chave = Chave(CnpjA, PisA, 11, D(1, 2, 2010));
  InserirVinculo(db, chave);
  db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = 321.5");
  TVinculo v(db.Sessao());
  EXPECT_EQ(v.MovimentacaoArmazenada(TChaveVinculo(1, CnpjA, PisA, 11, D(1, 2, 2010))), "I1");
  EXPECT_DOUBLE_EQ(v.ValorDissidioArmazenado(TChaveVinculo(1, CnpjA, PisA, 11, D(1, 2, 2010))), 321.5);
  // A key with no stored row gives an empty movement and a zero dissidio value.
  EXPECT_EQ(v.MovimentacaoArmazenada(TChaveVinculo(1, CnpjA, PisA, 1, D(1, 2, 2010))), "");
  EXPECT_DOUBLE_EQ(v.ValorDissidioArmazenado(TChaveVinculo(1, CnpjA, PisA, 1, D(1, 2, 2010))), 0);
  db.Executar("DROP TABLE ZQMTBG06_INFORMACAO_RESCISAO");
  // A failed query returns 0 and sets 0144 instead of throwing.
  EXPECT_DOUBLE_EQ(v.ValorDissidioArmazenado(TChaveVinculo(1, CnpjA, PisA, 11, D(1, 2, 2010))), 0);
  EXPECT_EQ(v.CodigoErro, "0144");
}

// ------------------------------------------------------ whole-link checks

TEST_F(VinculoTest, StoringTheValidationMarksAndTakesTheLinkOutOfTheMovement) {
  TVinculoTeste participa;
  participa.estado = 1;
  TVinculoTeste fechado;
  fechado.estado = 2;
  const auto c1 = Chave(CnpjA, PisA, 11, D(1, 2, 2010));
  const auto c2 = Chave(CnpjA, PisB, 1, D(1, 2, 2010));
  const auto c3 = Chave(CnpjA, PisC, 1, D(1, 2, 2010));
  InserirVinculo(db, c1, participa);
  InserirVinculo(db, c2, fechado);
  InserirVinculo(db, c3, participa);
  auto v = Carregar(c1);
  // GravarValidacao(false, true) marks this link 'S' and moves it from state 1 to 0. A closed link
  // in state 2 keeps its state.
  ASSERT_TRUE(v->GravarValidacao(false, true));
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 0 "
                      "AND " +
                      c1.Condicao()),
            1);
  auto fech = Carregar(c2);
  ASSERT_TRUE(fech->GravarValidacao(false, true));
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 2 "
                      "AND " +
                      c2.Condicao()),
            1);
  ASSERT_TRUE(fech->GravarValidacao(false, false));
  // The key's row count minus its 'N' rows is zero, so false as the second argument stored 'N'.
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG04_VINCULO_EMPREGATICIO", c2) -
                db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N' AND " + c2.Condicao()),
            0);

  // True as the first argument applies the mark to every link: all three carry 'S', no participant
  // remains, and the closed one stays in state 2.
  ASSERT_TRUE(v->GravarValidacao(true, true));
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'"), 3);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 1);
}

class ValidacaoCompleta : public VinculoTest {
 protected:
  // Passes every rule. The second link is a pending participant whose CBO "999999" fails with
  // 0337.
  TChaveVinculo valido = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  TChaveVinculo invalido = Chave(CnpjA, PisB, 1, D(1, 2, 2011));

  void SetUp() override {
    VinculoTest::SetUp();
    InserirTrabalhador(db, PisA, "JOSE DA SILVA");
    InserirTrabalhador(db, PisB, "MARIA SOUZA");
    InserirVinculo(db, valido);
    TVinculoTeste participa;
    participa.estado = 1;
    participa.validacao = "S";
    participa.cbo = "999999";  // not an occupation
    participa.opcao = D(1, 2, 2011);
    InserirVinculo(db, invalido, participa);
  }
};

TEST_F(ValidacaoCompleta, AValidLinkPassesEveryRule) {
  auto v = Carregar(valido);
  // An empty code means every rule passed. ValidarCompleto also loaded the worker and left the
  // notice start null.
  EXPECT_EQ(v->ValidarCompleto(), "");
  // The worker was prepared as the closing checks it.
  EXPECT_EQ(v->Trabalhador().Ctps, "1234567");
  EXPECT_EQ(v->DataInicioAviso, DataNula);
}

TEST_F(ValidacaoCompleta, TheFirstFailingRuleGivesTheCode) {
  auto v = Carregar(valido);
  v->Trabalhador().Nome = "J";
  // The name rule runs before the PIS rule. Each fix reveals the next failing rule.
  EXPECT_EQ(v->ValidarCompleto(), "0093");
  v->Trabalhador().Nome = "JOSE";
  v->Trabalhador().Pis = "12345678900";
  EXPECT_EQ(v->ValidarCompleto(), "0109");
  // Reloaded so the worker edits above no longer interfere. A pension type of "X" gives "82", and
  // adding a dissidio value makes 0191 appear first, so that rule comes earlier.
  v = Carregar(valido);
  v->Rescisao().IC_TIPO_PNSO_ALMNA = "X";
  EXPECT_EQ(v->ValidarCompleto(), "82");
  v->Rescisao().VR_DISSIDIO = 10;
  EXPECT_EQ(v->ValidarCompleto(), "0191");
}

TEST_F(ValidacaoCompleta, ValidateAllMarksEveryLinkAndRecordsTheFailures) {
  // A responsible-type employer ("R"), which appears as the responsible party in the recorded
  // inconsistency.
  InserirEmpresa(db, 1, CnpjC, "R", "ESCRITORIO CONTABIL");
  TVinculo v(db.Sessao());
  ASSERT_TRUE(v.CarregarTodos());
  ASSERT_EQ(v.QuantidadeRegistros(), 2);
  std::string codigo;
  bool registrou = true;
  // With false no inconsistency is recorded and registrou ends false. The valid link's mark
  // becomes 'N', and the failing link keeps 'S' while leaving the movement (state 0).
  v.ValidarTodos(false, nullptr, codigo, registrou);
  EXPECT_FALSE(registrou);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N' AND " + valido.Condicao()), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 0 "
                      "AND " +
                      invalido.Condicao()),
            1);

  // codigo is the code of the last row handled.
  auto so = Carregar(invalido);
  // codigo holds only the code of the last link handled, so a valid link resets it to "".
  so->ValidarTodos(false, nullptr, codigo, registrou);
  EXPECT_EQ(codigo, "0337");
  so = Carregar(valido);
  so->ValidarTodos(false, nullptr, codigo, registrou);
  EXPECT_EQ(codigo, "");

  ASSERT_TRUE(v.CarregarTodos());
  // With true, the one failure is recorded as message 337, the number behind code 0337. It carries
  // the responsible, employer and worker data, the date as dd/mm/yyyy and the category in two
  // digits.
  v.ValidarTodos(true, nullptr, codigo, registrou);
  EXPECT_TRUE(registrou);
  TInconsistencia inc(db.Sessao());
  ASSERT_TRUE(inc.ListarFechamento());
  ASSERT_EQ(inc.QuantidadeRegistros(), 1);
  EXPECT_EQ(inc.NumeroMensagem, 337);
  EXPECT_EQ(inc.TipoInscricaoResponsavel, "1");
  EXPECT_EQ(inc.InscricaoResponsavel, "44556677000186");
  EXPECT_EQ(inc.RazaoSocialResponsavel, "ESCRITORIO CONTABIL");
  EXPECT_EQ(inc.InscricaoEmpresa, "11222333000181");
  EXPECT_EQ(inc.RazaoSocialEmpresa, "MERCADO CENTRAL");
  EXPECT_EQ(inc.Pis, "17000000013");
  EXPECT_EQ(inc.DataAdmissao, "01/02/2011");
  EXPECT_EQ(inc.Categoria, "01");
  EXPECT_EQ(inc.NomeEmpregado, "MARIA SOUZA");
}

}  // namespace
