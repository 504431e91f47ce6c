// The file-choice port of the command line: the answer is the path the command
// line gave (--out FILE, or the file argument of a command that takes one), made
// absolute; a path the request refuses is reported on the error stream and
// answers nothing, as does a choice with no path given. A file to save over an
// existing one is taken only with --yes. It never reads standard input.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "ui/EscolhaArquivo.h"

namespace tuvo::cli {

class TEscolhaArquivoCli : public ui::IEscolhaArquivo {
 public:
  // `caminho` is read at each choice, so a command may set it after the port is
  // installed; it must outlive the port. `substituir`: --yes was given.
  TEscolhaArquivoCli(std::ostream& erros, const std::optional<std::filesystem::path>& caminho, bool substituir = false)
      : erros_(erros), caminho_(caminho), substituir_(substituir) {}

  std::optional<std::filesystem::path> Escolher(const ui::TPedidoArquivo& pedido) override;

 private:
  std::ostream& erros_;
  const std::optional<std::filesystem::path>& caminho_;
  bool substituir_;
};

}  // namespace tuvo::cli
