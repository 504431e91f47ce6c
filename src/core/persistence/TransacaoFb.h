// A transaction of the engine on one connection: start, commit, roll back.
#pragma once

#include "persistence/ReferenciaFb.h"

namespace Firebird {
class ITransaction;
}

namespace tuvo {

class TConexaoFb;

class TTransacaoFb {
 public:
  // A read-only transaction refuses every change the statements it runs try
  // (a support query, for one).
  explicit TTransacaoFb(TConexaoFb& conexao, bool somenteLeitura = false);
  ~TTransacaoFb();  // rolls back when still active
  TTransacaoFb(const TTransacaoFb&) = delete;
  TTransacaoFb& operator=(const TTransacaoFb&) = delete;

  bool Ativa() const { return static_cast<bool>(tra_); }
  void Iniciar();
  void Confirmar();
  void Desfazer();

  Firebird::ITransaction* Handle() const { return tra_.Objeto(); }
  TConexaoFb& Conexao() const { return conexao_; }

 private:
  TConexaoFb& conexao_;
  bool somenteLeitura_;
  TReferenciaFb<Firebird::ITransaction> tra_;
};

}  // namespace tuvo
