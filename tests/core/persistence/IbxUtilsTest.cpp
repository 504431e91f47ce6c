#include <gtest/gtest.h>

#include "support/BancoTeste.h"

using namespace tuvo;

TEST(Sessao, ConsultaSimples) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  auto r = db.Sessao().AbrirConsulta("SELECT 1 AS UM, 'ação' AS T FROM RDB$DATABASE");
  EXPECT_EQ(r->Campo("UM").AsInteger(), 1);
  EXPECT_EQ(r->Campo("t").AsString(), "ação");
}
