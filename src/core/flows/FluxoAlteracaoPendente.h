// Settling a pending cadastral name change the bank reported for a worker (a
// change node under the worker in the company tree): keep the registered name
// and confirm the change, adopt the bank's name for every link of the worker,
// or leave it pending. The question is asked before anything is written; the
// decision is written in one transaction, and the tree follows after the commit.
#pragma once

#include "tree/VisaoArvore.h"

namespace tuvo {

class TArvore;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

enum class ResultadoAlteracaoPendente {
  NomeCadastradoMantido,  // 990301 "Sim": the change is confirmed (990302 shown)
  NomeDoBancoAdotado,     // 990301 "Não": the worker takes the bank's name
  Pendente,               // 990301 "Cancelar": nothing changes
  NomeInvalido,           // the bank's name fails the name rule ("99" + its code shown)
  SemAlteracao,           // the node is not a pending change
};

class TFluxoAlteracaoPendente {
 public:
  TFluxoAlteracaoPendente(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  // The change node's text is the bank's name. After a decision the worker's
  // change nodes are gone and, when the bank's name was adopted, every node of
  // the worker shows it. A database error rolls back and is raised.
  ResultadoAlteracaoPendente Resolver(TNoArvore alteracao);

 private:
  TArvore& arvore_;
  IVisaoArvore& visao_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
