/*
 * Sizes each visible column of a table view to the widest of its given minimum, its header hint
 * and its content hint, and optionally makes one column stretch.
 */
#include "LargurasColunas.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace tuvo::gui {

void TLargurasColunas::AoConteudo(QTableView* grade, const std::vector<int>& minimas, int elastica) {
  QHeaderView* cabecalho = grade->horizontalHeader();
  const auto* vista = static_cast<const QAbstractItemView*>(grade);
  // Without a model there are zero columns and nothing changes.
  const int colunas = grade->model() ? grade->model()->columnCount() : 0;
  for (int c = 0; c < colunas; ++c) {
    if (grade->isColumnHidden(c)) continue;
    // Columns beyond the end of minimas get 0, meaning no minimum.
    const int minima = c < static_cast<int>(minimas.size()) ? minimas[static_cast<size_t>(c)] : 0;
    // For example, a minimum of 80, a header hint of 60 and a content hint of 95 give 95.
    const int largura = std::max({minima, cabecalho->sectionSizeHint(c), vista->sizeHintForColumn(c)});
    // The elastic column gets no fixed width; the header stretches it over the room left.
    if (c == elastica) {
      cabecalho->setSectionResizeMode(c, QHeaderView::Stretch);
      continue;
    }
    // A column that stretched after an earlier call is set back to Interactive so that
    // setColumnWidth takes effect.
    if (cabecalho->sectionResizeMode(c) == QHeaderView::Stretch)
      cabecalho->setSectionResizeMode(c, QHeaderView::Interactive);
    grade->setColumnWidth(c, largura);
  }
}

}  // namespace tuvo::gui
