#include "tree/IconeArvore.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

struct CasoEstado {
  int nivel;
  int icone;
  EstadoNo estado;
};

class EstadoDoNoTest : public ::testing::TestWithParam<CasoEstado> {};

TEST_P(EstadoDoNoTest, ReadsTheStateFromLevelAndIcon) {
  EXPECT_EQ(EstadoDoNo(GetParam().nivel, GetParam().icone), GetParam().estado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, EstadoDoNoTest,
    ::testing::Values(CasoEstado{0, 0, EstadoNo::Responsavel}, CasoEstado{1, 1, EstadoNo::EmpresaNaoParticipante},
                      CasoEstado{1, 9, EstadoNo::EmpresaParticipante}, CasoEstado{1, 24, EstadoNo::EmpresaFechada},
                      CasoEstado{2, 3, EstadoNo::TrabalhadorNaoParticipante},
                      CasoEstado{2, 11, EstadoNo::TrabalhadorParticipante},
                      CasoEstado{2, 23, EstadoNo::TrabalhadorFechado},
                      CasoEstado{2, 25, EstadoNo::TrabalhadorGuiaProcessada},
                      CasoEstado{3, 16, EstadoNo::AlteracaoPendente},
                      // an icon of another level means nothing at this one
                      CasoEstado{1, 3, EstadoNo::Desconhecido}, CasoEstado{2, 9, EstadoNo::Desconhecido},
                      CasoEstado{0, 1, EstadoNo::Desconhecido}, CasoEstado{4, 16, EstadoNo::Desconhecido}));

TEST(IconeArvore, StatesMapToTheirIconsAndBack) {
  for (int estado : {0, 1, 2}) {
    const EstadoNo e = EstadoDoNo(1, IconeEmpresa(estado));
    EXPECT_NE(e, EstadoNo::Desconhecido);
  }
  EXPECT_EQ(EstadoDoNo(1, IconeEmpresa(1)), EstadoNo::EmpresaParticipante);
  EXPECT_EQ(EstadoDoNo(1, IconeEmpresa(2)), EstadoNo::EmpresaFechada);
  EXPECT_EQ(EstadoDoNo(2, IconeTrabalhador(0)), EstadoNo::TrabalhadorNaoParticipante);
  EXPECT_EQ(EstadoDoNo(2, IconeTrabalhador(3)), EstadoNo::TrabalhadorGuiaProcessada);
}

}  // namespace
}  // namespace tuvo
