// Money amounts to the cent: whole cents for comparing, and an amount rounded to
// the cent without the binary residue of sums and differences.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Valores.h"

namespace tuvo {
namespace {

TEST(Valores, AmountsRoundToTheCentHalfAwayFromZero) {
  struct Caso {
    double valor;
    int64_t centavos;
    double arredondado;
  };
  const Caso casos[] = {
      {0.29, 29, 0.29},  // 0.29 * 100 is 28.999999999999996
      {0.1 + 0.2, 30, 0.3},
      {0.30 - 0.10 - 0.20, 0, 0.0},  // -2.8e-17
      {0.125, 13, 0.13},             // exactly half a cent
      {-0.125, -13, -0.13},
      {0.004, 0, 0.0},
      {-0.004, 0, 0.0},
      {1234.5, 123450, 1234.5},
      {1e9 + 0.01, 100000000001, 1e9 + 0.01},
      {-98765.43, -9876543, -98765.43},
      {0.0, 0, 0.0},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(valores::CentavosInteiros(c.valor), c.centavos) << c.valor;
    EXPECT_DOUBLE_EQ(valores::ArredondarCentavos(c.valor), c.arredondado) << c.valor;
  }
  // Rounded to nothing, an amount is 0, never -0.
  EXPECT_FALSE(std::signbit(valores::ArredondarCentavos(-0.004)));
  EXPECT_FALSE(std::signbit(valores::ArredondarCentavos(0.30 - 0.10 - 0.20)));
}

}  // namespace
}  // namespace tuvo
