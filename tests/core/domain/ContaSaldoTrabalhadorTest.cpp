// The worker's fund accounts loaded from the bank: field rules, loads, the
// balance questions, the insert that updates the rescission balance and the
// deletion row by row.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

struct CasoConta {
  int situacao;
  int64_t numero;
  double saldo;
  int situacaoPis;
  int mes;
  int ano;
  // "-" marks a rule that passed; otherwise CodigoErro read right after that rule.
  const char* codigos;  // the codes left by the six rules, in order, joined by "/"
};

class RegrasConta : public ::testing::TestWithParam<CasoConta> {};

TEST_P(RegrasConta, InTheOrderOfTheBalanceLoad) {
  TIbxUtils sessao;
  TContaSaldoTrabalhador c(sessao);
  c.NU_SITUACAO_CONTA_EMPREGADO = GetParam().situacao;
  c.NU_EMPREGADO_TORVI = GetParam().numero;
  c.VR_SALDO_RESCISORIO = GetParam().saldo;
  c.NU_SITUACAO_PIS = GetParam().situacaoPis;
  c.MM_MAIOR_COMPETENCIA = GetParam().mes;
  c.AA_MAIOR_COMPETENCIA = GetParam().ano;
  // A valid interest date, so the sixth rule passes in every case and only the first five vary.
  c.DT_CREDITO_JUROS = D(10, 2, 2024);
  std::string codigos;
  // Reads CodigoErro only after a failed call, so a rule's code never leaks into the next slot.
  auto junta = [&](bool ok) { codigos += (codigos.empty() ? "" : "/") + (ok ? std::string("-") : c.CodigoErro); };
  junta(c.ValidarSituacaoConta());
  junta(c.ValidarNumeroEmpregadoTorvi());
  junta(c.ValidarSaldo());
  junta(c.ValidarSituacaoPis());
  junta(c.ValidarMaiorCompetencia());
  junta(c.ValidarDataCreditoJuros());
  EXPECT_EQ(codigos, GetParam().codigos);
}

// With account situation 3, a number, a balance or a PIS situation other than zero fails ("0282",
// "0379", "0345"). Year 1966 gives "0102" even with month 13, so the year is checked before the
// month.
INSTANTIATE_TEST_SUITE_P(Cases, RegrasConta,
                         ::testing::Values(CasoConta{0, 123, 150, 1, 2, 2024, "-/-/-/-/-/-"},
                                           CasoConta{3, 0, 0, 0, 0, 0, "-/-/-/-/-/-"},
                                           CasoConta{3, 0, 0, 0, 5, 0, "-/-/-/-/0286/-"},
                                           CasoConta{3, 55, 10, 1, 0, 2020, "-/0282/0379/0345/0286/-"},
                                           CasoConta{4, 1, 0, 1, 2, 2024, "0216/-/-/-/-/-"},
                                           CasoConta{1, 1, 0, 3, 2, 2024, "-/-/-/0285/-/-"},
                                           CasoConta{0, 1, 0, 1, 0, 1966, "-/-/-/-/0102/-"},
                                           CasoConta{0, 1, 0, 1, 13, 2024, "-/-/-/-/0034/-"},
                                           CasoConta{0, 1, 0, 1, 13, 1966, "-/-/-/-/0102/-"}));

TEST(RegrasConta, InterestCreditDateDependsOnTheOccurrence) {
  TIbxUtils sessao;
  TContaSaldoTrabalhador c(sessao);
  struct {
    int ocorrencia;
    TDataHora data;
    const char* codigo;
  } casos[] = {{0, D(10, 2, 2024), ""}, {0, D(31, 12, 1966), "0369"}, {0, 0, "0369"},
               {0, DataNula, "0369"},   {3, D(10, 2, 2024), "0346"},  {3, 0, ""}};
  for (const auto& x : casos) {
    c.NU_SITUACAO_CONTA_EMPRESA = x.ocorrencia;
    c.DT_CREDITO_JUROS = x.data;
    // The result is ignored; cases that pass expect "", so a passing call must clear the code left
    // by the previous case.
    c.ValidarDataCreditoJuros();
    EXPECT_EQ(c.CodigoErro, x.codigo) << x.ocorrencia << " " << x.data;
  }
}

class ContaTest : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};
  TChaveVinculo a1 = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  // A second link of category 11 under the same employer, opened a year later, for loads and
  // deletes that must tell links apart.
  TChaveVinculo a11 = Chave(CnpjA, PisB, 11, D(1, 2, 2011));

  void SetUp() override {
    InserirEmpresa(db, 1, CnpjA, "E");
    InserirTrabalhador(db, PisA, "JOSE DA SILVA");
    InserirTrabalhador(db, PisB, "MARIA SOUZA");
  }
  // A fresh object per call, so loads and deletes in one test do not share a cursor or error code.
  std::unique_ptr<TContaSaldoTrabalhador> Conta(const TChaveVinculo& c) {
    auto conta = std::make_unique<TContaSaldoTrabalhador>(db.Sessao());
    conta->DefinirChave(c);
    return conta;
  }
};

TEST_F(ContaTest, InsertStoresEverythingAndUpdatesTheRescissionBalance) {
  InserirVinculo(db, a11);
  auto c = Conta(a11);
  c->NO_EMPREGADO = "MARIA SOUZA DA BANCA";
  c->NU_EMPREGADO_TORVI = 1;
  c->NU_SITUACAO_PIS = 1;
  c->VR_SALDO_RESCISORIO = 100;
  c->AA_MAIOR_COMPETENCIA = 2024;
  c->MM_MAIOR_COMPETENCIA = 2;
  c->DT_GRAVACAO_ARQUIVO = D(1, 3, 2024);
  c->NU_EMPRESA_TORVI = 777;
  c->DT_CREDITO_JUROS = D(10, 2, 2024);
  // One object inserts three accounts, changing only the number, PIS situation and balance between
  // calls; the last call passes true.
  ASSERT_TRUE(c->Incluir(false));
  c->NU_EMPREGADO_TORVI = 2;
  c->NU_SITUACAO_PIS = 2;
  c->VR_SALDO_RESCISORIO = 50;
  ASSERT_TRUE(c->Incluir(false));
  c->NU_EMPREGADO_TORVI = 3;
  c->NU_SITUACAO_PIS = 1;
  c->VR_SALDO_RESCISORIO = 0;
  ASSERT_TRUE(c->Incluir(true));

  // SomaSaldos adds every stored balance: 100 + 50 + 0 = 150.
  EXPECT_DOUBLE_EQ(c->SomaSaldos(), 150);
  TRescisao r(db.Sessao());
  r.CarregarPorVinculo(a11);
  // After the three inserts, the rescission row holds 100 with origin "C", not the 150 sum.
  EXPECT_DOUBLE_EQ(r.VR_SALDO_RESCISORIO, 100);
  EXPECT_EQ(r.IC_ORIGEM_SALDO_RESCISORIO, "C");

  auto lida = Conta(a11);
  ASSERT_TRUE(lida->CarregarPorVinculo());
  ASSERT_EQ(lida->QuantidadeRegistros(), 3);
  ASSERT_TRUE(lida->LocalizarConta(TChaveVinculo(1, CnpjA, PisB, 11, D(1, 2, 2011)), 2));
  EXPECT_DOUBLE_EQ(lida->VR_SALDO_RESCISORIO, 50);
  EXPECT_EQ(lida->NU_SITUACAO_PIS, 2);
  // The load returns the name from the worker table, not the NO_EMPREGADO given on insert.
  EXPECT_EQ(lida->NO_EMPREGADO, "MARIA SOUZA");  // the registered name
  EXPECT_EQ(lida->AA_MAIOR_COMPETENCIA, 2024);
  EXPECT_EQ(lida->MM_MAIOR_COMPETENCIA, 2);
  EXPECT_EQ(lida->DT_GRAVACAO_ARQUIVO, D(1, 3, 2024));
  EXPECT_EQ(lida->DT_CREDITO_JUROS, D(10, 2, 2024));
  EXPECT_EQ(lida->NU_EMPRESA_TORVI, 777);
  // A number the link does not have returns false.
  EXPECT_FALSE(lida->LocalizarConta(TChaveVinculo(1, CnpjA, PisB, 11, D(1, 2, 2011)), 9));
  EXPECT_EQ(lida->Vinculo().CodigoMovimentacao, "I1");
  EXPECT_EQ(lida->Trabalhador().Nome, "MARIA SOUZA");
  EXPECT_DOUBLE_EQ(lida->Rescisao().VR_SALDO_RESCISORIO, 100);
}

TEST_F(ContaTest, BalanceQuestions) {
  auto c = Conta(a1);
  EXPECT_DOUBLE_EQ(c->SomaSaldos(), 0);
  EXPECT_FALSE(c->ExisteSaldoPositivo());
  InserirConta(db, a1, 1, 0, 1);
  EXPECT_FALSE(c->ExisteSaldoPositivo());
  InserirConta(db, a1, 2, 10, 1);
  EXPECT_TRUE(c->ExisteSaldoPositivo());
  EXPECT_FALSE(c->ExisteSaldoPis2());
  InserirConta(db, a1, 3, 5, 2);
  EXPECT_TRUE(c->ExisteSaldoPis2());
  EXPECT_DOUBLE_EQ(c->SomaSaldos(), 15);
  db.Executar("DROP TABLE ZQMTBG10_CONTA_EMPREGADO_VELK");
  // With the account table gone, SomaSaldos gives 0 and ExisteSaldoPositivo false instead of
  // reporting an error, unlike the loads below.
  EXPECT_DOUBLE_EQ(c->SomaSaldos(), 0);
  EXPECT_FALSE(c->ExisteSaldoPositivo());
}

TEST_F(ContaTest, LoadsLeaveOutAccountsNotFoundUnlessAsked) {
  InserirConta(db, a1, 1, 10, 1);
  // Account inserted with the extra argument 3; the default load of a1 and the list {1, 2, 3} each
  // return one of a1's two accounts, while {0, 3} returns both.
  InserirConta(db, a1, 0, 0, 0, 3);
  InserirConta(db, a11, 2, 20, 1);
  InserirConta(db, Chave(CnpjB, PisA, 1, D(1, 2, 2010)), 4, 40, 1);
  auto c = Conta(a1);
  ASSERT_TRUE(c->CarregarPorVinculo());
  EXPECT_EQ(c->QuantidadeRegistros(), 1);
  ASSERT_TRUE(c->CarregarPorVinculo({1, 2, 3}));
  EXPECT_EQ(c->QuantidadeRegistros(), 1);
  ASSERT_TRUE(c->CarregarPorVinculo({0, 3}));
  EXPECT_EQ(c->QuantidadeRegistros(), 2);
  // The ordering text is placed in the query, so a descending balance puts a11's 20 first among
  // employer A's two accounts returned.
  ASSERT_TRUE(c->CarregarPorEmpresa("CTAEPR.VR_SALDO_RESCISORIO DESC"));
  ASSERT_EQ(c->QuantidadeRegistros(), 2);
  EXPECT_DOUBLE_EQ(c->VR_SALDO_RESCISORIO, 20);
  ASSERT_TRUE(c->CarregarPorPis(PisA, "CTAEPR.NU_INSCRICAO"));
  EXPECT_EQ(c->QuantidadeRegistros(), 2);
  db.Executar("DROP TABLE ZQMTBG10_CONTA_EMPREGADO_VELK");
  // Unlike SomaSaldos, a failed load returns false and sets "0144".
  EXPECT_FALSE(c->CarregarPorPis(PisA));
  EXPECT_EQ(c->CodigoErro, "0144");
}

TEST_F(ContaTest, LoadByMovementByStateEmployerAndNumbers) {
  TVinculoTeste participa;
  participa.estado = 1;
  InserirVinculo(db, a1, participa);
  InserirVinculo(db, a11);
  InserirVinculo(db, Chave(CnpjB, PisA, 11, D(1, 2, 2010)), participa);
  InserirConta(db, a1, 1, 10, 1);
  InserirConta(db, a1, 2, 10, 1);
  InserirConta(db, a11, 3, 20, 1);
  InserirConta(db, Chave(CnpjB, PisA, 11, D(1, 2, 2010)), 4, 40, 1);
  auto c = Conta(a1);
  // State 1 alone gives three accounts: a1's two and the employer B link's one.
  ASSERT_TRUE(c->CarregarPorMovimento({1}, false));
  EXPECT_EQ(c->QuantidadeRegistros(), 3);
  // With true the count falls to a1's two, the only state-1 link of employer A.
  ASSERT_TRUE(c->CarregarPorMovimento({1}, true));
  EXPECT_EQ(c->QuantidadeRegistros(), 2);
  // States 0 and 1 under employer A give three accounts; the numbers {2, 3} keep a1's account 2
  // and a11's account 3.
  ASSERT_TRUE(c->CarregarPorMovimento({0, 1}, true, {2, 3}));
  EXPECT_EQ(c->QuantidadeRegistros(), 2);
}

// An employer's open link must not take the accounts of its closed links along.
TEST_F(ContaTest, DeletingTheEmployersAccountsTakesOnlyThoseOfOpenLinks) {
  TVinculoTeste fechado;
  fechado.estado = 2;
  TVinculoTeste processado;
  processado.estado = 3;
  const auto aberto = Chave(CnpjA, PisC, 11, D(1, 2, 2012));
  InserirVinculo(db, a1, fechado);
  InserirVinculo(db, a11, processado);
  InserirVinculo(db, aberto);
  for (const auto& k : {a1, a11, aberto}) InserirConta(db, k, 1, 10, 1);
  InserirConta(db, Chave(CnpjB, PisA, 1, D(1, 2, 2010)), 1, 10, 1);

  auto c = Conta(aberto);
  // Only the open link's account goes; the accounts of the links in states 2 and 3 and the
  // employer B account stay, leaving three rows.
  ASSERT_TRUE(c->ExcluirContas(true, false, true));
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", aberto), 0);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", a1), 1);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", a11), 1);
  EXPECT_EQ(db.Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 3);

  // Without the restriction every account of the employer goes.
  ASSERT_TRUE(c->ExcluirContas(true, false, false));
  EXPECT_EQ(db.Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 1);
}

TEST_F(ContaTest, DeletesTheAccountsOfOneLinkAndNumber) {
  InserirVinculo(db, a11);
  InserirVinculo(db, a1);
  InserirConta(db, a11, 1, 10, 1);
  InserirConta(db, a11, 2, 10, 1);
  InserirConta(db, a1, 1, 10, 1);
  auto c = Conta(a11);
  c->NU_EMPREGADO_TORVI = 2;
  // The middle argument true limits the delete to NU_EMPREGADO_TORVI, number 2; with false the
  // link's remaining account goes and a1 is untouched.
  ASSERT_TRUE(c->ExcluirContas(false, true, true));
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", a11), 1);
  ASSERT_TRUE(c->ExcluirContas(false, false, true));
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", a11), 0);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", a1), 1);

  // A closed link keeps its accounts under the restriction.
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3");
  auto fechado = Conta(a1);
  ASSERT_TRUE(fechado->ExcluirContas(false, false, true));
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", a1), 1);

  db.Executar("DROP TABLE ZQMTBG04_VINCULO_EMPREGATICIO");
  // With the link table gone the restricted delete fails with "0144".
  EXPECT_FALSE(fechado->ExcluirContas(false, false, true));
  EXPECT_EQ(fechado->CodigoErro, "0144");
}

TEST_F(ContaTest, AFailedInsertGives0144) {
  auto c = Conta(a1);
  c->NU_TIPO_INSO_EMPRA = 1;
  db.Executar("DROP TABLE ZQMTBG06_INFORMACAO_RESCISAO");  // the update of the rescission fails
  // The rescission update fails, and the account row is not left behind either.
  EXPECT_FALSE(c->Incluir(true));
  EXPECT_EQ(c->CodigoErro, "0144");
  EXPECT_EQ(db.Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 0);
}

}  // namespace
