// Opening the movement: the payment date's checks with their messages (FE0063,
// FE0062, FE0397, FE0201 with the valid period) and the opening row written
// through the responsible.
#include <gtest/gtest.h>

#include <memory>

#include "app/Global.h"
#include "calculation/AberturaMovimento.h"
#include "core/tree/CenarioArvore.h"
#include "support/MensageiroRoteiro.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

class AberturaMovimentoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<TBancoTeste>(NomeTesteAtual());
    InserirResponsavel(*db);
    // The February 2024 edition: collection dates from Thursday 15/02 to Friday
    // 08/03, the payment window it accepts and shows.
    for (const char* d : {"2024-02-15", "2024-02-16", "2024-03-08"})
      db->Executar(
          "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, "
          "IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ('2024-02-01', '" +
          std::string(d) + "', 0.01, 0.02, 0.03)");
  }
  void TearDown() override { db->Sessao().Datas().Pagamento = DataNula; }

  std::unique_ptr<TBancoTeste> db;
  TMensageiroRoteiro msg;
};

struct TCasoData {
  const char* nome;
  TDataHora data;
  ResultadoAbertura resultado;
  const char* mensagem;  // beginning of the text shown; empty when none
};

class PaymentDate : public AberturaMovimentoTest, public ::testing::WithParamInterface<TCasoData> {};

TEST_P(PaymentDate, IsRefusedWithItsMessageAndNothingIsStored) {
  const auto& c = GetParam();
  TAberturaMovimento abertura(db->Sessao(), msg);
  EXPECT_EQ(abertura.SalvarDataPagamento(c.data), c.resultado);
  ASSERT_EQ(msg.Mensagens().size(), 1u);
  EXPECT_EQ(msg.Ultima().texto.rfind(c.mensagem, 0), 0u) << msg.Ultima().texto;
  EXPECT_EQ(db->Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
  EXPECT_EQ(db->Sessao().Datas().Pagamento, DataNula);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentDate,
    ::testing::Values(TCasoData{"invalid", DataInvalida, ResultadoAbertura::DataInvalida, "FE0063 - "},
                      TCasoData{"out_of_range", D(1, 1, 1900), ResultadoAbertura::ForaDoPeriodo, "FE0201 - "},
                      TCasoData{"empty", DataNula, ResultadoAbertura::DataVazia, "FE0062 - "},
                      TCasoData{"zero", 0, ResultadoAbertura::DataVazia, "FE0062 - "},
                      // Saturday inside the window.
                      TCasoData{"saturday_in_the_window", D(17, 2, 2024), ResultadoAbertura::NaoEhDiaUtil, "FE0397 - "},
                      // Carnival Tuesday, before the edition's first collection date: the
                      // period shown does not contain it.
                      TCasoData{"holiday_before_the_window", D(13, 2, 2024), ResultadoAbertura::ForaDoPeriodo,
                                "FE0201 - Data de recolhimento fora do período permitido: 15/02/2024 à 08/03/2024"},
                      TCasoData{"before_the_window", D(9, 2, 2024), ResultadoAbertura::ForaDoPeriodo,
                                "FE0201 - Data de recolhimento fora do período permitido: 15/02/2024 à 08/03/2024"},
                      TCasoData{"after_the_window", D(10, 3, 2024), ResultadoAbertura::ForaDoPeriodo,
                                "FE0201 - Data de recolhimento fora do período permitido: 15/02/2024 à 08/03/2024"},
                      // A business day inside the window that the edition has no factors for.
                      TCasoData{"business_day_without_factors", D(19, 2, 2024), ResultadoAbertura::ForaDoPeriodo,
                                "FE0201 - Data de recolhimento fora do período permitido: 15/02/2024 à 08/03/2024"}),
    [](const ::testing::TestParamInfo<TCasoData>& i) { return std::string(i.param.nome); });

// An edition whose window ends on the 20th: a Saturday between its first and its
// last collection date is a day off inside the period the refusal would show
// (FE0397), whatever the day of the month.
TEST_F(AberturaMovimentoTest, UnderAWindowEndingOnThe20thADayOffInsideThePeriodIsFE0397) {
  db->Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
  for (const char* d : {"2024-04-22", "2024-05-06", "2024-05-20"})
    db->Executar(
        "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, "
        "IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ('2024-04-01', '" +
        std::string(d) + "', 0.01, 0.02, 0.03)");
  TAberturaMovimento abertura(db->Sessao(), msg);
  EXPECT_EQ(abertura.SalvarDataPagamento(D(11, 5, 2024)), ResultadoAbertura::NaoEhDiaUtil);
  EXPECT_EQ(msg.Ultima().texto.rfind("FE0397 - ", 0), 0u) << msg.Ultima().texto;
  EXPECT_EQ(abertura.SalvarDataPagamento(D(25, 5, 2024)), ResultadoAbertura::ForaDoPeriodo);
  EXPECT_EQ(msg.Ultima().texto, "FE0201 - Data de recolhimento fora do período permitido: 22/04/2024 à 20/05/2024");
  EXPECT_EQ(abertura.SalvarDataPagamento(D(6, 5, 2024)), ResultadoAbertura::Gravada);
}

TEST_F(AberturaMovimentoTest, ADateOfTheTableOpensTheMovementAndThenChangesIt) {
  TAberturaMovimento abertura(db->Sessao(), msg);
  EXPECT_EQ(abertura.SalvarDataPagamento(D(15, 2, 2024) + 0.5), ResultadoAbertura::Gravada);
  EXPECT_TRUE(msg.Mensagens().empty());
  EXPECT_EQ(db->Sessao().Datas().Pagamento, D(15, 2, 2024));
  EXPECT_EQ(db->Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = " +
                       std::to_string(CnpjA) + " AND DT_PAGAMENTO = '2024-02-15'"),
            1);
  EXPECT_EQ(abertura.SalvarDataPagamento(D(8, 3, 2024)), ResultadoAbertura::Gravada);
  EXPECT_EQ(db->Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_EQ(db->Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2024-03-08'"), 1);
  EXPECT_EQ(db->Sessao().Datas().Pagamento, D(8, 3, 2024));
}

TEST_F(AberturaMovimentoTest, AnEmptyTableGivesThePeriodOfTheEditionMonth) {
  db->Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
  db->Sessao().Datas().EditalProrata = D(1, 2, 2024);
  TAberturaMovimento abertura(db->Sessao(), msg);
  EXPECT_EQ(abertura.SalvarDataPagamento(D(15, 2, 2024)), ResultadoAbertura::ForaDoPeriodo);
  db->Sessao().Datas().EditalProrata = DataNula;
  EXPECT_EQ(msg.Ultima().texto, "FE0201 - Data de recolhimento fora do período permitido: 10/02/2024 à 09/03/2024");
}

TEST_F(AberturaMovimentoTest, WithoutAResponsibleNothingIsStored) {
  db->Executar("DELETE FROM ZQMTBG02_EMPRESA");
  TAberturaMovimento abertura(db->Sessao(), msg);
  EXPECT_EQ(abertura.SalvarDataPagamento(D(15, 2, 2024)), ResultadoAbertura::SemResponsavel);
  EXPECT_EQ(msg.Ultima().texto, "Não existe responsável cadastrado.");
  EXPECT_EQ(db->Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
}

}  // namespace
