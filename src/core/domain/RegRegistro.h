// The per-line key record of the importers: ten texts kept for each line read,
// so that an inconsistency found on any later pass names the responsible, the
// employer and the worker of the line without cutting the line again.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tuvo {

// Positions of the key record as the payroll import fills them; other
// importers use the same positions for their own keys.
enum PosicaoRegistro : std::size_t {
  RegTipoRegistro = 0,     // record type, two characters ("00", "10", "40", ...)
  RegTipoInscricao = 1,    // inscription type of the responsible ("00") or of the employer
  RegInscricao = 2,        // inscription, 14 characters
  RegNome = 3,             // responsible's name ("00") or employer's name
  RegPis = 4,              // worker PIS/PASEP, 11 characters
  RegCategoria = 5,        // worker category, 2 characters
  RegDataAdmissao = 6,     // admission date, DDMMYYYY
  RegNomeTrabalhador = 7,  // worker name
  RegDataNascimento = 8,   // birth date, DDMMYYYY
  RegMovimentacao = 9,     // movement code, 2 characters
};

inline constexpr std::size_t TamanhoRegRegistro = 10;

struct TRegRegistro {
  std::array<std::string, TamanhoRegRegistro> valores;

  std::string& operator[](std::size_t posicao) { return valores.at(posicao); }
  const std::string& operator[](std::size_t posicao) const { return valores.at(posicao); }

  bool operator==(const TRegRegistro&) const = default;
};

// One key record per line of the file, in line order; element 0 describes the
// first line (the header of every format that has one).
using TArrRegRegistro = std::vector<TRegRegistro>;

}  // namespace tuvo
