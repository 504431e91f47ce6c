// The balance-load consultation's flow: the company and account lists, the
// companies of a searched PIS, and the company and link deletes with their
// codes, the rescission balances recomputed, the tree's change nodes and a
// failure half-way leaving everything as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tree/CenarioArvore.h"
#include "flows/FluxoSaldoCarregado.h"
#include "persistence/IbxUtils.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Tests TFluxoSaldoCarregado against one scenario seeded in the fixture constructor: two
// companies, three workers, four links and five accounts, with the tree built before the flow. The
// listing tests read CarregarComSaldo, CarregarPorEmpresa and EmpresasDoPis. The delete tests
// script a Yes, call ExcluirEmpresa or ExcluirVinculo, and check the outcome, the code shown, the
// account rows, the rescission rows and the tree's records. CodigoMostrado takes the last
// message's text up to its first " - ", or the whole text when there is none, so codes are
// compared without their wording.
std::string CodigoMostrado(const TMensageiroRoteiro& msg) {
  const std::string& t = msg.Ultima().texto;
  return t.substr(0, t.find(" - "));
}

// BETA COMERCIO (B): ANA open with accounts of 100.00 (PIS situation 1) and
// 50.00 (situation 2) and a pending name change; BRUNO closed with 200.00.
// GAMA SERVICOS (C): CARLA open with 300.00 and ANA again with 70.00.
class FluxoSaldoCarregado : public ::testing::Test {
 protected:
  // The constructor body can use the link keys because every member, the keys included, is
  // initialized before the body runs.
  FluxoSaldoCarregado() : db(NomeTesteAtual()) {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "Beta Comercio");
    InserirEmpresa(db, 1, CnpjC, "E", "GAMA SERVICOS");
    InserirTrabalhador(db, PisA, "ANA LIMA");
    InserirTrabalhador(db, PisB, "BRUNO COSTA");
    InserirTrabalhador(db, PisC, "CARLA DIAS");
    // The first element, std::pair{ana, 0}, fixes the initializer_list's element type, and the
    // braced pairs after it are converted to that type. Bruno's link is the only one with state 2.
    for (const auto& [chave, estado] : {std::pair{ana, 0}, {bruno, 2}, {carla, 0}, {anaGama, 0}}) {
      TVinculoTeste v;
      v.estado = estado;
      v.origem = "C";
      // The seeded rescission balance of 1 reads back through SaldoRescisao as "100C", that is 100
      // cents with origin C.
      v.saldo = 1;
      InserirVinculo(db, chave, v);
    }
    // B's accounts are 100 + 50 for ana and 200 for bruno, 350 in all. C's are 300 for carla and
    // 70 for anaGama, 370 in all.
    InserirConta(db, ana, 501, 100, 1);
    InserirConta(db, ana, 888, 50, 2);  // the bank number of the pending change
    InserirConta(db, bruno, 503, 200, 1);
    InserirConta(db, carla, 504, 300, 1);
    InserirConta(db, anaGama, 505, 70, 1);
    InserirDependentes(db, ana);
    // The tree is built only after every row exists, so its records reflect the seeded accounts.
    // The flow is then built over that tree.
    arvore = std::make_unique<TArvore>(db.Sessao(), msg);
    EXPECT_TRUE(arvore->MontarArvore(visao));
    fluxo = std::make_unique<TFluxoSaldoCarregado>(*arvore, visao, db.Sessao(), msg);
  }

  // Counts the link's rows in the account table.
  int Contas(const TChaveVinculo& c) { return ContarDoVinculo(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", c); }
  // The rescission row's balance (in cents) and its origin, as "100C".
  std::string SaldoRescisao(const TChaveVinculo& c) {
    // Multiplying by 100 before the integer cast keeps two decimals as whole cents, and COALESCE
    // makes a null balance read as 0.
    auto r = db.Sessao().AbrirConsulta(
        "SELECT CAST(COALESCE(VR_SALDO_RESCISORIO, 0) * 100 AS INTEGER) AS S, IC_ORIGEM_SALDO_RESCISORIO AS O "
        "FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " +
        c.Condicao());
    return std::to_string(r->Campo("S").AsInt64()) + r->Campo("O").AsString();
  }
  // The account situation the tree keeps for the link's worker record.
  int Situacao(const TChaveVinculo& c) {
    // Scans only the worker records. It answers -2 when no record has the key, which keeps it
    // apart from the -1 the tree sets on a link left without accounts.
    for (size_t i = 0; i < arvore->Registros().size(); ++i)
      if (arvore->Registros()[i].Trabalhador() && arvore->Registros()[i].Chave == c)
        return arvore->Registros()[i].Situacao;
    return -2;
  }
  // Counts change records across the whole tree. The scenario starts with one, the pending change
  // on ana.
  int NosAlteracao() {
    int n = 0;
    for (size_t i = 0; i < arvore->Registros().size(); ++i) n += arvore->Registros()[i].Alteracao() ? 1 : 0;
    return n;
  }

  // anaGama shares ana's PIS at the other company, and it is the control that a delete at B must
  // leave untouched.
  TChaveVinculo ana = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  TChaveVinculo bruno = Chave(CnpjB, PisB, 1, D(1, 3, 2012));
  TChaveVinculo carla = Chave(CnpjC, PisC, 7, D(1, 4, 2014));
  TChaveVinculo anaGama = Chave(CnpjC, PisA, 1, D(1, 5, 2015));
  TBancoTeste db;
  TMensageiroRoteiro msg;
  TVisaoArvoreMemoria visao;
  std::unique_ptr<TArvore> arvore;
  std::unique_ptr<TFluxoSaldoCarregado> fluxo;
};

// Companies are ordered by name. B was seeded as "Beta Comercio" and is listed upper-cased, with
// balance 100 + 50 + 200 = 350 and the inscription formatted with its mask.
TEST_F(FluxoSaldoCarregado, ListsCompaniesByNameWithTheirBalances) {
  const auto lista = fluxo->CarregarComSaldo();
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0].razaoSocial, "BETA COMERCIO");
  EXPECT_DOUBLE_EQ(lista[0].saldo, 350);
  EXPECT_EQ(lista[0].InscricaoTexto(), "98.765.432/0001-98");
  EXPECT_EQ(lista[1].razaoSocial, "GAMA SERVICOS");
  EXPECT_DOUBLE_EQ(lista[1].saldo, 370);
}

TEST_F(FluxoSaldoCarregado, ListsAccountsOfTheCompanyInTheOrderAsked) {
  // Ordered by balance with false, the result runs from highest to lowest: bruno's 200 first, then
  // 100, and ana's 50 last, with PIS situation 2 and bank number 888.
  auto porSaldo = fluxo->CarregarPorEmpresa(1, CnpjB, OrdemContas::Saldo, false);
  ASSERT_EQ(porSaldo.size(), 3u);
  EXPECT_EQ(porSaldo[0].chave, bruno);
  EXPECT_DOUBLE_EQ(porSaldo[2].saldo, 50);
  EXPECT_EQ(porSaldo[2].situacaoPis, 2);
  EXPECT_EQ(porSaldo[2].numeroTorvi, 888);
  auto porPis = fluxo->CarregarPorEmpresa(1, CnpjB);
  EXPECT_EQ(porPis.front().chave, bruno);
  // The order text ends with a space. With true the order is ascending.
  EXPECT_EQ(TFluxoSaldoCarregado::TextoOrdem(OrdemContas::Nome, true), "NO_EMPREGADO ASC ");
}

// The masked "200.00000.01-3" is the shared PIS, so it finds both companies. Bruno's and carla's
// PIS each find only their own company. A text with quotes, a lone "%", a 5000-digit string and
// the empty string all find nothing.
TEST_F(FluxoSaldoCarregado, SearchedPisFindsExactlyTheCompaniesWhereItHasBalances) {
  struct TCaso {
    std::string digitado;
    std::vector<int64_t> empresas;
  };
  const TCaso casos[] = {
      {"200.00000.01-3", {CnpjB, CnpjC}},
      {"17000000013", {CnpjB}},
      {"10111111118", {CnpjC}},
      {"1' OR '1'='1", {}},
      {"%", {}},
      {std::string(5000, '9'), {}},
      {"", {}},
  };
  for (const auto& c : casos) {
    std::vector<int64_t> achadas;
    for (const auto& e : fluxo->EmpresasDoPis(c.digitado)) achadas.push_back(e.inscricao);
    // Only the first 20 characters are streamed, which keeps the long case's failure output short.
    EXPECT_EQ(achadas, c.empresas) << c.digitado.substr(0, 20);
  }
}

// C has only open links, so both of its accounts go, the company leaves the list, and carla's
// rescission row changes from "100C" to "0N". B's rows are not touched.
TEST_F(FluxoSaldoCarregado, CompanyWithOnlyOpenWorkersLeavesTheListWithSr0068) {
  msg.Responder(ui::ResultadoSim);
  const auto r = fluxo->ExcluirEmpresa(1, CnpjC);
  EXPECT_EQ(r.desfecho, DesfechoExclusaoSaldo::Excluida);
  EXPECT_EQ(CodigoMostrado(msg), "SR0068");
  EXPECT_FALSE(r.empresaNaLista);
  EXPECT_EQ(Contas(carla) + Contas(anaGama), 0);
  // The balances that came from the bank are recomputed on the rescission rows.
  EXPECT_EQ(SaldoRescisao(carla), "0N");
  EXPECT_EQ(Contas(ana), 2);
  ASSERT_EQ(fluxo->CarregarComSaldo().size(), 1u);
}

// The change record on ana is counted first so that its removal can be seen afterwards.
TEST_F(FluxoSaldoCarregado, CompanyWithAClosedWorkerKeepsItsBalanceWithSr0362) {
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(NosAlteracao(), 1);
  const auto r = fluxo->ExcluirEmpresa(1, CnpjB);
  EXPECT_EQ(r.desfecho, DesfechoExclusaoSaldo::ParteMantida);
  EXPECT_EQ(CodigoMostrado(msg), "SR0362");
  EXPECT_TRUE(r.empresaNaLista);
  // Only closed bruno's 200 is left at B. Ana loses both accounts, her cadastral changes and the
  // change node, and her tree record drops to situation -1. Bruno and anaGama keep situation 0.
  EXPECT_DOUBLE_EQ(r.saldoEmpresa, 200);
  EXPECT_EQ(Contas(ana), 0);
  EXPECT_EQ(Contas(bruno), 1);
  EXPECT_EQ(SaldoRescisao(ana), "0N");
  EXPECT_EQ(SaldoRescisao(bruno), "100C");  // a closed link keeps what it was closed with
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG05_ALTERACAO_CADASTRAL", ana), 0);
  EXPECT_EQ(NosAlteracao(), 0);
  EXPECT_EQ(Contas(anaGama), 1);
  // The tree forgets the account situation of the links left without accounts.
  EXPECT_EQ(Situacao(ana), -1);
  EXPECT_EQ(Situacao(bruno), 0);
  EXPECT_EQ(Situacao(anaGama), 0);
}

// With ana's accounts removed first, only closed bruno still has a balance at B, so nothing is
// deleted.
TEST_F(FluxoSaldoCarregado, CompanyWhoseBalancesAreAllClosedRemovesNothingWithSr0381) {
  db.Executar("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " + ana.Condicao());
  msg.Responder(ui::ResultadoSim);
  const auto r = fluxo->ExcluirEmpresa(1, CnpjB);
  EXPECT_EQ(r.desfecho, DesfechoExclusaoSaldo::NadaExcluido);
  EXPECT_EQ(CodigoMostrado(msg), "SR0381");
  EXPECT_EQ(Contas(bruno), 1);
}

// No answer is scripted, so each question gets its default, No. Both the company delete and the
// link delete then stop before writing anything.
TEST_F(FluxoSaldoCarregado, DeleteNotAnsweredYesWritesNothing) {
  const auto r = fluxo->ExcluirEmpresa(1, CnpjB);  // the default is No
  EXPECT_EQ(r.desfecho, DesfechoExclusaoSaldo::NaoConfirmada);
  EXPECT_EQ(msg.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(CodigoMostrado(msg), "SR0036");
  EXPECT_EQ(fluxo->ExcluirVinculo(ana).desfecho, DesfechoExclusaoSaldo::NaoConfirmada);
  EXPECT_EQ(Contas(ana), 2);
}

// Bruno's link is closed, so the delete is refused even though Yes was scripted.
TEST_F(FluxoSaldoCarregado, ClosedLinkAccountDeleteIsRefusedWithSr0231) {
  msg.Responder(ui::ResultadoSim);
  const auto r = fluxo->ExcluirVinculo(bruno);
  EXPECT_EQ(r.desfecho, DesfechoExclusaoSaldo::Recusada);
  EXPECT_EQ(CodigoMostrado(msg), "SR0231");
  EXPECT_EQ(Contas(bruno), 1);
}

// Removing ana's 100 and 50 leaves B with 350 - 150 = 200. Because her account of situation 2 is
// among them, her cadastral changes and the tree's change node go too.
TEST_F(FluxoSaldoCarregado, LinkDeleteRemovesEveryAccountOfTheLinkAndAnswersTheNewCompanyBalance) {
  msg.Responder(ui::ResultadoSim);
  const auto r = fluxo->ExcluirVinculo(ana);
  EXPECT_EQ(r.desfecho, DesfechoExclusaoSaldo::Excluida);
  EXPECT_EQ(CodigoMostrado(msg), "SR0068");
  EXPECT_EQ(Contas(ana), 0);
  EXPECT_DOUBLE_EQ(r.saldoEmpresa, 200);
  EXPECT_TRUE(r.empresaNaLista);
  EXPECT_EQ(SaldoRescisao(ana), "0N");
  // An account of PIS situation 2 takes the worker's cadastral changes along.
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG05_ALTERACAO_CADASTRAL", ana), 0);
  EXPECT_EQ(NosAlteracao(), 0);
  EXPECT_EQ(Contas(anaGama), 1);
  EXPECT_EQ(Situacao(ana), -1);
  EXPECT_EQ(Situacao(anaGama), 0);
}

// The trigger fails the first update of a rescission row. The company delete then leaves ana's
// accounts, her change row and the change node exactly as they were.
TEST_F(FluxoSaldoCarregado, FailureHalfWayLeavesEveryRowAndShowsSr0144) {
  db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  db.Executar(
      "CREATE TRIGGER T_TESTE_FALHA FOR ZQMTBG06_INFORMACAO_RESCISAO BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_FALHA; "
      "END");
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(fluxo->ExcluirEmpresa(1, CnpjB).desfecho, DesfechoExclusaoSaldo::FalhaBanco);
  EXPECT_EQ(CodigoMostrado(msg), "SR0144");
  EXPECT_EQ(Contas(ana), 2);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG05_ALTERACAO_CADASTRAL", ana), 1);
  EXPECT_EQ(NosAlteracao(), 1);
  // Yes is scripted again for the second delete's question, which fails the same way.
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(fluxo->ExcluirVinculo(ana).desfecho, DesfechoExclusaoSaldo::FalhaBanco);
  EXPECT_EQ(Contas(ana), 2);
}

}  // namespace
