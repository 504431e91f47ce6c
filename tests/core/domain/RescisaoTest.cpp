// Rescission data of a link: the rules over the declared values (with the link
// they read), the aliquot lookup and its minimum checks, the load, the worker's
// save of the declared columns, and the clearing of computed amounts.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/Rescisao.h"
#include "domain/Vinculo.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// A rescission whose rules read a link held in memory.
struct TCaso {
  // The session is declared before the link and the rescission, and members are built in
  // declaration order, so both are constructed from a session that already exists.
  TIbxUtils sessao;
  TVinculo vinculo{sessao};
  TRescisao rescisao{sessao};
  // Defaults: category 1, movement "I1", admitted 1/2/2010, movement on 15/3/2024, notice 1; each
  // parameterized case overrides only what it varies.
  TCaso(int categoria = 1, const std::string& movimentacao = "I1", TDataHora admissao = D(1, 2, 2010),
        TDataHora movimento = D(15, 3, 2024), int aviso = 1) {
    vinculo.Categoria = categoria;
    vinculo.CodigoMovimentacao = movimentacao;
    vinculo.DataAdmissao = admissao;
    vinculo.DataMovimentacao = movimento;
    vinculo.AvisoPrevio = aviso;
    // The rescission's rules read the link through this binding, so the link fields set above are
    // what they see.
    rescisao.DefinirVinculo(&vinculo);
    rescisao.IC_TIPO_PNSO_ALMNA = "N";
  }
};

// An empty code means the rule must pass; any other code must be the one it leaves in CodigoErro.
struct CasoDissidio {
  TDataHora data;
  const char* codigo;
};

class DataDissidio : public ::testing::TestWithParam<CasoDissidio> {};

TEST_P(DataDissidio, ComparedWithAdmissionAndRescission) {
  TCaso c;  // admitted 01/02/2010, rescission 15/03/2024
  c.rescisao.DT_DISSIDIO = GetParam().data;
  EXPECT_EQ(c.rescisao.ValidarDataDissidio(), std::string(GetParam().codigo).empty());
  EXPECT_EQ(c.rescisao.CodigoErro, GetParam().codigo);
}

// Traced against admission 1/2/2010 and rescission 15/3/2024: 0 and DataNula pass, 16/3/2024
// passes, and the rescission day and 1/1/2024 give "0409". 31/1/2010 also precedes the rescission
// yet gives "0047", and 1/1/1900 precedes both yet gives "0472", so those checks win over "0409".
// DataInvalida gives "0048".
INSTANTIATE_TEST_SUITE_P(Cases, DataDissidio,
                         ::testing::Values(CasoDissidio{0, ""}, CasoDissidio{DataNula, ""},
                                           CasoDissidio{D(16, 3, 2024), ""}, CasoDissidio{D(15, 3, 2024), "0409"},
                                           CasoDissidio{D(1, 1, 2024), "0409"}, CasoDissidio{D(31, 1, 2010), "0047"},
                                           CasoDissidio{D(1, 1, 1900), "0472"}, CasoDissidio{D(5, 5, 1899), "0472"},
                                           CasoDissidio{DataInvalida, "0048"}));

struct CasoValorDissidio {
  double valor;
  TDataHora data;
  const char* movimentacao;
  const char* origem;
  const char* codigo;
};

class ValorDissidio : public ::testing::TestWithParam<CasoValorDissidio> {};

TEST_P(ValorDissidio, RequiresADateAndOriginNone) {
  TCaso c(1, GetParam().movimentacao);
  c.rescisao.VR_DISSIDIO = GetParam().valor;
  c.rescisao.DT_DISSIDIO = GetParam().data;
  c.rescisao.IC_ORIGEM_SALDO_RESCISORIO = GetParam().origem;
  EXPECT_EQ(c.rescisao.ValidarValorDissidio(), std::string(GetParam().codigo).empty());
  EXPECT_EQ(c.rescisao.CodigoErro, GetParam().codigo);
}

// Value 0 passes with no date whatever the origin, but gives "0136" with a date; 150 with no date
// gives "0191". With a date, "I3" in either case gives "0444", origins "C" and "E" give "0482",
// and "I1" with origin "N" passes. The "I3" cases have origin "N", so the movement alone gives
// their code.
INSTANTIATE_TEST_SUITE_P(Cases, ValorDissidio,
                         ::testing::Values(CasoValorDissidio{0, 0, "I1", "N", ""},
                                           CasoValorDissidio{0, DataNula, "I1", "C", ""},
                                           CasoValorDissidio{0, D(1, 4, 2024), "I1", "N", "0136"},
                                           CasoValorDissidio{150, 0, "I1", "N", "0191"},
                                           CasoValorDissidio{150, DataNula, "I1", "N", "0191"},
                                           CasoValorDissidio{150, D(1, 4, 2024), "I3", "N", "0444"},
                                           CasoValorDissidio{150, D(1, 4, 2024), "i3", "N", "0444"},
                                           CasoValorDissidio{150, D(1, 4, 2024), "I1", "C", "0482"},
                                           CasoValorDissidio{150, D(1, 4, 2024), "I1", "E", "0482"},
                                           CasoValorDissidio{150, D(1, 4, 2024), "I1", "N", ""}));

// With "I3" and every amount at zero the rule fails, and its code depends only on the argument:
// "0455" for true, "0225" for false. One nonzero notice amount lets it pass, and a link in "I1"
// passes with no amounts at all.
TEST(RemuneracoesI3, CodeDependsOnTheCaller) {
  TCaso c(1, "I3");
  EXPECT_FALSE(c.rescisao.ValidarRemuneracoesI3(true));
  EXPECT_EQ(c.rescisao.CodigoErro, "0455");
  EXPECT_FALSE(c.rescisao.ValidarRemuneracoesI3(false));
  EXPECT_EQ(c.rescisao.CodigoErro, "0225");
  c.rescisao.VR_AVISO_PREVIO = 10;
  EXPECT_TRUE(c.rescisao.ValidarRemuneracoesI3(false));
  TCaso outra(1, "I1");
  EXPECT_TRUE(outra.rescisao.ValidarRemuneracoesI3(false));
}

// Rules that consult the aliquot table need the database.
class RescisaoBancoTest : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};
  TVinculo vinculo{db.Sessao()};
  TRescisao rescisao{db.Sessao()};

  void SetUp() override {
    // The binding is set first; the link's fields are filled in after it and read by the rules
    // only when they run.
    rescisao.DefinirVinculo(&vinculo);
    vinculo.CodigoMovimentacao = "I1";
    vinculo.DataAdmissao = D(1, 2, 2010);
    vinculo.DataMovimentacao = D(15, 3, 2024);
    vinculo.AvisoPrevio = 1;
    // Category 13 has no fund deposit; test rows give it aliquots around March 2020.
    db.Executar(
        "INSERT INTO ZQMTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, "
        "PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) VALUES (13, 2019, 1, 2, 100, 10)");
    // The three rows of category 13, by competence: 2019/1 with aliquot 2, minimum remuneration
    // 100 and minimum balance 10; 2020/3 with 8.5, 300 and 30; 2020/4 with 8, 400 and 40.
    db.Executar(
        "INSERT INTO ZQMTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, "
        "PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) VALUES (13, 2020, 3, 8.5, 300, 30)");
    db.Executar(
        "INSERT INTO ZQMTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, "
        "PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) VALUES (13, 2020, 4, 8, 400, 40)");
  }
};

TEST_F(RescisaoBancoTest, AliquotLookupTakesTheLatestCompetenceUpToTheReference) {
  rescisao.NU_CATEGORIA = 13;
  double minimo = -1, aliquota = -1;
  // 15/3/2020 falls in competence 2020/3, so the row found gives 8.5 and, for true, the
  // remuneration minimum of 300. With false on 31/12/2019 the latest row not after the date is
  // 2019/1, and the minimum returned is its balance minimum of 10.
  rescisao.BuscarAliquota(true, D(15, 3, 2020), minimo, aliquota);
  EXPECT_DOUBLE_EQ(aliquota, 8.5);
  EXPECT_DOUBLE_EQ(minimo, 300);
  rescisao.BuscarAliquota(false, D(31, 12, 2019), minimo, aliquota);
  EXPECT_DOUBLE_EQ(aliquota, 2);
  EXPECT_DOUBLE_EQ(minimo, 10);
  // Both outputs are reset to -1 so an untouched result can be seen: a date before every row
  // leaves them as they were.
  minimo = aliquota = -1;
  rescisao.BuscarAliquota(true, D(1, 12, 2018), minimo, aliquota);  // before every row
  EXPECT_DOUBLE_EQ(minimo, -1);
  EXPECT_DOUBLE_EQ(aliquota, -1);
  // A category that appears only on the link.
  rescisao.NU_CATEGORIA = 0;
  // With category 0 on the rescission the lookup uses the link's category 4, whose rows the
  // fixture does not insert: aliquot 2 in January 2003 and 8 from February 2003.
  vinculo.Categoria = 4;
  rescisao.BuscarAliquota(true, D(1, 1, 2003), minimo, aliquota);
  EXPECT_DOUBLE_EQ(aliquota, 2);
  rescisao.BuscarAliquota(true, D(1, 2, 2003), minimo, aliquota);
  EXPECT_DOUBLE_EQ(aliquota, 8);
}

struct CasoMinimo {
  int categoria;
  TDataHora rescisao;
  double valor;
  const char* codigo;
};

class MinimoRemuneracao : public RescisaoBancoTest, public ::testing::WithParamInterface<CasoMinimo> {};

// The remuneration of the rescission month below the category's minimum: "0447"
// only at aliquot 2, "0448" only at 8, nothing at any other aliquot.
TEST_P(MinimoRemuneracao, OnlyAliquots2And8) {
  // Link and rescission get the same category, and the movement date is the rescission date the
  // lookup is made for.
  vinculo.Categoria = GetParam().categoria;
  vinculo.DataMovimentacao = GetParam().rescisao;
  rescisao.NU_CATEGORIA = GetParam().categoria;
  rescisao.VR_REMUNERACAO_RESCISAO = GetParam().valor;
  EXPECT_EQ(rescisao.ValidarRemuneracaoRescisao(), std::string(GetParam().codigo).empty());
  EXPECT_EQ(rescisao.CodigoErro, GetParam().codigo);
}

// Traced with the category 13 rows: January 2020 takes 2019/1, aliquot 2 and minimum 100, so 99
// gives "0447" and 100, equal to the minimum, passes. March 2020 has aliquot 8.5, so 299 passes
// though below 300. April 2020 has aliquot 8 and minimum 400, so 399 gives "0448". Categories 7
// and 1 in 2024 read rows the database already holds, category 11 finds none, and an amount of 0
// passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinimoRemuneracao,
    ::testing::Values(CasoMinimo{13, D(15, 1, 2020), 99, "0447"}, CasoMinimo{13, D(15, 1, 2020), 100, ""},
                      CasoMinimo{13, D(15, 3, 2020), 299, ""},  // aliquot 8.5
                      CasoMinimo{13, D(15, 4, 2020), 399, "0448"}, CasoMinimo{7, D(15, 3, 2024), 0.49, "0447"},
                      CasoMinimo{1, D(15, 3, 2024), 0.12, "0448"}, CasoMinimo{1, D(15, 3, 2024), 0.13, ""},
                      CasoMinimo{11, D(15, 3, 2024), 0.01, ""},  // no aliquot row
                      CasoMinimo{1, D(15, 3, 2024), 0, ""}));

TEST_F(RescisaoBancoTest, PreviousRemunerationDissidioSameCompetenceAndMinimumOfTheMonthBefore) {
  vinculo.Categoria = 13;
  rescisao.NU_CATEGORIA = 13;
  rescisao.VR_REMUNERACAO_ANTERIOR_RSCSO = 5000;
  // A dissidio date alongside a previous remuneration gives "0186" while the admission is still in
  // 2010.
  rescisao.DT_DISSIDIO = D(1, 5, 2024);
  EXPECT_FALSE(rescisao.ValidarRemuneracaoAnterior());
  EXPECT_EQ(rescisao.CodigoErro, "0186");

  rescisao.DT_DISSIDIO = 0;
  // With no dissidio, an admission on 2/3/2024 falls in the month of the rescission on 15/3/2024,
  // which gives "0425".
  vinculo.DataAdmissao = D(2, 3, 2024);
  EXPECT_FALSE(rescisao.ValidarRemuneracaoAnterior());
  EXPECT_EQ(rescisao.CodigoErro, "0425");

  // Admitted in the rescission month with a remuneration below the minimum of the
  // month before: the minimum's code replaces "0425".
  vinculo.DataAdmissao = D(2, 4, 2020);
  vinculo.DataMovimentacao = D(20, 4, 2020);  // reference March 2020 gives aliquot 8.5: no minimum error
  // 50 is below both the 300 of March 2020 and the 100 of January 2020, so only the aliquot of the
  // month before decides whether the minimum's code appears.
  rescisao.VR_REMUNERACAO_ANTERIOR_RSCSO = 50;
  EXPECT_FALSE(rescisao.ValidarRemuneracaoAnterior());
  EXPECT_EQ(rescisao.CodigoErro, "0425");
  vinculo.DataAdmissao = D(2, 2, 2020);
  vinculo.DataMovimentacao = D(20, 2, 2020);  // reference January 2020: aliquot 2
  // January 2020 takes the 2019/1 row, aliquot 2 and minimum 100, and 50 < 100 gives "0447" in
  // place of "0425".
  EXPECT_FALSE(rescisao.ValidarRemuneracaoAnterior());
  EXPECT_EQ(rescisao.CodigoErro, "0447");

  // With an admission in 2010, 5000 and no dissidio the rule passes; the movement date stays at
  // 20/2/2020.
  vinculo.DataAdmissao = D(1, 2, 2010);
  rescisao.VR_REMUNERACAO_ANTERIOR_RSCSO = 5000;
  EXPECT_TRUE(rescisao.ValidarRemuneracaoAnterior());
}

TEST_F(RescisaoBancoTest, RescissionRemunerationWithADissidioGives0187) {
  vinculo.Categoria = 1;
  // Without the date, 0.01 would fall under the category 1 case where 0.12 already gives "0448";
  // with it the code is "0187".
  rescisao.VR_REMUNERACAO_RESCISAO = 0.01;
  rescisao.DT_DISSIDIO = D(1, 5, 2024);
  EXPECT_FALSE(rescisao.ValidarRemuneracaoRescisao());
  EXPECT_EQ(rescisao.CodigoErro, "0187");
}

struct CasoAviso {
  int categoria;
  int aviso;
  const char* movimentacao;
  double valor;
  const char* codigo;
};

class AvisoPrevioRescisao : public RescisaoBancoTest, public ::testing::WithParamInterface<CasoAviso> {};

TEST_P(AvisoPrevioRescisao, AmountByNoticeTypeAndCategory) {
  vinculo.Categoria = GetParam().categoria;
  vinculo.AvisoPrevio = GetParam().aviso;
  vinculo.CodigoMovimentacao = GetParam().movimentacao;
  rescisao.VR_AVISO_PREVIO = GetParam().valor;
  EXPECT_EQ(rescisao.ValidarAvisoPrevio(), std::string(GetParam().codigo).empty());
  EXPECT_EQ(rescisao.CodigoErro, GetParam().codigo);
}

// Category 5 with notice 3 must have no amount: 100 gives "0513". In category 1, notice 2 needs an
// amount (0 gives "0391"), notice 1 with "I1" and notice 3 with "I2" must have none ("0392"), and
// "I3" with notice 1 or 2 gives "0428". An amount of 0.12 gives "0448", the same bound as the
// category 1 remuneration in March 2024.
INSTANTIATE_TEST_SUITE_P(Cases, AvisoPrevioRescisao,
                         ::testing::Values(CasoAviso{5, 3, "I1", 100, "0513"}, CasoAviso{5, 3, "I1", 0, ""},
                                           CasoAviso{1, 2, "I1", 0, "0391"}, CasoAviso{1, 2, "I1", 1500, ""},
                                           CasoAviso{1, 1, "I1", 100, "0392"}, CasoAviso{1, 3, "I2", 100, "0392"},
                                           CasoAviso{1, 1, "I3", 100, "0428"}, CasoAviso{1, 2, "I3", 100, "0428"},
                                           CasoAviso{1, 2, "I1", 0.12, "0448"}, CasoAviso{1, 1, "I1", 0, ""}));

struct CasoPensao {
  const char* tipo;
  double valor;
  const char* tipoPensao;  // ValidarTipoPensao
  const char* tela;        // ValidarPensaoPercentual, then ValidarPensaoValor
  const char* importacao;  // ValidarPercentualPensao, then ValidarValorPensao
};

class Pensao : public ::testing::TestWithParam<CasoPensao> {};

TEST_P(Pensao, ScreenAndImportRules) {
  const auto& p = GetParam();
  TCaso c;
  c.rescisao.IC_TIPO_PNSO_ALMNA = p.tipo;
  c.rescisao.VR_PENSAO_ALMNA = p.valor;
  // The result of ValidarTipoPensao is not checked; only the code left after it is compared.
  c.rescisao.ValidarTipoPensao();
  EXPECT_EQ(c.rescisao.CodigoErro, p.tipoPensao);
  // Each chain stops at its first failing rule and keeps that rule's code; an empty string means
  // both rules passed.
  std::string tela = c.rescisao.ValidarPensaoPercentual() ? "" : c.rescisao.CodigoErro;
  if (tela.empty()) tela = c.rescisao.ValidarPensaoValor() ? "" : c.rescisao.CodigoErro;
  EXPECT_EQ(tela, p.tela);
  // The screen rule can change the amount, as type "N" shows in the next test, so it is set again
  // before the import rules.
  c.rescisao.VR_PENSAO_ALMNA = p.valor;
  std::string imp = c.rescisao.ValidarPercentualPensao() ? "" : c.rescisao.CodigoErro;
  if (imp.empty()) imp = c.rescisao.ValidarValorPensao() ? "" : c.rescisao.CodigoErro;
  EXPECT_EQ(imp, p.importacao);
}

// "P" needs a nonzero amount on both paths ("0183"), and 150 passes the screen but gives "0378" on
// import. "V" with 0 gives "0210" on both, while "v" passes the screen and fails only on import,
// so the screen takes the type as written. An empty type gives "0081" from ValidarTipoPensao.
INSTANTIATE_TEST_SUITE_P(Cases, Pensao,
                         ::testing::Values(CasoPensao{"N", 0, "", "", ""}, CasoPensao{"P", 30, "", "", ""},
                                           CasoPensao{"P", 0, "", "0183", "0183"}, CasoPensao{"P", 150, "", "", "0378"},
                                           CasoPensao{"p", 150, "", "", "0378"},  // the import upper-cases
                                           CasoPensao{"V", 0, "", "0210", "0210"}, CasoPensao{"v", 0, "", "", "0210"},
                                           CasoPensao{"", 0, "0081", "", ""}, CasoPensao{"X", 0, "82", "", ""}));

TEST(PensaoTela, IndicatorNZeroesTheAmount) {
  TCaso c;
  c.rescisao.IC_TIPO_PNSO_ALMNA = "N";
  c.rescisao.VR_PENSAO_ALMNA = 12;
  // The rule passes and also sets the amount to 0.
  EXPECT_TRUE(c.rescisao.ValidarPensaoPercentual());
  EXPECT_EQ(c.rescisao.VR_PENSAO_ALMNA, 0);
}

TEST(ValoresInformados, AllZeroFailOnlyOutsideI3) {
  TCaso c(1, "I1");
  EXPECT_FALSE(c.rescisao.ValidarValoresInformados());
  EXPECT_EQ(c.rescisao.CodigoErro, "0225");
  // Any single nonzero amount is enough; with "I3" all zeros pass.
  c.rescisao.VR_DEPOSITO_CMPLO_SALDO = 1;
  EXPECT_TRUE(c.rescisao.ValidarValoresInformados());
  TCaso i3(1, "I3");
  EXPECT_TRUE(i3.rescisao.ValidarValoresInformados());
}

// ------------------------------------------------------------- persistence

TEST_F(RescisaoBancoTest, InsertUpdateAndLoadByLinkWithCategories1And11) {
  // Categories 1 and 11 are stored under the same employer, PIS and date, each in its own row.
  for (int categoria : {1, 11}) {
    const auto chave = Chave(CnpjA, PisA, categoria, D(1, 2, 2010));
    TRescisao r(db.Sessao());
    r.DT_DISSIDIO = D(1, 4, 2024);
    r.VR_DISSIDIO = 1234.5;
    r.VR_REMUNERACAO_ANTERIOR_RSCSO = 3000.01;
    r.VR_REMUNERACAO_RESCISAO = 1500;
    r.VR_AVISO_PREVIO = 99.99;
    r.IC_TIPO_PNSO_ALMNA = "P";
    r.VR_PENSAO_ALMNA = 30;
    r.IC_ORIGEM_SALDO_RESCISORIO = "E";
    r.VR_SALDO_RESCISORIO = 8000;
    r.Incluir(chave);

    TRescisao lida(db.Sessao());
    // The load goes through a key built with the TChaveVinculo constructor, must find the row
    // stored under the Chave helper's key, and reports that same key.
    ASSERT_TRUE(lida.CarregarPorVinculo(TChaveVinculo(1, CnpjA, PisA, categoria, D(1, 2, 2010))));
    ASSERT_TRUE(lida.TemRegistro());
    EXPECT_EQ(lida.Chave(), chave);
    EXPECT_EQ(lida.DT_DISSIDIO, D(1, 4, 2024));
    EXPECT_DOUBLE_EQ(lida.VR_DISSIDIO, 1234.5);
    EXPECT_DOUBLE_EQ(lida.VR_REMUNERACAO_ANTERIOR_RSCSO, 3000.01);
    EXPECT_DOUBLE_EQ(lida.VR_AVISO_PREVIO, 99.99);
    EXPECT_EQ(lida.IC_TIPO_PNSO_ALMNA, "P");
    EXPECT_DOUBLE_EQ(lida.VR_PENSAO_ALMNA, 30);
    EXPECT_EQ(lida.IC_ORIGEM_SALDO_RESCISORIO, "E");
    EXPECT_DOUBLE_EQ(lida.VR_SALDO_RESCISORIO, 8000);

    lida.DT_DISSIDIO = 0;  // read back as none, written back as NULL
    lida.VR_DISSIDIO = 0;
    lida.IC_ORIGEM_SALDO_RESCISORIO = "N";
    lida.Alterar(chave);
    ASSERT_TRUE(lida.CarregarPorVinculo(chave));
    EXPECT_EQ(lida.DT_DISSIDIO, DataNula);  // a NULL column reads as DataNula
    EXPECT_EQ(lida.IC_ORIGEM_SALDO_RESCISORIO, "N");
    // After the update exactly one row per category has a NULL dissidio date.
    EXPECT_EQ(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE DT_DISSIDIO IS NULL AND NU_CATEGORIA = " +
                        std::to_string(categoria)),
              1);
  }
  // Two rows remain, one per category: neither update added a row or reached the other category.
  EXPECT_EQ(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO"), 2);
}

TEST_F(RescisaoBancoTest, LoadingWithoutARowLeavesEmptyFieldsAndOriginN) {
  TRescisao r(db.Sessao());
  r.VR_DISSIDIO = 5;
  r.IC_ORIGEM_SALDO_RESCISORIO = "C";
  // A load that finds no row still returns true; TemRegistro tells the two outcomes apart.
  ASSERT_TRUE(r.CarregarPorVinculo(TChaveVinculo(1, CnpjA, PisA, 1, D(1, 2, 2010))));
  EXPECT_FALSE(r.TemRegistro());
  // The values set before the load are reset: the amount to 0 and the origin to "N".
  EXPECT_EQ(r.VR_DISSIDIO, 0);
  EXPECT_EQ(r.IC_ORIGEM_SALDO_RESCISORIO, "N");
}

TEST_F(RescisaoBancoTest, LinkWithoutAnAdmissionDateIsFoundByTheKey) {
  // Admission date 0 in the key; the stored rescission row is reached by this key all the same.
  const auto chave = Chave(CnpjA, PisA, 2, 0);
  InserirVinculo(db, chave);
  TRescisao r(db.Sessao());
  ASSERT_TRUE(r.CarregarPorVinculo(chave));
  ASSERT_TRUE(r.TemRegistro());
  // 3000 is the previous remuneration the row was stored with by InserirVinculo, and the link
  // itself is loaded by the same key.
  EXPECT_DOUBLE_EQ(r.VR_REMUNERACAO_ANTERIOR_RSCSO, 3000);
  EXPECT_EQ(r.DT_ADMISSAO_VINCULO, DataNula);
  EXPECT_EQ(r.Vinculo().CodigoMovimentacao, "I1");  // loaded by the same key
}

TEST_F(RescisaoBancoTest, UpdateWithoutARowInserts) {
  const auto chave = Chave(CnpjA, PisA, 11, D(1, 2, 2010));
  TRescisao r(db.Sessao());
  r.VR_REMUNERACAO_RESCISAO = 700;
  r.IC_TIPO_PNSO_ALMNA = "N";
  // Alterar finds no row for this key and inserts one instead.
  r.Alterar(chave);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG06_INFORMACAO_RESCISAO", chave), 1);
}

TEST_F(RescisaoBancoTest, ValuesWithQuotesDoNotBreakTheStatement) {
  const auto chave = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  TRescisao r(db.Sessao());
  // A single quote as the whole value must be stored and read back unchanged.
  r.IC_TIPO_PNSO_ALMNA = "'";
  r.Incluir(chave);
  ASSERT_TRUE(r.CarregarPorVinculo(chave));
  EXPECT_EQ(r.IC_TIPO_PNSO_ALMNA, "'");
}

// Computed amounts are cleared only for links in movement state 2 or 3, of all
// employers, one employer or one link; two-digit categories included.
class LimparCalculados : public RescisaoBancoTest {
 protected:
  // a1 is in state 2 and a11 in state 3, both under CnpjA; aAberto keeps the default state; b11 is
  // in state 2 under CnpjB.
  TChaveVinculo a1 = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  TChaveVinculo a11 = Chave(CnpjA, PisB, 11, D(1, 2, 2011));
  TChaveVinculo aAberto = Chave(CnpjA, PisC, 1, D(1, 2, 2012));
  TChaveVinculo b11 = Chave(CnpjB, PisA, 11, D(1, 2, 2013));

  void SetUp() override {
    RescisaoBancoTest::SetUp();
    TVinculoTeste fechado;
    fechado.estado = 2;
    TVinculoTeste processado;
    processado.estado = 3;
    InserirVinculo(db, a1, fechado);
    InserirVinculo(db, a11, processado);
    InserirVinculo(db, aAberto);
    InserirVinculo(db, b11, fechado);
    // Every rescission row gets computed amounts, plus a complement deposit of 50 that the
    // clearing must leave alone.
    db.Executar(
        "UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET DT_DEVIDA_RESCISAO = '2024-04-07', VR_DEPOSITO_RESCISAO = 120, "
        "VR_MULTA_CNTRO_ANTERIOR_RSCSO = 1, VR_MULTA_CNTRO_MULTA_RESCISORIA = 2, VR_JAM_SALDO_RESCISORIO = 3, "
        "VR_DEPOSITO_CMPLO_SALDO = 50");
  }
  // A link counts as computed while its rescission deposit is not NULL.
  bool Calculado(const TChaveVinculo& c) {
    return db.Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL AND " + c.Condicao()) == 1;
  }
};

TEST_F(LimparCalculados, ClearsOneLinkOfCategory11) {
  ASSERT_TRUE(rescisao.LimparValoresCalculados(
      TEscopoVinculos::Vinculo(TChaveVinculo(1, CnpjA, a11.Pis, 11, a11.DataAdmissao()))));
  EXPECT_FALSE(Calculado(a11));
  EXPECT_TRUE(Calculado(a1));
  EXPECT_TRUE(Calculado(b11));
  // On a11 the computed columns are NULL, while the complement deposit of 50 and the previous
  // remuneration of 3000 remain.
  EXPECT_EQ(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_JAM_SALDO_RESCISORIO IS NULL AND "
                      "VR_MULTA_CNTRO_ANTERIOR_RSCSO IS NULL AND VR_MULTA_CNTRO_MULTA_RESCISORIA IS NULL AND "
                      "DT_DEVIDA_RESCISAO IS NULL AND VR_DEPOSITO_CMPLO_SALDO = 50 AND "
                      "VR_REMUNERACAO_ANTERIOR_RSCSO = 3000 AND " +
                      a11.Condicao()),
            1);
}

TEST_F(LimparCalculados, ClearsOneEmployer) {
  // CnpjA's links in states 2 and 3 are cleared; aAberto is kept by its state and b11 by its
  // employer.
  ASSERT_TRUE(rescisao.LimparValoresCalculados(TEscopoVinculos::Empresa(1, CnpjA)));
  EXPECT_FALSE(Calculado(a1));
  EXPECT_FALSE(Calculado(a11));
  EXPECT_TRUE(Calculado(aAberto));
  EXPECT_TRUE(Calculado(b11));
}

TEST_F(LimparCalculados, ClearsAll) {
  // Every employer's links in states 2 and 3, b11 of CnpjB included, are cleared; aAberto stays.
  ASSERT_TRUE(rescisao.LimparValoresCalculados(TEscopoVinculos::Todos()));
  EXPECT_FALSE(Calculado(a1));
  EXPECT_FALSE(Calculado(a11));
  EXPECT_FALSE(Calculado(b11));
  EXPECT_TRUE(Calculado(aAberto));
}

TEST_F(LimparCalculados, ADatabaseFailureGives0144) {
  // Without the link table the statement fails, and the clearing returns false with "0144".
  db.Executar("DROP TABLE ZQMTBG04_VINCULO_EMPREGATICIO");
  EXPECT_FALSE(rescisao.LimparValoresCalculados(TEscopoVinculos::Todos()));
  EXPECT_EQ(rescisao.CodigoErro, "0144");
}

}  // namespace
