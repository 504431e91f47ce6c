// The company tree model: one record per node of the tree the main window shows
// (the responsible, its employers, their worker links and the pending cadastral
// changes under them), positioning by node or key, the participation commands
// that move links in and out of the movement, and the participation checks.
// It drives any IVisaoArvore; it keeps no view of its own.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/EscopoVinculos.h"
#include "tree/RecArvore.h"
#include "tree/RegistrosArvore.h"
#include "tree/VisaoArvore.h"

namespace tuvo {

class TIbxUtils;
class TInconsistencia;
class TMemoriaVinculos;
class TNegocio;
class TEstabelecimento;
class TResponsavel;
class TResponsavelExecucao;
class TUtilitarios;
class TVinculo;

namespace ui {
class IMensageiro;
class IProgresso;
}  // namespace ui

// The records in tree order, indexed by position like a vector; see
// TRegistrosArvore for what an edit costs.
using TArrArvore = TRegistrosArvore;

// Sets of movement states given to the counting and withdrawing operations.
using TEstados = std::vector<int>;

class TArvore {
 public:
  // Bound to a session and a message port; the program's own is created by
  // start-up once the database is open (global::ArvoreAtual).
  TArvore(TIbxUtils& sessao, ui::IMensageiro& mensageiro);
  ~TArvore();
  TArvore(const TArvore&) = delete;
  TArvore& operator=(const TArvore&) = delete;

  // Validation modes of ValidarParticipacao.
  enum class Modo {
    Mensagem,        // the first failure shown as "FE" + code
    Inconsistencia,  // every failure recorded (file kind 3)
  };
  // Who asks for the validation: marking one worker, an employer or everything,
  // the simulation or the closing.
  enum class Contexto { Participar, ParticiparEmpresa, ParticiparResp, Simulacao, Fechamento };
  // Scopes of AvisoSituacaoConta.
  enum class EscopoAviso { Tudo, Empresa, Trabalhador };
  static constexpr Modo ModoMensagem = Modo::Mensagem;
  static constexpr Modo ModoInconsistencia = Modo::Inconsistencia;

  // ------------------------------------------------------------- building

  // Clears the records and the view and builds both from the database with one
  // query. False (MensagemErro says why, the view left empty) when the database
  // has no responsible or anything raised. With a progress display, advances it
  // once per row read (its total is the caller's: it is not reset).
  bool MontarArvore(IVisaoArvore& visao, ui::IProgresso* progresso = nullptr);
  // Reloads the payment date of the open movement, rebuilds the tree and, when
  // that succeeds, selects its first node.
  bool RecarregarArvore(IVisaoArvore& visao, ui::IProgresso* progresso = nullptr);

  // ------------------------------------------------------------ navigation
  // Each positioning answers whether a record was found; the current record
  // stays otherwise.

  bool Posicionar(TNoArvore no);
  // The employer record ("E" or "A") with that inscription (any type, the first
  // in tree order), or with that type and inscription.
  bool PosicionarEmpresa(int64_t inscricao);
  bool PosicionarEmpresa(int tipo, int64_t inscricao);
  // The node of the employer (not the root) or of the worker link, leaving the
  // current record where it is; no node when the tree does not hold it.
  TNoArvore NoEmpresa(int tipo, int64_t inscricao) const;
  TNoArvore NoVinculo(const TChaveVinculo& chave) const;
  // The first worker or cadastral-change record of the employer.
  bool PosicionarPrimeiroTrabalhador(int tipo, int64_t inscricao);
  // The record of that link and node type ("F" or "C": the first change).
  bool PosicionarVinculo(const TChaveVinculo& chave, const std::string& tipoNo = "F");
  // First / next record; an empty model raises ENegocio "Árvore vazia.".
  // Proximo answers false past the last record.
  void Primeiro();
  bool Proximo();

  // The current record; ENegocio when none is current.
  const TRecArvore& Atual() const;
  bool TemAtual() const { return atual_ >= 0; }
  int IndiceAtual() const { return atual_; }
  const TArrArvore& Registros() const { return registros_; }
  // The record of a node (nullptr for a node the model does not know).
  const TRecArvore* Registro(TNoArvore no) const;

  // Upper-cased, trimmed NO_RAZAO_SOCIAL / NO_EMPREGADO of the current record's
  // employer / worker, read from the database (empty when not found).
  std::string NomeEmpresa();
  std::string NomeTrabalhador();

  // ------------------------------------------------------------- counting

  int Quantidade() const { return static_cast<int>(registros_.size()); }
  // Employer and worker records in state 1.
  int ContarParticipantes() const;
  // Worker and cadastral-change records whose state is in the set; with
  // paraNoPrimeiro, 1 as soon as one is found.
  int ContarPorEstado(const TEstados& estados, bool paraNoPrimeiro) const;
  // Worker and cadastral-change records of the employer of the node (all, or
  // only those whose state is in the set).
  int ContarTrabalhadores(TNoArvore no) const;
  int ContarTrabalhadoresPorEstado(TNoArvore no, const TEstados& estados) const;
  // From the employer's links in the database (states 0 to 3): 1 when any is 1;
  // else 2 when none is 0 and there is at least one; else 0.
  int EstadoEmpresa(int tipo, int64_t inscricao);
  // The same rule over the employer's worker records.
  int EstadoEmpresaPelosRegistros(size_t indiceEmpresa) const;

  // ---------------------------------------------------------- participation

  // The warning code to ask about before marking ("0415" to "0418", "0435"), or
  // empty. modo 0: the whole tree; 1: the employer of the node; 2: the worker.
  std::string AvisoSituacaoConta(TNoArvore no, EscopoAviso escopo);

  // Marks one worker (validation in message mode, context Participar). Does
  // nothing and answers false when incluirSituacao3 is false, the node is not a
  // worker or its link is closed. True when the link was marked. The state is
  // written under the lock of the open movement's row (TTravaAbertura): no
  // movement open any more (closed by another copy of the program) refuses it
  // with "FE0062"; a payment date another copy changed since the validation
  // raises EBancoDados::OutraCopia.
  bool Participar(TNoArvore no, IVisaoArvore& visao, bool incluirSituacao3);
  // Marks every open worker of the employer (and, unless incluirSituacao3, not
  // those whose account situation is 3), recording failures (context
  // ParticiparEmpresa). False when any worker failed.
  bool ParticiparEmpresa(TNoArvore no, IVisaoArvore& visao, bool incluirSituacao3);
  // The same over every employer (context ParticiparResp). True when any
  // worker failed.
  bool ParticiparTodos(IVisaoArvore& visao, bool incluirSituacao3);

  // The outcome of a marking run over an employer or everything: the new states
  // of the worker links (and their pending-validation marks) for the records and
  // the view to take.
  struct TMarcacao {
    std::vector<std::pair<TNoArvore, int>> estados;
    std::vector<std::pair<TNoArvore, bool>> pendencias;
    std::vector<TNoArvore> empresas;  // employers whose state follows from their workers
    bool falhou = false;              // some link failed (recorded as closing inconsistencies)
    bool cancelada = false;           // stopped by a cancel: nothing of it is to be kept
  };
  // The marking of ParticiparEmpresa (an employer node) or ParticiparTodos (the
  // root) without touching the records or the view: what the checks need is read
  // once for the scope (TMemoriaVinculos), the failures are recorded and the new
  // states written set-based, all in the session's current transaction. With a
  // progress display, advances it per link and stops at a cancel.
  TMarcacao PrepararMarcacao(TNoArvore no, bool incluirSituacao3, ui::IProgresso* progresso = nullptr);
  // The records and the view take what a committed marking wrote.
  void AplicarMarcacao(const TMarcacao& marcacao, IVisaoArvore& visao);
  // Writes the marking's states: one statement per employer whose every link in
  // state 0 is marked (one for everything when all are), each link by its key
  // otherwise. `inicio` is the employer record marked (0: everything).
  void GravarMarcacao(const std::vector<TChaveVinculo>& aMarcar, const TMarcacao& marcacao, size_t inicio);
  // Writes one state for the links, set-based (a few statements for many links).
  void GravarEstados(const std::vector<TChaveVinculo>& chaves, int estado);
  // One worker out of the movement (state 0); the employer's state is read
  // again from the database.
  void Desmarcar(TNoArvore no, IVisaoArvore& visao);
  // Every link of the employer whose state is in the set goes to state 0; the
  // employer's state follows from its workers.
  void RetirarEmpresa(TNoArvore no, IVisaoArvore& visao, const TEstados& estados);
  // RetirarEmpresa for every employer record, Desmarcar for every worker record,
  // whose state is in the set.
  void RetirarTodos(IVisaoArvore& visao, const TEstados& estados);
  // One worker closed (state 2).
  void Fechar(TNoArvore no, IVisaoArvore& visao);
  // The employer's state (the node is the employer or one of its workers) from
  // its worker records, with its icon.
  void AtualizarEstadoEmpresa(TNoArvore no, IVisaoArvore& visao);

  // Withdraws the closing of the node's scope (the root: everything; an
  // employer; a worker) in one transaction, under the lock of the open
  // movement's row when there is one: clears the computed amounts, recomputes
  // the balance complements of the closed and guide-processed links, returns
  // them to state 0 and deletes the cadastral changes. No row of another link
  // is written. Any error undoes the database and the records and is raised
  // again.
  void RetirarFechamento(TNoArvore no, IVisaoArvore& visao);

  // The participation validation of a link (a TVinculo with its row loaded; any
  // other object raises ENegocio). With no responsible given, the responsible
  // is read when an inconsistency is first recorded; with no inconsistency
  // writer, one is created (a run over many links passes its own responsible
  // and writer, which read it and the message catalogue once).
  // False when anything failed.
  // With a memory of the run's links, the link's accounts are answered from it.
  bool ValidarParticipacao(Modo modo, TNegocio* vinculo, Contexto contexto, TResponsavelExecucao* responsavel = nullptr,
                           TInconsistencia* registro = nullptr, const TMemoriaVinculos* memoria = nullptr);

  // Records a closing inconsistency (file kind 3) with the code for the link,
  // naming the responsible (read when none is given), the employer and the worker.
  void RegistrarInconsistencia(TVinculo& vinculo, const std::string& codigo,
                               TResponsavelExecucao* responsavel = nullptr, TInconsistencia* registro = nullptr);

  // Deletes the open movement and forgets its payment date.
  void ApagarAbertura();

  // ----------------------------------------------- keeping in step with edits
  // Each edit costs the records of the employer it touches (and the other
  // links of the worker's PIS), not the whole tree.

  // Adds a node (under the root for "E"/"A", under an employer for "F", or a new
  // root without a parent) with its record; a worker's record goes right after
  // its employer's records and every other worker node of the same PIS takes
  // the new text.
  TNoArvore IncluirNo(IVisaoArvore& visao, TNoArvore pai, const std::string& texto, const TRecArvore& registro,
                      int icone);
  // New text; an employer ("A"/"E" at level 1) also takes the given type and
  // inscription into its records and its workers' (an "A" also renames the
  // root); a worker renames every worker node of the same PIS.
  void RenomearNo(IVisaoArvore& visao, TNoArvore no, const std::string& texto, int tipo = 0, int64_t inscricao = 0);
  // Removes an employer with its workers, or one worker (then the employer's
  // state is recomputed), with their records.
  void ExcluirNo(IVisaoArvore& visao, TNoArvore no);
  void Reordenar(IVisaoArvore& visao);
  // The responsible saved: the root takes the key, state ("R" or "A") and
  // text; the employer record of that key turns "A" (and shows the text) when
  // the state is "A", any other employer record in state "A" turns "E".
  void AtualizarResponsavel(IVisaoArvore& visao, int tipo, int64_t inscricao, const std::string& estado,
                            const std::string& texto);

  // The first worker record not closed (state other than 2) when the tree holds
  // more than its root; no node otherwise (the balance-complement offer after a
  // movement is opened).
  TNoArvore PrimeiroTrabalhadorNaoFechado() const;

  // Links whose loaded accounts were all deleted: their worker and
  // cadastral-change records forget the account situation (-1), as a build
  // finds such links.
  void EsquecerSituacaoConta(const std::vector<TChaveVinculo>& vinculos);

  // Why the last build failed, and whether it was for want of a responsible
  // (nothing to show) rather than an error.
  std::string MensagemErro;
  bool SemResponsavel = false;
  // The error itself (null after a build that succeeded).
  std::exception_ptr Erro;
  // Code of the last failed participation check (empty when it passed).
  std::string CodigoErro;

 private:
  // A record's place in the key index: its node kind ('E' employer, 'F'
  // worker, 'C' cadastral change) and its key.
  struct TChaveRegistro {
    char tipoNo = 0;
    TChaveVinculo chave;
    bool operator==(const TChaveRegistro&) const = default;
  };
  struct THashChave {
    size_t operator()(const TChaveRegistro& k) const noexcept;
  };
  struct TContexto;

  TIbxUtils& Sessao() const;
  ui::IMensageiro& Mensageiro() const;
  TUtilitarios Utilitarios() const;

  using TId = TRegistrosArvore::TId;

  static TChaveRegistro ChaveDe(const TRecArvore& r);
  // Rebuilds every index from the records (after a build or a rollback).
  void Reindexar();
  // Enters / takes out one record in the indexes under its current key and node.
  void Indexar(TId id);
  void Desindexar(TId id);
  // The smallest position among the records of an index range, the root's
  // excluded (the root is reached by its node only); -1 for none.
  template <class TFaixa>
  int PrimeiraPosicao(const TFaixa& faixa) const;
  // Every other worker node of the PIS, in tree order, takes the text.
  void RenomearMesmoPis(IVisaoArvore& visao, int64_t pis, TNoArvore exceto, const std::string& texto);
  int IndiceDoNo(TNoArvore no) const;
  int IndiceEmpresa(int tipo, int64_t inscricao) const;
  int IndiceVinculo(char tipoNo, const TChaveVinculo& chave) const;
  // The employer record the record at the index belongs to (itself for an
  // employer); -1 for the root.
  int EmpresaDoIndice(int indice) const;
  // Index after the last worker record of the employer at the index.
  size_t FimDaEmpresa(size_t indiceEmpresa) const;

  void GravarEstado(const TRecArvore& r, int estado);
  // The record's link (and its cadastral-change records) take the state and icon.
  void DefinirEstadoVinculo(size_t indice, int estado, IVisaoArvore& visao);
  void DefinirEstadoEmpresa(size_t indice, int estado, IVisaoArvore& visao);

  bool MarcarVinculo(size_t indice, IVisaoArvore& visao, TContexto& ctx, Modo modo, Contexto contexto);
  // One link of a bulk marking: its outcome into the marking, its state write
  // (when it passed) into `aMarcar`.
  void MarcarEmMassa(size_t indice, TContexto& ctx, Contexto contexto, TMarcacao& marcacao,
                     std::vector<TChaveVinculo>& aMarcar);
  bool Validar(TContexto& ctx, Modo modo, TVinculo& vinculo, Contexto contexto);
  void Reportar(TContexto& ctx, Modo modo, TVinculo& vinculo, const std::string& codigo);
  std::unique_ptr<TVinculo> CarregarVinculo(const TRecArvore& r, std::string& codigo,
                                            const TMemoriaVinculos* memoria = nullptr);
  // Removes the cadastral-change records (and nodes) the function chooses.
  void RemoverAlteracoes(IVisaoArvore& visao, const std::function<bool(const TRecArvore&)>& escolher);
  // The closing withdrawal's steps over the balance complements and the
  // cadastral changes of the scope. Raise on a database error.
  void AtualizarComplementos(const TEscopoVinculos& escopo, const TEstados& estados);
  void ExcluirAlteracoes(const TEscopoVinculos& escopo);

  TIbxUtils* sessao_ = nullptr;
  ui::IMensageiro* mensageiro_ = nullptr;

  TArrArvore registros_;
  int atual_ = -1;
  // The indexes hold records' identities, which edits elsewhere do not shift;
  // a key or an inscription shared by several records answers with the first in
  // tree order.
  std::unordered_map<TNoArvore, TId> porNo_;
  std::unordered_multimap<TChaveRegistro, TId, THashChave> porChave_;
  std::unordered_multimap<int64_t, TId> porInscricao_;  // employer records
  std::unordered_multimap<int64_t, TId> porPis_;        // worker records
};

}  // namespace tuvo
