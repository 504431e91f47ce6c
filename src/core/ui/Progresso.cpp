/*
 * Provides the shared waiting loop and the cancel state. estado_ leaves Ativo once, by
 * compare-exchange, for Cancelado or Encerrado, so whichever of the two calls comes first wins
 * until ReiniciarCancelamento.
 */
#include "ui/Progresso.h"

#include <utility>

namespace tuvo::ui {

void IProgresso::AguardarTermino(const TAguardar& aguardar) {
  while (!aguardar(std::chrono::milliseconds(100))) {
  }
}

bool IProgresso::SolicitarCancelamento() {
  int esperado = Ativo;
  // A repeated cancel answers true without running the action again.
  if (!estado_.compare_exchange_strong(esperado, Cancelado, std::memory_order_acq_rel)) return esperado == Cancelado;
  // The lock keeps DefinirAcaoCancelamento from replacing the action while it runs.
  std::lock_guard<std::mutex> guarda(travaAcao_);
  if (acaoCancelamento_) acaoCancelamento_();
  return true;
}

bool IProgresso::EncerrarCancelamento() {
  int esperado = Ativo;
  if (!estado_.compare_exchange_strong(esperado, Encerrado, std::memory_order_acq_rel)) return esperado == Encerrado;
  AoEncerrarCancelamento();
  return true;
}

void IProgresso::DefinirAcaoCancelamento(std::function<void()> acao) {
  std::lock_guard<std::mutex> guarda(travaAcao_);
  acaoCancelamento_ = std::move(acao);
}

}  // namespace tuvo::ui
