// What a data-entry flow answers its form (or the command line): how the
// command ended, the message code it showed and the field and page that take the
// focus. The edit mode the forms share lives here too, so that the flows and the
// frames speak of the same modes.
#pragma once

#include <string>

#include "tree/VisaoArvore.h"

namespace tuvo {

// The shared edit mode of the data frames.
enum class ModoEdicao : int { Inserindo = 0, Alterando = 1, Visualizando = 2 };

enum class DesfechoFormulario {
  Feito,          // saved or deleted and committed; the tree follows
  Recusado,       // a rule failed: the code was shown, the field takes the focus
  NaoConfirmado,  // the question was not answered yes: nothing written
  FalhaBanco,     // the database failed: rolled back, prefix + "0144" shown
  Concorrencia,   // another copy of the program holds or changed the same data: rolled back, prefix + "0521" shown
};

struct TResultadoFormulario {
  DesfechoFormulario desfecho = DesfechoFormulario::Feito;
  // The code shown last (prefix and four digits); empty when nothing was shown.
  std::string codigo;
  // The key of the field that takes the focus (the command line's key names:
  // "inscription", "name", ...); empty for none.
  std::string campo;
  int pagina = 0;
  // The node the command added or changed, when it touched the tree.
  TNoArvore no;

  bool Feito() const { return desfecho == DesfechoFormulario::Feito; }

  static TResultadoFormulario Recusa(std::string codigo, std::string campo, int pagina = 0) {
    return {DesfechoFormulario::Recusado, std::move(codigo), std::move(campo), pagina, {}};
  }
};

}  // namespace tuvo
