// The file choice of the payroll import: only an existing file named "TUVO.re"
// (in any case) is accepted; any other choice keeps the dialog open. The
// first-run wizard and the main window's Importar Folha each give it their
// title and filter text; the choice goes through the file-choice port.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "ui/EscolhaArquivo.h"

namespace tuvo::gui {

class TDialogoArquivoFolha {
 public:
  // The name the file must have.
  static constexpr const char* NomeArquivo = "TUVO.re";

  // titulo and descricao: the dialog's title and the filter's description; the
  // dialog opens in pasta (its own choice when empty).
  static ui::TPedidoArquivo Pedido(const QString& titulo, const QString& descricao, const QString& pasta);

  // Whether a path names an existing file called TUVO.re (in any case).
  static bool ArquivoAceito(const QString& caminho);

  // The wizard's choice (folder "Arquivos" of the program folder) and the main
  // window's; each answers the chosen file, or nothing when cancelled.
  static std::optional<std::filesystem::path> EscolherNoAssistente();
  static std::optional<std::filesystem::path> EscolherNaPrincipal();
};

}  // namespace tuvo::gui
