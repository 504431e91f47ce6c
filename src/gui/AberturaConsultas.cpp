#include "AberturaConsultas.h"

#include "ArvoreWidget.h"
#include "Comandos.h"
#include "ConsultaOcorrenciaChaveIdentificacao.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "Principal.h"
#include "ReenvioArqProcessado.h"
#include "SolicitacaoIS.h"

namespace tuvo::gui {

bool TAberturaConsultas::SaldosCarregados(TfrmPrincipal& principal) {
  bool aberta = false;
  principal.ExecutarTelaModal(
      [&] { aberta = TfrmConsultaSaldoCarregadoIS::Exibir(TfrmPrincipal::Modelo(), *principal.Arvore(), &principal); });
  return aberta;
}

void TAberturaConsultas::Registrar(TfrmPrincipal& principal) {
  using C = Comando;
  principal.DefinirFluxo(C::SaldoRescisorio, [&principal] { SaldosCarregados(principal); });
  principal.DefinirFluxo(C::OcorrenciaChave, [&principal] {
    principal.ExecutarTelaModal([&] { TfrmConsultaOcorrenciaChaveIdentificacao::Exibir(&principal); });
  });
  principal.DefinirFluxo(C::GerarSolicitacaoSaldo,
                         [&principal] { principal.ExecutarTelaModal([&] { TfrmSolicitacaoIS::Exibir(&principal); }); });
}

}  // namespace tuvo::gui
