// The worker listing: every link of the chosen companies (or of all), a line per
// link with the worker's and the link's data, each company on pages of its own
// headed by it. The orderings are names from fixed lists, never SQL text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/Emissao.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;

// The " Ordenado por " choice of the worker listing.
enum class OrdemTrabalhadores { Pis, Nome, Admissao, Categoria };
// The companies' ordering of the company selection.
enum class OrdemEmpresas { RazaoSocial, Inscricao };

class TRelTrabalhadores {
 public:
  static constexpr const char* Titulo = "RELATÓRIO PARA CONFERÊNCIA ";

  // The companies by inscription (digits), or all of them.
  TRelTrabalhadores(TIbxUtils& sessao, std::vector<int64_t> inscricoes, bool todas);

  // Nothing chosen prints nothing (SemDados without a message is the caller's
  // to decide: the dialog stays open). SemDados also when no link is listed.
  SituacaoRelatorio Montar(std::optional<OrdemTrabalhadores> ordem, OrdemEmpresas ordemEmpresas,
                           const TEmissao& emissao);

  TRelatorio& Relatorio() { return relatorio_; }

  // The ORDER BY list of the choices: the companies' columns qualified with
  // "EMP.", then the listing's own column.
  static std::string Ordenacao(OrdemTrabalhadores ordem, OrdemEmpresas ordemEmpresas);

 private:
  TIbxUtils& sessao_;
  std::vector<int64_t> inscricoes_;
  bool todas_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
