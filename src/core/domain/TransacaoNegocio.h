// Makes the statements of one business operation a unit. Inside a transaction the
// caller already opened (an import, an employer's delete) the operation runs under
// a savepoint, so a failure undoes only its own statements and the caller decides
// about the rest; otherwise the operation gets a transaction of its own.
#pragma once

#include <string>

namespace tuvo {

class TIbxUtils;

class TTransacaoNegocio {
 public:
  explicit TTransacaoNegocio(TIbxUtils& sessao);
  // Undoes the operation's statements when Confirmar was not reached; never throws.
  ~TTransacaoNegocio();
  TTransacaoNegocio(const TTransacaoNegocio&) = delete;
  TTransacaoNegocio& operator=(const TTransacaoNegocio&) = delete;

  // Commits an own transaction, or releases the savepoint inside the caller's.
  void Confirmar();
  // Undoes now (what the destructor does when Confirmar was not reached).
  void Desfazer();

  // Whether the operation opened the transaction itself.
  bool Propria() const { return propria_; }

 private:
  TIbxUtils& sessao_;
  bool propria_ = false;
  bool concluida_ = false;
  std::string pontoSalvamento_;
};

}  // namespace tuvo
