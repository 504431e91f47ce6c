// The participation commands both programs run on a node of the company tree:
// marking, unmarking and withdrawing the closing of everything (the root), an
// employer or one worker link. Each checks what may be changed, asks its
// questions and shows its refusals through the message port, and leaves the
// tree model and its view in step with the database.
#pragma once

#include <functional>

#include "tree/VisaoArvore.h"

namespace tuvo {

class TArvore;
class TIbxUtils;

namespace ui {
class IMensageiro;
class IProgresso;
}  // namespace ui

// How a participation command ended; every refusal was shown to the user.
enum class ResultadoParticipacao {
  Feito,            // the scope was marked, unmarked or withdrawn
  ComFalhas,        // links of the scope failed to be marked (closing inconsistencies, FE0224 offered)
  VinculoRecusado,  // the one link failed its checks (shown as "FE" + code) or the warning was answered no
  Imutavel,         // a closed node: "O item selecionado não pode ser modificado."
  SemAbertura,      // FE0062: no movement is open
  NadaARetirar,     // nothing closed or guide processed in the scope
  Desistiu,         // the confirmation was answered no
  SemNo,            // no node, or one no command applies to
  Cancelado,        // a marking stopped by a cancel: nothing of it was kept
  Concorrencia,     // FE0521: another copy of the program holds or changed the same data; nothing kept
};

class TFluxoParticipacao {
 public:
  TFluxoParticipacao(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  // The closing-inconsistency listing a "yes" to FE0224 leads to; without one,
  // FE0400 tells the user that the failing links were left out.
  std::function<void()> ExibirInconsistenciasFechamento;
  // Where marking an employer or everything shows its progress and takes a
  // cancel (the work then runs on a worker thread); none: it runs on the
  // caller's thread.
  ui::IProgresso* Progresso = nullptr;

  // Every command takes the open movement's row under lock first
  // (TTravaAbertura), so that copies of the program changing participation or
  // closing at once go one after the other. One that meets another copy
  // holding or changing the same data (a lock it waited for in vain, a row
  // changed under it) keeps nothing, shows FE0521 and answers Concorrencia.

  // Marks the node's scope for the open movement: the root every open link,
  // an employer its open links, a worker its link. Links whose account the bank
  // did not find (situation 3) are included only when the warning question is
  // answered yes. Failures of an employer's or of every link are recorded as
  // closing inconsistencies (the earlier ones are cleared first) and offered.
  // Marking an employer or everything is all or nothing: a failure or a cancel
  // leaves every state and inconsistency as it was. A movement another copy
  // closed meanwhile refuses the marking with FE0062 (SemAbertura, or
  // VinculoRecusado for one link).
  ResultadoParticipacao Marcar(TNoArvore no);
  // Takes the node's marked links out of the movement (the root: every marked
  // link); closed links stay closed.
  ResultadoParticipacao Desmarcar(TNoArvore no);
  // After the confirmation, returns the closed and guide-processed links of the
  // scope to state 0 in one transaction (see TArvore::RetirarFechamento).
  ResultadoParticipacao RetirarFechamento(TNoArvore no);

  // Worker links in state 1 in the tree model.
  int Marcados() const;

 private:
  bool ConfirmarAviso(const std::string& codigo);
  // Runs a command; a failure because another copy of the program holds or
  // changed the same data is shown (FE0521) and answered Concorrencia, any
  // other is raised.
  template <class Comando>
  ResultadoParticipacao Proteger(Comando&& comando);
  // The marking of an employer or everything (after the warning), in one
  // transaction, through the progress display when there is one.
  ResultadoParticipacao MarcarEmMassa(TNoArvore no, bool incluirSituacao3);
  ResultadoParticipacao MarcarNo(TNoArvore no);
  ResultadoParticipacao DesmarcarNo(TNoArvore no);
  ResultadoParticipacao RetirarFechamentoNo(TNoArvore no);
  void OferecerInconsistencias();
  void LimparInconsistenciasFechamento();
  void RecusarImutavel();

  TArvore& arvore_;
  IVisaoArvore& visao_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
