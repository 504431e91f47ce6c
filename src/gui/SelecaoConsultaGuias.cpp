/*
 * Turns the inherited guide consultation into a picker. It hides the worker part, the all-guides
 * box, search and delete, switches the grid to single marking and reuses the print button to
 * accept. CodigoEscolhido reads the bar code of the current row's guide.
 */
#include "SelecaoConsultaGuias.h"

#include <QCheckBox>
#include <QPushButton>

#include "GradeMarcacao.h"

namespace tuvo::gui {

TfrmSelecaoConsultaGuias::TfrmSelecaoConsultaGuias(TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                                                   ModoConsultaGuias modo, QWidget* pai)
    : TfrmConsultaGuiasTotal(sessao, mensageiro, modo, pai) {
  setObjectName("frmSelecaoConsultaGuias");
  setWindowTitle("Seleção de Consulta de Guias");
  OcultarTrabalhadores();
  gradeGuias_->DefinirModo(TGradeMarcacao::Modo::Unica);
  todasGuias_->hide();
  btnLocalizar_->hide();
  btnExcluir_->hide();
  btnImprimir_->setText("&Selecionar");
  // The base's print and double-click connections are removed first; otherwise a click would run
  // the base handler as well as accepting.
  disconnect(btnImprimir_, nullptr, this, nullptr);
  disconnect(gradeGuias_, &QAbstractItemView::doubleClicked, this, nullptr);
  connect(btnImprimir_, &QPushButton::clicked, this, &QDialog::accept);
  connect(gradeGuias_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

std::string TfrmSelecaoConsultaGuias::CodigoEscolhido() const {
  const int linha = gradeGuias_->LinhaAtual();
  // No current row answers an empty code.
  return linha < 0 ? std::string() : Guia(linha).CodigoBarras;
}

}  // namespace tuvo::gui
