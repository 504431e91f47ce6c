// A further statement object on the session's connection with a transaction of
// its own, for work that must commit or roll back apart from the session's
// default transaction (the closing's inconsistencies, the backup).
#pragma once

#include <memory>

#include "persistence/TransacaoFb.h"

namespace tuvo {

class TIbxUtils;

class TComandoSQL {
 public:
  // somenteLeitura: the transaction refuses every change (TTransacaoFb).
  explicit TComandoSQL(TIbxUtils& sessao, bool somenteLeitura = false);
  ~TComandoSQL();  // rolls back an open transaction
  TComandoSQL(const TComandoSQL&) = delete;
  TComandoSQL& operator=(const TComandoSQL&) = delete;

  bool EmTransacao() const { return transacao_->Ativa(); }
  void IniciarTransacao() { transacao_->Iniciar(); }
  void ConfirmarTransacao() { transacao_->Confirmar(); }
  void DesfazerTransacao() { transacao_->Desfazer(); }

  TTransacaoFb& Transacao() { return *transacao_; }

 private:
  std::unique_ptr<TTransacaoFb> transacao_;
};

}  // namespace tuvo
