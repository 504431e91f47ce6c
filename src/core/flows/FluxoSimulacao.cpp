#include "flows/FluxoSimulacao.h"

#include "files/ExecucaoImportacao.h"
#include "flows/TarefaFuncao.h"
#include "persistence/IbxUtils.h"
#include "ui/Progresso.h"

namespace tuvo {

TFluxoSimulacao::TFluxoSimulacao(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : simulacao_(arvore, visao, sessao, mensageiro), sessao_(sessao) {}

ResultadoSimulacao TFluxoSimulacao::Simular(TNoArvore no) {
  if (const auto recusa = simulacao_.Preparar(no)) return *recusa;
  bool cancelada = false;
  auto executar = [&](ui::IProgresso* progresso) {
    const bool propria = !sessao_.EmTransacao();
    if (propria) sessao_.IniciarTransacao();
    if (!simulacao_.Executar(progresso) || (progresso && !progresso->EncerrarCancelamento())) {
      cancelada = true;
      return false;
    }
    if (propria) sessao_.ConfirmarTransacao();
    return true;
  };
  if (Progresso) {
    TTarefaFuncao tarefa("Simulação de Cálculo TUVO", {"Calculando os vínculos participantes", "", "", ""},
                         [&](ui::IProgresso& p) { return executar(&p); });
    const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, *Progresso, sessao_);
    // A statement the cancel stopped is no error of the run.
    if (r.cancelado || cancelada) return ResultadoSimulacao::Cancelada;
    if (r.erro) std::rethrow_exception(r.erro);
  } else {
    try {
      executar(nullptr);
    } catch (...) {
      if (sessao_.EmTransacao()) sessao_.DesfazerTransacao();
      throw;
    }
  }
  return simulacao_.Concluir();
}

}  // namespace tuvo
