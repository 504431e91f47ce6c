// The consultation windows' keyboard: any key pressed in the window hides the
// hover hint it shows, and the Alt key pressed and released alone is swallowed
// (no menu or mnemonic mode starts), while Alt+letter still reaches the
// captioned accelerators.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tuvo::gui {

class TTeclasConsulta : public QObject {
  Q_OBJECT

 public:
  // Watches the key events of every widget of `janela` for as long as the window lives.
  static void Instalar(QWidget* janela);

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  explicit TTeclasConsulta(QWidget* janela);

  QPointer<QWidget> janela_;
};

}  // namespace tuvo::gui
