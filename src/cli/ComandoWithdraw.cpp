// withdraw (--all | --employer E | --link L): withdraws the closing of the
// selection after the confirmation (answered by --yes / --no): the closed and
// guide-processed links go back out of the movement, their computed amounts are
// cleared, the balance complements are recomputed and the cadastral changes
// deleted, all in one transaction.
#include <iostream>

#include "ArvoreCli.h"
#include "app/Global.h"
#include "tree/Arvore.h"
#include "ui/Mensageiro.h"

namespace tuvo::cli {

int ComandoWithdraw(TOpcoes& o) {
  const auto escopo = LerEscopoDoComando(
      o, true,
      "Uso: tuvo-cli withdraw (--all | --employer TIPO,INSCRICAO | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA)");
  if (!escopo) return SaidaErro;
  TVisaoArvoreMemoria visao;
  const TNoArvore no = AbrirNoDoEscopo(o, visao, *escopo);
  if (!no) return SaidaErro;
  TArvore& arvore = ArvoreGlobal();

  // Something closed or guide processed in the selection.
  bool haFechados = false;
  switch (escopo->tipo) {
    case TEscopoVinculos::Tipo::Todos:
      haFechados = arvore.ContarPorEstado({2, 3}, true) > 0;
      break;
    case TEscopoVinculos::Tipo::Empresa:
      haFechados = arvore.ContarTrabalhadoresPorEstado(no, {2, 3}) > 0;
      break;
    case TEscopoVinculos::Tipo::Vinculo:
      haFechados = arvore.Registro(no)->EstadoMovimento >= 2;
      break;
  }
  if (!haFechados) {
    std::cerr << "Nada a retirar: nenhum vínculo fechado ou com guia processada na seleção.\n";
    return SaidaRecusado;
  }
  const int resposta = global::Mensageiro->Exibir(
      ui::TPedidoMensagem{ui::TipoMensagem::Confirmacao, ui::TituloTipo(ui::TipoMensagem::Confirmacao),
                          "Confirma a retirada da participação de movimento?", ui::BotoesSimNao, ui::BotaoNao, 0});
  if (resposta != ui::ResultadoSim) return SaidaRecusado;
  arvore.RetirarFechamento(no, visao);
  std::cout << "Participação de movimento retirada.\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
