// One mode of the background import run (payroll import, balance load,
// identification-key import, processed guides, closing): what runs on the
// worker thread, which error code it hands over and the follow-up on the
// caller's thread. TExecucaoImportacao drives it.
#pragma once

#include <exception>
#include <string>

#include "ui/Progresso.h"

namespace tuvo {

// What the run hands to the result handling.
struct TResultadoImportacao {
  // The operation answered true (for the modes that say so, only when it was
  // not cancelled: see TTarefaImportacao::Executar).
  bool sucesso = false;
  // The user asked to cancel while the run was going on; the session's open
  // transaction was rolled back.
  bool cancelado = false;
  // The error code handed over (empty on success).
  std::string codigoErro;
  // An error that escaped the operation, other than the silent abort of a
  // missing message number; null when none.
  std::exception_ptr erro;
};

class TTarefaImportacao {
 public:
  virtual ~TTarefaImportacao() = default;

  // Title of the progress display and the texts of its four step lines.
  virtual std::string Titulo() const = 0;
  virtual ui::TEtapas Etapas() const = 0;

  // Worker thread: creates the file object, gives it the file name and the
  // display (for steps, progress and the cancel flag) and runs the operation.
  // Answers the success flag of the mode. May raise: the run catches it.
  virtual bool Executar(ui::IProgresso& progresso) = 0;
  // Worker thread, after Executar returned or raised: the error code handed to
  // the result handling.
  virtual std::string CodigoErro() const = 0;

  // Whether the display is hidden before the result handling of this outcome.
  virtual bool EsconderAntesDeConcluir(const TResultadoImportacao& resultado) const { return false; }
  // Caller's thread, after the worker stopped: the mode's follow-up (messages,
  // offer of a report, follow-on screens). Called for every outcome; a
  // cancelled run shows nothing unless the mode says otherwise.
  virtual void ConcluirImportacao(const TResultadoImportacao& resultado) = 0;
  // Caller's thread: frees the file object (after the result handling, or
  // before it for the modes whose handling needs only the error code).
  virtual void Liberar() {}
};

}  // namespace tuvo
