// unmark (--all | --employer E | --link L): takes marked links out of the open
// movement; closed nodes are refused.
#include <iostream>

#include "ArvoreCli.h"
#include "tree/Arvore.h"

namespace tuvo::cli {

int ComandoUnmark(TOpcoes& o) {
  const auto escopo = LerEscopoDoComando(
      o, true,
      "Uso: tuvo-cli unmark (--all | --employer TIPO,INSCRICAO | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA)");
  if (!escopo) return SaidaErro;
  TVisaoArvoreMemoria visao;
  const TNoArvore no = AbrirNoDoEscopo(o, visao, *escopo);
  if (!no) return SaidaErro;
  TArvore& arvore = ArvoreGlobal();
  const TRecArvore registro = *arvore.Registro(no);
  if (escopo->tipo != TEscopoVinculos::Tipo::Todos && registro.EstadoMovimento >= 2) {
    RecusarItem();
    return SaidaRecusado;
  }
  switch (escopo->tipo) {
    case TEscopoVinculos::Tipo::Vinculo:
      arvore.Desmarcar(no, visao);
      break;
    case TEscopoVinculos::Tipo::Empresa:
      arvore.RetirarEmpresa(no, visao, {1});
      break;
    case TEscopoVinculos::Tipo::Todos: {
      std::vector<TNoArvore> participantes;
      for (const auto& r : arvore.Registros())
        if (r.Empresa() && r.EstadoMovimento == 1 && &r != &arvore.Registros().front())
          participantes.push_back(r.NoArvore);
      for (TNoArvore e : participantes) arvore.RetirarEmpresa(e, visao, {1});
      break;
    }
  }
  int marcados = 0;
  for (const auto& r : arvore.Registros())
    if (r.Trabalhador() && r.EstadoMovimento == 1) ++marcados;
  std::cout << "Vínculos participantes: " << marcados << "\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
