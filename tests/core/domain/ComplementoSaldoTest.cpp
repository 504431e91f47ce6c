// Balance complements: the deposit (aliquot of the category, old currencies, JAM
// of a small edition written here), the rules of the competence and the
// remuneration, the inserts and deletes, the links' totals on their rescission
// rows and the recomputation of the open links' deposits.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "calculation/Calculo.h"
#include "core/domain/Cenario.h"
#include "domain/ComplementoSaldo.h"
#include "domain/Rescisao.h"
#include "domain/Vinculo.h"
#include "support/EdicaoTeste.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Edition date shared by the fixture and the indexes written below; its own month, 03/2024, earns
// no JAM (edition_month_without_jam gives a bare 80.00).
const TDataHora kEdital = D(1, 3, 2024);

// A complement of a link held in memory (nothing loaded from the database).
struct TComplementoMemoria {
  TComplementoSaldo c;
  explicit TComplementoMemoria(TIbxUtils& s, int categoria = 1) : c(s) {
    // Keeps the complement on the link, rescission and option date set here in memory instead of
    // loading them for the key.
    c.CarregaRelacionados = false;
    c.DefinirChave(Chave(CnpjA, PisA, categoria, D(1, 2, 2010)));
    // The option month, 02/2010, is the earliest competence ValidarCompetencia accepts; 01/2010
    // gives "0395".
    c.Vinculo().DataOpcao = D(1, 2, 2010);
    // The movement month, 03/2024, is the latest competence accepted; 04/2024 gives "0411".
    c.Vinculo().DataMovimentacao = D(15, 3, 2024);
    // ValidarComplementoPermitido refuses "i3" whatever its case, so the fixture uses "I1" to stay
    // allowed.
    c.Vinculo().CodigoMovimentacao = "I1";
    c.DataEdital = kEdital;
  }
};

struct CasoDeposito {
  const char* nome;
  int categoria;
  int ano, mes;
  double remuneracao;
  // DataNula is a value and replaces the fixture's edition, which removes the JAM: aliquot_2 gives
  // 20.00, while jam_aliquot_2 keeps March 2024 and gives 25.00.
  std::optional<TDataHora> edital;  // none: the fixture's (March 2024)
  // Compared within 0.001, so every expected figure must already be cut to cents.
  double esperado;
};

class ComplementoDeposito : public ::testing::TestWithParam<CasoDeposito> {};

// Figures worked by hand: aliquot 8 % (categories 1 and 3 from 1967, 4 from
// 02/2003), 2 % (category 4 from 01/1998 to 01/2003), none for category 11;
// every step cut to cents; JAM indexes of the edition written below.
TEST_P(ComplementoDeposito, WorkedOutByHand) {
  const auto& p = GetParam();
  TBancoTeste db(NomeTesteAtual());
  // The 01/2023 index has nine decimals, so the "jam" case shows the JAM being cut to cents
  // (12.19) rather than rounded on the full product.
  InserirSimplificado(db, kEdital, D(1, 1, 2023), 0.123456789);
  InserirSimplificado(db, kEdital, D(1, 2, 2024), 0.01);
  // An index for the edition month itself is written so that edition_month_without_jam proves it
  // is skipped, not just absent.
  InserirSimplificado(db, kEdital, D(1, 3, 2024), 0.5);
  // Both 2003 indexes are 0.25, so the aliquot split at 02/2003 is the only thing that separates
  // aliquot_2 from aliquot_8 once the JAM applies.
  InserirSimplificado(db, kEdital, D(1, 1, 2003), 0.25);
  InserirSimplificado(db, kEdital, D(1, 2, 2003), 0.25);
  TComplementoMemoria m(db.Sessao(), p.categoria);
  // Only a filled optional overrides the edition; nullopt keeps kEdital.
  if (p.edital) m.c.DataEdital = *p.edital;
  m.c.AnoCompetencia = std::to_string(p.ano);
  // Pads the month to two digits, e.g. 1 becomes "01", as stored competences are.
  m.c.MesCompetencia = (p.mes < 10 ? "0" : "") + std::to_string(p.mes);
  m.c.Remuneracao = p.remuneracao;
  EXPECT_NEAR(m.c.CalcularDeposito(), p.esperado, 0.001) << p.nome;
}

// Example for jam_month_before_the_edition: 1000 × 8 % = 80.00, plus 80.00 × 0.01 = 0.80, gives
// 80.80. The lambda names each case after nome, so names must stay unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ComplementoDeposito,
                         ::testing::Values(
                             // 80 000,00 / 1000 = 80,00; / 1000 = 0,08; / 1000 = 0,00.
                             CasoDeposito{"cruzeiro_1986", 1, 1986, 1, 1000000.00, DataNula, 0.00},
                             // The last month of the first currency goes through all four divisions.
                             CasoDeposito{"february_1986", 1, 1986, 2, 1e12, DataNula, 0.02},
                             CasoDeposito{"march_1986", 1, 1986, 3, 1e12, DataNula, 29.09},
                             CasoDeposito{"december_1988", 1, 1988, 12, 1e9, DataNula, 0.02},
                             CasoDeposito{"july_1993", 1, 1993, 7, 1e9, DataNula, 29.09},
                             CasoDeposito{"june_1994", 1, 1994, 6, 1000, DataNula, 0.02},
                             // The real: no conversion; the edition month itself earns no JAM.
                             CasoDeposito{"real_without_jam", 1, 1994, 7, 1000, D(1, 7, 1994), 80.00},
                             CasoDeposito{"aliquot_2", 4, 2003, 1, 1000, DataNula, 20.00},
                             CasoDeposito{"aliquot_8", 4, 2003, 2, 1000, DataNula, 80.00},
                             CasoDeposito{"no_aliquot", 11, 2020, 1, 1000, DataNula, 0.00},
                             // 98,76 + 98,76 x 0,123456789 (12,19) = 110,95.
                             CasoDeposito{"jam", 1, 2023, 1, 1234.56, std::nullopt, 110.95},
                             CasoDeposito{"jam_month_before_the_edition", 1, 2024, 2, 1000, std::nullopt, 80.80},
                             CasoDeposito{"edition_month_without_jam", 1, 2024, 3, 1000, std::nullopt, 80.00},
                             // 20,00 + 20,00 x 0,25.
                             CasoDeposito{"jam_aliquot_2", 4, 2003, 1, 1000, std::nullopt, 25.00}),
                         [](const auto& info) { return std::string(info.param.nome); });

// 06/2023 has no index in this database, so the JAM is left out rather than failing the deposit:
// 1000 × 8 % = 80.00.
TEST(ComplementoSaldo, MissingIndexLeavesTheDepositWithoutJamAndRecords372) {
  TBancoTeste db(NomeTesteAtual());
  TComplementoMemoria m(db.Sessao());
  m.c.AnoCompetencia = "2023";
  m.c.MesCompetencia = "06";
  m.c.Remuneracao = 1000;
  EXPECT_DOUBLE_EQ(m.c.CalcularDeposito(), 80.00);
  // The missing index is still recorded as one inconsistency row, message 372 with file number 3.
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3"), 1);
}

// Month 13 makes CalcularDeposito return -1, and Incluir turns that into "0372" with no row
// written.
TEST(ComplementoSaldo, ImpossibleCompetenceHasNoDeposit) {
  TBancoTeste db(NomeTesteAtual());
  TComplementoMemoria m(db.Sessao());
  m.c.AnoCompetencia = "2023";
  m.c.MesCompetencia = "13";
  m.c.Remuneracao = 1000;
  EXPECT_EQ(m.c.CalcularDeposito(), -1);
  EXPECT_FALSE(m.c.Incluir());
  EXPECT_EQ(m.c.CodigoErro, "0372");
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO"), 0);
}

// --------------------------------------------------------------- rules

struct CasoCompetencia {
  const char* nome;
  const char* mes;
  const char* ano;
  // When true, the pair "00"/"0000" counts as a zeroed competence and passes; when false, it fails
  // the format rule with "0034".
  bool zerada;
  // Empty means the competence must pass; the test checks both the boolean result and that
  // CodigoErro equals this text.
  const char* codigo;
};

class ComplementoCompetencia : public ::testing::TestWithParam<CasoCompetencia> {};

TEST_P(ComplementoCompetencia, GivesTheCodeOfTheBrokenRuleOrNone) {
  const auto& p = GetParam();
  // A default-constructed session with no test database: these rules run only on the values set in
  // memory.
  TIbxUtils semBanco;
  TComplementoMemoria m(semBanco);  // option 02/2010, rescission 03/2024
  m.c.MesCompetencia = p.mes;
  m.c.AnoCompetencia = p.ano;
  EXPECT_EQ(m.c.ValidarCompetencia(p.zerada), std::string(p.codigo).empty()) << p.nome;
  EXPECT_EQ(m.c.CodigoErro, p.codigo) << p.nome;
}

// Codes by rule: "0034" for a month outside 01..12, letters or a year not of four digits, "0102"
// for 1966, "0395" before the option month, "0411" after the rescission month; an empty month
// passes.
INSTANTIATE_TEST_SUITE_P(Cases, ComplementoCompetencia,
                         ::testing::Values(CasoCompetencia{"valid", "05", "2015", false, ""},
                                           CasoCompetencia{"option_month", "02", "2010", false, ""},
                                           CasoCompetencia{"rescission_month", "03", "2024", false, ""},
                                           CasoCompetencia{"month_13", "13", "2015", false, "0034"},
                                           CasoCompetencia{"month_00", "00", "2015", false, "0034"},
                                           CasoCompetencia{"month_with_a_letter", "0A", "2015", false, "0034"},
                                           CasoCompetencia{"short_year", "05", "66", false, "0034"},
                                           CasoCompetencia{"year_with_a_letter", "05", "20X5", false, "0034"},
                                           CasoCompetencia{"year_1966", "05", "1966", false, "0102"},
                                           CasoCompetencia{"before_the_option", "01", "2010", false, "0395"},
                                           CasoCompetencia{"after_the_rescission", "04", "2024", false, "0411"},
                                           CasoCompetencia{"zeroed_allowed", "00", "0000", true, ""},
                                           CasoCompetencia{"zeroed_not_allowed", "00", "0000", false, "0034"},
                                           CasoCompetencia{"no_month", "", "2015", false, ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoRemuneracao {
  const char* mes;
  const char* ano;
  double valor;
  const char* codigo;
};

class ComplementoRemuneracao : public ::testing::TestWithParam<CasoRemuneracao> {};

TEST_P(ComplementoRemuneracao, GivesTheCodeOfTheBrokenRuleOrNone) {
  const auto& p = GetParam();
  TIbxUtils semBanco;
  TComplementoMemoria m(semBanco);
  m.c.MesCompetencia = p.mes;
  m.c.AnoCompetencia = p.ano;
  m.c.Remuneracao = p.valor;
  EXPECT_EQ(m.c.ValidarRemuneracao(), std::string(p.codigo).empty());
  EXPECT_EQ(m.c.CodigoErro, p.codigo);
}

// A remuneration of 0.01 on a zeroed competence gives "0355"; zero on a real competence gives
// "0356", and so does "00" with year 2015, because only the full "00"/"0000" pair counts as
// zeroed.
INSTANTIATE_TEST_SUITE_P(Cases, ComplementoRemuneracao,
                         ::testing::Values(CasoRemuneracao{"05", "2015", 100, ""}, CasoRemuneracao{"00", "0000", 0, ""},
                                           CasoRemuneracao{"00", "0000", 0.01, "0355"},
                                           CasoRemuneracao{"05", "2015", 0, "0356"},
                                           CasoRemuneracao{"00", "2015", 0, "0356"}));

TEST(ComplementoSaldo, AllowedWithoutADissidioAndNotForI3) {
  TIbxUtils semBanco;
  TComplementoMemoria m(semBanco);
  EXPECT_TRUE(m.c.ValidarComplementoPermitido());
  // Any dissidio date on the rescission refuses the complement with "0489".
  m.c.Rescisao().DT_DISSIDIO = D(20, 3, 2024);
  EXPECT_FALSE(m.c.ValidarComplementoPermitido());
  EXPECT_EQ(m.c.CodigoErro, "0489");
  // Cleared so the second refusal below comes from the movement code alone.
  m.c.Rescisao().DT_DISSIDIO = 0;
  m.c.Vinculo().CodigoMovimentacao = "i3";
  EXPECT_FALSE(m.c.ValidarComplementoPermitido());
  EXPECT_EQ(m.c.CodigoErro, "0489");
}

// ------------------------------------------------------------- storage

// Two links of employer A and one of employer B, each with its rescission row.
class ComplementoBanco : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};
  // a1 and a2 share employer A and b1 is under employer B, so the employer filter can be seen
  // reaching one link but not the other.
  TChaveVinculo a1 = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  TChaveVinculo a2 = Chave(CnpjA, PisB, 1, D(1, 2, 2010));
  TChaveVinculo b1 = Chave(CnpjB, PisC, 1, D(1, 2, 2010));

  void SetUp() override {
    InserirEmpresa(db, 1, CnpjA, "E");
    InserirEmpresa(db, 1, CnpjB, "E");
    for (auto pis : {PisA, PisB, PisC}) InserirTrabalhador(db, pis);
    InserirVinculo(db, a1);
    InserirVinculo(db, a2);
    InserirVinculo(db, b1);
    // Indexes 0.5 for 01/2023 and 0.25 for 02/2023 give the totals below: 1000 → 80.00 + 40.00 =
    // 120.00; 500 → 40.00 + 10.00 = 50.00.
    InserirSimplificado(db, kEdital, D(1, 1, 2023), 0.5);
    InserirSimplificado(db, kEdital, D(1, 2, 2023), 0.25);
  }

  // A complement loaded by its link (option date and category from the database).
  void Incluir(const TChaveVinculo& chave, int numero, int ano, int mes, double remuneracao) {
    // CarregaRelacionados is left at its default here, so the option date and category come from
    // the stored link, unlike TComplementoMemoria.
    TComplementoSaldo c(db.Sessao());
    c.DataEdital = kEdital;
    c.DefinirChave(chave);
    c.NumeroComplemento = std::to_string(numero);
    c.AnoCompetencia = std::to_string(ano);
    c.MesCompetencia = (mes < 10 ? "0" : "") + std::to_string(mes);
    c.Remuneracao = remuneracao;
    // Being ASSERT in a void helper, a failure stops only this helper; CodigoErro is printed to
    // show which rule refused.
    ASSERT_TRUE(c.Incluir()) << c.CodigoErro;
  }

  // "NULL" or the amount with two decimals.
  static std::string Valor(const TCampo& campo) {
    if (campo.IsNull()) return "NULL";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", campo.AsFloat());
    return buf;
  }
  std::string Total(const TChaveVinculo& chave) {
    auto r = db.Sessao().AbrirConsulta("SELECT VR_DEPOSITO_CMPLO_SALDO FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " +
                                       chave.Condicao());
    return Valor(r->Campo("VR_DEPOSITO_CMPLO_SALDO"));
  }
  // Order by number, year and month keeps the string stable; a link with no complements gives "".
  std::string Depositos(const TChaveVinculo& chave) {
    auto r = db.Sessao().AbrirConsulta("SELECT VR_DEPOSITO FROM ZQMTBG07_COMPLEMENTO_SALDO WHERE " + chave.Condicao() +
                                       " ORDER BY NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA");
    std::string s;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) s += (s.empty() ? "" : " ") + Valor(r->Campo("VR_DEPOSITO"));
    return s;
  }
};

TEST_F(ComplementoBanco, InsertsWithTheCalculatedDepositAndTheLinksTotal) {
  Incluir(a1, 1, 2023, 1, 1000);  // 80,00 + 40,00
  Incluir(a1, 2, 2023, 2, 500);   // 40,00 + 10,00
  EXPECT_EQ(Depositos(a1), "120.00 50.00");
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO WHERE NU_COMPLEMENTO = 2 AND AA_COMPETENCIA = 2023 AND "
                      "MM_COMPETENCIA = 2 AND VR_REMUNERACAO = 500"),
            1);
  TComplementoSaldo c(db.Sessao());
  c.DefinirChave(a1);
  // Inserting does not write the total: it appears only after AtualizarTotalRescisao, and only on
  // a1's rescission row.
  ASSERT_TRUE(c.AtualizarTotalRescisao());
  EXPECT_EQ(Total(a1), "170.00");
  EXPECT_EQ(Total(a2), "NULL");
  EXPECT_TRUE(c.ExisteComplemento());
  c.DefinirChave(a2);
  EXPECT_FALSE(c.ExisteComplemento());
}

TEST_F(ComplementoBanco, LoadsTheComplementsInOrderAndAnEmptyRowWithoutComplements) {
  // Inserted in reverse order to show that loading sorts by complement number.
  Incluir(a1, 2, 2023, 2, 500);
  Incluir(a1, 1, 2023, 1, 1000);
  TComplementoSaldo c(db.Sessao());
  c.DefinirChave(a1);
  ASSERT_TRUE(c.CarregarComplementos());
  EXPECT_EQ(c.QuantidadeRegistros(), 2);
  EXPECT_EQ(c.NumeroComplemento, "1");
  EXPECT_EQ(c.AnoCompetencia, "2023");
  EXPECT_EQ(c.MesCompetencia, "01");
  EXPECT_DOUBLE_EQ(c.Deposito, 120.00);
  c.NumeroComplemento = "2";
  // Loads only the complement whose number was just set, so one record is left.
  ASSERT_TRUE(c.CarregarComplemento());
  EXPECT_EQ(c.QuantidadeRegistros(), 1);
  EXPECT_EQ(c.MesCompetencia, "02");

  // A link with no complements still loads one record with an empty number and the key kept.
  c.DefinirChave(a2);
  ASSERT_TRUE(c.CarregarComplementos());
  EXPECT_EQ(c.QuantidadeRegistros(), 1);
  EXPECT_EQ(c.NumeroComplemento, "");
  EXPECT_EQ(c.Chave(), a2);
}

TEST_F(ComplementoBanco, DeletesOneOrAllAndUpdatesTheTotal) {
  Incluir(a1, 1, 2023, 1, 1000);
  Incluir(a1, 2, 2023, 2, 500);
  TComplementoSaldo c(db.Sessao());
  c.DefinirChave(a1);
  c.NumeroComplemento = "1";
  c.AnoCompetencia = "2023";
  c.MesCompetencia = "01";
  // The first argument false deletes only the complement set above; the total of 170.00 falls to
  // the 50.00 that remains.
  ASSERT_TRUE(c.Excluir(false, true));
  EXPECT_EQ(Depositos(a1), "50.00");
  EXPECT_EQ(Total(a1), "50.00");
  // With the first argument true every complement of a1 goes, and the total becomes NULL rather
  // than 0.00.
  ASSERT_TRUE(c.Excluir(true, true));
  EXPECT_EQ(Depositos(a1), "");
  EXPECT_EQ(Total(a1), "NULL");
}

// A link whose complements were deleted must not keep its old total: it would
// still be added to the base of the rescission fine.
TEST_F(ComplementoBanco, TotalsRewriteEveryLinkOfTheFilterEvenThoseWithoutComplements) {
  Incluir(a1, 1, 2023, 1, 1000);
  // Puts a stale 50 on every rescission row, so each filter shows which rows it rewrites.
  db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 50");
  TComplementoSaldo c(db.Sessao());

  // a2 has no complements, so its 50 becomes NULL; a1 and b1, outside the filter, keep 50.
  ASSERT_TRUE(c.AtualizarTotais(TFiltroComplementos::Vinculo(a2)));
  EXPECT_EQ(Total(a1), "50.00");
  EXPECT_EQ(Total(a2), "NULL");
  EXPECT_EQ(Total(b1), "50.00");

  // The employer filter rewrites a1 with its real 120.00 but leaves b1, of employer B, at 50.
  ASSERT_TRUE(c.AtualizarTotais(TFiltroComplementos::Empresa(1, CnpjA)));
  EXPECT_EQ(Total(a1), "120.00");
  EXPECT_EQ(Total(b1), "50.00");

  const uint64_t antes = db.Sessao().ContadorComandos();
  ASSERT_TRUE(c.AtualizarTotais(TFiltroComplementos::Todos()));
  // All links are rewritten by exactly one command, which also clears b1's stale total.
  EXPECT_EQ(db.Sessao().ContadorComandos() - antes, 1u);
  EXPECT_EQ(Total(b1), "NULL");
}

TEST_F(ComplementoBanco, RecalculatesOnlyTheOpenLinksReadingEachIndexOnce) {
  Incluir(a1, 1, 2023, 1, 1000);
  Incluir(a2, 1, 2023, 2, 1000);
  Incluir(b1, 1, 2023, 1, 1000);
  db.Executar("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 1");
  // State 1 still counts as open and is recalculated; state 2 on b1 marks the link as closed.
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE " + a2.Condicao());
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE " + b1.Condicao());

  TComplementoSaldo c(db.Sessao());
  c.DataEdital = kEdital;
  ASSERT_TRUE(c.RecalcularComplementos(TFiltroComplementos::Todos()));
  EXPECT_EQ(Depositos(a1), "120.00");
  // a2's competence is 02/2023: 1000 × 8 % = 80.00, plus 80.00 × 0.25 = 20.00, gives 100.00.
  EXPECT_EQ(Depositos(a2), "100.00");
  EXPECT_EQ(Depositos(b1), "1.00");             // closed: keeps the deposit of its closing
  EXPECT_EQ(c.ConsultasUltimoRecalculo(), 2u);  // the complements, then the edition's indexes

  db.Executar("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 1");
  // The same object is reused: the filter limits the rewrite to a2, and a1 keeps the 1.00 set just
  // above.
  ASSERT_TRUE(c.RecalcularComplementos(TFiltroComplementos::Vinculo(a2)));
  EXPECT_EQ(Depositos(a1), "1.00");
  EXPECT_EQ(Depositos(a2), "100.00");
  EXPECT_EQ(c.ConsultasUltimoRecalculo(), 1u);  // indexes already read by this object
}

TEST_F(ComplementoBanco, RecalculationGoesOnWithTheRestWhenADepositFails) {
  Incluir(a1, 1, 2023, 1, 1000);
  Incluir(a2, 1, 2023, 2, 1000);
  // Month 13 on a1 cannot get a deposit; a2 is still recalculated, and the call returns false with
  // "0372" while a1 keeps 1.00.
  db.Executar("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET MM_COMPETENCIA = 13, VR_DEPOSITO = 1 WHERE " + a1.Condicao());
  db.Executar("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 1 WHERE " + a2.Condicao());
  TComplementoSaldo c(db.Sessao());
  c.DataEdital = kEdital;
  EXPECT_FALSE(c.RecalcularComplementos(TFiltroComplementos::Todos()));
  EXPECT_EQ(c.CodigoErro, "0372");
  EXPECT_EQ(Depositos(a1), "1.00");
  EXPECT_EQ(Depositos(a2), "100.00");
}

// A database that fails while a deposit is computed gives "0144", never the
// "0372" of a deposit that cannot be computed: not when inserting, and not when
// recomputing, whatever the order of the rows (complements of A1 and B1 with a
// month that has no deposit, A2's in between).
struct CasoFalhaBanco {
  const char* nome;
  // The statement dropped here makes one of the tables read by the deposit calculation fail.
  const char* comando;  // what breaks the database
};

// Combines the storage fixture with the parameters, so each case gets a fresh database with the
// three links.
class ComplementoFalhaBanco : public ComplementoBanco, public ::testing::WithParamInterface<CasoFalhaBanco> {};

TEST_P(ComplementoFalhaBanco, GivesADatabaseErrorNotAnIndexError) {
  Incluir(a1, 1, 2023, 1, 1000);
  Incluir(a2, 1, 2023, 2, 1000);
  Incluir(b1, 1, 2023, 1, 1000);
  db.Executar("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET MM_COMPETENCIA = 13 WHERE " + a1.Condicao());
  db.Executar("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET MM_COMPETENCIA = 13 WHERE " + b1.Condicao());
  db.Executar("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 1");
  db.Executar(GetParam().comando);

  TComplementoSaldo c(db.Sessao());
  c.DataEdital = kEdital;
  c.DefinirChave(a2);
  c.NumeroComplemento = "2";
  c.AnoCompetencia = "2023";
  c.MesCompetencia = "01";
  c.Remuneracao = 1000;
  // The insert needs the dropped table, so it fails with "0144" and writes no complement number 2.
  EXPECT_FALSE(c.Incluir());
  EXPECT_EQ(c.CodigoErro, "0144");
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO WHERE NU_COMPLEMENTO = 2"), 0);

  TComplementoSaldo recalculo(db.Sessao());
  recalculo.DataEdital = kEdital;
  EXPECT_FALSE(recalculo.RecalcularComplementos(TFiltroComplementos::Todos()));
  EXPECT_EQ(recalculo.CodigoErro, "0144");
  // Although a2's own row could be computed, it keeps 1.00, and no 372 inconsistency is recorded
  // for a1's or b1's month 13.
  EXPECT_EQ(Depositos(a2), "1.00");
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComplementoFalhaBanco,
                         ::testing::Values(CasoFalhaBanco{"aliquots", "DROP TABLE ZQMTBT14_ALIQUOTA_CALCULO_DPSTO"},
                                           CasoFalhaBanco{"indexes", "DROP TABLE ZQMTBT17_INDICE_SIMPLIFICADO"}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
