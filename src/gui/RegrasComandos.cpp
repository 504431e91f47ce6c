/*
 * Turns the tree view and the current tab into command states in two steps. Ler gathers flags
 * about the whole tree and the selected node, and Calcular applies the rules to a fresh
 * TEstadoComandos whose entries start visible and enabled. On Cadastro the menu follows the level;
 * on Movimento, RegrasMovimento sets the pop-up entries and picks the mark or unmark menu.
 * RegrasEditar runs last, so its three edit commands end with its values whatever ran before.
 */
#include "RegrasComandos.h"

namespace tuvo::gui {

TContextoComandos TContextoComandos::Ler(const IVisaoArvore& arvore, TNoArvore selecionado, Aba aba) {
  TContextoComandos c;
  c.aba = aba;
  c.temSelecao = selecionado && arvore.Existe(selecionado);
  // What the whole tree holds, from the view's count of nodes per level and
  // icon: a selection costs the selected node's children, not the tree.
  for (const auto& grupo : arvore.ContagemIcones().Grupos()) {
    const EstadoNo e = EstadoDoNo(grupo.nivel, grupo.icone);
    c.arvoreTemFechado |= FechadoOuProcessado(e);
    c.arvoreTemParticipante |= Participante(e);
    c.arvoreTemNaoParticipante |= NaoParticipante(e);
  }
  // With no selection, the level stays 0 and the state stays Desconhecido.
  if (!c.temSelecao) return c;
  c.nivel = arvore.Nivel(selecionado);
  c.estado = EstadoDoNo(c.nivel, arvore.Icone(selecionado));
  for (TNoArvore filho : arvore.Filhos(selecionado)) {
    ++c.nosAbaixo;
    // Children are read at the next level, so the same icon can mean a different state on each
    // level.
    c.abaixoTemFechado |= FechadoOuProcessado(EstadoDoNo(c.nivel + 1, arvore.Icone(filho)));
  }
  return c;
}

namespace {

// The closed, closed and guide-processed nodes: no marking, no altering.
bool Bloqueado(EstadoNo e) { return FechadoOuProcessado(e); }

void RegrasMovimento(const TContextoComandos& c, TEstadoComandos& s) {
  using C = Comando;
  // This entry is off by default, and each branch below enables it only on its own conditions.
  s[C::PopupRetirarFechamento].habilitado = false;

  if (c.nivel == 0) {
    s[C::PopupMarcarTodos].visivel = true;
    s[C::PopupDesmarcarTodos].visivel = true;
    s[C::PopupSimulacaoTodos].visivel = true;
    s[C::PopupMarcar].visivel = false;
    s[C::PopupRetirarFechamento].habilitado = c.arvoreTemFechado;
    s[C::PopupSimulacaoTodos].habilitado = c.arvoreTemParticipante;
    s[C::PopupMarcarTodos].habilitado = c.arvoreTemNaoParticipante;
    // Unmark-all is shown only when some node participates.
    s[C::PopupDesmarcarTodos].visivel = s[C::PopupSimulacaoTodos].habilitado;
  } else {
    s[C::PopupMarcar].visivel = true;
    s[C::PopupMarcar].habilitado = true;
    s[C::PopupMarcarTodos].visivel = false;
    s[C::PopupDesmarcarTodos].visivel = false;
    s[C::PopupSimulacaoTodos].visivel = false;
  }

  // A participating company or worker opens the unmark menu and skips every check below.
  if ((c.nivel == 1 || c.nivel == 2) && Participante(c.estado)) {
    s.menu = MenuArvore::Desmarcar;
    s[C::PopupRetirarFechamento].habilitado = c.nivel == 1 && c.abaixoTemFechado;
    return;
  }
  s.menu = MenuArvore::Marcar;
  if (c.estado == EstadoNo::TrabalhadorNaoParticipante) s[C::PopupRetirarFechamento].habilitado = false;
  if (c.nivel == 3) {
    s[C::PopupMarcar].habilitado = false;
    s[C::Localizar].habilitado = false;
  }
  // Later checks override earlier ones: a non-participating company takes both entries from its
  // children, so a company with no children cannot be marked.
  if (Bloqueado(c.estado)) {
    s[C::PopupMarcar].habilitado = false;
    s[C::PopupRetirarFechamento].habilitado = true;
  }
  if (c.estado == EstadoNo::EmpresaNaoParticipante) {
    s[C::PopupMarcar].habilitado = c.nosAbaixo > 0;
    s[C::PopupRetirarFechamento].habilitado = c.abaixoTemFechado;
  }
}

void RegrasEditar(const TContextoComandos& c, TEstadoComandos& s) {
  using C = Comando;
  const bool movimento = c.aba == Aba::Movimento;
  for (C e : {C::MarcarParticipacao, C::DesmarcarParticipacao, C::RetirarFechamento}) {
    s[e].visivel = movimento;
    s[e].habilitado = movimento;
  }
  if (!movimento) return;
  if (c.nivel == 0) {
    // On the root they act on the whole tree: nothing to mark or unmark is
    // nothing to do.
    s[C::MarcarParticipacao].habilitado = c.arvoreTemNaoParticipante;
    s[C::DesmarcarParticipacao].habilitado = c.arvoreTemParticipante;
    s[C::RetirarFechamento].habilitado = c.arvoreTemFechado;
    return;
  }
  if (c.nivel == 3) {
    s[C::MarcarParticipacao].habilitado = false;
    s[C::DesmarcarParticipacao].visivel = false;
    s[C::RetirarFechamento].habilitado = false;
    return;
  }
  // A guide-processed worker counts as closed here as in the pop-up menu: it
  // must not be marked into a new movement.
  s[C::RetirarFechamento].habilitado = c.nivel == 1 ? c.abaixoTemFechado : Bloqueado(c.estado);
  const bool participante = Participante(c.estado);
  s[C::MarcarParticipacao].visivel = !participante;
  s[C::DesmarcarParticipacao].visivel = participante;
  // Marking is enabled exactly when removing the closing is not, so a blocked worker gets
  // RetirarFechamento and loses MarcarParticipacao.
  s[C::MarcarParticipacao].habilitado = !s[C::RetirarFechamento].habilitado;
}

}  // namespace

TEstadoComandos TRegrasComandos::Calcular(const TContextoComandos& c) {
  using C = Comando;
  TEstadoComandos s;
  const bool cadastro = c.aba == Aba::Cadastro;

  // Tab: on the Movimento tab the toolbar keeps only Importar Folha, Localizar,
  // Ajuda, Sair and Relatórios.
  s[C::BarraNovo].habilitado = cadastro;

  // For example, with no selection on Cadastro the three edit commands are hidden and disabled,
  // while on Movimento they stay visible but disabled.
  if (!c.temSelecao) {
    for (C e :
         {C::NovoEmpresa, C::NovoTrabalhador, C::Alterar, C::Excluir, C::MarcarParticipacao, C::DesmarcarParticipacao,
          C::RetirarFechamento, C::PopupMarcar, C::PopupMarcarTodos, C::PopupDesmarcar, C::PopupDesmarcarTodos,
          C::PopupSimulacao, C::PopupSimulacaoTodos, C::PopupRetirarFechamento, C::ImprimirGuiaProcessada})
      s[e].habilitado = false;
    for (C e : {C::MarcarParticipacao, C::DesmarcarParticipacao, C::RetirarFechamento}) s[e].visivel = !cadastro;
    return s;
  }

  if (cadastro) {
    s.menu = c.nivel == 0 ? MenuArvore::Responsavel : c.nivel == 1 ? MenuArvore::Empresa : MenuArvore::Trabalhador;
    s[C::ImprimirGuiaProcessada].habilitado = c.estado == EstadoNo::TrabalhadorGuiaProcessada;
  } else {
    RegrasMovimento(c, s);
  }

  s[C::NovoEmpresa].habilitado = cadastro && c.nivel == 0;
  s[C::NovoTrabalhador].habilitado = cadastro && c.nivel == 1;
  // Alterar is refused for closed or guide-processed nodes.
  s[C::Alterar].habilitado = cadastro && !Bloqueado(c.estado);
  s[C::Excluir].habilitado = cadastro && c.nivel != 0;

  RegrasEditar(c, s);
  return s;
}

}  // namespace tuvo::gui
