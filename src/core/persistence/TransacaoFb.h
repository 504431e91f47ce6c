// A transaction of the engine on one connection: start, commit, roll back.
#pragma once

namespace Firebird {
class ITransaction;
}

namespace tuvo {

class TConexaoFb;

class TTransacaoFb {
 public:
  explicit TTransacaoFb(TConexaoFb& conexao) : conexao_(conexao) {}
  ~TTransacaoFb();  // rolls back when still active
  TTransacaoFb(const TTransacaoFb&) = delete;
  TTransacaoFb& operator=(const TTransacaoFb&) = delete;

  bool Ativa() const { return tra_ != nullptr; }
  void Iniciar();
  void Confirmar();
  void Desfazer();

  Firebird::ITransaction* Handle() const { return tra_; }
  TConexaoFb& Conexao() const { return conexao_; }

 private:
  TConexaoFb& conexao_;
  Firebird::ITransaction* tra_ = nullptr;
};

}  // namespace tuvo
