// The desktop program's message port: business code's messages become the
// message dialog, start-up failures and the global error handler's text a plain
// system message box. Safe to call from a worker thread: the dialog is then
// shown on the user-interface thread while the caller waits.
#pragma once

#include "ui/Mensageiro.h"

namespace tuvo::gui {

class TMensageiroQt : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem& pedido) override;
  void CaixaSistema(const std::string& texto, const std::string& titulo, ui::IconeSistema icone) override;
};

}  // namespace tuvo::gui
