// A transaction of the engine on one connection: start, commit, roll back.
#pragma once

#include "persistence/ReferenciaFb.h"

namespace Firebird {
class ITransaction;
}

namespace tuvo {

class TConexaoFb;

// What a transaction reads. A snapshot sees the database as it was when the
// transaction began (a report, a backup, a closing: consistent figures); read
// committed sees each statement the latest committed rows, so that after
// waiting for another copy of the program it takes the row that copy left
// (an import writing the open movement after another import).
enum class IsolamentoTransacao { Instantaneo, LeituraConfirmada };

class TTransacaoFb {
 public:
  // How long a statement waits for a row another transaction holds before the
  // engine refuses it, unless set otherwise.
  static constexpr int EsperaPadrao = 30;

  // A read-only transaction refuses every change the statements it runs try
  // (a support query, for one).
  explicit TTransacaoFb(TConexaoFb& conexao, bool somenteLeitura = false);
  ~TTransacaoFb();  // rolls back when still active
  TTransacaoFb(const TTransacaoFb&) = delete;
  TTransacaoFb& operator=(const TTransacaoFb&) = delete;

  bool Ativa() const { return static_cast<bool>(tra_); }
  void Iniciar(IsolamentoTransacao isolamento = IsolamentoTransacao::Instantaneo);
  void Confirmar();
  void Desfazer();

  // The isolation the active (or the last) transaction was started with.
  IsolamentoTransacao Isolamento() const { return isolamento_; }
  // Seconds a statement waits for a held row (from the next Iniciar on).
  int EsperaTrava() const { return esperaTrava_; }
  void DefinirEsperaTrava(int segundos) { esperaTrava_ = segundos; }

  Firebird::ITransaction* Handle() const { return tra_.Objeto(); }
  TConexaoFb& Conexao() const { return conexao_; }

 private:
  TConexaoFb& conexao_;
  bool somenteLeitura_;
  TReferenciaFb<Firebird::ITransaction> tra_;
  IsolamentoTransacao isolamento_ = IsolamentoTransacao::Instantaneo;
  int esperaTrava_ = EsperaPadrao;
};

}  // namespace tuvo
