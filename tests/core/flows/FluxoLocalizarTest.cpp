// The main window's search: each key and target with the hits in the grid's
// order, the messages of an empty text and of no hit, texts that are not what
// the key expects, and the tree node a hit leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tree/CenarioArvore.h"
#include "flows/FluxoLocalizar.h"
#include "persistence/IbxUtils.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Members are built in declaration order, so db and msg exist before fluxo is built from them;
// cenario is built after them and inserted into the database in the constructor body.
class FluxoLocalizar : public ::testing::Test {
 protected:
  FluxoLocalizar() : db(NomeTesteAtual()), fluxo(db.Sessao(), msg) { cenario.Inserir(db); }
  // Keeps only each hit's name, in the order the search returned them, so a case checks the order
  // as well as the set.
  std::vector<std::string> Nomes(AlvoLocalizar alvo, ChaveLocalizar chave, const std::string& texto) {
    std::vector<std::string> nomes;
    for (const auto& a : fluxo.Localizar(alvo, chave, texto)) nomes.push_back(a.nome);
    return nomes;
  }
  // Takes the six-character code at the start of the last message, or an empty string when none
  // was shown; an expected "" therefore asserts that no message appeared.
  std::string UltimoCodigo() const { return msg.Mensagens().empty() ? "" : msg.Ultima().texto.substr(0, 6); }

  TBancoTeste db;
  TMensageiroRoteiro msg;
  TFluxoLocalizar fluxo;
  const TCenarioSimulacao cenario;
};

struct TCasoLocalizar {
  const char* nome;
  AlvoLocalizar alvo;
  ChaveLocalizar chave;
  const char* texto;
  std::vector<std::string> nomes;
  const char* codigo;  // the message shown, if any
};

// Going by these cases, a CNPJ key finds a company even with the worker target, and a PIS key
// finds a worker even with the company target. A name held only by the responsible finds nothing
// and shows 990092, as do letters in a CNPJ and a quote in a name. Blank text shows 990405
// instead.
const TCasoLocalizar kCasosLocalizar[] = {
    {"company_name_fragment", AlvoLocalizar::Empresa, ChaveLocalizar::Nome, " comercio ", {"Beta Comercio"}, ""},
    {"every_company_with_an_a",
     AlvoLocalizar::Empresa,
     ChaveLocalizar::Nome,
     "A",
     {"Beta Comercio", "GAMA SERVICOS"},
     ""},
    {"the_responsible_only_is_no_company", AlvoLocalizar::Empresa, ChaveLocalizar::Nome, "ESCRITORIO", {}, "990092"},
    {"company_by_cnpj", AlvoLocalizar::Trabalhador, ChaveLocalizar::Cnpj, "44556677000186", {"GAMA SERVICOS"}, ""},
    {"cnpj_without_leading_zeros",
     AlvoLocalizar::Empresa,
     ChaveLocalizar::Cnpj,
     "44556677000186",
     {"GAMA SERVICOS"},
     ""},
    {"cei_of_a_cnpj_finds_nothing", AlvoLocalizar::Empresa, ChaveLocalizar::Cei, "44556677000186", {}, "990092"},
    {"letters_in_a_cnpj", AlvoLocalizar::Empresa, ChaveLocalizar::Cnpj, "4455667700018A", {}, "990092"},
    {"worker_names_in_order",
     AlvoLocalizar::Trabalhador,
     ChaveLocalizar::Nome,
     "a",
     {"ANA LIMA", "BRUNO COSTA", "CARLA DIAS"},
     ""},
    {"worker_by_pis", AlvoLocalizar::Empresa, ChaveLocalizar::Pis, "17000000013", {"BRUNO COSTA"}, ""},
    {"a_quote_finds_nothing", AlvoLocalizar::Trabalhador, ChaveLocalizar::Nome, "D'ARC", {}, "990092"},
    {"empty_text", AlvoLocalizar::Trabalhador, ChaveLocalizar::Nome, "   ", {}, "990405"},
};

class Localizar : public FluxoLocalizar, public ::testing::WithParamInterface<TCasoLocalizar> {};

TEST_P(Localizar, TheHitsInTheGridsOrder) {
  const TCasoLocalizar& c = GetParam();
  EXPECT_EQ(Nomes(c.alvo, c.chave, c.texto), c.nomes);
  EXPECT_EQ(UltimoCodigo(), c.codigo);
}

// Each case is named after its nome field, so every nome must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Localizar, ::testing::ValuesIn(kCasosLocalizar),
                         [](const ::testing::TestParamInfo<TCasoLocalizar>& i) { return std::string(i.param.nome); });

// The tree has to be built into the view first, because Posicionar finds the node through it.
TEST_F(FluxoLocalizar, AHitLeadsToItsNode) {
  TArvore arvore(db.Sessao(), msg);
  TVisaoArvoreMemoria visao;
  ASSERT_TRUE(arvore.MontarArvore(visao));
  // The PIS search returns the link's full key, which must equal the scenario's carla key.
  const auto trabalhadores = fluxo.Localizar(AlvoLocalizar::Trabalhador, ChaveLocalizar::Pis, "10111111118");
  ASSERT_EQ(trabalhadores.size(), 1u);
  EXPECT_EQ(trabalhadores[0].chave, cenario.carla);
  // An empty node means the hit could not be placed in the tree.
  const TNoArvore carla = TFluxoLocalizar::Posicionar(arvore, trabalhadores[0]);
  ASSERT_TRUE(carla);
  EXPECT_EQ(visao.Texto(carla), "CARLA DIAS");
  const auto empresas = fluxo.Localizar(AlvoLocalizar::Empresa, ChaveLocalizar::Nome, "BETA");
  ASSERT_EQ(empresas.size(), 1u);
  const TNoArvore beta = TFluxoLocalizar::Posicionar(arvore, empresas[0]);
  ASSERT_TRUE(beta);
  EXPECT_EQ(visao.Texto(beta), "Beta Comercio");
}

}  // namespace
