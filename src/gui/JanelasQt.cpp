/*
 * Answers the error log's questions about the active window and the focused control from
 * QApplication's state, and only on the interface thread.
 */
#include "JanelasQt.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "LinhaInterface.h"

namespace tuvo::gui {

namespace {

// The object name, or the class name for a widget that has none.
std::string Nome(const QWidget* w) {
  const QString n = w->objectName();
  // An unnamed widget is reported by its class name, for example "QDialog".
  return n.isEmpty() ? std::string(w->metaObject()->className()) : n.toStdString();
}

}  // namespace

std::optional<std::string> TJanelasQt::TituloJanelaAtiva() const {
  // From any other thread the widgets are not touched and nothing is answered.
  if (!NaLinhaDaInterface()) return std::nullopt;
  if (const QWidget* w = QApplication::activeWindow()) return w->windowTitle().toStdString();
  return std::nullopt;
}

std::optional<std::string> TJanelasQt::NomeJanelaAtiva() const {
  if (!NaLinhaDaInterface()) return std::nullopt;
  if (const QWidget* w = QApplication::activeWindow()) return Nome(w);
  return std::nullopt;
}

std::optional<std::string> TJanelasQt::NomeControleFocado() const {
  if (!NaLinhaDaInterface()) return std::nullopt;
  if (const QWidget* w = QApplication::focusWidget()) return Nome(w);
  return std::nullopt;
}

}  // namespace tuvo::gui
