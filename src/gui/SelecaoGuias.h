// "Filtro de Pesquisa de Guia" (Relatórios › Guias › Por Guias): the choice of
// the guides to consult - processed at the bank, issued for payment, or all -
// and "&Consultar", which opens "Consulta de Guias" in that mode, or says why it
// has nothing to list.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "flows/ConsultaGuias.h"

class QButtonGroup;
class QPushButton;

namespace tuvo::gui {

class TfrmConsultaGuiasTotal;

class TfrmSelecaoGuias : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSelecaoGuias(QWidget* pai = nullptr);

  // What the consultation is prepared with before it is shown (the main
  // window hands it the company tree and the key dialogs).
  std::function<void(TfrmConsultaGuiasTotal&)> Preparar;

  // The bank's protocol import (Relatórios > Guias > Por Protocolo), offered
  // when the consultation is empty only because guides wait for it.
  std::function<void()> ImportarProtocolo;

  // "&Consultar": "ZU0264" without a choice; otherwise the consultation of the
  // mode, loaded without a file and with the protocol flag, shown modally when
  // it lists a guide. Empty while issued guides wait for the bank's protocol,
  // "ZU0540" explains it and offers the import (Sim closes the filter and runs
  // ImportarProtocolo); otherwise "ZU0087". Answers whether it was shown.
  bool Consultar();

  std::optional<ModoConsultaGuias> ModoEscolhido() const;
  QButtonGroup* Opcoes() const { return opcoes_; }
  QPushButton* BotaoConsultar() const { return btnConsultar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  QButtonGroup* opcoes_ = nullptr;
  QPushButton* btnConsultar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
