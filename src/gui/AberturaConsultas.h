// The openers of the guide and generated-file consultations and their main
// window commands: Relatórios › Guias › Por Guias opens the guide filter
// dialog; Exibir › Arquivos Gerados para Envio à TORVI opens the
// generated-files control when there is a file ("AE0310" otherwise);
// Relatórios › Guias › Por Protocolo stores a protocol receipt and opens the
// guides for payment of its file.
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
  // The receipt chosen ("Selecione o arquivo de Protocolo"), checked and stored
  // (a refusal shown as "FE" + its code, as an error), then the consultation
  // of the file's guides for payment, both tabs shown, or "FE0087" when
  // it has none. Answers whether the consultation was shown.
  static bool Protocolo(QWidget* pai);
  static void Registrar(TfrmPrincipal& principal);
};

}  // namespace tuvo::gui
