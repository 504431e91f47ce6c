// The application object of the desktop program. Every event goes through its
// notify, so an error that escapes an event handler ends in the global error
// handler (log entry and message box) and the program goes on where it was.
// It also installs Qt's own Portuguese texts (TTraducaoQt), so the standard
// dialogs and buttons speak Portuguese whatever the machine's locale.
#pragma once

#include <QApplication>

#include "TraducaoQt.h"

namespace tuvo::gui {

class TAplicacaoQt : public QApplication {
  Q_OBJECT

 public:
  TAplicacaoQt(int& argc, char** argv);

  bool notify(QObject* receptor, QEvent* evento) override;

  // Whether Qt's Portuguese texts were found and installed; without them the
  // standard dialogs stay in English and the program goes on.
  bool TraducaoQtInstalada() const { return traducaoQtInstalada_; }

 private:
  TTraducaoQt traducaoQt_;
  bool traducaoQtInstalada_ = false;
};

}  // namespace tuvo::gui
