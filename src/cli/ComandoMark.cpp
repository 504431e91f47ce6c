// mark (--all | --employer E | --link L): marks links to take part in the open
// movement as the main window does: closed nodes are refused, the warning about
// the bank's account situation is asked (answered by --yes / --no), failures of
// an employer or of everything are recorded as closing inconsistencies and
// offered as a listing (FE0224) or noted (FE0400).
#include <iostream>

#include "ArvoreCli.h"
#include "ImpressaoInconsistencias.h"
#include "app/Global.h"
#include "domain/Inconsistencia.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"

namespace tuvo::cli {

namespace {

// The answer to the warning before marking: true without a warning.
bool ResponderAviso(const std::string& aviso) {
  if (aviso.empty()) return true;
  return global::Utilitarios->ExibirMensagem("FE" + aviso, ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoNao, {},
                                             ui::BotoesSimNao) == ui::ResultadoSim;
}

void LimparInconsistenciasFechamento() {
  TInconsistencia inc(global::SessaoAtual());
  inc.NumeroArquivo = ArquivoFechamento;
  if (!inc.ExcluirPorTipoArquivo()) throw EBancoDados("Falha ao excluir as inconsistências de fechamento");
}

// FE0224: yes lists the closing inconsistencies, no shows FE0400.
void OferecerInconsistencias() {
  if (global::Utilitarios->ExibirMensagem("FE0224", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {},
                                          ui::BotoesSimNao) == ui::ResultadoSim)
    ImprimirInconsistencias(std::cout, global::SessaoAtual(), ArquivoFechamento);
  else
    global::Utilitarios->ExibirMensagemSimples("FE0400", ui::TipoMensagem::Informacao);
}

int Marcados(const TArvore& arvore) {
  int n = 0;
  for (const auto& r : arvore.Registros())
    if (r.Trabalhador() && r.EstadoMovimento == 1) ++n;
  return n;
}

}  // namespace

void RecusarItem() {
  global::Mensageiro->CaixaSistema("O item selecionado não pode ser modificado.", ui::TituloAplicacao,
                                   ui::IconeSistema::Informacao);
}

int ComandoMark(TOpcoes& o) {
  const auto escopo = LerEscopoDoComando(
      o, true, "Uso: tuvo-cli mark (--all | --employer TIPO,INSCRICAO | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA)");
  if (!escopo) return SaidaErro;
  TVisaoArvoreMemoria visao;
  const TNoArvore no = AbrirNoDoEscopo(o, visao, *escopo);
  if (!no) return SaidaErro;
  TArvore& arvore = ArvoreGlobal();
  const TRecArvore registro = *arvore.Registro(no);
  const int antes = Marcados(arvore);

  if (escopo->tipo != TEscopoVinculos::Tipo::Todos && registro.EstadoMovimento >= 2) {
    RecusarItem();
    return SaidaRecusado;
  }
  if (!(global::DataPagamentoMovimento > 0)) {
    global::Utilitarios->ExibirMensagemSimples(
        "FE0062", escopo->tipo == TEscopoVinculos::Tipo::Todos ? ui::TipoMensagem::Informacao : ui::TipoMensagem::Erro);
    return SaidaRecusado;
  }

  bool recusado = false;
  switch (escopo->tipo) {
    case TEscopoVinculos::Tipo::Vinculo:
      recusado = !arvore.Participar(no, visao, ResponderAviso(arvore.AvisoSituacaoConta(no, 2)));
      break;
    case TEscopoVinculos::Tipo::Empresa:
      LimparInconsistenciasFechamento();
      recusado = !arvore.ParticiparEmpresa(no, visao, ResponderAviso(arvore.AvisoSituacaoConta(no, 1)));
      if (recusado) OferecerInconsistencias();
      break;
    case TEscopoVinculos::Tipo::Todos:
      LimparInconsistenciasFechamento();
      recusado = arvore.ParticiparTodos(visao, ResponderAviso(arvore.AvisoSituacaoConta(no, 0)));
      if (recusado) OferecerInconsistencias();
      break;
  }
  std::cout << "Vínculos participantes: " << Marcados(arvore) << " (antes: " << antes << ")\n";
  return recusado ? SaidaRecusado : SaidaOk;
}

}  // namespace tuvo::cli
