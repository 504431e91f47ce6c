// The simulation of the open movement: every marked link of the scope (all, an
// employer or one link) is validated again and computed, links that fail are
// taken out of the movement and recorded as closing inconsistencies, and the
// amounts are gathered per employer and per worker for the simulation screen.
// Nothing computed is stored.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Datas.h"
#include "domain/EscopoVinculos.h"
#include "tree/VisaoArvore.h"

namespace tuvo {

class TArvore;
class TIbxUtils;
class TVinculo;

namespace ui {
class IMensageiro;
class IProgresso;
}  // namespace ui

// One employer of the simulation screen's first tab.
struct TLinhaEmpresaSimulacao {
  int TipoInscricao = 0;
  int64_t Inscricao = 0;
  std::string RazaoSocial;  // upper case
  TDataHora DataPrevistaPagamento = DataNula;
  double ValorRecolher = 0;

  // CNPJ with its mask for type 1, otherwise the number in 12 digits.
  std::string InscricaoFormatada() const;
};

// One computed link: the worker table of the simulation screen.
struct TLinhaTrabalhadorSimulacao {
  int Tipo_Inscricao = 0;
  int64_t Nu_Inscricao = 0;
  std::string Nu_pis;  // 11 digits
  TDataHora Dt_admissao = DataNula;
  int Nu_Categoria = 0;
  TDataHora Dt_movimentacao = DataNula;
  double Remu406 = 0;  // VR_REMUNERACAO_ANTERIOR_RSCSO
  double Remu407 = 0;  // VR_REMUNERACAO_RESCISAO
  double Remu408 = 0;  // VR_AVISO_PREVIO
  double Remu400 = 0;  // VR_SALDO_RESCISORIO
  double Val_Tot_Rec = 0;
  std::string NomeTrabalhador;  // at most 45 characters
};

// How a simulation ended; each outcome but Concluida was shown to the user.
enum class ResultadoSimulacao {
  Concluida,           // links were computed: the screen shows the rows
  SemParticipantes,    // FE0108: nothing of the scope takes part
  SemAbertura,         // FE0062: no movement is open
  ValorInvalido,       // FE0372: a computed total was not a valid amount; the run stopped
  ComInconsistencias,  // FE0368: links failed, were taken out of the movement and recorded
  NadaCalculado,       // FE0238: no link was computed
  Cancelada,           // the run was stopped by a cancel: nothing of it was kept
};

class TSimulacao {
 public:
  TSimulacao(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro);
  ~TSimulacao();
  TSimulacao(const TSimulacao&) = delete;
  TSimulacao& operator=(const TSimulacao&) = delete;

  // Simulates the scope of the node: the root (or no node) all marked links, an
  // employer its marked links, a worker its link. The rows of the last run stay
  // in Empresas and Trabalhadores. The three steps below, the run in one
  // transaction of its own.
  ResultadoSimulacao Simular(TNoArvore no);

  // The steps, for a shell that runs the middle one on a worker thread:
  // 1. Caller's thread: the refusals (FE0108, FE0062, shown); nullopt when the
  //    run goes on.
  std::optional<ResultadoSimulacao> Preparar(TNoArvore no);
  // 2. Any thread, in the session's current transaction: every link of the scope
  //    validated and computed from what is read once for the scope; failures
  //    recorded and their links taken out of the movement (written set-based).
  //    With a progress display, advances it per link; false when a cancel
  //    stopped it (the caller rolls back).
  bool Executar(ui::IProgresso* progresso = nullptr);
  // 3. Caller's thread, after the commit: the tree shows the links taken out;
  //    the outcome is shown (FE0372, FE0368, FE0238) and answered.
  ResultadoSimulacao Concluir();
  // Statements the last Executar read with (the bulk reads included).
  uint64_t ConsultasUltimaExecucao() const { return consultas_; }

  std::vector<TLinhaEmpresaSimulacao> Empresas;
  std::vector<TLinhaTrabalhadorSimulacao> Trabalhadores;

  // Sum of the employers' amounts.
  double Total() const;
  // The worker rows of one employer, in the table's order.
  std::vector<TLinhaTrabalhadorSimulacao> TrabalhadoresDaEmpresa(int64_t inscricao) const;
  // The fields the worker table can be ordered by.
  enum class Ordem { Pis, Nome, Admissao, Valor };
  // Orders the worker table by the field, ascending or descending (stable).
  void OrdenarTrabalhadores(Ordem campo, bool descendente);

 private:
  TIbxUtils& Sessao() const;
  ui::IMensageiro& Mensageiro() const;
  // Minimum balance of a category at a reference date (ZQMTBT14, read once).
  double SaldoMinimo(int categoria, TDataHora referencia);
  // Whether the calculation already recorded the failure for the link.
  bool FalhaRegistrada(const TVinculo& vinculo, int codigo);

  TArvore& arvore_;
  IVisaoArvore& visao_;
  TIbxUtils* sessao_ = nullptr;
  ui::IMensageiro* mensageiro_ = nullptr;
  bool minimosLidos_ = false;
  // The run between its steps.
  TEscopoVinculos escopo_;
  std::vector<TChaveVinculo> desmarcados_;
  bool sinalizada_ = false;
  bool valorInvalido_ = false;
  int processados_ = 0;
  uint64_t consultas_ = 0;
  // Per category: (yyyymm, minimum balance), latest competence first.
  std::map<int, std::vector<std::pair<int, double>>> minimos_;
};

}  // namespace tuvo
