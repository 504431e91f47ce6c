// Start-up without windows: opening the database with the configuration, the two
// process-wide dates, the working folders and the first-run decision. The desktop
// program and the command line run these steps in this order, then show their
// first window or run their command.
#pragma once

#include <filesystem>

namespace tuvo {

class TIbxUtils;

class TInicializacao {
 public:
  // Opens the session on the program folder's database and reads MELQ.ini.
  // A missing MELQ.ini shows "Arquivo MELQ.ini não existente." through the
  // message port (without one it becomes an entry of LogErro.log) and answers
  // false; an engine settings folder that cannot be trusted shows its refusal
  // (and logs it) and answers false; any other failure goes to the global error
  // handler and answers false. From here on the temporaries of outputs are
  // recorded in the program folder's register.
  static bool AbrirBancoDados(const std::filesystem::path& pasta);

  // Creates the working folders under the program folder when missing; each is a
  // single non-recursive create whose failure is ignored. Then removes the private
  // temporary folders that processes no longer running left behind
  // (TPastaTrabalho::RemoverAbandonadas) and the temporaries of outputs they
  // recorded in the program folder's register
  // (TArquivoSaida::RemoverAbandonados).
  static void CriarPastasTrabalho(const std::filesystem::path& pasta);

  // Whether the employer table holds at least one row: false means the first-run
  // wizard is due (and, after it, that no main window is shown).
  static bool ExistemEmpresas();

  // Rolls back any open transaction and releases the session; temporaries are
  // no longer recorded in the program folder.
  static void Encerrar();
};

}  // namespace tuvo
