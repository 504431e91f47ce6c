// The desktop program's file-choice port: the request becomes the program's file
// dialog (TDialogoEscolhaArquivo) over the active window. Safe to call from a
// worker thread: the dialog is then shown on the user-interface thread while the
// caller waits.
#pragma once

#include "ui/EscolhaArquivo.h"

namespace tuvo::gui {

class TEscolhaArquivoQt : public ui::IEscolhaArquivo {
 public:
  std::optional<std::filesystem::path> Escolher(const ui::TPedidoArquivo& pedido) override;

  // The process-wide port (global::EscolhaArquivo), or this program's own when
  // none was installed.
  static ui::IEscolhaArquivo& Atual();
};

}  // namespace tuvo::gui
