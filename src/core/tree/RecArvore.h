// One record of the company tree model: what the model keeps about each node of
// the tree it drives (the key, the movement or employer state, the account
// situation and the node kind).
#pragma once

#include <cstdint>
#include <string>

#include "domain/ChaveVinculo.h"
#include "tree/VisaoArvore.h"

namespace tuvo {

// One node of the tree. Root and employer records carry the employer part of
// the key (PIS 0); a worker record ("F") and the cadastral-change records ("C")
// under it carry the link key and the link's movement state; an employer record
// carries the employer node state (0 none marked, 1 some marked, 2 every link
// closed).
struct TRecArvore {
  TChaveVinculo Chave;
  int16_t EstadoMovimento = 0;
  TNoArvore NoArvore;
  int16_t Situacao = -1;  // the bank's account situation; -1 when none is loaded
  std::string TipoNo;     // "F" worker, "C" cadastral change, else IC_ESTADO_EMPRESA
  bool PendenteValidacao = false;

  bool Trabalhador() const { return TipoNo == "F"; }
  bool Alteracao() const { return TipoNo == "C"; }
  bool Empresa() const { return TipoNo == "E" || TipoNo == "A"; }
};

}  // namespace tuvo
