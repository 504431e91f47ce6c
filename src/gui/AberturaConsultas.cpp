#include "AberturaConsultas.h"

#include "ArquivosEnviadosTv.h"
#include "ArvoreWidget.h"
#include "ConsultaGuiasTotal.h"
#include "Principal.h"
#include "SelecaoGuias.h"
#include "app/Global.h"

namespace tuvo::gui {

void TAberturaConsultas::Guias(TfrmPrincipal& principal) {
  TfrmSelecaoGuias filtro(&principal);
  filtro.Preparar = [&principal](TfrmConsultaGuiasTotal& consulta) {
    consulta.DefinirArvore(&TfrmPrincipal::Modelo(), principal.Arvore());
  };
  TfrmPrincipal::ExecutarDialogo(filtro);
  principal.AtualizarTela();
}

bool TAberturaConsultas::ArquivosGerados(QWidget* pai) {
  TfrmArquivosEnviadosTv controle(global::SessaoAtual(), *global::Mensageiro, *global::EscolhaArquivo, pai);
  if (!controle.Carregar()) return false;
  TfrmPrincipal::ExecutarDialogo(controle);
  return true;
}

void TAberturaConsultas::Registrar(TfrmPrincipal& principal) {
  using C = Comando;
  principal.DefinirFluxo(C::GuiasPorGuias, [&principal] { Guias(principal); });
  principal.DefinirFluxo(C::ArquivosGerados, [&principal] { ArquivosGerados(&principal); });
}

}  // namespace tuvo::gui
