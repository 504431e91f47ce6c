// The user's guide, opened by Ajuda (F1): an offline HTML page installed with the
// program (share/tuvo/ajuda; docs/ajuda in the sources), shown by the desktop's
// own browser.
#pragma once

#include <QString>

class QWidget;

namespace tuvo::gui {

class TGuiaUsuario {
 public:
  // The guide's first page for the running program.
  static QString Arquivo();

  // Opens the guide; a missing page is said in a message over `pai`.
  static void Abrir(QWidget* pai);
};

}  // namespace tuvo::gui
