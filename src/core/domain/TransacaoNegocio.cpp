/*
 * Runs one business operation as a unit, under a savepoint in the caller's open transaction or in
 * a transaction of its own; Confirmar commits or releases, Desfazer (also run by the destructor)
 * rolls back, each at most once.
 */
#include "domain/TransacaoNegocio.h"

#include <atomic>

#include "persistence/IbxUtils.h"

namespace tuvo {

namespace {
// Shared by all instances, so savepoint names never repeat within the process.
std::atomic<unsigned> proximoPonto{0};
}

TTransacaoNegocio::TTransacaoNegocio(TIbxUtils& sessao) : sessao_(sessao) {
  if (sessao_.EmTransacao()) {
    pontoSalvamento_ = "SP_NEGOCIO_" + std::to_string(++proximoPonto);
    sessao_.ExecutarSQL("SAVEPOINT " + pontoSalvamento_);
  } else {
    sessao_.IniciarTransacao();
    propria_ = true;
  }
}

TTransacaoNegocio::~TTransacaoNegocio() {
  try {
    Desfazer();
  } catch (...) {
  }
}

void TTransacaoNegocio::Confirmar() {
  if (concluida_) return;
  if (propria_)
    sessao_.ConfirmarTransacao();
  else
    sessao_.ExecutarSQL("RELEASE SAVEPOINT " + pontoSalvamento_ + " ONLY");
  concluida_ = true;
}

void TTransacaoNegocio::Desfazer() {
  if (concluida_) return;
  // Set before rolling back, so a failing rollback is not tried again by the destructor.
  concluida_ = true;
  if (propria_) {
    if (sessao_.EmTransacao()) sessao_.DesfazerTransacao();
  } else if (sessao_.EmTransacao()) {
    // Rolling back keeps the savepoint, so it is released next.
    sessao_.ExecutarSQL("ROLLBACK TO SAVEPOINT " + pontoSalvamento_);
    sessao_.ExecutarSQL("RELEASE SAVEPOINT " + pontoSalvamento_ + " ONLY");
  }
}

}  // namespace tuvo
