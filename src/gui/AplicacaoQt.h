// The application object of the desktop program. Every event goes through its
// notify, so an error that escapes an event handler ends in the global error
// handler (log entry and message box) and the program goes on where it was.
#pragma once

#include <QApplication>

namespace tuvo::gui {

class TAplicacaoQt : public QApplication {
  Q_OBJECT

 public:
  TAplicacaoQt(int& argc, char** argv);

  bool notify(QObject* receptor, QEvent* evento) override;
};

}  // namespace tuvo::gui
