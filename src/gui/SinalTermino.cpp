#include "SinalTermino.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

namespace tuvo::gui {

namespace {

int canal[2] = {-1, -1};
volatile sig_atomic_t recebido = 0;

void AoSinal(int) {
  recebido = 1;
  const char c = 1;
  [[maybe_unused]] const auto n = ::write(canal[0], &c, 1);
}

}  // namespace

TSinalTermino::TSinalTermino(QObject* pai) : QObject(pai) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, canal) != 0) return;
  notificador_ = new QSocketNotifier(canal[1], QSocketNotifier::Read, this);
  connect(notificador_, &QSocketNotifier::activated, this, [this] { AoReceber(); });
  struct sigaction acao {};
  acao.sa_handler = AoSinal;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &acao, nullptr);
}

TSinalTermino::~TSinalTermino() {
  struct sigaction padrao {};
  padrao.sa_handler = SIG_DFL;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &padrao, nullptr);
  for (int& fd : canal) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

bool TSinalTermino::Recebido() { return recebido != 0; }
void TSinalTermino::Esquecer() { recebido = 0; }

void TSinalTermino::AoReceber() {
  char c;
  [[maybe_unused]] const auto n = ::read(canal[1], &c, 1);
  // Modal windows first (message boxes, the wizard), then the main window;
  // each close runs that window's own closing.
  QApplication::closeAllWindows();
  QTimer::singleShot(0, [] { QApplication::closeAllWindows(); });
}

}  // namespace tuvo::gui
