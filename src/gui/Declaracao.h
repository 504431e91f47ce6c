// The declaration the closing asks for ("Importante"): one check box; the dialog
// closes as soon as it is ticked, and any other way out counts as not declared.
#pragma once

#include <QDialog>

class QCheckBox;
class QTimer;

namespace tuvo::gui {

class TfrmDeclaracao : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmDeclaracao(QWidget* pai = nullptr);

  // Whether the box was ticked when the dialog closed.
  bool Declarado() const { return declarado_; }
  QCheckBox* Caixa() const { return caixa_; }

  // Shows the dialog modally and answers whether the user declared.
  static bool Perguntar(QWidget* pai);

 private:
  QCheckBox* caixa_ = nullptr;
  QTimer* relogio_ = nullptr;
  bool declarado_ = false;
};

}  // namespace tuvo::gui
