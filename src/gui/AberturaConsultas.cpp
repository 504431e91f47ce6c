#include "AberturaConsultas.h"

#include "ArquivosBanco.h"
#include "ArquivosEnviadosTv.h"
#include "ArvoreWidget.h"
#include "ConsultaGuiasTotal.h"
#include "CursorEspera.h"
#include "Principal.h"
#include "SelecaoGuias.h"
#include "app/Global.h"
#include "files/ImportacaoProtocolo.h"
#include "persistence/Utilitarios.h"
#include "ui/EscolhaArquivo.h"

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

bool TAberturaConsultas::GuiasDoArquivo(const std::string& identificador, QWidget* pai) {
  TfrmConsultaGuiasTotal consulta(global::SessaoAtual(), *global::Mensageiro, ModoConsultaGuias::Informativas, pai);
  if (consulta.Carregar(identificador, true) == 0) {
    TUtilitarios(global::SessaoAtual(), *global::Mensageiro)
        .ExibirMensagemSimples("FE0087", ui::TipoMensagem::Informacao);
    return false;
  }
  TfrmPrincipal::ExecutarDialogo(consulta);
  return true;
}

void TAberturaConsultas::Registrar(TfrmPrincipal& principal) {
  using C = Comando;
  principal.DefinirFluxo(C::GuiasPorGuias, [&principal] { Guias(principal); });
  principal.DefinirFluxo(C::ArquivosGerados, [&principal] { ArquivosGerados(&principal); });
  // A protocol receipt stored from the main window opens its file's guides.
  TArquivosBanco::Consultas().guiasDoArquivo = [](const std::string& identificador, QWidget* pai) {
    GuiasDoArquivo(identificador, pai);
  };
}

}  // namespace tuvo::gui
