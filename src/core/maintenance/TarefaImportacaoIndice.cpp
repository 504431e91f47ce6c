/*
 * Runs the index-table import on the worker thread through TImportacaoIndice, passing on the
 * display's progress. The caller's thread then shows either the summary and "TI0074", or the
 * import's own error code.
 */
#include "maintenance/TarefaImportacaoIndice.h"

#include "persistence/Utilitarios.h"

namespace tuvo {

TTarefaImportacaoIndice::TTarefaImportacaoIndice(TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                                                 std::filesystem::path arquivo)
    : sessao_(sessao), mensageiro_(mensageiro), arquivo_(std::move(arquivo)), importacao_(sessao) {}

bool TTarefaImportacaoIndice::Executar(ui::IProgresso& progresso) {
  progresso.MarcarEtapa(ui::EtapaEmAndamento(1));
  const bool ok = importacao_.Importar(arquivo_, &progresso);
  // The stage is marked done only on success.
  if (ok) progresso.MarcarEtapa(ui::EtapaConcluida(1));
  return ok;
}

void TTarefaImportacaoIndice::ConcluirImportacao(const TResultadoImportacao& r) {
  // No message after a cancel, whether reported by the run or by the import, or after an error
  // result.
  if (r.cancelado || importacao_.Cancelado() || r.erro) return;
  TUtilitarios u(sessao_, mensageiro_);
  if (r.sucesso) {
    if (MostrarResumo) MostrarResumo();
    u.ExibirMensagemSimples("TI0074", ui::TipoMensagem::Informacao);
  } else {
    u.ExibirMensagemSimples("TI" + importacao_.CodigoErro(), ui::TipoMensagem::Informacao);
  }
}

}  // namespace tuvo
