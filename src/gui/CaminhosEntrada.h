// The paths of the first-run wizard, registered by start-up: "Importar Folha de
// Pagamento" imports a payroll file, "Cadastrar Responsável" keys the
// responsible in the embedded responsible form, "Restaurar Backup" restores a
// backup archive.
#pragma once

namespace tuvo::gui {

class TfrmEntrada;

class TCaminhosEntrada {
 public:
  // Registers every path the program has on the wizard.
  static void Registrar(TfrmEntrada& entrada);

  // "Importar Folha de Pagamento": the file dialog (folder "Arquivos"), then the
  // import into a main window made in the background and freed afterwards. True
  // when the import succeeded.
  static bool ImportarFolha(TfrmEntrada& entrada);

  // "Cadastrar Responsável": the first press shows the responsible form (a new
  // entity, the state list filled) in edit mode 0; a press while it shows saves:
  // ObterDados, question "000035", the insert. True when the responsible was
  // inserted.
  static bool CadastrarResponsavel(TfrmEntrada& entrada);

  // "Restaurar Backup": the restore of the main window's command, without a main
  // window (errors ignored). True when an employer now exists.
  static bool RestaurarBackup(TfrmEntrada& entrada);
};

}  // namespace tuvo::gui
