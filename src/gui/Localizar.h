// The search dialog of the main window's Localizar ("Localizar
// Empresa/Trabalhador"): the key (name, CNPJ, CEI or PIS/PASEP), the target
// (company or worker), the text, and the grid of hits the search flow found;
// the current row is the dialog's result, which the main window selects in the
// company tree.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "flows/FluxoLocalizar.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tuvo {
class TIbxUtils;
namespace ui {
class IMensageiro;
}
}  // namespace tuvo

namespace tuvo::gui {

class TfrmLocalizar : public QDialog {
  Q_OBJECT

 public:
  TfrmLocalizar(TIbxUtils& sessao, ui::IMensageiro& mensageiro, QWidget* pai = nullptr);

  // The hit of the grid's current row; none when the search found nothing.
  std::optional<TAchado> Resultado() const;
  const std::vector<TAchado>& Achados() const { return achados_; }

  // Runs the search of the fields (the "&Localizar" button).
  void Localizar();

  QRadioButton* Chave(ChaveLocalizar chave) const;
  QComboBox* ProcurarPor() const { return cbProcurar_; }
  QLineEdit* Conteudo() const { return edtConteudo_; }
  QTableWidget* Grade() const { return grade_; }
  QPushButton* BotaoLocalizar() const { return btnLocalizar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  ChaveLocalizar ChaveAtual() const;
  AlvoLocalizar AlvoAtual() const;
  // A key forces its target and limits the text; every change clears it.
  void AoMudarChave();
  // The grid's columns for the target, empty, with the focus on the text.
  void AoMudarAlvo();
  void AjustarColunas();
  void DefinirPadrao(QPushButton* botao);

  TFluxoLocalizar fluxo_;
  std::vector<TAchado> achados_;
  QButtonGroup* chaves_ = nullptr;
  QComboBox* cbProcurar_ = nullptr;
  QLineEdit* edtConteudo_ = nullptr;
  QTableWidget* grade_ = nullptr;
  QPushButton* btnLocalizar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
