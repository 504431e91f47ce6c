// The session over the engine: one connection, one default transaction, SQL sent
// as complete text. A statement run while no transaction is open gets one of its
// own that is committed at once; a caller that groups statements opens the
// transaction itself and commits or rolls back.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>

#include "persistence/ConexaoFb.h"
#include "persistence/DBUtils.h"
#include "persistence/TransacaoFb.h"

namespace tuvo {

class TComandoSQL;
class TMemoriaReferencias;

class TIbxUtils : public TDBUtils {
 public:
  TIbxUtils();
  ~TIbxUtils() override;

  bool EmTransacao() const override;
  void PrepararConexao() override;
  void Conectar() override;
  void IniciarTransacao() override;
  void ConfirmarTransacao() override;
  void DesfazerTransacao() override;
  PResultado AbrirConsulta(const std::string& sql) override;
  // Runs the SELECT in the given statement object's transaction.
  PResultado AbrirConsulta(const std::string& sql, TComandoSQL& comando);

  // Runs a statement without result rows and answers the rows it changed (-1 when
  // the engine cannot tell). With a statement object, its own transaction is used.
  int64_t ExecutarSQL(const std::string& sql, TComandoSQL* comando = nullptr);

  // A query of a reference table (codes, aliquots): answered by the installed
  // TMemoriaReferencias when there is one, else the same as AbrirConsulta.
  PResultado ConsultarReferencia(const std::string& sql);
  TMemoriaReferencias* MemoriaReferencias() const { return memoriaReferencias_; }
  void DefinirMemoriaReferencias(TMemoriaReferencias* memoria) { memoriaReferencias_ = memoria; }

  // A query of a table the calculation reads whole (business days, index
  // editions, aliquots): its answer is kept for the life of the connection, so a
  // run does not read again what an earlier run read. The answers are dropped
  // when a statement of this session writes a table of those (ZQMTBT..), and by
  // EsquecerTabelas; while the transaction that wrote one is open, every query
  // reaches the engine. Errors are raised and nothing is kept.
  PResultado ConsultarTabela(const std::string& sql);
  // Drops the kept answers.
  void EsquecerTabelas();
  // The reference tables were changed by other means than this session's
  // statements (a new index edition loaded through the connection): the kept
  // answers go, and the open transaction's queries reach the engine until it ends.
  void TabelasAlteradas();

  // Rolls back an open transaction and releases the connection.
  void Encerrar();

  // Asks the engine to stop the statement now running (safe from another thread).
  void CancelarOperacao();
  // Drops a cancel that reached the engine after the statement it was meant for.
  void DescartarCancelamento();

  // Error of the most recent failing AbrirConsulta or ExecutarSQL.
  std::exception_ptr UltimoErro() const { return ultimoErro_; }
  std::string UltimaMensagemErro() const;

  TConexaoFb& Conexao();
  TTransacaoFb& Transacao() { return *transacao_; }

  // Statements run through this session since it was created, and the queries
  // among them (for measurements; answers kept by the session are not counted).
  uint64_t ContadorComandos() const { return contador_.load(); }
  uint64_t ContadorConsultas() const { return contadorConsultas_.load(); }

 private:
  PResultado Consultar(const std::string& sql, TTransacaoFb& tra);
  int64_t Executar(const std::string& sql, TTransacaoFb& tra);

  std::unique_ptr<TConexaoFb> conexao_;
  std::unique_ptr<TTransacaoFb> transacao_;
  TParametrosConexao parametros_;
  std::exception_ptr ultimoErro_;
  void EncerrouTransacao();

  std::atomic<uint64_t> contador_{0};
  std::atomic<uint64_t> contadorConsultas_{0};
  std::unordered_map<std::string, std::unique_ptr<TResultado>> tabelas_;
  bool tabelasAlteradas_ = false;
  TMemoriaReferencias* memoriaReferencias_ = nullptr;
};

}  // namespace tuvo
