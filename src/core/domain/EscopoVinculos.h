// Which links an operation over many links reaches: every link, the links of one
// employer, or one link. The participation commands, the closing withdrawal, the
// simulation and the balance-complement recomputations take one.
#pragma once

#include <cstdint>
#include <string>

#include "domain/ChaveVinculo.h"

namespace tuvo {

class TEscopoVinculos {
 public:
  enum class Tipo { Todos, Empresa, Vinculo };

  TEscopoVinculos() = default;
  static TEscopoVinculos Todos() { return {}; }
  static TEscopoVinculos Empresa(int tipoInscricao, int64_t inscricao);
  static TEscopoVinculos Vinculo(const TChaveVinculo& chave);

  Tipo tipo = Tipo::Todos;
  // The employer (type and inscription) or the link; unused for Todos.
  TChaveVinculo chave;

  bool TodosOsVinculos() const { return tipo == Tipo::Todos; }
  // Whether the link lies in the scope.
  bool Contem(const TChaveVinculo& vinculo) const;
  // " AND <p>NU_TIPO_INSO_EMPRA = ..." narrowing a query to the scope (p is a
  // table alias with its dot); empty for every link.
  std::string Condicao(const std::string& prefixo = {}) const;

  bool operator==(const TEscopoVinculos&) const = default;
};

}  // namespace tuvo
