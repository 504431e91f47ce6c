// The simulation as both programs run it: its refusals on the caller's thread,
// its work over every marked link of the scope (on a worker thread with the
// progress display and cancel when there is one, in one transaction), then the
// tree and the outcome.
#pragma once

#include "calculation/Simulacao.h"

namespace tuvo {

class TFluxoSimulacao {
 public:
  TFluxoSimulacao(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  // Where the work shows its progress and takes a cancel; none: it runs on the
  // caller's thread.
  ui::IProgresso* Progresso = nullptr;

  // The scope of the node (see TSimulacao::Simular); Cancelada when a cancel
  // stopped the work (nothing of it kept, the tree as it was).
  ResultadoSimulacao Simular(TNoArvore no);
  // The rows of the last run.
  TSimulacao& Simulacao() { return simulacao_; }

 private:
  TSimulacao simulacao_;
  TIbxUtils& sessao_;
};

}  // namespace tuvo
