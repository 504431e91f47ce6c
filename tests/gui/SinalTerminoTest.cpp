// A stop signal closes the program's windows from the event loop.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "Principal.h"
#include "SinalTermino.h"

namespace tuvo::gui {
namespace {

TEST(SinalTermino, AStopSignalClosesTheOpenWindows) {
  TSinalTermino termino;
  QDialog janela;
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  ASSERT_FALSE(TSinalTermino::Recebido());
  ::raise(SIGTERM);
  EXPECT_TRUE(TSinalTermino::Recebido());
  QElapsedTimer relogio;
  relogio.start();
  while (janela.isVisible() && relogio.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(janela.isVisible());
  TSinalTermino::Esquecer();
}

// A stop that comes while the main window is being built (before its loop
// runs) still ends it: the window closes as soon as it would be shown.
TEST(SinalTermino, AStopDuringStartUpClosesTheMainWindowAsItIsShown) {
  TSinalTermino termino;
  TfrmPrincipal principal([](IVisaoArvore&) { return false; });
  ::raise(SIGTERM);
  QCoreApplication::processEvents();
  QElapsedTimer relogio;
  relogio.start();
  // Should the stop be lost, the test still ends.
  QTimer::singleShot(5000, &principal, [&] { principal.close(); });
  principal.ExibirModal();  // returns at once instead of waiting for a user
  EXPECT_LT(relogio.elapsed(), 5000);
  EXPECT_FALSE(principal.isVisible());
  // The stop's second round of closing runs here, not in the next test.
  QTest::qWait(100);
  TSinalTermino::Esquecer();
}

}  // namespace
}  // namespace tuvo::gui
