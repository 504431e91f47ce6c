// What every report prints about its own making: the moment of emission (HORA,
// DATA, "Gerada em") and the system's version text. Passed in, never read from
// the clock by a report, so that the same data gives the same pages.
#pragma once

#include <string>

#include "base/Datas.h"

namespace tuvo {

class TIbxUtils;

struct TEmissao {
  TDataHora momento = DataNula;
  std::string versao;  // "Versão do Aplicativo: " follows with this text

  // Now, and the version with its date from the session's parameter table.
  static TEmissao Agora(TIbxUtils& sessao);
  // "dd/mm/yyyy" and "hh:nn:ss" of the moment.
  std::string Data() const;
  std::string Hora() const;
};

}  // namespace tuvo
