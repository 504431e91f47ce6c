#include "TeclasConsulta.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

namespace tuvo::gui {

TTeclasConsulta::TTeclasConsulta(QWidget* janela) : QObject(janela), janela_(janela) {
  // The application sees a key event before the focused widget does, as the
  // window's own key preview would.
  qApp->installEventFilter(this);
}

void TTeclasConsulta::Instalar(QWidget* janela) { new TTeclasConsulta(janela); }

bool TTeclasConsulta::eventFilter(QObject* alvo, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(alvo);
  if (!widget || !janela_ || widget->window() != janela_) return false;
  if (tipo == QEvent::KeyPress && QToolTip::isVisible()) QToolTip::hideText();
  return static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Alt;
}

}  // namespace tuvo::gui
