// Interleaved 2 of 5: the bar code of the collection guides. Digits go in pairs,
// the first of a pair in the bars and the second in the spaces, each digit two
// wide and three narrow elements, between the start (narrow bar, space, bar,
// space) and the stop (wide bar, narrow space, narrow bar).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tuvo {

class TCodigoI2de5 {
 public:
  // Width of a wide element in narrow modules.
  static constexpr int Largo = 3;

  // The element widths in narrow modules, bar first and alternating, start and
  // stop included; nothing for an empty text, an odd count or any character
  // that is not a digit.
  static std::optional<std::vector<int>> Codificar(const std::string& digitos);
  // The symbol's width in narrow modules (without quiet zones).
  static int Modulos(const std::vector<int>& elementos);
};

}  // namespace tuvo
