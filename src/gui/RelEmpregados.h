// "Relatório de Trabalhadores": the ordering choice of the worker listing,
// opened by the company selection with the chosen companies (or all of them).
// With no " Ordenado por " item chosen, "&Imprimir" prints nothing.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

#include "reports/RelTrabalhadores.h"

class QButtonGroup;
class QPushButton;

namespace tuvo::gui {

class TfrmRelEmpregados : public QDialog {
  Q_OBJECT

 public:
  TfrmRelEmpregados(std::vector<int64_t> inscricoes, bool todas, OrdemEmpresas ordemEmpresas, QWidget* pai = nullptr);

  // The listing of the chosen ordering; false (nothing shown) without one.
  bool Imprimir();
  QButtonGroup* Ordens() const { return ordens_; }

 private:
  std::vector<int64_t> inscricoes_;
  bool todas_;
  OrdemEmpresas ordemEmpresas_;
  QButtonGroup* ordens_ = nullptr;
  QPushButton* imprimir_ = nullptr;
  QPushButton* fechar_ = nullptr;
};

}  // namespace tuvo::gui
