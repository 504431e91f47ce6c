// "Selecionar Empresas": the company selection of the worker listing. Its
// "&Imprimir" hands the choice - every company, or the marked inscriptions
// (digits only) - with the current ordering to "Relatório de Trabalhadores".
#pragma once

#include "ModeloSelecaoEmpresaTrabalhador.h"

namespace tuvo::gui {

class TfrmSelecaoEmpresa : public TfrmModeloSelecaoEmpresaTrabalhador {
  Q_OBJECT

 public:
  explicit TfrmSelecaoEmpresa(QWidget* pai = nullptr);

  // Relatórios > Cadastro > Trabalhador: the registered companies loaded; the
  // dialog is shown only when there is one. Answers whether it was shown.
  static bool Abrir(QWidget* pai);

  // The worker listing's window over the choice, shown modally.
  void Imprimir();

  QPushButton* BotaoImprimir() const { return btnImprimir_; }

 private:
  QPushButton* btnImprimir_ = nullptr;
};

}  // namespace tuvo::gui
