// The payroll import as the desktop program runs it, from the first-run wizard
// and from the main window's Importar Folha: the import in the progress window
// (mode 1), the company tree of the given main window rebuilt on the interface
// thread when the data was committed, then the post-import reset.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "Comandos.h"

class QWidget;

namespace tuvo::gui {

class TfrmPrincipal;
class TfrmProgImporta;

class TImportacaoFolha {
 public:
  // Imports the file; answers whether it was loaded. A file naming links that
  // are closed or have a processed guide is asked first (TReimportacaoFolha, No
  // by default; a No loads nothing). The progress window is owned by pai.
  // Errors that escaped the import are raised after the reset.
  static bool Importar(const std::filesystem::path& arquivo, TfrmPrincipal& principal, QWidget* pai);

  // Runs the function on the interface thread and waits for it (at once when
  // called there); an error it raises is raised again in the caller's thread.
  static void NaInterface(const std::function<void()>& funcao);

  // For an import's worker thread: rebuilds the main window's tree on the
  // interface thread, advancing the progress window per row, and waits for it.
  static std::function<void()> RecarregarArvore(TfrmPrincipal& principal, TfrmProgImporta& janela);

  // The report an import offers after its question: the main window's command
  // when it has a flow for it, else a box saying the report is not available
  // yet ("O relatório de <descricao> ainda não está disponível nesta versão do
  // programa.").
  static void OferecerRelatorio(TfrmPrincipal& principal, Comando relatorio, const std::string& descricao);
};

}  // namespace tuvo::gui
