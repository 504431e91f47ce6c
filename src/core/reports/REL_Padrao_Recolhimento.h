// The worker receipt of a collection guide: one A4 page per worker row of the
// guide, with the employer's and the worker's data, the twenty amounts of the
// rescission (values 24-43) and two totals summed in whole cents. Titled
// "Comprovante ..." with the payment section when the guide was settled,
// "Demonstrativo ..." without it otherwise.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "reports/Emissao.h"
#include "reports/OrdemRelatorio.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;
class TGuiaEmpresa;
class TGuiaTrabalhador;

// The orders of the receipts: the consultation's worker columns, "PIS/PASEP"
// (the default), "Nome", "Admissão", and the category.
enum class OrdemRecibos { Pis, Nome, Admissao, Categoria };
using TOrdemRecibos = TOrdemRelatorio<OrdemRecibos>;

class TREL_Padrao_Recolhimento {
 public:
  static constexpr const char* TituloComprovante = "Comprovante do Trabalhador de Recolhimento VELK Rescisório";
  static constexpr const char* TituloDemonstrativo = "Demonstrativo do Trabalhador de Recolhimento VELK Rescisório";

  explicit TREL_Padrao_Recolhimento(TIbxUtils& sessao);

  // The keys of the receipts' order ("pis", "name", "admission", "category").
  static std::span<const TChaveOrdem<OrdemRecibos>> Ordens();

  // The pages of the guide's workers, all of them or those of the keys, in the
  // given order (workers of the same key by PIS, admission and category).
  // Without an order: the keys' own order, or by PIS without keys. SemDados
  // when the guide or its workers are not stored.
  SituacaoRelatorio Montar(const std::string& codigoBarras, const std::optional<std::vector<TChaveVinculo>>& chaves,
                           const std::optional<TOrdemRecibos>& ordem, const TEmissao& emissao);
  // The one page of a worker-guide row already loaded (CarregarGuiaQuitada).
  SituacaoRelatorio Montar(TGuiaTrabalhador& registro, const TEmissao& emissao);

  TRelatorio& Relatorio() { return relatorio_; }

  // The twenty amounts as printed, in whole cents, in the order of values
  // 24..43 (remuneration/balance, deposit, JAM, charges, contribution, each for
  // the four parcels), and the two totals: the worker's (values 28-35) and the
  // employer's (values 28-43).
  struct TValores {
    std::vector<int64_t> centavos;  // 20 values
    int64_t totalTrabalhador = 0;
    int64_t totalEmpresa = 0;
  };
  static TValores Valores(TGuiaTrabalhador& registro);

  std::string CodigoErro;

 private:
  void AdicionarPagina(TGuiaEmpresa& guia, TGuiaTrabalhador& registro, const TEmissao& emissao);

  TIbxUtils& sessao_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
