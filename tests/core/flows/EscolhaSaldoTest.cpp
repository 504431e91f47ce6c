// The account choice of the worker form: what "..." offers, and the balance a
// choice of marked rows gives (the "SIM" accounts always in, the marked "NÃO"
// ones added), with the refusals that keep the dialog open.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/tree/CenarioArvore.h"
#include "flows/EscolhaSaldo.h"
#include "persistence/IbxUtils.h"
#include "support/MensageiroRoteiro.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

const TChaveVinculo kJose = Chave(CnpjB, PisA, 1, D(1, 2, 2010));

class EscolhaSaldo : public ::testing::Test {
 protected:
  EscolhaSaldo() : db(NomeTesteAtual()) {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirTrabalhador(db, PisA);
    InserirVinculo(db, kJose);
  }
  std::string Codigo() const { return msg.Ultima().texto.substr(0, 6); }

  TBancoTeste db;
  TMensageiroRoteiro msg;
};

TEST_F(EscolhaSaldo, WithoutAnAccountOfSituation2ThereIsNothingToChoose) {
  InserirConta(db, kJose, 888, 500, 1);
  TEscolhaSaldo escolha(db.Sessao(), TUtilitarios(db.Sessao(), msg));
  EXPECT_FALSE(escolha.Disponivel(kJose));
  EXPECT_EQ(Codigo(), "400408");
}

struct TCaso {
  const char* nome;
  std::vector<size_t> marcadas;
  std::optional<double> saldo;
  const char* codigo;  // shown, when the dialog stays open
};

// Accounts: 0 "SIM" 500, 1 "NÃO" 300, 2 "NÃO" 200.
const TCaso kCasos[] = {
    {"nothing_marked", {}, std::nullopt, "400290"},
    {"a_sim_row_marked", {0, 1}, std::nullopt, "400287"},
    {"one_nao_row_adds_to_the_sim_sum", {1}, 800.0, ""},
    {"both_nao_rows", {1, 2}, 1000.0, ""},
};

class Selecao : public EscolhaSaldo, public ::testing::WithParamInterface<TCaso> {};

TEST_P(Selecao, TheMarkedRowsGiveTheChosenBalance) {
  InserirConta(db, kJose, 881, 500, 1);
  InserirConta(db, kJose, 882, 300, 2);
  InserirConta(db, kJose, 883, 200, 2);
  TEscolhaSaldo escolha(db.Sessao(), TUtilitarios(db.Sessao(), msg));
  ASSERT_TRUE(escolha.Disponivel(kJose));
  ASSERT_TRUE(escolha.Preparar(kJose));
  ASSERT_EQ(escolha.Contas().size(), 3u);
  EXPECT_DOUBLE_EQ(escolha.SaldoBatido(), 500);
  EXPECT_EQ(escolha.Selecionar(GetParam().marcadas), GetParam().saldo);
  if (*GetParam().codigo)
    EXPECT_EQ(Codigo(), GetParam().codigo);
  else
    EXPECT_TRUE(msg.Mensagens().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Selecao, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& i) { return std::string(i.param.nome); });

}  // namespace
