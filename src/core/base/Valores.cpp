/*
 * Money in whole cents: doubles rounded to cents, cent sums held at the int64 limits, and exact
 * decimal text from cents.
 */
#include "base/Valores.h"

#include <cmath>
#include <limits>

namespace tuvo::valores {

int64_t CentavosInteiros(double valor) { return std::llround(valor * 100.0); }

int64_t SomarCentavos(int64_t a, int64_t b) {
  int64_t soma = 0;
  if (!__builtin_add_overflow(a, b, &soma)) return soma;
  // Overflow needs a and b of one sign, so b's sign picks the limit.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

double ArredondarCentavos(double valor) { return std::round(valor * 100.0) / 100.0 + 0.0; }  // + 0.0: -0 becomes 0

std::string TextoCentavos(int64_t centavos) {
  // Through the unsigned magnitude: the lowest int64 has no positive.
  const uint64_t m = centavos < 0 ? 0 - static_cast<uint64_t>(centavos) : static_cast<uint64_t>(centavos);
  const uint64_t fracao = m % 100;
  // -1205 gives "-12.05".
  return (centavos < 0 ? "-" : "") + std::to_string(m / 100) + (fracao < 10 ? ".0" : ".") + std::to_string(fracao);
}

}  // namespace tuvo::valores
