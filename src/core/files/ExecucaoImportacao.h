// The background import run: the operation of a mode runs on a worker thread
// while the caller's thread keeps the progress display alive; the result
// handling then runs on the caller's thread. Cancel is cooperative: the flag is
// set and the engine is asked to stop the running statement, the run waits for
// the worker to stop and then rolls the session's transaction back. A worker is
// never killed, so the session is never left in the middle of a call.
#pragma once

#include "files/TarefaImportacao.h"

namespace tuvo {

class TIbxUtils;

class TExecucaoImportacao {
 public:
  // Runs the mode, in this order: steps prepared; operation on a worker thread
  // (the caller's thread waits in the display's AguardarTermino); when it was
  // cancelled or did not succeed, rollback of the session's open transaction;
  // hide (when the mode asks); result handling; freeing of the file object;
  // close of the display. Nothing else may use the session meanwhile.
  //
  // Errors escaping the operation are caught on the worker and handed over in
  // the result (EAbortoArquivo is not: it only ends the run, its code is in the
  // error code). The result handling's own errors propagate after the display
  // is closed.
  static TResultadoImportacao Executar(TTarefaImportacao& tarefa, ui::IProgresso& progresso, TIbxUtils& sessao);
};

}  // namespace tuvo
