// What every tree view must do, as a typed test suite: the in-memory view runs it
// in the core tests, the desktop program's tree widget in the widget tests.
// Instantiate with INSTANTIATE_TYPED_TEST_SUITE_P(Name, ContratoVisaoArvore, Types).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tree/VisaoArvore.h"

namespace tuvo::teste {

// Each contract test runs on this fixture. TVisao must be default-constructible and provide every
// tree operation the tests call.
template <class TVisao>
class ContratoVisaoArvore : public ::testing::Test {
 protected:
  // Each test starts with a fresh, empty view, since gtest builds a new fixture for every test.
  TVisao visao;

  // Returns the texts of pai's children in the order the view keeps them; an empty handle as pai
  // stands for the top level.
  std::vector<std::string> Textos(TNoArvore pai) {
    std::vector<std::string> r;
    for (TNoArvore n : visao.Filhos(pai)) r.push_back(visao.Texto(n));
    return r;
  }
  // Adds a node with an empty key, for tests that only look at text, icon and position.
  TNoArvore Add(TNoArvore pai, const std::string& texto, int icone = 0) {
    return visao.Adicionar(pai, texto, TChaveNo{}, icone);
  }
  // The view's icon counts agree with a walk over every node.
  void ConferirContagem() {
    std::map<std::pair<int, int>, size_t> andando;
    for (TNoArvore n : visao.Todos()) ++andando[{visao.Nivel(n), visao.Icone(n)}];
    std::map<std::pair<int, int>, size_t> contados;
    for (const auto& g : visao.ContagemIcones().Grupos()) contados[{g.nivel, g.icone}] = g.quantidade;
    EXPECT_EQ(contados, andando);
    EXPECT_EQ(visao.Quantidade(), visao.Todos().size());
  }
};

TYPED_TEST_SUITE_P(ContratoVisaoArvore);

// Case and accents are folded before comparing: "ÁGUA VIVA" sorts as AGUA, after ABC, and
// "oficina" comes before "Ótica" because f precedes t.
TYPED_TEST_P(ContratoVisaoArvore, ChildrenStaySortedByTextIgnoringCaseAndAccents) {
  auto raiz = this->Add({}, "RESPONSAVEL");
  this->Add(raiz, "MERCADO");
  this->Add(raiz, "Ótica Central");
  this->Add(raiz, "ABC LTDA");
  this->Add(raiz, "oficina");
  this->Add(raiz, "ÁGUA VIVA");
  EXPECT_EQ(this->Textos(raiz),
            (std::vector<std::string>{"ABC LTDA", "ÁGUA VIVA", "MERCADO", "oficina", "Ótica Central"}));
}

// Both JOSE nodes go after ANA and keep their insertion order; the icon plays no part.
TYPED_TEST_P(ContratoVisaoArvore, EqualTextsKeepTheOrderTheyWereAddedIn) {
  auto raiz = this->Add({}, "R");
  auto a = this->Add(raiz, "JOSE", 3);
  auto b = this->Add(raiz, "JOSE", 11);
  this->Add(raiz, "ANA");
  auto filhos = this->visao.Filhos(raiz);
  ASSERT_EQ(filhos.size(), 3u);
  EXPECT_EQ(filhos[1], a);
  EXPECT_EQ(filhos[2], b);
}

TYPED_TEST_P(ContratoVisaoArvore, LevelsParentsAndTheOrderShown) {
  auto raiz = this->Add({}, "R");
  auto e2 = this->Add(raiz, "EMPRESA B");
  auto e1 = this->Add(raiz, "EMPRESA A");
  auto t1 = this->Add(e1, "ZECA");
  auto t2 = this->Add(e1, "ANA");
  auto c = this->Add(t1, "ZECA NOVO NOME", 16);
  EXPECT_EQ(this->visao.Primeiro(), raiz);
  EXPECT_EQ(this->visao.Nivel(raiz), 0);
  EXPECT_EQ(this->visao.Nivel(e1), 1);
  EXPECT_EQ(this->visao.Nivel(t1), 2);
  EXPECT_EQ(this->visao.Nivel(c), 3);
  EXPECT_EQ(this->visao.Pai(c), t1);
  EXPECT_FALSE(this->visao.Pai(raiz));
  EXPECT_EQ(this->visao.Todos(), (std::vector<TNoArvore>{raiz, e1, t2, t1, c, e2}));
  EXPECT_EQ(this->visao.Quantidade(), 6u);
}

// ALFA renamed to GAMA moves after BETA; its child keeps the same handle and parent.
TYPED_TEST_P(ContratoVisaoArvore, RenamingMovesTheNodeWithItsChildren) {
  auto raiz = this->Add({}, "R");
  auto a = this->Add(raiz, "ALFA");
  this->Add(raiz, "BETA");
  auto filho = this->Add(a, "FILHO");
  this->visao.Renomear(a, "GAMA");
  EXPECT_EQ(this->Textos(raiz), (std::vector<std::string>{"BETA", "GAMA"}));
  EXPECT_EQ(this->visao.Pai(filho), a);
  EXPECT_EQ(this->visao.Texto(a), "GAMA");
}

// Trace: PEDRO renamed JOSE stays last, since it stood after both JOSE nodes, and ANA renamed JOSE
// stays first. a renamed ZECA goes to the end. b renamed BETO sorts before every JOSE and so comes
// first, and a renamed ANA then leads.
TYPED_TEST_P(ContratoVisaoArvore, RenamingToAnEqualTextPlacesTheNodeAsAStableSortWould) {
  auto raiz = this->Add({}, "R");
  auto ana = this->Add(raiz, "ANA");
  auto a = this->Add(raiz, "JOSE");
  auto b = this->Add(raiz, "JOSE");
  auto pedro = this->Add(raiz, "PEDRO");
  using V = std::vector<TNoArvore>;
  // Among siblings of an equal text the renamed node keeps the side it stood on.
  this->visao.Renomear(pedro, "JOSE");
  EXPECT_EQ(this->visao.Filhos(raiz), (V{ana, a, b, pedro}));
  this->visao.Renomear(ana, "JOSE");
  EXPECT_EQ(this->visao.Filhos(raiz), (V{ana, a, b, pedro}));
  this->visao.Renomear(a, "ZECA");
  EXPECT_EQ(this->visao.Filhos(raiz), (V{ana, b, pedro, a}));
  this->visao.Renomear(a, "jose");  // folds equal, sorts after by its bytes
  EXPECT_EQ(this->visao.Filhos(raiz), (V{ana, b, pedro, a}));
  this->visao.Renomear(b, "BETO");
  EXPECT_EQ(this->visao.Filhos(raiz), (V{b, ana, pedro, a}));
  this->visao.Renomear(a, "ANA");
  EXPECT_EQ(this->visao.Filhos(raiz), (V{a, b, ana, pedro}));
}

// Counts are keyed by (level, icon): EMPRESA and OUTRA give (1,1)=2, ANA and JOSE give (2,3)=2,
// and ANA NOVO NOME gives (3,16)=1. Setting ANA to icon 11 moves one count from (2,3) to (2,11).
// Removing EMPRESA takes four nodes and leaves only OUTRA at (1,1).
TYPED_TEST_P(ContratoVisaoArvore, IconCountsFollowAddsIconChangesRemovalsAndClearing) {
  auto raiz = this->Add({}, "R", 0);
  auto e = this->Add(raiz, "EMPRESA", 1);
  auto ana = this->Add(e, "ANA", 3);
  this->Add(e, "JOSE", 3);
  this->Add(ana, "ANA NOVO NOME", 16);
  this->Add(raiz, "OUTRA", 1);
  const TContagemIcones& c = this->visao.ContagemIcones();
  EXPECT_EQ(c.Quantidade(1, 1), 2u);
  EXPECT_EQ(c.Quantidade(2, 3), 2u);
  EXPECT_EQ(c.Quantidade(3, 16), 1u);
  EXPECT_EQ(c.Quantidade(2, 1), 0u);  // an icon counts at its node's level only
  this->ConferirContagem();
  this->visao.DefinirIcone(ana, 11);
  EXPECT_EQ(c.Quantidade(2, 3), 1u);
  EXPECT_EQ(c.Quantidade(2, 11), 1u);
  this->ConferirContagem();
  this->visao.Remover(e);  // with everything below it
  EXPECT_EQ(c.Quantidade(2, 11) + c.Quantidade(2, 3) + c.Quantidade(3, 16), 0u);
  EXPECT_EQ(c.Quantidade(1, 1), 1u);
  this->ConferirContagem();
  this->visao.Limpar();
  EXPECT_EQ(c.Total(), 0u);
  EXPECT_TRUE(c.Grupos().empty());
}

// Removal drops EMPRESA and TRABALHADOR, and reading a removed handle throws std::out_of_range,
// while a selection elsewhere survives.
TYPED_TEST_P(ContratoVisaoArvore, RemovingTakesTheSubtreeAndInvalidatesItsHandles) {
  auto raiz = this->Add({}, "R");
  auto e = this->Add(raiz, "EMPRESA");
  auto t = this->Add(e, "TRABALHADOR");
  auto outra = this->Add(raiz, "OUTRA");
  this->visao.Selecionar(outra);
  this->visao.Remover(e);
  EXPECT_FALSE(this->visao.Existe(e));
  EXPECT_FALSE(this->visao.Existe(t));
  EXPECT_THROW(this->visao.Texto(t), std::out_of_range);
  EXPECT_EQ(this->Textos(raiz), (std::vector<std::string>{"OUTRA"}));
  EXPECT_EQ(this->visao.Selecionado(), outra);
}

// A selection on a descendant of the removed node is cleared as well.
TYPED_TEST_P(ContratoVisaoArvore, RemovingTheSelectedNodeOrItsParentLeavesNoSelection) {
  auto raiz = this->Add({}, "R");
  auto e = this->Add(raiz, "EMPRESA");
  auto t = this->Add(e, "TRABALHADOR");
  this->visao.Selecionar(t);
  EXPECT_EQ(this->visao.Selecionado(), t);
  this->visao.Remover(e);
  EXPECT_FALSE(this->visao.Selecionado());
}

// A handle of a removed node, or one issued before Limpar, is never issued again, so a stale
// handle cannot point at a new node.
TYPED_TEST_P(ContratoVisaoArvore, HandlesAreNeverReused) {
  auto raiz = this->Add({}, "R");
  auto a = this->Add(raiz, "A");
  this->visao.Remover(a);
  auto b = this->Add(raiz, "A");
  EXPECT_NE(a, b);
  EXPECT_FALSE(this->visao.Existe(a));
  this->visao.Limpar();
  EXPECT_FALSE(this->visao.Existe(raiz));
  EXPECT_TRUE(this->visao.Filhos({}).empty());
  EXPECT_FALSE(this->visao.Selecionado());
  auto c = this->Add({}, "R");
  EXPECT_NE(c, raiz);
  EXPECT_NE(c, b);
}

// Nodes are added while an update is open, yet once it ends every level is sorted: alfa, Bravo,
// CHARLIE, DELTA, with A before Z under each.
TYPED_TEST_P(ContratoVisaoArvore, BulkBuildingEndsSorted) {
  this->visao.IniciarAtualizacao();
  auto raiz = this->Add({}, "R");
  for (const char* n : {"DELTA", "alfa", "CHARLIE", "Bravo"}) {
    auto e = this->Add(raiz, n);
    this->Add(e, "Z");
    this->Add(e, "A");
  }
  this->visao.TerminarAtualizacao();
  EXPECT_EQ(this->Textos(raiz), (std::vector<std::string>{"alfa", "Bravo", "CHARLIE", "DELTA"}));
  for (TNoArvore e : this->visao.Filhos(raiz)) EXPECT_EQ(this->Textos(e), (std::vector<std::string>{"A", "Z"}));
}

// Key and icon read back as set and can be replaced; a new node stays collapsed until Expandir is
// called.
TYPED_TEST_P(ContratoVisaoArvore, NodeDataRoundTrips) {
  TChaveNo chave{"F", TChaveVinculo(1, 11222333000181, 12345678901, 1, 45000.0)};
  auto raiz = this->Add({}, "R");
  auto t = this->visao.Adicionar(raiz, "JOSE", chave, 3);
  EXPECT_EQ(this->visao.Chave(t), chave);
  EXPECT_EQ(this->visao.Icone(t), 3);
  this->visao.DefinirIcone(t, 11);
  EXPECT_EQ(this->visao.Icone(t), 11);
  chave.chave.Categoria = 7;
  this->visao.DefinirChave(t, chave);
  EXPECT_EQ(this->visao.Chave(t).chave.Categoria, 7);
  EXPECT_FALSE(this->visao.Expandido(raiz));
  this->visao.Expandir(raiz);
  EXPECT_TRUE(this->visao.Expandido(raiz));
}

TYPED_TEST_P(ContratoVisaoArvore, SelectionFollowsSelectCalls) {
  auto raiz = this->Add({}, "R");
  auto e = this->Add(raiz, "E");
  EXPECT_FALSE(this->visao.Selecionado());
  this->visao.Selecionar(e);
  EXPECT_EQ(this->visao.Selecionado(), e);
  // Selecting the empty handle clears the selection.
  this->visao.Selecionar({});
  EXPECT_FALSE(this->visao.Selecionado());
}

// A handle 1000 past the root's was never issued, and the default handle does not exist either.
// Reading, adding under or selecting an unknown handle throws std::out_of_range.
TYPED_TEST_P(ContratoVisaoArvore, UnknownHandlesAreRefused) {
  auto raiz = this->Add({}, "R");
  const TNoArvore falso{raiz.id + 1000};
  EXPECT_FALSE(this->visao.Existe(falso));
  EXPECT_FALSE(this->visao.Existe(TNoArvore{}));
  EXPECT_THROW(this->visao.Icone(falso), std::out_of_range);
  EXPECT_THROW(this->visao.Adicionar(falso, "X", TChaveNo{}, 0), std::out_of_range);
  EXPECT_THROW(this->visao.Selecionar(falso), std::out_of_range);
}

// Every TYPED_TEST_P above must be named in this list; gtest checks the list against the tests
// that were defined.
REGISTER_TYPED_TEST_SUITE_P(ContratoVisaoArvore, ChildrenStaySortedByTextIgnoringCaseAndAccents,
                            EqualTextsKeepTheOrderTheyWereAddedIn, LevelsParentsAndTheOrderShown,
                            RenamingMovesTheNodeWithItsChildren, RenamingToAnEqualTextPlacesTheNodeAsAStableSortWould,
                            IconCountsFollowAddsIconChangesRemovalsAndClearing,
                            RemovingTakesTheSubtreeAndInvalidatesItsHandles,
                            RemovingTheSelectedNodeOrItsParentLeavesNoSelection, HandlesAreNeverReused,
                            BulkBuildingEndsSorted, NodeDataRoundTrips, SelectionFollowsSelectCalls,
                            UnknownHandlesAreRefused);

}  // namespace tuvo::teste
