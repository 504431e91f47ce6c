// The direction a report prints in for a consultation list sorted by a header
// click.
#pragma once

#include <Qt>

#include "reports/OrdemRelatorio.h"

namespace tuvo::gui {

inline DirecaoOrdem DirecaoDe(Qt::SortOrder ordem) {
  return ordem == Qt::DescendingOrder ? DirecaoOrdem::Decrescente : DirecaoOrdem::Crescente;
}

}  // namespace tuvo::gui
