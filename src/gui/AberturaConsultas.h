// The openers of the guide and generated-file consultations and their main
// window commands: Relatórios › Guias › Por Guias opens the guide filter
// dialog; Exibir › Arquivos Gerados para Envio à TORVI opens the
// generated-files control when there is a file ("AE0310" otherwise);
// a protocol receipt stored by Relatórios › Guias › Por Protocolo opens the
// guides for payment of its file.
#pragma once

#include <string>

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
  // The guides for payment of a generated file, both tabs shown, or "FE0087"
  // when it has none (a protocol receipt just stored). Answers whether the
  // consultation was shown.
  static bool GuiasDoArquivo(const std::string& identificador, QWidget* pai);
  static void Registrar(TfrmPrincipal& principal);
};

}  // namespace tuvo::gui
