// Column widths of a plain grid (a QTableWidget or any table view): each column
// at least as wide as its heading and the texts it shows, never narrower than
// the width the window gives it; one column may take the room left.
#pragma once

#include <vector>

class QTableView;

namespace tuvo::gui {

class TLargurasColunas {
 public:
  // minimas: the least width of each column (missing or 0: none); elastica:
  // the column that stretches over the grid's remaining width (-1: none).
  static void AoConteudo(QTableView* grade, const std::vector<int>& minimas, int elastica = -1);
};

}  // namespace tuvo::gui
