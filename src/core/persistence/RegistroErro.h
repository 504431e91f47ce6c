// The error log "LogErro.log" of the program folder: one entry per error with
// the time, the text the user saw, the technical message and the error's type,
// and the active window and control when the shell tells them. The global error
// handler and the jobs that refuse what another copy of the program is changing
// write it.
#pragma once

#include <filesystem>
#include <string>

namespace tuvo {

namespace ui {
class IJanelas;
}

class TRegistroErro {
 public:
  // Appends the entry in one write (whole or not at all, never through a link
  // at the log's name); a log that cannot be written is left silently.
  static void Gravar(const std::filesystem::path& pasta, const std::string& textoUsuario,
                     const std::string& mensagemTecnica, const std::string& tipo, const ui::IJanelas* janelas);
};

}  // namespace tuvo
