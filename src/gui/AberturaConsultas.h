// The openers of the guide and generated-file consultations and their main
// window commands: Relatórios › Guias › Por Guias opens the guide filter
// dialog; Exibir › Arquivos Gerados para Envio à TORVI opens the
// generated-files control when there is a file ("AE0310" otherwise).
#pragma once

class QWidget;

namespace tuvo::gui {

class TfrmPrincipal;

class TAberturaConsultas {
 public:
  // The guide filter dialog; the consultation it opens follows the main
  // window's company tree when guides are deleted.
  static void Guias(TfrmPrincipal& principal);
  // Answers whether the control was shown.
  static bool ArquivosGerados(QWidget* pai);
  static void Registrar(TfrmPrincipal& principal);
};

}  // namespace tuvo::gui
