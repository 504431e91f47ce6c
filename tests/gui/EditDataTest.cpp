// The date edit: empty, valid and invalid texts, and the drop-down calendar.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "EditData.h"
#include "support/DatasTeste.h"

namespace tuvo::gui {
namespace {

using tuvo::teste::D;

// Each case types only digits: 10042024 reads as 10/04/2024, 31022024 is rejected because February
// has no 31st, and four digits leave the date incomplete.
TEST(EditData, ReadsWhatWasTyped) {
  const struct {
    const char* digitos;
    TDataHora esperado;
  } casos[] = {
      {"", DataNula},
      {"10042024", D(10, 4, 2024)},
      {"31022024", DataInvalida},
      {"1004", DataInvalida},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitos);
    TEditData e;
    QTest::keyClicks(e.Edicao(), QString::fromLatin1(c.digitos));
    EXPECT_EQ(e.Data(), c.esperado);
    // Only the untouched edit counts as empty; an invalid or partial text does not.
    EXPECT_EQ(e.Vazio(), *c.digitos == 0);
  }
}

TEST(EditData, ShowsAndClearsADate) {
  TEditData e;
  e.DefinirData(D(9, 5, 2024));
  EXPECT_EQ(e.Edicao()->text().toStdString(), "09/05/2024");
  EXPECT_EQ(e.Data(), D(9, 5, 2024));
  e.DefinirData(DataNula);
  EXPECT_TRUE(e.Vazio());
  EXPECT_EQ(e.Data(), DataNula);
}

TEST(EditData, TheCalendarDropsDownOnTheDateShownAndSetsTheOneChosen) {
  TEditData e;
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  e.DefinirData(D(10, 4, 2024));
  // The spy is attached after DefinirData, so the count covers only the date picked in the
  // calendar.
  QSignalSpy alterada(&e, &TEditData::DataAlterada);
  e.BotaoCalendario()->click();
  QCalendarWidget* c = e.Calendario();
  ASSERT_TRUE(c->isVisible());
  EXPECT_EQ(c->selectedDate(), QDate(2024, 4, 10));
  // Emitting clicked acts as the user picking 15 April; the popup must then close and the edit
  // take that date.
  emit c->clicked(QDate(2024, 4, 15));
  EXPECT_FALSE(c->isVisible());
  EXPECT_EQ(e.Data(), D(15, 4, 2024));
  EXPECT_EQ(alterada.count(), 1);
}

}  // namespace
}  // namespace tuvo::gui
