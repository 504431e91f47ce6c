/*
 * Converts between the core's date and number values and the texts and QDate values the widgets
 * show.
 */
#include "Formatos.h"

#include <QDate>
#include <QLocale>
#include <clocale>

#include "base/Formatacao.h"

namespace tuvo::gui {

void TFormatos::Instalar() {
  QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
  brasil.setNumberOptions(QLocale::DefaultNumberOptions);
  QLocale::setDefault(brasil);
  // Resetting LC_NUMERIC after the Qt default locale is set keeps the C library's number
  // conversions on the "." decimal point.
  std::setlocale(LC_NUMERIC, "C");
}

QString TFormatos::Data(TDataHora data) {
  if (!(data > DataNula)) return {};
  return QString::fromStdString(datas::Formatar("dd/mm/yyyy", data));
}

QString TFormatos::Valor(double valor) { return QString::fromStdString(TFormatacao::FormatarValor(valor)); }

QDate TFormatos::ParaQDate(TDataHora data) {
  if (!(data > DataNula)) return {};
  const auto c = datas::DecodificarData(data);
  return QDate(c.ano, c.mes, c.dia);
}

TDataHora TFormatos::DeQDate(const QDate& data) {
  // An invalid QDate maps back to DataNula, the reverse of ParaQDate.
  if (!data.isValid()) return DataNula;
  return datas::CodificarData(data.year(), data.month(), data.day());
}

}  // namespace tuvo::gui
