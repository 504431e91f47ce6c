// The command table's integrity: each row stands where its command looks it up.
// What the function keys run is checked on the main window.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Comandos.h"

namespace tuvo::gui {
namespace {

TEST(TabelaComandos, RowsFollowTheEnumerationWithUniqueActionNames) {
  std::set<std::string> nomes;
  for (size_t i = 0; i < QuantidadeComandos; ++i) {
    const auto& d = TabelaComandos()[i];
    EXPECT_EQ(Indice(d.comando), i) << d.nome;
    EXPECT_TRUE(nomes.insert(d.nome).second) << "repetido: " << d.nome;
    EXPECT_EQ(std::string(d.nome).rfind("act", 0), 0u) << d.nome;
    EXPECT_FALSE(std::string(d.legenda).empty()) << d.nome;
  }
}

}  // namespace
}  // namespace tuvo::gui
