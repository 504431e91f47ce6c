// Ends the desktop program cleanly when the system asks it to stop (SIGTERM,
// SIGINT, SIGHUP: logout, Ctrl+C in the terminal that started it): every window
// is closed as if the user had closed it, so the session is rolled back and
// released and start-up returns.
//
// The stop signals are blocked in every thread and taken by one thread of their
// own, which only writes to a pipe; the windows are closed from the event loop.
// No handler ever runs: the database engine's client library installs its own on
// these signals, and it shuts the engine down from another thread while this
// program is still releasing its session, so that neither ends.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tuvo::gui {

class TSinalTermino : public QObject {
  Q_OBJECT

 public:
  explicit TSinalTermino(QObject* pai = nullptr);
  ~TSinalTermino() override;

  // Blocks the stop signals in the calling thread and starts the thread that
  // takes them. Call it first in main, before any other thread exists, so that
  // every later thread (the toolkit's, the engine's) inherits the block. A
  // process started from this one gets the signals back.
  static void Preparar();
  // Runs `acao` with the stop signals open in this thread, for what starts
  // another program (a browser), which would otherwise inherit the block.
  template <typename F>
  static void ComSinaisAbertos(F&& acao) {
    Abrir();
    acao();
    Fechar();
  }
  // Whether a stop signal has arrived in this process. Start-up must not go on.
  static bool Recebido();
  // Forgets an earlier signal (tests).
  static void Esquecer();

 private:
  static void Abrir();
  static void Fechar();
  void AoReceber();

  QSocketNotifier* notificador_ = nullptr;
};

}  // namespace tuvo::gui
