// withdraw (--all | --employer E | --link L): withdraws the closing of the
// selection after the confirmation (answered by --yes / --no): the closed and
// guide-processed links go back out of the movement, their computed amounts are
// cleared, the balance complements are recomputed and the cadastral changes
// deleted, all in one transaction (the participation flow).
#include <iostream>

#include "ArvoreCli.h"
#include "app/Global.h"
#include "flows/FluxoParticipacao.h"

namespace tuvo::cli {

int ComandoWithdraw(TOpcoes& o) {
  const auto escopo = LerEscopoDoComando(
      o, true,
      "Uso: tuvo-cli withdraw (--all | --employer TIPO,INSCRICAO | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA)");
  if (!escopo) return SaidaErro;
  TVisaoArvoreMemoria visao;
  int saida = SaidaOk;
  const TNoArvore no = AbrirNoDoEscopo(o, visao, *escopo, saida);
  if (!no) return saida;
  TFluxoParticipacao fluxo(ArvoreGlobal(), visao, global::SessaoAtual(), *global::Mensageiro);
  const ResultadoParticipacao r = fluxo.RetirarFechamento(no);
  if (r == ResultadoParticipacao::Feito) std::cout << "Participação de movimento retirada.\n";
  return CodigoSaidaParticipacao(r);
}

}  // namespace tuvo::cli
