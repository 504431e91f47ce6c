#include "ui/Progresso.h"

#include <utility>

namespace tuvo::ui {

void IProgresso::AguardarTermino(const TAguardar& aguardar) {
  while (!aguardar(std::chrono::milliseconds(100))) {
  }
}

void IProgresso::SolicitarCancelamento() {
  cancelado_.store(true, std::memory_order_release);
  std::lock_guard<std::mutex> guarda(travaAcao_);
  if (acaoCancelamento_) acaoCancelamento_();
}

void IProgresso::DefinirAcaoCancelamento(std::function<void()> acao) {
  std::lock_guard<std::mutex> guarda(travaAcao_);
  acaoCancelamento_ = std::move(acao);
}

}  // namespace tuvo::ui
