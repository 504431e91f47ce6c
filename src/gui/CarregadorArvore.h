// A provisional tree builder: fills the tree view with the responsible, its
// employers and their worker links straight from the employer, worker and link
// tables, with the state icons of the links. It stands in for the company tree
// model's building until that model exists, and builds no cadastral-change nodes.
#pragma once

#include "tree/VisaoArvore.h"

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::gui {

class TCarregadorArvore {
 public:
  // Clears the view and fills it; false (and an empty view) when the database has
  // no responsible (no employer row with IC_ESTADO_EMPRESA 'R' or 'A'). The root
  // is expanded; nothing is selected.
  static bool Montar(TIbxUtils& sessao, IVisaoArvore& visao);
};

}  // namespace tuvo::gui
