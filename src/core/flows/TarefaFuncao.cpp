/*
 * Wraps a work function into the background run machinery and one transaction. ExecutarEmTransacao
 * shares one lambda between both paths: with a progress display it goes through
 * TExecucaoImportacao on the worker thread, without one it runs inline on the caller's thread.
 */
#include "flows/TarefaFuncao.h"

#include <exception>

#include "files/ExecucaoImportacao.h"
#include "persistence/IbxUtils.h"
#include "ui/Progresso.h"

namespace tuvo {

bool TTarefaFuncao::ExecutarEmTransacao(std::string titulo, ui::TEtapas etapas,
                                        const std::function<bool(ui::IProgresso*)>& trabalho, ui::IProgresso* progresso,
                                        TIbxUtils& sessao) {
  bool cancelada = false;
  auto executar = [&](ui::IProgresso* p) {
    // A caller's open transaction is joined, not committed; only one opened here is confirmed.
    const bool propria = !sessao.EmTransacao();
    if (propria) sessao.IniciarTransacao();
    // EncerrarCancelamento is asked after the work; a false answer counts as a cancel and leaves
    // the transaction uncommitted.
    if (!trabalho(p) || (p && !p->EncerrarCancelamento())) {
      cancelada = true;
      return false;
    }
    if (propria) sessao.ConfirmarTransacao();
    return true;
  };
  if (progresso) {
    TTarefaFuncao tarefa(std::move(titulo), std::move(etapas), [&](ui::IProgresso& p) { return executar(&p); });
    const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, *progresso, sessao);
    // A statement the cancel stopped is no error of the run.
    if (r.cancelado || cancelada) return false;
    if (r.erro) std::rethrow_exception(r.erro);
    return true;
  }
  try {
    executar(nullptr);
  } catch (...) {
    // Inline, an exception rolls back whatever transaction is open, a caller's included, then is
    // raised again.
    if (sessao.EmTransacao()) sessao.DesfazerTransacao();
    throw;
  }
  return !cancelada;
}

}  // namespace tuvo
