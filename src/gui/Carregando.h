// The small window shown while the main window builds the company tree
// ("Carregando Dados ...") with one message line.
#pragma once

#include <QDialog>

class QLabel;

namespace tuvo::gui {

class TfrmCarregando : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCarregando(QWidget* pai = nullptr);
  void DefinirMensagem(const QString& texto);
  QString Mensagem() const;

 private:
  QLabel* mensagem_ = nullptr;
};

}  // namespace tuvo::gui
