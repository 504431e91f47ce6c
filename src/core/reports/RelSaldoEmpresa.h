// The balances for rescission purposes the bank loaded for one company: its
// number at the bank and a line per worker account (balance, interest-credit
// date). Values that do not fit their format print as stored.
#pragma once

#include <cstdint>
#include <span>

#include "reports/Emissao.h"
#include "reports/OrdemRelatorio.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;

// The orders of the accounts: the consultation's worker columns "PIS/PASEP"
// (the default), "Nome", "Admissão" and "Saldo Rescisório".
enum class OrdemSaldos { Pis, Nome, Admissao, Saldo };
using TOrdemSaldos = TOrdemRelatorio<OrdemSaldos>;

class TRelSaldoEmpresa {
 public:
  static constexpr const char* Titulo = "INFORMAÇÃO DE SALDO PARA FINS RESCISÓRIOS - IS (LEI 8.036/90 - Art. 18)";

  explicit TRelSaldoEmpresa(TIbxUtils& sessao) : sessao_(sessao) {}

  // The keys of the accounts' order ("pis", "name", "admission", "balance").
  static std::span<const TChaveOrdem<OrdemSaldos>> Ordens();

  // The company's accounts in the given order (accounts of the same key by PIS
  // and the worker's number at the bank). SemDados when the company has no
  // account; ErroBanco when a load fails.
  SituacaoRelatorio Montar(int tipoInscricao, int64_t inscricao, const TOrdemSaldos& ordem, const TEmissao& emissao);
  TRelatorio& Relatorio() { return relatorio_; }

 private:
  TIbxUtils& sessao_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
