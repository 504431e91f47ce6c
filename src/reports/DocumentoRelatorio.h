// A report ready to draw: the laid-out report and its pages, paginated once
// when the document is made. Any paint device draws a page with the same
// painter code: the preview's image, the printer and the PDF writer.
#pragma once

#include <QPageLayout>
#include <QPainter>
#include <vector>

#include "reports/Relatorio.h"

namespace tuvo::relatorios {

class TDocumentoRelatorio {
 public:
  explicit TDocumentoRelatorio(TRelatorio relatorio);
  // The pages point into the report's bands: the document stays where it is.
  TDocumentoRelatorio(const TDocumentoRelatorio&) = delete;
  TDocumentoRelatorio& operator=(const TDocumentoRelatorio&) = delete;

  const TRelatorio& Relatorio() const { return relatorio_; }
  int Paginas() const { return static_cast<int>(paginas_.size()); }
  // The page size and orientation, no margins (the report places everything).
  QPageLayout Layout() const;

  // Draws page `indice` (0-based) with its top-left corner at the painter's
  // origin, at the device's resolution.
  void DesenharPagina(QPainter& painter, int indice) const;

  // The longest start of the text that fits the width at the font, whole when
  // it fits; what a text cell prints of a text too long for it.
  static QString Cortar(const QString& texto, const QFontMetricsF& metricas, double largura);

 private:
  TRelatorio relatorio_;
  std::vector<TPagina> paginas_;
};

}  // namespace tuvo::relatorios
