// The icons of the company tree: the tree model gives each node the icon of its
// stored state, and the commands read the state back from the icon and the
// node's level.
#include <gtest/gtest.h>

#include "tree/IconeArvore.h"

namespace tuvo {
namespace {

// Every state the tree stores, through the icon it gets, reads back as that state
// at its own level and as nothing at any other level.
TEST(IconeArvore, EachStoredStateReadsBackFromItsIconAtItsLevelOnly) {
  struct Caso {
    const char* nome;
    int nivel;
    int icone;
    EstadoNo estado;
  };
  const Caso casos[] = {
      {"responsible", 0, icone::Responsavel, EstadoNo::Responsavel},
      {"employer without marked links", 1, IconeEmpresa(0), EstadoNo::EmpresaNaoParticipante},
      {"employer with marked links", 1, IconeEmpresa(1), EstadoNo::EmpresaParticipante},
      {"employer closed", 1, IconeEmpresa(2), EstadoNo::EmpresaFechada},
      {"link outside the movement", 2, IconeTrabalhador(0), EstadoNo::TrabalhadorNaoParticipante},
      {"link marked", 2, IconeTrabalhador(1), EstadoNo::TrabalhadorParticipante},
      {"link closed", 2, IconeTrabalhador(2), EstadoNo::TrabalhadorFechado},
      {"link with its guide processed", 2, IconeTrabalhador(3), EstadoNo::TrabalhadorGuiaProcessada},
      {"pending name change", 3, icone::AlteracaoCadastral, EstadoNo::AlteracaoPendente},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(EstadoDoNo(c.nivel, c.icone), c.estado);
    for (int outro = -1; outro <= 4; ++outro) {
      if (outro != c.nivel) {
        EXPECT_EQ(EstadoDoNo(outro, c.icone), EstadoNo::Desconhecido) << "level " << outro;
      }
    }
  }
}

// A stored state the tree does not know shows as outside the movement.
TEST(IconeArvore, UnknownStoredStatesShowAsOutsideTheMovement) {
  for (int estado : {-1, 3, 9})
    EXPECT_EQ(EstadoDoNo(1, IconeEmpresa(estado)), EstadoNo::EmpresaNaoParticipante) << estado;
  for (int estado : {-1, 4, 9})
    EXPECT_EQ(EstadoDoNo(2, IconeTrabalhador(estado)), EstadoNo::TrabalhadorNaoParticipante) << estado;
}

}  // namespace
}  // namespace tuvo
