// A message of the catalogue as one line of text, for a shell that prints it
// rather than showing a dialog (the command line's "nothing to show" lines).
#pragma once

#include <string>

namespace tuvo {

class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TTextoCatalogo {
 public:
  // "CODE - text" as a dialog would show the code (catalogue lookup, prefix),
  // its line breaks turned into blanks; the mensageiro only answers a failed
  // lookup's error.
  static std::string Linha(TIbxUtils& sessao, ui::IMensageiro& mensageiro, const std::string& codigo);
};

}  // namespace tuvo
