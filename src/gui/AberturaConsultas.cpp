/*
 * Opens the consultation windows of the main window and binds them to its commands. Each opener
 * builds its window over the session and messenger globals, gives it a key-asking callback from
 * PedidoChave and loads it. The window runs modally only when the load found something; otherwise
 * a catalogue message of the Informacao type is shown instead. Every flow Registrar installs
 * captures the main window by reference, so that window must outlive them.
 */
#include "AberturaConsultas.h"

#include "ArquivosBanco.h"
#include "ArquivosEnviadosTv.h"
#include "ArvoreWidget.h"
#include "Comandos.h"
#include "ConsultaGuiasTotal.h"
#include "ConsultaOcorrenciaChaveIdentificacao.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "CursorEspera.h"
#include "LocalizaEmpresa.h"
#include "LocalizaProtocolo.h"
#include "LocalizaTrabalhador.h"
#include "Principal.h"
#include "ReenvioArqProcessado.h"
#include "SelecaoGuias.h"
#include "SolicitacaoIS.h"
#include "app/Global.h"
#include "files/ImportacaoProtocolo.h"
#include "flows/MensagensCatalogo.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

bool TAberturaConsultas::SaldosCarregados(TfrmPrincipal& principal) {
  bool aberta = false;
  // Exibir runs inside the main window's modal runner, and its answer reaches `aberta` through the
  // by-reference capture.
  principal.ExecutarTelaModal(
      [&] { aberta = TfrmConsultaSaldoCarregadoIS::Exibir(TfrmPrincipal::Modelo(), *principal.Arvore(), &principal); });
  return aberta;
}

bool TAberturaConsultas::ExibirCarregada(QDialog& tela, const std::function<bool()>& carregar,
                                         const std::string& codigoVazio) {
  bool tem = false;
  {
    // The hourglass lives only for the load's scope, so it is gone before the message or the
    // dialog appears.
    TCursorEspera espera;
    tem = carregar();
  }
  // A load that answered false shows codigoVazio instead of an empty window, and the dialog never
  // runs.
  if (!tem) {
    TMensagensCatalogo(global::SessaoAtual(), *global::Mensageiro)
        .ExibirMensagemSimples(codigoVazio, ui::TipoMensagem::Informacao);
    return false;
  }
  TfrmPrincipal::ExecutarDialogo(tela);
  return true;
}

TPedirChave TAberturaConsultas::PedidoChave(QWidget* janela) {
  // The callback keeps only the window pointer, so it must not be called after that window is
  // destroyed.
  return [janela](TipoChaveConsulta tipo) -> std::optional<std::string> {
    std::string chave;
    // A type that no case covers leaves the key empty and so ends as nullopt.
    switch (tipo) {
      case TipoChaveConsulta::EmpresaMatriz:
        chave = TfrmLocalizaEmpresa::Perguntar(1, janela);
        break;
      case TipoChaveConsulta::Empresa:
        chave = TfrmLocalizaEmpresa::Perguntar(3, janela);
        break;
      case TipoChaveConsulta::Trabalhador:
        chave = TfrmLocalizaTrabalhador::Perguntar(janela);
        break;
      case TipoChaveConsulta::Protocolo:
        chave = TfrmLocalizaProtocolo::Perguntar(2, janela);
        break;
    }
    // An empty key from any of the dialogs becomes nullopt; a non-empty one is returned as it
    // came.
    if (chave.empty()) return std::nullopt;
    return chave;
  };
}

void TAberturaConsultas::Guias(TfrmPrincipal& principal) {
  TfrmSelecaoGuias filtro(&principal);
  // Preparar receives the consultation the filter opens and gives it the main model and tree, plus
  // a key callback parented on that consultation.
  filtro.Preparar = [&principal](TfrmConsultaGuiasTotal& consulta) {
    consulta.DefinirArvore(&TfrmPrincipal::Modelo(), principal.Arvore());
    consulta.DefinirPedidoChave(PedidoChave(&consulta));
  };
  // The protocol import the filter offers runs once the filter has closed.
  bool importar = false;
  filtro.ImportarProtocolo = [&importar] { importar = true; };
  TfrmPrincipal::ExecutarDialogo(filtro);
  // The screen is refreshed whether or not the import was asked for, and before it starts.
  principal.AtualizarTela();
  if (importar) TArquivosBanco::ImportarProtocolo(principal);
}

bool TAberturaConsultas::ArquivosGerados(QWidget* pai) {
  TfrmArquivosEnviadosTv controle(global::SessaoAtual(), *global::Mensageiro, *global::EscolhaArquivo, pai);
  controle.DefinirPedidoChave(PedidoChave(&controle));
  // A failed load ends here without the dialog and without any message from this method.
  if (!controle.Carregar()) return false;
  TfrmPrincipal::ExecutarDialogo(controle);
  return true;
}

bool TAberturaConsultas::GuiasDoArquivo(const std::string& identificador, QWidget* pai) {
  TfrmConsultaGuiasTotal consulta(global::SessaoAtual(), *global::Mensageiro, ModoConsultaGuias::Informativas, pai);
  consulta.DefinirPedidoChave(PedidoChave(&consulta));
  // A zero answer from Carregar for this identifier shows FE0087 instead of an empty consultation.
  if (consulta.Carregar(identificador, true) == 0) {
    TMensagensCatalogo(global::SessaoAtual(), *global::Mensageiro)
        .ExibirMensagemSimples("FE0087", ui::TipoMensagem::Informacao);
    return false;
  }
  TfrmPrincipal::ExecutarDialogo(consulta);
  return true;
}

void TAberturaConsultas::Registrar(TfrmPrincipal& principal) {
  using C = Comando;
  // The answer of SaldosCarregados is dropped here; the command only opens the window.
  principal.DefinirFluxo(C::SaldoRescisorio, [&principal] { SaldosCarregados(principal); });
  principal.DefinirFluxo(C::OcorrenciaChave, [&principal] {
    // The inner lambda captures by reference too, reaching the same main window.
    principal.ExecutarTelaModal([&] { TfrmConsultaOcorrenciaChaveIdentificacao::Exibir(&principal); });
  });
  principal.DefinirFluxo(C::GerarSolicitacaoSaldo,
                         [&principal] { principal.ExecutarTelaModal([&] { TfrmSolicitacaoIS::Exibir(&principal); }); });
  principal.DefinirFluxo(C::GuiasPorGuias, [&principal] { Guias(principal); });
  principal.DefinirFluxo(C::ArquivosGerados, [&principal] { ArquivosGerados(&principal); });
}

}  // namespace tuvo::gui
