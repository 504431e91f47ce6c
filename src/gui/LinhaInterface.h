// Whether the caller runs on the user-interface thread, the only one that may
// touch the widgets.
#pragma once

#include <QApplication>
#include <QThread>

namespace tuvo::gui {

inline bool NaLinhaDaInterface() { return qApp && QThread::currentThread() == qApp->thread(); }

}  // namespace tuvo::gui
