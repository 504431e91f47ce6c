// Cursor guards: the hourglass while a command works, the normal arrow while the
// user must answer a dialog; each restores the previous cursor when it goes out
// of scope, also when an error leaves the scope.
#pragma once

#include <QApplication>

namespace tuvo::gui {

class TCursorEspera {
 public:
  explicit TCursorEspera(Qt::CursorShape forma = Qt::WaitCursor) { QApplication::setOverrideCursor(forma); }
  ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
  TCursorEspera(const TCursorEspera&) = delete;
  TCursorEspera& operator=(const TCursorEspera&) = delete;
};

}  // namespace tuvo::gui
