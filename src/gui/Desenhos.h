// The program's pictures, drawn at run time (no image files): the company tree's
// state icons by their numbers, the consultations' state marks, the toolbar's
// icons and the program logo.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace tuvo::gui {

class TDesenhos {
 public:
  // The icon of a tree state number (an unknown number gets a neutral mark).
  static QIcon IconeArvore(int numero);

  enum class Ferramenta { Novo, Alterar, Excluir, ImportarFolha, Relatorios, Localizar, Ajuda, Sair };
  static QIcon IconeFerramenta(Ferramenta f);

  // The step markers of the progress window: a step in progress, a step done.
  enum class Marcador { EmAndamento, Concluido };
  static QIcon IconeMarcador(Marcador m);

  // The consultations' state marks: a guide processed by the bank, a guide
  // validated for payment, an answer accepted, an answer rejected.
  enum class Situacao { GuiaProcessada, GuiaValidada, Acatado, Rejeitado };
  static QIcon IconeSituacao(Situacao s);

  // The program's own icon, the same icon as one square picture of `lado`
  // pixels (the installed icon files), and its logo of the given height.
  static QIcon IconePrograma();
  static QImage ImagemPrograma(int lado);
  static QPixmap Logotipo(int altura);
};

}  // namespace tuvo::gui
