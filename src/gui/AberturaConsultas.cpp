#include "AberturaConsultas.h"

#include "ArvoreWidget.h"
#include "Comandos.h"
#include "ConsultaOcorrenciaChaveIdentificacao.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "CursorEspera.h"
#include "Principal.h"
#include "ReenvioArqProcessado.h"
#include "SolicitacaoIS.h"
#include "app/Global.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

bool TAberturaConsultas::SaldosCarregados(TfrmPrincipal& principal) {
  bool aberta = false;
  principal.ExecutarTelaModal(
      [&] { aberta = TfrmConsultaSaldoCarregadoIS::Exibir(TfrmPrincipal::Modelo(), *principal.Arvore(), &principal); });
  return aberta;
}

bool TAberturaConsultas::ExibirCarregada(QDialog& tela, const std::function<bool()>& carregar,
                                         const std::string& codigoVazio) {
  bool tem = false;
  {
    TCursorEspera espera;
    tem = carregar();
  }
  if (!tem) {
    TUtilitarios(global::SessaoAtual(), *global::Mensageiro)
        .ExibirMensagemSimples(codigoVazio, ui::TipoMensagem::Informacao);
    return false;
  }
  TfrmPrincipal::ExecutarDialogo(tela);
  return true;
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
