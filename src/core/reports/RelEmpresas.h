// The company listing: the responsible party's heading (inscription, contact,
// telephone, e-mail) and a line per employer with its registration data.
#pragma once

#include "reports/Emissao.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;

class TRelEmpresas {
 public:
  static constexpr const char* Titulo = "RELATÓRIO PARA CONFERÊNCIA";

  explicit TRelEmpresas(TIbxUtils& sessao) : sessao_(sessao) {}

  // SemDados when no employer is registered.
  SituacaoRelatorio Montar(const TEmissao& emissao);
  TRelatorio& Relatorio() { return relatorio_; }

 private:
  TIbxUtils& sessao_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
