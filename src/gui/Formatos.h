// The program's number and date conventions on the windowing side: Brazilian
// formats ("1.234,56", "dd/mm/yyyy") for every text the windows show, while the C
// library stays in the "C" number locale the core's conversions rely on.
#pragma once

#include <QDate>
#include <QString>

#include "base/Datas.h"

namespace tuvo::gui {

class TFormatos {
 public:
  // Once, right after the application object exists: the default locale of every
  // widget becomes Brazilian Portuguese and LC_NUMERIC goes back to "C" (the
  // application object has set the C library locale from the environment).
  static void Instalar();

  // "dd/mm/yyyy"; empty for an absent date (not after DataNula).
  static QString Data(TDataHora data);
  // "#,##0.00" with "." for thousands and "," for decimals.
  static QString Valor(double valor);
  // A date as the widgets' QDate; an invalid QDate for an absent date.
  static QDate ParaQDate(TDataHora data);
  static TDataHora DeQDate(const QDate& data);
};

}  // namespace tuvo::gui
