// "Seleção de Consulta de Guias": the guide consultation with single marking,
// no worker tab, no search or delete, "&Imprimir" relabelled "&Selecionar".
// "&Selecionar" or a double-click closes it with the current row's guide.
#pragma once

#include <string>

#include "ConsultaGuiasTotal.h"

namespace tuvo::gui {

class TfrmSelecaoConsultaGuias : public TfrmConsultaGuiasTotal {
  Q_OBJECT

 public:
  TfrmSelecaoConsultaGuias(TIbxUtils& sessao, ui::IMensageiro& mensageiro, ModoConsultaGuias modo,
                           QWidget* pai = nullptr);

  // The bar code of the current row; empty when the list is empty.
  std::string CodigoEscolhido() const;
};

}  // namespace tuvo::gui
