/*
 * Runs the shared tree-view contract suite against the in-memory view, then checks two behaviours
 * of its own. The selection callback fires only when the selected node really changes, and
 * removing the selected node counts as a change. The text comparison that orders nodes ignores
 * case and accents, and compares bytes when the folded texts tie.
 */
#include <gtest/gtest.h>

#include "support/ContratoVisaoArvore.h"
#include "tree/VisaoArvoreMemoria.h"

namespace tuvo::teste {
using TiposMemoria = ::testing::Types<TVisaoArvoreMemoria>;
// The typed suite's tests come from ContratoVisaoArvore.h; this line runs each of them for
// TVisaoArvoreMemoria under the prefix Memory.
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, ContratoVisaoArvore, TiposMemoria);
}  // namespace tuvo::teste

namespace tuvo {
namespace {

TEST(VisaoArvoreMemoria, SelectionEventFiresOnceForEachChange) {
  TVisaoArvoreMemoria v;
  std::vector<TNoArvore> eventos;
  // Each call to the callback is recorded, so a repeated or missing event shows up in the final
  // vector comparison.
  v.AoSelecionar = [&](TNoArvore n) { eventos.push_back(n); };
  auto raiz = v.Adicionar({}, "R", {}, 0);
  auto e = v.Adicionar(raiz, "E", {}, 1);
  v.Selecionar(e);
  v.Selecionar(e);  // already selected: no event
  v.Remover(e);     // selection lost: an event with no node
  EXPECT_EQ(eventos, (std::vector<TNoArvore>{e, TNoArvore{}}));
}

struct CasoOrdem {
  const char* a;
  const char* b;
  int esperado;
};

class CompararTextoNoTest : public ::testing::TestWithParam<CasoOrdem> {};

TEST_P(CompararTextoNoTest, OrdersAsTheTreeShows) {
  const auto& c = GetParam();
  const int r = CompararTextoNo(c.a, c.b);
  // Only the sign is compared, because CompararTextoNo may return any magnitude. The reversed call
  // must give the opposite sign, so every case also checks antisymmetry.
  EXPECT_EQ((r > 0) - (r < 0), c.esperado) << c.a << " x " << c.b;
  const int inverso = CompararTextoNo(c.b, c.a);
  EXPECT_EQ((inverso > 0) - (inverso < 0), -c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompararTextoNoTest,
    ::testing::Values(CasoOrdem{"ABC", "ABD", -1}, CasoOrdem{"abc", "ABD", -1},        // case ignored
                      CasoOrdem{"ÁGUA", "AGUAS", -1}, CasoOrdem{"ÉDEN", "EDSON", -1},  // accents ignored
                      CasoOrdem{"ÇAPA", "CAPA", 1},                                    // equal when folded: by bytes
                      CasoOrdem{"CAPA", "CAPA", 0}, CasoOrdem{"", "A", -1},
                      CasoOrdem{"JOSE", "JOSE ", -1},  // a prefix first
                      CasoOrdem{"ZÉ", "ZEZINHO", -1}, CasoOrdem{"ÑANDU", "NZ", -1},
                      CasoOrdem{"\xC9VORA", "EVORA", 1}));  // a Windows-1252 byte read as its letter

}  // namespace
}  // namespace tuvo
