/*
 * Turns an even run of digits into Interleaved 2 of 5 element widths, and Modulos sums those
 * widths to give the symbol's span. Each digit pair takes its bar widths from the first digit's
 * pattern and its space widths from the second's, between fixed start and stop widths.
 */
#include "reports/CodigoI2de5.h"

#include <array>
#include <numeric>

namespace tuvo {

namespace {

// Wide elements of each digit among its five (1 = wide).
constexpr std::array<std::array<int, 5>, 10> kPadroes = {{
    {0, 0, 1, 1, 0},  // 0
    {1, 0, 0, 0, 1},  // 1
    {0, 1, 0, 0, 1},  // 2
    {1, 1, 0, 0, 0},  // 3
    {0, 0, 1, 0, 1},  // 4
    {1, 0, 1, 0, 0},  // 5
    {0, 1, 1, 0, 0},  // 6
    {0, 0, 0, 1, 1},  // 7
    {1, 0, 0, 1, 0},  // 8
    {0, 1, 0, 1, 0},  // 9
}};

}  // namespace

std::optional<std::vector<int>> TCodigoI2de5::Codificar(const std::string& digitos) {
  // Only non-empty, even-length, all-digit text is encoded.
  if (digitos.empty() || digitos.size() % 2 != 0) return std::nullopt;
  for (char c : digitos)
    if (c < '0' || c > '9') return std::nullopt;
  std::vector<int> r = {1, 1, 1, 1};
  r.reserve(4 + digitos.size() * 5 + 3);
  for (size_t i = 0; i < digitos.size(); i += 2) {
    const auto& barras = kPadroes[static_cast<size_t>(digitos[i] - '0')];
    const auto& espacos = kPadroes[static_cast<size_t>(digitos[i + 1] - '0')];
    for (size_t k = 0; k < 5; ++k) {
      r.push_back(barras[k] ? Largo : 1);
      r.push_back(espacos[k] ? Largo : 1);
    }
  }
  // Each digit's pattern has two wide elements, so it adds 2 × 3 + 3 = 9 modules; "12" gives 4 +
  // 18 + 5 = 27.
  r.insert(r.end(), {Largo, 1, 1});
  return r;
}

int TCodigoI2de5::Modulos(const std::vector<int>& elementos) {
  return std::accumulate(elementos.begin(), elementos.end(), 0);
}

}  // namespace tuvo
