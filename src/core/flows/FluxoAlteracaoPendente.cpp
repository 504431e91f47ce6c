/*
 * Settles a pending bank name change for one tree node in a fixed order: it asks the question,
 * checks the bank's name when it is to be adopted, writes the decision in one business
 * transaction, then updates the tree. Only after the commit are the worker node renamed and its
 * child nodes removed, so a failed write leaves the tree as it was.
 */
#include "flows/FluxoAlteracaoPendente.h"

#include "domain/AlteracaoCadastral.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"

namespace tuvo {

TFluxoAlteracaoPendente::TFluxoAlteracaoPendente(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao,
                                                 ui::IMensageiro& mensageiro)
    : arvore_(arvore), visao_(visao), sessao_(sessao), mensageiro_(mensageiro) {}

ResultadoAlteracaoPendente TFluxoAlteracaoPendente::Resolver(TNoArvore no) {
  const TRecArvore* registro = arvore_.Registro(no);
  // A node with no record, a record without a change, or a node missing from the view is answered
  // at once, with nothing shown or written.
  if (!registro || !registro->Alteracao() || !visao_.Existe(no)) return ResultadoAlteracaoPendente::SemAlteracao;
  const TChaveVinculo chave = registro->Chave;
  const TNoArvore trabalhador = visao_.Pai(no);
  const std::string nomeBanco = visao_.Texto(no);
  TUtilitarios u(sessao_, mensageiro_);

  // The question comes first: nothing is open while the user decides.
  const int resposta =
      u.ExibirMensagem("990301", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNaoCancelar);
  // Any answer other than Sim or Não, such as Cancelar or closing the box, leaves the change
  // pending.
  if (resposta != ui::ResultadoSim && resposta != ui::ResultadoNao) return ResultadoAlteracaoPendente::Pendente;

  std::string nome = nomeBanco;
  if (resposta == ui::ResultadoNao) {
    TTrabalhador validacao(sessao_);
    validacao.Nome = nomeBanco;
    if (!validacao.ValidarNome()) {
      // The name rule's code is padded to four digits behind "99"; a code "12" shows "990012".
      u.ExibirMensagemSimples("99" + TUtilitarios::CompletarZeros(validacao.CodigoErro, 4), ui::TipoMensagem::Erro);
      return ResultadoAlteracaoPendente::NomeInvalido;
    }
    nome = validacao.Nome;
  }
  {
    TTransacaoNegocio transacao(sessao_);
    // 'N' adopts the validated bank name and 'S' keeps the registered one.
    TAlteracaoCadastral(sessao_).Confirmar(chave, resposta == ui::ResultadoNao ? 'N' : 'S', nome);
    transacao.Confirmar();
  }

  // The tree after the commit: the worker's pending nodes go; an adopted name
  // is shown on every node of the worker.
  if (resposta == ui::ResultadoNao && trabalhador) arvore_.RenomearNo(visao_, trabalhador, nome);
  // Each child node that Filhos returns is removed, after any rename, and only when the change
  // node has a parent.
  if (trabalhador)
    for (TNoArvore filho : visao_.Filhos(trabalhador)) arvore_.ExcluirNo(visao_, filho);
  if (resposta == ui::ResultadoSim) {
    u.ExibirMensagemSimples("990302", ui::TipoMensagem::Informacao);
    return ResultadoAlteracaoPendente::NomeCadastradoMantido;
  }
  return ResultadoAlteracaoPendente::NomeDoBancoAdotado;
}

}  // namespace tuvo
