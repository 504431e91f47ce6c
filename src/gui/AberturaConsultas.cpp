#include "AberturaConsultas.h"

#include "ArvoreWidget.h"
#include "Comandos.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "Principal.h"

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
}

}  // namespace tuvo::gui
