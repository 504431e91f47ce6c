#include "AberturaConsultas.h"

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

bool TAberturaConsultas::Protocolo(QWidget* pai) {
  ui::TPedidoArquivo pedido;
  pedido.titulo = "Selecione o arquivo de Protocolo";
  pedido.filtro = "Arquivo de Protocolo|*.xml";
  pedido.nome = "*.xml";
  const auto arquivo = global::EscolhaArquivo->Escolher(pedido);
  if (!arquivo) return false;
  TIbxUtils& sessao = global::SessaoAtual();
  TUtilitarios u(sessao, *global::Mensageiro);
  TImportacaoProtocolo importacao(sessao);
  std::string codigo;
  {
    TCursorEspera espera;
    codigo = importacao.Importar(*arquivo, global::PastaCertificados);
  }
  if (!codigo.empty()) {
    u.ExibirMensagemSimples("FE" + codigo,
                            codigo == "0491" ? ContextoMensagem::AssinaturaRecibo : ContextoMensagem::RegraNegocio);
    return false;
  }
  TfrmConsultaGuiasTotal consulta(sessao, *global::Mensageiro, ModoConsultaGuias::Informativas, pai);
  if (consulta.Carregar(importacao.Identificador, true) == 0) {
    u.ExibirMensagemSimples("FE0087", ui::TipoMensagem::Informacao);
    return false;
  }
  TfrmPrincipal::ExecutarDialogo(consulta);
  return true;
}

void TAberturaConsultas::Registrar(TfrmPrincipal& principal) {
  using C = Comando;
  principal.DefinirFluxo(C::GuiasPorGuias, [&principal] { Guias(principal); });
  principal.DefinirFluxo(C::ArquivosGerados, [&principal] { ArquivosGerados(&principal); });
  principal.DefinirFluxo(C::GuiasPorProtocolo, [&principal] { Protocolo(&principal); });
}

}  // namespace tuvo::gui
