// One payroll-loan contract of a link (ZQMTBG22_EMPREGADO_CNSGTRA) as the worker
// screen lists it: lending institution, contract number and contract date.
#pragma once

#include <string>

#include "base/Datas.h"

namespace tuvo {

struct TContratoConsignado {
  std::string Instituicao;    // CO_INSTITUICAO_CNSGTRA (ZQMTBT24_INSTITUICAO_CNSGTRA)
  std::string Numero;         // NU_CONTRATO
  TDataHora Data = DataNula;  // DT_NU_CONTRATO; DataNula when not given

  bool operator==(const TContratoConsignado&) const = default;
};

}  // namespace tuvo
