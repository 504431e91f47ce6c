/*
 * Carries out the company tree's participation commands against the database and keeps TArvore and
 * its view in line with what was committed. Each public command goes through Proteger, which turns
 * a concurrency failure into FE0521 and Concorrencia. The private *No methods check the node
 * (root, employer, worker, closed state) and the open movement, ask the warning questions, and
 * then call the model. Root and employer markings go through MarcarEmMassa, which runs the locked
 * work in one TTarefaFuncao transaction and applies its result to the model only after that
 * returns.
 */
#include "flows/FluxoParticipacao.h"

#include <exception>
#include <optional>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "domain/Inconsistencia.h"
#include "domain/TransacaoNegocio.h"
#include "domain/TravaAbertura.h"
#include "flows/TarefaFuncao.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Negocio.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {

// States 2 and 3 count as closed: Marcar and Desmarcar refuse such nodes, and RetirarFechamento
// looks only for them.
bool Fechado(int estado) { return estado == 2 || estado == 3; }

}  // namespace

TFluxoParticipacao::TFluxoParticipacao(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao,
                                       ui::IMensageiro& mensageiro)
    : arvore_(arvore), visao_(visao), sessao_(sessao), mensageiro_(mensageiro) {}

int TFluxoParticipacao::Marcados() const {
  int n = 0;
  for (const auto& r : arvore_.Registros())
    if (r.Trabalhador() && r.EstadoMovimento == 1) ++n;
  return n;
}

bool TFluxoParticipacao::ConfirmarAviso(const std::string& codigo) {
  // An empty warning code means there is nothing to ask, so the situation-3 links are included.
  if (codigo.empty()) return true;
  return TUtilitarios(sessao_, mensageiro_)
             .ExibirMensagem("FE" + codigo, ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoNao, {}, ui::BotoesSimNao) ==
         ui::ResultadoSim;
}

void TFluxoParticipacao::OferecerInconsistencias() {
  TUtilitarios u(sessao_, mensageiro_);
  const int resposta =
      u.ExibirMensagem("FE0224", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNao);
  // Without the listing the user still learns that those links were left out.
  if (resposta == ui::ResultadoSim && ExibirInconsistenciasFechamento)
    ExibirInconsistenciasFechamento();
  else
    u.ExibirMensagemSimples("FE0400", ui::TipoMensagem::Informacao);
}

void TFluxoParticipacao::LimparInconsistenciasFechamento() {
  TInconsistencia inconsistencias(sessao_);
  inconsistencias.NumeroArquivo = ArquivoFechamento;
  if (!inconsistencias.ExcluirPorTipoArquivo()) throw EBancoDados("Falha ao excluir as inconsistências de fechamento");
}

void TFluxoParticipacao::RecusarImutavel() {
  mensageiro_.CaixaSistema("O item selecionado não pode ser modificado.", ui::TituloAplicacao,
                           ui::IconeSistema::Informacao);
}

template <class Comando>
ResultadoParticipacao TFluxoParticipacao::Proteger(Comando&& comando) {
  // The command counter is taken before the command so ConcorrenciaDesde can tell whether a
  // concurrency was met during this command alone.
  const uint64_t marca = sessao_.ContadorComandos();
  try {
    return comando();
  } catch (const EBancoDados& e) {
    // An error that is neither a concurrency itself nor accompanied by one since the mark is
    // raised again unchanged.
    if (!e.Concorrencia() && !sessao_.ConcorrenciaDesde(marca)) throw;
    TUtilitarios(sessao_, mensageiro_)
        .ExibirConcorrencia("FE", e.Concorrencia() ? std::current_exception() : std::exception_ptr());
    return ResultadoParticipacao::Concorrencia;
  }
}

ResultadoParticipacao TFluxoParticipacao::Marcar(TNoArvore no) {
  return Proteger([&] { return MarcarNo(no); });
}

ResultadoParticipacao TFluxoParticipacao::Desmarcar(TNoArvore no) {
  return Proteger([&] { return DesmarcarNo(no); });
}

ResultadoParticipacao TFluxoParticipacao::RetirarFechamento(TNoArvore no) {
  return Proteger([&] { return RetirarFechamentoNo(no); });
}

ResultadoParticipacao TFluxoParticipacao::MarcarNo(TNoArvore no) {
  const TRecArvore* r = arvore_.Registro(no);
  if (!r) return ResultadoParticipacao::SemNo;
  TUtilitarios u(sessao_, mensageiro_);
  // The first record is the root; its FE0062 is shown as information, while a single node's is an
  // error.
  if (r == &arvore_.Registros().front()) {
    if (!sessao_.Datas().MovimentoAberto()) {
      u.ExibirMensagemSimples("FE0062", ui::TipoMensagem::Informacao);
      return ResultadoParticipacao::SemAbertura;
    }
    return MarcarEmMassa(no, ConfirmarAviso(arvore_.AvisoSituacaoConta(no, TArvore::EscopoAviso::Tudo)));
  }
  if (!r->Empresa() && !r->Trabalhador()) return ResultadoParticipacao::SemNo;
  // A closed node is refused before the movement is even checked.
  if (Fechado(r->EstadoMovimento)) {
    RecusarImutavel();
    return ResultadoParticipacao::Imutavel;
  }
  if (!sessao_.Datas().MovimentoAberto()) {
    u.ExibirMensagemSimples("FE0062", ui::TipoMensagem::Erro);
    return ResultadoParticipacao::SemAbertura;
  }
  if (r->Empresa())
    return MarcarEmMassa(no, ConfirmarAviso(arvore_.AvisoSituacaoConta(no, TArvore::EscopoAviso::Empresa)));
  const bool incluir = ConfirmarAviso(arvore_.AvisoSituacaoConta(no, TArvore::EscopoAviso::Trabalhador));
  // A false from Participar answers VinculoRecusado; the model shows that refusal.
  return arvore_.Participar(no, visao_, incluir) ? ResultadoParticipacao::Feito
                                                 : ResultadoParticipacao::VinculoRecusado;
}

ResultadoParticipacao TFluxoParticipacao::MarcarEmMassa(TNoArvore no, bool incluirSituacao3) {
  TArvore::TMarcacao marcacao;
  bool semAbertura = false;
  // The whole marking, its inconsistencies included, in one transaction that
  // commits only at the end, under the lock of the open movement's row.
  auto trabalho = [&](ui::IProgresso* progresso) {
    // The lock returns the open movement's payment date; no value means no movement is open any
    // more.
    const std::optional<TDataHora> aberta = TTravaAbertura::Travar(sessao_);
    if (!aberta) {
      semAbertura = true;  // closed by another copy: nothing to write
      // Returning true lets the transaction end with nothing written; FE0062 is shown after it.
      return true;
    }
    // Only the date parts are compared; a different payment date means another copy changed the
    // movement, and OutraCopia makes this a concurrency that Proteger answers.
    if (datas::SoData(*aberta) != datas::SoData(sessao_.Datas().Pagamento))
      throw EBancoDados::OutraCopia("A data de pagamento do movimento foi alterada por outra cópia do programa.");
    // The old closing inconsistencies are cleared in the same transaction as the new marking, so
    // they go only if the marking commits.
    LimparInconsistenciasFechamento();
    marcacao = arvore_.PrepararMarcacao(no, incluirSituacao3, progresso);
    // A cancelled preparation returns false, and a false from ExecutarEmTransacao is answered
    // Cancelado with nothing applied to the model.
    return !marcacao.cancelada;
  };
  if (!TTarefaFuncao::ExecutarEmTransacao("Marcação de participação no movimento",
                                          {"Lendo os vínculos", "Validando os vínculos", "Gravando a participação", ""},
                                          trabalho, Progresso, sessao_))
    return ResultadoParticipacao::Cancelado;
  if (semAbertura) {
    TUtilitarios(sessao_, mensageiro_).ExibirMensagemSimples("FE0062", ui::TipoMensagem::Erro);
    return ResultadoParticipacao::SemAbertura;
  }
  // The records and the view follow what was committed.
  arvore_.AplicarMarcacao(marcacao, visao_);
  // The inconsistencies are offered only after the model holds the committed states.
  if (!marcacao.falhou) return ResultadoParticipacao::Feito;
  OferecerInconsistencias();
  return ResultadoParticipacao::ComFalhas;
}

ResultadoParticipacao TFluxoParticipacao::DesmarcarNo(TNoArvore no) {
  const TRecArvore* r = arvore_.Registro(no);
  if (!r) return ResultadoParticipacao::SemNo;
  const bool raiz = r == &arvore_.Registros().front();
  if (!raiz) {
    if (!r->Empresa() && !r->Trabalhador()) return ResultadoParticipacao::SemNo;
    if (Fechado(r->EstadoMovimento)) {
      RecusarImutavel();
      return ResultadoParticipacao::Imutavel;
    }
  }
  // Under the lock of the open movement's row, when a movement is open (links
  // left marked without one go out all the same).
  TTransacaoNegocio transacao(sessao_);
  // The returned date is not used here; the call only takes the lock when a movement is open.
  TTravaAbertura::Travar(sessao_);
  // The state list {1} restricts the withdrawal to marked links, so the root and employer cases
  // leave closed links as they are.
  if (raiz)
    arvore_.RetirarTodos(visao_, {1});  // every marked link, in one statement; closed links stay
  else if (r->Empresa())
    arvore_.RetirarEmpresa(no, visao_, {1});
  else
    arvore_.Desmarcar(no, visao_);
  transacao.Confirmar();
  return ResultadoParticipacao::Feito;
}

ResultadoParticipacao TFluxoParticipacao::RetirarFechamentoNo(TNoArvore no) {
  const TRecArvore* r = arvore_.Registro(no);
  if (!r) return ResultadoParticipacao::SemNo;
  bool haFechados = false;
  // For the root, any worker link in state 2 or 3 anywhere in the model makes the withdrawal
  // possible.
  if (r == &arvore_.Registros().front())
    haFechados = arvore_.ContarPorEstado({2, 3}, true) > 0;
  else if (r->Empresa())
    haFechados = arvore_.ContarTrabalhadoresPorEstado(no, {2, 3}) > 0;
  else if (r->Trabalhador())
    haFechados = Fechado(r->EstadoMovimento);
  else
    return ResultadoParticipacao::SemNo;
  if (!haFechados) {
    mensageiro_.CaixaSistema("Nada a retirar: nenhum vínculo fechado ou com guia processada na seleção.",
                             ui::TituloAplicacao, ui::IconeSistema::Informacao);
    return ResultadoParticipacao::NadaARetirar;
  }
  // The question defaults to No; any answer but Yes ends as Desistiu with nothing changed.
  if (mensageiro_.Exibir(ui::PerguntaSimNao("Confirma a retirada da participação de movimento?", ui::BotaoNao)) !=
      ui::ResultadoSim)
    return ResultadoParticipacao::Desistiu;
  // One transaction inside the model, undone (database and records) on any error.
  arvore_.RetirarFechamento(no, visao_);
  return ResultadoParticipacao::Feito;
}

}  // namespace tuvo
