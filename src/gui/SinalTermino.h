// Ends the desktop program cleanly when the system asks it to stop (SIGTERM,
// SIGINT, SIGHUP: logout, Ctrl+C in the terminal that started it): every window
// is closed as if the user had closed it, so the session is rolled back and
// released and start-up returns. The signal only writes to a pipe; the windows
// are closed from the event loop.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tuvo::gui {

class TSinalTermino : public QObject {
  Q_OBJECT

 public:
  explicit TSinalTermino(QObject* pai = nullptr);
  ~TSinalTermino() override;

  // Whether a stop signal has arrived in this process. The database engine stops
  // its connections on the same signals, so start-up must not go on.
  static bool Recebido();
  // Forgets an earlier signal (tests).
  static void Esquecer();

 private:
  void AoReceber();

  QSocketNotifier* notificador_ = nullptr;
};

}  // namespace tuvo::gui
