// The balances for rescission purposes the bank loaded for one company: its
// number at the bank and a line per worker account (balance, interest-credit
// date). Values that do not fit their format print as stored.
#pragma once

#include <cstdint>

#include "reports/Emissao.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;

enum class OrdemSaldos { Nome, Pis, Admissao };

class TRelSaldoEmpresa {
 public:
  static constexpr const char* Titulo = "INFORMAÇÃO DE SALDO PARA FINS RESCISÓRIOS - IS (LEI 8.036/90 - Art. 18)";

  explicit TRelSaldoEmpresa(TIbxUtils& sessao) : sessao_(sessao) {}

  // SemDados when the company has no account; ErroBanco when a load fails.
  SituacaoRelatorio Montar(int tipoInscricao, int64_t inscricao, OrdemSaldos ordem, const TEmissao& emissao);
  TRelatorio& Relatorio() { return relatorio_; }

 private:
  TIbxUtils& sessao_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
