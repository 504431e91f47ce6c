// The paths of the first-run wizard, registered by start-up: "Cadastrar
// Responsável" keys the responsible in the embedded responsible form; the payroll
// import path is registered once the import exists.
#pragma once

namespace tuvo::gui {

class TfrmEntrada;

class TCaminhosEntrada {
 public:
  // Registers every path the program has on the wizard.
  static void Registrar(TfrmEntrada& entrada);

  // "Cadastrar Responsável": the first press shows the responsible form (a new
  // entity, the state list filled) in edit mode 0; a press while it shows saves:
  // ObterDados, question "000035", the insert. True when the responsible was
  // inserted.
  static bool CadastrarResponsavel(TfrmEntrada& entrada);
};

}  // namespace tuvo::gui
