// The listing of the confirmed cadastral changes of the workers: a page group
// per employer (its inscription, name and number at the bank) and a line per
// change with the former content and the registered name.
#pragma once

#include "reports/Emissao.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;

class TRelAlteracaoCadastral {
 public:
  static constexpr const char* Titulo = "RELATÓRIO DE ALTERAÇÕES CADASTRAIS DO TRABALHADOR";

  explicit TRelAlteracaoCadastral(TIbxUtils& sessao) : sessao_(sessao) {}

  // SemDados when no change is confirmed.
  SituacaoRelatorio Montar(const TEmissao& emissao);
  TRelatorio& Relatorio() { return relatorio_; }

 private:
  TIbxUtils& sessao_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
