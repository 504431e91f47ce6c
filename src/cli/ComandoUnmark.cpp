// unmark (--all | --employer E | --link L): takes marked links out of the open
// movement (the participation flow); closed nodes are refused.
#include <iostream>

#include "ArvoreCli.h"
#include "app/Global.h"
#include "flows/FluxoParticipacao.h"

namespace tuvo::cli {

int ComandoUnmark(TOpcoes& o) {
  const auto escopo = LerEscopoDoComando(
      o, true,
      "Uso: tuvo-cli unmark (--all | --employer TIPO,INSCRICAO | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA)");
  if (!escopo) return SaidaErro;
  TVisaoArvoreMemoria visao;
  int saida = SaidaOk;
  const TNoArvore no = AbrirNoDoEscopo(o, visao, *escopo, saida);
  if (!no) return saida;
  TFluxoParticipacao fluxo(ArvoreGlobal(), visao, global::SessaoAtual(), *global::Mensageiro);
  const ResultadoParticipacao r = fluxo.Desmarcar(no);
  std::cout << "Vínculos participantes: " << fluxo.Marcados() << "\n";
  return CodigoSaidaParticipacao(r);
}

}  // namespace tuvo::cli
