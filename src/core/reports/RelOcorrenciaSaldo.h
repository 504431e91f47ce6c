// The occurrences the bank reported in the balance file: per company (its
// number at the bank and its own occurrence), the workers whose account has one
// (a name that differs, an unmatched PIS, an account situation), each as the
// catalogue message. For all companies from the main window, or for the one
// link of the worker form, which shows its own message when there is none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "reports/Emissao.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;

class TRelOcorrenciaSaldo {
 public:
  static constexpr const char* Titulo = "RELATÓRIO OCORRÊNCIAS ARQUIVO SALDO RESCISÓRIO";

  explicit TRelOcorrenciaSaldo(TIbxUtils& sessao) : sessao_(sessao) {}

  // Every loaded account with an occurrence, or the one link's. SemDados when
  // nothing is selected.
  SituacaoRelatorio Montar(const std::optional<TChaveVinculo>& vinculo, const TEmissao& emissao);
  TRelatorio& Relatorio() { return relatorio_; }

  // The message codes of a worker account: "0233" for a PIS found with another
  // name (then no "0234"), "0234" for an unmatched PIS whose names agree,
  // "0235".."0237" for the account situations 1..3. Names compared in upper
  // case.
  static std::vector<std::string> Ocorrencias(int situacaoPis, int situacaoConta, const std::string& nomeSaldo,
                                              const std::string& nomeCadastro);

 private:
  TIbxUtils& sessao_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
