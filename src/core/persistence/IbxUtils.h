// The session over the engine: one connection, one default transaction, SQL sent
// as complete text. A statement run while no transaction is open gets one of its
// own that is committed at once; a caller that groups statements opens the
// transaction itself and commits or rolls back.
#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/DatasMovimento.h"
#include "persistence/ConexaoFb.h"
#include "persistence/DBUtils.h"
#include "persistence/TransacaoFb.h"

namespace tuvo {

class EBancoDados;
class TComandoPreparado;
class TComandoSQL;
class TMemoriaReferencias;

class TIbxUtils : public TDBUtils {
 public:
  // A statement that meets a row another transaction holds waits for it in
  // turns of this many seconds (the engine's lock time-out of the session's
  // transactions, which it keeps in whole seconds: a turn lasts more than one
  // second); between turns the session tells AguardandoOutraCopia and runs the
  // statement again, until EsperaMaxima has passed.
  static constexpr int EsperaSondagem = 2;

  TIbxUtils();
  ~TIbxUtils() override;

  bool EmTransacao() const override;
  void PrepararConexao() override;
  void Conectar() override;
  // A snapshot transaction (the default) or one of the given isolation.
  void IniciarTransacao() override;
  void IniciarTransacao(IsolamentoTransacao isolamento);
  void ConfirmarTransacao() override;
  void DesfazerTransacao() override;
  PResultado AbrirConsulta(const std::string& sql) override;
  // Runs the SELECT in the given statement object's transaction.
  PResultado AbrirConsulta(const std::string& sql, TComandoSQL& comando);

  // Runs a SELECT and hands each row to `linhaLida` as the engine delivers it,
  // keeping none (TConexaoFb::Percorrer): for reading whole tables without
  // holding them. In the statement object's transaction when one is given, else
  // as AbrirConsulta; counted and logged as a query. An error raised by a
  // handler ends the query and propagates.
  void Percorrer(const std::string& sql, TComandoSQL* comando, bool decimaisExatos,
                 const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                 const std::function<void(std::vector<TValor>&)>& linhaLida);

  // Runs a statement without result rows and answers the rows it changed (-1 when
  // the engine cannot tell). With a statement object, its own transaction is used.
  int64_t ExecutarSQL(const std::string& sql, TComandoSQL* comando = nullptr);

  // Runs a statement with "?" parameters, one value per parameter, as texts the
  // engine converts to the column kinds ("2024-03-15", "1234.50"; no value for
  // NULL). The statement is prepared the first time its text runs on this
  // connection and kept until the connection ends, so a write repeated row by row
  // costs one execution per row: its text must be fixed program text with every
  // value a parameter. Otherwise as ExecutarSQL: in the open transaction or in
  // one of its own committed at once, counted, logged with its values; answers
  // the rows it changed.
  int64_t ExecutarParametros(const std::string& sql, const std::vector<std::optional<std::string>>& valores);
  // Runs a SELECT with "?" parameters as Percorrer does, the statement prepared
  // and kept as ExecutarParametros keeps its own (fixed program text, every
  // value a parameter): a query repeated with other values costs one execution.
  // In the open transaction or in one of its own; counted and logged as a query.
  void PercorrerParametros(const std::string& sql, const std::vector<std::optional<std::string>>& valores,
                           const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                           const std::function<void(std::vector<TValor>&)>& linhaLida);
  // How many statements ExecutarParametros and PercorrerParametros keep prepared.
  size_t QuantidadePreparados() const { return preparados_.size(); }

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

  // ---------------------------------------------- other copies of the program
  // Waiting for a row another copy holds: a statement that fails because the
  // engine's wait ran out while that copy still holds the row, or because the
  // copy committed the row under a transaction that reads the latest rows (or
  // under the statement's own transaction), runs again, for at most
  // EsperaMaxima in all. While it waits AguardandoOutraCopia is told true, and
  // false once the statement ran or failed for good. The function is called on
  // the thread running the statement.
  std::function<void(bool aguardando)> AguardandoOutraCopia;
  std::chrono::milliseconds EsperaMaxima{std::chrono::seconds(TTransacaoFb::EsperaPadrao)};
  // Whether a statement run after the given count (ContadorComandos) failed
  // because another copy of the program holds or changed the same data
  // (EBancoDados::Concorrencia): what a business object's "0144" hides.
  bool ConcorrenciaDesde(uint64_t contador) const { return concorrencia_.load() > contador; }
  // The last such failure (empty when none).
  std::exception_ptr UltimaConcorrencia() const { return ultimaConcorrencia_; }
  // Whether the most recent failing statement was such a failure.
  bool UltimoErroConcorrencia() const { return ultimoErro_ && ultimoErro_ == ultimaConcorrencia_; }
  // Whether the open transaction has run no statement yet (a job that must
  // take a lock first may then begin it again).
  bool TransacaoSemComandos() const { return EmTransacao() && contador_.load() == inicioTransacao_; }
  // The isolation of the open transaction.
  IsolamentoTransacao Isolamento() const;

  TConexaoFb& Conexao();
  TTransacaoFb& Transacao() { return *transacao_; }

  // The movement's dates of this database (read when it opens, kept current by
  // the jobs that change them).
  TDatasMovimento& Datas() { return datas_; }
  const TDatasMovimento& Datas() const { return datas_; }

  // Statements run through this session since it was created, and the queries
  // among them (for measurements; answers kept by the session are not counted).
  uint64_t ContadorComandos() const { return contador_.load(); }
  uint64_t ContadorConsultas() const { return contadorConsultas_.load(); }

 private:
  PResultado Consultar(const std::string& sql, TTransacaoFb& tra);
  // A read with the session's bookkeeping: in `tra`, or in one of its own
  // committed at once when that is not active; counted, timed and logged.
  template <class Acao>
  void Ler(const std::string& sql, TTransacaoFb& tra, Acao&& acao, bool repetivel);
  // Runs one attempt of a statement (tentativa) again while Repetir says so.
  template <class Tentativa>
  auto Aguardando(TTransacaoFb& tra, bool jaAtiva, Tentativa&& tentativa) -> decltype(tentativa());
  // Whether a statement that failed with `erro` after running `duracao` runs
  // again (see AguardandoOutraCopia); `esperou` tells that the engine's wait
  // ran out.
  bool Repetir(const EBancoDados& erro, const TTransacaoFb& tra, bool jaAtiva,
               std::chrono::steady_clock::duration duracao, std::chrono::steady_clock::time_point limite,
               bool& esperou) const;
  void RegistrarFalha(const std::exception& erro);
  int64_t Executar(const std::string& sql, TTransacaoFb& tra);
  // Runs a write in the given transaction, or in one of its own when that is not
  // active, with the session's bookkeeping (count, reference tables, log).
  template <class Acao>
  int64_t Escrever(const std::string& sql, TTransacaoFb& tra, Acao&& acao, const std::string& textoLog);
  // The kept statement of the text, prepared in the session's transaction the
  // first time.
  TComandoPreparado& Preparado(const std::string& sql);

  std::unique_ptr<TConexaoFb> conexao_;
  std::unique_ptr<TTransacaoFb> transacao_;
  TParametrosConexao parametros_;
  std::exception_ptr ultimoErro_;
  void EncerrouTransacao();

  std::atomic<uint64_t> contador_{0};
  std::atomic<uint64_t> contadorConsultas_{0};
  std::atomic<uint64_t> concorrencia_{0};
  std::exception_ptr ultimaConcorrencia_;
  uint64_t inicioTransacao_ = 0;
  std::unordered_map<std::string, std::unique_ptr<TResultado>> tabelas_;
  bool tabelasAlteradas_ = false;
  TMemoriaReferencias* memoriaReferencias_ = nullptr;
  TDatasMovimento datas_;
  // Statements of ExecutarParametros by text; released before the connection.
  std::unordered_map<std::string, std::unique_ptr<TComandoPreparado>> preparados_;
};

}  // namespace tuvo
