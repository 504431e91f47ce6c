// The openers of the consultation and request windows and their main window
// commands: the balance-load consultation, the identification-key occurrences,
// the balance request and the resend request; Relatórios › Guias › Por Guias
// (the guide filter dialog), Exibir › Arquivos Gerados para Envio à TORVI (the
// generated-files control, "AE0310" when there is no file), and the guides for
// payment of the file whose protocol receipt was just stored. Each opener shows
// its message instead of an empty window.
#pragma once

#include <functional>
#include <string>

#include "ChaveConsulta.h"

class QDialog;
class QWidget;

namespace tuvo::gui {

class TfrmPrincipal;

class TAberturaConsultas {
 public:
  // Exibir › Saldo Rescisório, and the balance load's Yes to "CT0076":
  // "SR0178" when no balance is loaded.
  static bool SaldosCarregados(TfrmPrincipal& principal);
  // The guide filter dialog; the consultation it opens follows the main
  // window's company tree when guides are deleted.
  static void Guias(TfrmPrincipal& principal);
  // The key dialogs a consultation's "&Localizar" asks through, over `janela`.
  static TPedirChave PedidoChave(QWidget* janela);
  // Answers whether the control was shown.
  static bool ArquivosGerados(QWidget* pai);
  // The guides for payment of a generated file, both tabs shown, or "FE0087"
  // when it has none (a protocol receipt just stored). Answers whether the
  // consultation was shown.
  static bool GuiasDoArquivo(const std::string& identificador, QWidget* pai);
  // Relatórios › Ocorrência Chave Identificação opens the occurrence
  // consultation ("RE0087" when no record exists); Gerar › Solicitação de Saldo
  // Rescisório the balance request screen ("SS0088" without companies); the
  // guide and generated-file commands above.
  static void Registrar(TfrmPrincipal& principal);
  // A consultation's opening: its load under the hourglass, then the window
  // run modally, or, when the load found nothing, the code shown instead.
  // Answers whether the window was shown.
  static bool ExibirCarregada(QDialog& tela, const std::function<bool()>& carregar, const std::string& codigoVazio);
};

}  // namespace tuvo::gui
