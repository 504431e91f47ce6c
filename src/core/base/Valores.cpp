#include "base/Valores.h"

#include <cmath>

namespace tuvo::valores {

int64_t CentavosInteiros(double valor) { return std::llround(valor * 100.0); }

double ArredondarCentavos(double valor) { return std::round(valor * 100.0) / 100.0 + 0.0; }  // + 0.0: -0 becomes 0

}  // namespace tuvo::valores
