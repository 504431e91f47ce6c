/*
 * Runs a simulation in three steps. Preparar may refuse on the caller's thread; Executar runs
 * inside a transaction through TTarefaFuncao, reporting to Progresso; Concluir produces the
 * outcome. When the task runner answers false, the result is Cancelada and Concluir is skipped.
 */
#include "flows/FluxoSimulacao.h"

#include "flows/TarefaFuncao.h"
#include "persistence/IbxUtils.h"
#include "ui/Progresso.h"

namespace tuvo {

TFluxoSimulacao::TFluxoSimulacao(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro)
    : simulacao_(arvore, visao, sessao, mensageiro), sessao_(sessao) {}

ResultadoSimulacao TFluxoSimulacao::Simular(TNoArvore no) {
  if (const auto recusa = simulacao_.Preparar(no)) return *recusa;
  auto trabalho = [&](ui::IProgresso* progresso) { return simulacao_.Executar(progresso); };
  if (!TTarefaFuncao::ExecutarEmTransacao("Simulação de Cálculo TUVO",
                                          {"Calculando os vínculos participantes", "", "", ""}, trabalho, Progresso,
                                          sessao_))
    return ResultadoSimulacao::Cancelada;
  return simulacao_.Concluir();
}

}  // namespace tuvo
