// The business-day calendar and the date rules on it: moving to a business day
// (with the eight-day search window), the regular due date of a competence, the
// edition regime read from the pro-rata table and the edition month of a payment.
#include <gtest/gtest.h>

#include <memory>

#include "calculation/DiaUtil.h"
#include "support/BancoTeste.h"
#include "support/DatasTeste.h"

using namespace tuvo;

namespace {

using tuvo::teste::D;

std::string DataTexto(TDataHora d) { return datas::Formatar("dd/mm/yyyy", d); }

class DiaUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual()); }

  // Replaces the delivered calendar by the given days.
  void Calendario(std::initializer_list<TDataHora> dias) {
    db->Executar("DELETE FROM ZQMTBT15_DIA_UTIL");
    for (const auto d : dias)
      db->Executar("INSERT INTO ZQMTBT15_DIA_UTIL (DT_UTIL) VALUES ('" + datas::Formatar("yyyy-mm-dd", d) + "')");
  }
  void Prorata(std::initializer_list<TDataHora> recolhimentos) {
    db->Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
    for (const auto d : recolhimentos)
      db->Executar(
          "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES) VALUES "
          "('2024-03-01', '" +
          datas::Formatar("yyyy-mm-dd", d) + "', 0.08)");
  }

  std::unique_ptr<teste::TBancoTeste> db;
};

}  // namespace

// The delivered calendar: weekends and the 2024 Carnival are skipped.
TEST_F(DiaUtilTest, AdjustsToThePreviousOrNextBusinessDay) {
  TDiaUtil cal(db->Sessao());
  ASSERT_TRUE(cal.Carregado());
  struct Caso {
    TDataHora d;
    TDataHora anterior, posterior;
  };
  const Caso casos[] = {
      {D(15, 3, 2024), D(15, 3, 2024), D(15, 3, 2024)},        // a business day is itself
      {D(17, 3, 2024), D(15, 3, 2024), D(18, 3, 2024)},        // Sunday
      {D(16, 3, 2024), D(15, 3, 2024), D(18, 3, 2024)},        // Saturday
      {D(12, 2, 2024), D(9, 2, 2024), D(14, 2, 2024)},         // Carnival Monday
      {D(1, 1, 2022), D(31, 12, 2021), D(3, 1, 2022)},         // New Year on a Saturday
      {D(17, 3, 2024) + 0.5, D(15, 3, 2024), D(18, 3, 2024)},  // a time of day is dropped
  };
  for (const auto& c : casos) {
    EXPECT_EQ(cal.DiaUtilAnterior(c.d), c.anterior) << DataTexto(c.d);
    EXPECT_EQ(cal.DiaUtilPosterior(c.d), c.posterior) << DataTexto(c.d);
    EXPECT_EQ(cal.AjustarDiaUtil(false, c.d), c.anterior) << DataTexto(c.d);
    EXPECT_EQ(cal.AjustarDiaUtil(true, c.d), c.posterior) << DataTexto(c.d);
  }
}

TEST_F(DiaUtilTest, WithoutABusinessDayWithinEightDaysGivesTheDateItself) {
  // Friday 08/03/2024 is the only business day; Sunday 17/03 is nine days later.
  Calendario({D(8, 3, 2024)});
  TDiaUtil cal(db->Sessao());
  EXPECT_EQ(cal.DiaUtilAnterior(D(10, 3, 2024)), D(8, 3, 2024));
  EXPECT_EQ(cal.AjustarDiaUtil(false, D(15, 3, 2024)), D(8, 3, 2024));  // seven days back: still found
  EXPECT_EQ(cal.DiaUtilAnterior(D(17, 3, 2024)), 0);
  EXPECT_EQ(cal.AjustarDiaUtil(false, D(17, 3, 2024)), D(17, 3, 2024));
  EXPECT_EQ(cal.DiaUtilPosterior(D(1, 3, 2024)), D(8, 3, 2024));
  EXPECT_EQ(cal.DiaUtilPosterior(D(29, 2, 2024)), 0);
  EXPECT_EQ(cal.AjustarDiaUtil(true, D(29, 2, 2024)), D(29, 2, 2024));
}

TEST_F(DiaUtilTest, WithoutLoadingTheCalendarNothingIsFoundInMemory) {
  TDiaUtil cal(db->Sessao(), false);
  EXPECT_FALSE(cal.Carregado());
  EXPECT_EQ(cal.DiaUtilAnterior(D(15, 3, 2024)), 0);
  EXPECT_EQ(cal.AjustarDiaUtil(true, D(17, 3, 2024)), D(17, 3, 2024));
  // EhDiaUtil asks the table instead.
  EXPECT_TRUE(cal.EhDiaUtil(D(15, 3, 2024)));
  EXPECT_FALSE(cal.EhDiaUtil(D(17, 3, 2024)));
}

TEST_F(DiaUtilTest, IsBusinessDayIgnoresTheTimeAndRefusesHolidaysAndTheNullDate) {
  TDiaUtil cal(db->Sessao());
  EXPECT_TRUE(cal.EhDiaUtil(D(15, 3, 2024)));
  EXPECT_TRUE(cal.EhDiaUtil(D(15, 3, 2024) + 0.9));
  EXPECT_FALSE(cal.EhDiaUtil(D(29, 3, 2024)));  // Good Friday
  EXPECT_FALSE(cal.EhDiaUtil(DataNula));
}

TEST_F(DiaUtilTest, RegularDueDateIsThe7thOfTheNextMonthOrTheBusinessDayBefore) {
  TDiaUtil cal(db->Sessao());
  EXPECT_EQ(cal.VencimentoRegular(D(15, 3, 2024)), D(5, 4, 2024));   // 07/04/2024 is a Sunday
  EXPECT_EQ(cal.VencimentoRegular(D(1, 5, 2024)), D(7, 6, 2024));    // a Friday
  EXPECT_EQ(cal.VencimentoRegular(D(10, 12, 2024)), D(7, 1, 2025));  // across the year
  EXPECT_EQ(cal.VencimentoRegular(D(31, 1, 2024)), D(7, 2, 2024));
}

TEST_F(DiaUtilTest, NewProRataRegimeFollowsTheLatestCollectionDate) {
  TDiaUtil cal(db->Sessao());
  Prorata({});
  EXPECT_FALSE(cal.RegimeProrataNovo());
  Prorata({D(21, 3, 2024), D(20, 4, 2024)});
  EXPECT_TRUE(cal.RegimeProrataNovo());
  Prorata({D(10, 4, 2024), D(9, 5, 2024)});
  EXPECT_FALSE(cal.RegimeProrataNovo());
  Prorata({D(19, 4, 2024)});
  EXPECT_FALSE(cal.RegimeProrataNovo());
  EXPECT_FALSE(TDiaUtil::RegimeProrataNovo(DataNula));
}

TEST_F(DiaUtilTest, EditionMonthOfThePaymentDate) {
  struct Caso {
    TDataHora pagamento;
    bool regimeNovo;
    TDataHora edital;
  };
  const Caso casos[] = {
      {D(20, 5, 2024), true, D(1, 4, 2024)},    {D(21, 5, 2024), true, D(1, 5, 2024)},
      {D(20, 4, 2024), true, D(1, 3, 2024)},    {D(15, 1, 2024), true, D(1, 3, 2024)},
      {D(21, 4, 2024), true, D(1, 4, 2024)},    {D(9, 5, 2024), false, D(1, 4, 2024)},
      {D(10, 5, 2024), false, D(1, 5, 2024)},   {D(5, 1, 2024), false, D(1, 12, 2023)},
      {D(31, 12, 2023), false, D(1, 12, 2023)},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TDiaUtil::MesEditalDoPagamento(c.pagamento, c.regimeNovo), c.edital)
        << DataTexto(c.pagamento) << (c.regimeNovo ? " novo" : " antigo");

  // The regime is read from the pro-rata table.
  TDiaUtil cal(db->Sessao());
  Prorata({D(21, 4, 2024), D(20, 5, 2024)});
  EXPECT_EQ(cal.MesEditalDoPagamento(D(20, 5, 2024)), D(1, 4, 2024));
  Prorata({D(10, 5, 2024)});
  EXPECT_EQ(cal.MesEditalDoPagamento(D(20, 5, 2024)), D(1, 5, 2024));
}

TEST_F(DiaUtilTest, PaymentInsideTheEditionWindow) {
  TDiaUtil cal(db->Sessao());
  Prorata({});
  EXPECT_FALSE(cal.PagamentoNaJanelaDoEdital(D(15, 3, 2024)));
  // Rows of one edition from 11/03 to 08/04: the window is those dates, the
  // period the opening's refusal shows and the payroll import accepts.
  Prorata({D(8, 4, 2024), D(11, 3, 2024)});
  EXPECT_FALSE(cal.PagamentoNaJanelaDoEdital(D(10, 3, 2024)));
  EXPECT_TRUE(cal.PagamentoNaJanelaDoEdital(D(11, 3, 2024)));
  EXPECT_TRUE(cal.PagamentoNaJanelaDoEdital(D(16, 3, 2024)));  // a Saturday between them
  EXPECT_TRUE(cal.PagamentoNaJanelaDoEdital(D(8, 4, 2024) + 0.5));
  EXPECT_FALSE(cal.PagamentoNaJanelaDoEdital(D(9, 4, 2024)));
}
