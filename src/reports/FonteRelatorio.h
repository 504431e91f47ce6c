// The one font of every report page, DejaVu Sans, loaded from the files of the
// fonts-dejavu-core package so that a page is drawn the same on every machine:
// no fallback to whatever the system offers.
#pragma once

#include <QFont>
#include <QString>

namespace tuvo::relatorios {

class TFonteRelatorio {
 public:
  // The regular and bold files; where the package installs them.
  static constexpr const char* ArquivoNormal = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* ArquivoNegrito = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // The family, loaded into the application's font database on first use.
  // Raises std::runtime_error naming the file when a file is missing or is not a
  // font. Needs a QGuiApplication.
  static QString Familia();
  // The font of a report element: the family at the size in points.
  static QFont Fonte(double pontos, bool negrito);
};

}  // namespace tuvo::relatorios
