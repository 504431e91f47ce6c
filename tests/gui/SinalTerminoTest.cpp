// A stop signal closes the program's windows from the event loop.
#include "SinalTermino.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>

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

}  // namespace
}  // namespace tuvo::gui
