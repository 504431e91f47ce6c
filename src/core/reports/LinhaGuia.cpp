/*
 * Reads a trimmed guide line. Grupos gives 12-character slices, and the bar code drops each
 * block's check digit. Confere tests the length, the digits, the block check digits and the bar
 * code's own check digit.
 */
#include "reports/LinhaGuia.h"

#include <utility>

#include "base/Texto.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

TLinhaGuia::TLinhaGuia(std::string linha) : linha_(texto::Aparar(linha)) {}

std::array<std::string, 4> TLinhaGuia::Grupos() const {
  std::array<std::string, 4> g;
  for (size_t i = 0; i < 4; ++i)
    if (linha_.size() > i * 12) g[i] = linha_.substr(i * 12, 12);
  return g;
}

std::string TLinhaGuia::CodigoBarras() const { return U::CodigoDeLinha(linha_.substr(0, 48)); }

std::string TLinhaGuia::Identificador() const {
  const std::string c = CodigoBarras();
  return c.size() > 27 ? texto::Aparar(c.substr(27, 17)) : std::string();
}

bool TLinhaGuia::Confere() const {
  if (linha_.size() != 48 || !U::SoDigitos(linha_) || !U::LinhaConfere(linha_)) return false;
  const std::string c = CodigoBarras();
  // Index 3 is the 4th bar-code digit, checked against modulo 11 of the other 43.
  return U::DigitoModulo11(c.substr(0, 3) + c.substr(4)) == c[3] - '0';
}

}  // namespace tuvo
