// Money amounts as the program holds them: doubles of reais with two decimals,
// read from NUMERIC(18,2) columns and file fields or cut to cents by the
// calculation. Their sums and differences carry a binary residue (0.30 - 0.10 -
// 0.20 is -2.8e-17, not 0); these are the two ways of taking it away.
#pragma once

#include <cstdint>
#include <string>

namespace tuvo::valores {

// The amount in whole cents, rounded half away from zero, for comparing amounts
// to the cent: 0.29 gives 29 although 0.29 * 100 is 28.999999999999996.
int64_t CentavosInteiros(double valor);
// a + b in cents, held at the int64 limits instead of overflowing (sums of
// amounts no column can hold print as the limit, never as undefined).
int64_t SomarCentavos(int64_t a, int64_t b);

// The amount rounded to the cent, half away from zero, and never -0: a sum or
// difference of amounts already cut to cents becomes its exact number of cents
// again, so a sound parcel never fails as negative.
double ArredondarCentavos(double valor);

// Whole cents as exact decimal text with "." and two decimals ("-12.05", "0.00"),
// for binding an amount the engine converts without a double in between.
std::string TextoCentavos(int64_t centavos);

}  // namespace tuvo::valores
