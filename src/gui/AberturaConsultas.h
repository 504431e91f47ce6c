// The openers of the consultation and request windows of the balance road: the
// balance-load consultation, the identification-key occurrences, the balance
// request and the resend request. Each opener shows its message instead of an
// empty window. Registers the main window's commands for them.
#pragma once

#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace tuvo::gui {

class TfrmPrincipal;

class TAberturaConsultas {
 public:
  // Exibir › Saldo Rescisório, and the balance load's Yes to "CT0076":
  // "SR0178" when no balance is loaded.
  static bool SaldosCarregados(TfrmPrincipal& principal);
  // Relatórios › Ocorrência Chave Identificação opens the occurrence
  // consultation ("RE0087" when no record exists); Gerar › Solicitação de Saldo
  // Rescisório the balance request screen ("SS0088" without companies), Gerar ›
  // Solicitação de Reenvio the resend request screen.
  static void Registrar(TfrmPrincipal& principal);
  // A consultation's opening: its load under the hourglass, then the window
  // run modally, or, when the load found nothing, the code shown instead.
  // Answers whether the window was shown.
  static bool ExibirCarregada(QDialog& tela, const std::function<bool()>& carregar, const std::string& codigoVazio);
};

}  // namespace tuvo::gui
