// The stored typed line of a collection guide (CO_BARRAS, 48 digits: four
// blocks of eleven bar-code digits, each followed by its check digit) read for
// printing: its four printed groups, the 44 bar-code digits, the identifier,
// and whether it checks, so that bars are only drawn for a sound line.
#pragma once

#include <array>
#include <string>

namespace tuvo {

class TLinhaGuia {
 public:
  explicit TLinhaGuia(std::string linha);

  const std::string& Linha() const { return linha_; }
  // Characters 1-12, 13-24, 25-36 and 37-48 of the line as stored (shorter or
  // empty groups for a shorter line; nothing past the 48th character).
  std::array<std::string, 4> Grupos() const;
  // The line without its characters 12, 24, 36 and 48.
  std::string CodigoBarras() const;
  // Characters 28 to 44 of the bar-code digits, trimmed.
  std::string Identificador() const;
  // 48 digits, each block's check digit right and the bar code's own check digit
  // (its 4th digit, modulo 11 of the other 43) right.
  bool Confere() const;

 private:
  std::string linha_;
};

}  // namespace tuvo
