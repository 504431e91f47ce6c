// The Interleaved 2 of 5 encoder: digits in pairs, bars then spaces, between
// the start and stop patterns; anything but an even count of digits refused.
#include <gtest/gtest.h>

#include "reports/CodigoI2de5.h"

using namespace tuvo;

TEST(CodigoI2de5, EncodesAPairBetweenStartAndStop) {
  // "1" in the bars (wnnnw) and "2" in the spaces (nwnnw).
  const std::vector<int> esperado = {1, 1, 1, 1, 3, 1, 1, 3, 1, 1, 1, 1, 3, 3, 3, 1, 1};
  EXPECT_EQ(TCodigoI2de5::Codificar("12"), esperado);
}

TEST(CodigoI2de5, EveryDigitHasTwoWideElements) {
  const auto e = TCodigoI2de5::Codificar("0123456789");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->size(), 4u + 10 * 5 + 3);
  // 4 start + 9 modules per digit + 5 stop.
  EXPECT_EQ(TCodigoI2de5::Modulos(*e), 4 + 10 * 9 + 5);
}

TEST(CodigoI2de5, RefusesAllButAnEvenCountOfDigits) {
  for (const char* t : {"", "1", "123", "12a4", "12 4", "１２"}) EXPECT_FALSE(TCodigoI2de5::Codificar(t)) << t;
}
