// The message dialog: caption and icon of the message kind, the word-wrapped
// text, one button per bit of the button set in index order, the default button
// with the focus. Each button closes the dialog with its result; Escape and the
// window's close box answer the Cancel button, else Não, else OK (Cancelar when
// the set has none of them).
#pragma once

#include <QDialog>
#include <array>

#include "ui/Mensageiro.h"

class QLabel;
class QPushButton;

namespace tuvo::gui {

class TfrmMensagem : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMensagem(const ui::TPedidoMensagem& pedido, QWidget* pai = nullptr);

  // The button of an index, null when the set has none.
  QPushButton* Botao(int indice) const;
  QLabel* Texto() const { return texto_; }
  // Whether the kind shows an icon (every kind but the custom one).
  bool TemIcone() const;
  // What Escape and the close box answer.
  int ResultadoEscape() const;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  ui::TPedidoMensagem pedido_;
  QLabel* icone_ = nullptr;
  QLabel* texto_ = nullptr;
  std::array<QPushButton*, ui::BotaoAjuda + 1> botoes_{};
  int padrao_ = -1;
};

}  // namespace tuvo::gui
