// The bank's answer files in the desktop program. Ferramentas > Carga > Valor
// para Fins Rescisórios, Guias Processadas na TORVI and Ocorrência Chave
// Identificação: the file dialog of the mode (through the file-choice port), the
// import in the progress window and its result handling, the company tree
// rebuilt on the interface thread when the import changed it. Relatórios >
// Guias > Por Protocolo: the signed protocol receipt, checked and stored on the
// interface thread with the hourglass.
#pragma once

#include <functional>
#include <string>

#include "ui/EscolhaArquivo.h"

class QWidget;

namespace tuvo::gui {

class TfrmPrincipal;

class TArquivosBanco {
 public:
  // The import modes of the background run that read the bank's files.
  enum class Carga { Saldo = 2, ChaveIdentificacao = 3, GuiasProcessadas = 4 };

  // The file request of a mode and of the protocol receipt: title, filter and
  // initial folder under the program folder (none without a program folder).
  static ui::TPedidoArquivo Pedido(Carga modo);
  static ui::TPedidoArquivo PedidoProtocolo();

  // Each command: the file chosen (nothing happens when the user cancels), the
  // import and its messages. Answers whether the run ended successful.
  static bool CarregarSaldo(TfrmPrincipal& principal);
  static bool CarregarGuiasProcessadas(TfrmPrincipal& principal);
  static bool CarregarChaveIdentificacao(TfrmPrincipal& principal);
  // FE0385, FE0491, FE0486 or FE0487 as errors; on success the guide
  // consultation of the receipt's file. Answers whether the protocol was stored.
  static bool ImportarProtocolo(TfrmPrincipal& principal);

  // Registers the four commands on the main window.
  static void Registrar(TfrmPrincipal& principal);
};

}  // namespace tuvo::gui
