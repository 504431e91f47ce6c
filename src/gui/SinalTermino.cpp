#include "SinalTermino.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <thread>

namespace tuvo::gui {

namespace {

// The two ends of the pipe from the signal side to the event loop: the signal
// thread and the handler write to `escrita` while the object that owns the pipe
// opens and closes it from the main thread.
std::atomic<int> escrita{-1};
std::atomic<int> leitura{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
std::atomic<bool> recebido{false};
std::once_flag preparado;
std::atomic<bool> bloqueados{false};

sigset_t SinaisDeParada() {
  sigset_t s;
  sigemptyset(&s);
  for (int n : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&s, n);
  return s;
}

void Avisar() {
  recebido = true;
  const char c = 1;
  if (const int fd = escrita.load(); fd >= 0) {
    [[maybe_unused]] const auto n = ::write(fd, &c, 1);
  }
}

// Signals arriving before Preparar (or in a process that never calls it, or
// while they are open for a child) take the same road through a handler.
void AoSinal(int) { Avisar(); }

void InstalarTratador() {
  struct sigaction acao {};
  acao.sa_handler = AoSinal;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &acao, nullptr);
}

void LiberarNoFilho() {
  const sigset_t s = SinaisDeParada();
  ::pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

}  // namespace

void TSinalTermino::Preparar() {
  std::call_once(preparado, [] {
    const sigset_t s = SinaisDeParada();
    ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
    bloqueados = true;
    ::pthread_atfork(nullptr, nullptr, LiberarNoFilho);
    std::thread([s] {
      for (;;) {
        int n = 0;
        if (::sigwait(&s, &n) == 0) Avisar();
      }
    }).detach();
  });
}

TSinalTermino::TSinalTermino(QObject* pai) : QObject(pai) {
  int canal[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canal) != 0) return;
  leitura = canal[1];
  escrita = canal[0];
  notificador_ = new QSocketNotifier(canal[1], QSocketNotifier::Read, this);
  connect(notificador_, &QSocketNotifier::activated, this, [this] { AoReceber(); });
  InstalarTratador();
}

void TSinalTermino::Abrir() {
  if (!bloqueados) return;
  // The engine's handler may have replaced this program's since start-up.
  InstalarTratador();
  LiberarNoFilho();
}

void TSinalTermino::Fechar() {
  if (!bloqueados) return;
  const sigset_t s = SinaisDeParada();
  ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

TSinalTermino::~TSinalTermino() {
  struct sigaction padrao {};
  padrao.sa_handler = SIG_DFL;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &padrao, nullptr);
  for (int fd : {escrita.exchange(-1), leitura.exchange(-1)})
    if (fd >= 0) ::close(fd);
}

bool TSinalTermino::Recebido() { return recebido; }
void TSinalTermino::Esquecer() { recebido = false; }

void TSinalTermino::AoReceber() {
  char c;
  [[maybe_unused]] const auto n = ::read(leitura.load(), &c, 1);
  // Modal windows first (message boxes, the wizard), then the main window;
  // each close runs that window's own closing.
  QApplication::closeAllWindows();
  QTimer::singleShot(0, [] { QApplication::closeAllWindows(); });
}

}  // namespace tuvo::gui
