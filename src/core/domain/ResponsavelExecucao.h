// The responsible a run over many links names on the inconsistencies it
// records, read the first time one is recorded: a run that records none does
// not read it.
#pragma once

#include "domain/Responsavel.h"

namespace tuvo {

class TIbxUtils;

class TResponsavelExecucao {
 public:
  explicit TResponsavelExecucao(TIbxUtils& sessao) : responsavel_(sessao) {}

  // The responsible row (loaded on the first call; an empty object when there
  // is none or it could not be read, as TResponsavel::CarregarResponsavel leaves it).
  TEstabelecimento& Obter();

 private:
  TResponsavel responsavel_;
  bool lido_ = false;
};

}  // namespace tuvo
