#include "ArquivosBanco.h"

#include "AberturaConsultas.h"
#include "Comandos.h"
#include "ConfAtualSaldoRescisorio.h"
#include "CursorEspera.h"
#include "EscolhaArquivoQt.h"
#include "ImportacaoFolha.h"
#include "Principal.h"
#include "ProgImporta.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "base/Texto.h"
#include "files/ImportacaoProtocolo.h"
#include "files/TarefaChaveIdentificacao.h"
#include "files/TarefaRetornoGuia.h"
#include "flows/MensagensCatalogo.h"
#include "flows/TarefaCargaSaldo.h"
#include "ui/CodigosErro.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;

namespace tuvo::gui {

namespace {

// One row per import mode: the dialog of the main window's Carga command.
struct TDialogoCarga {
  TArquivosBanco::Carga modo;
  const char* pasta;  // under the program folder
  const char* titulo;
  const char* descricao;
};

// The bank's answers come as plain "*.ZU" files; packed "*.ZUT" ones are
// listed as well.
constexpr const char* PadroesCarga = "*.ZU;*.ZUT";

constexpr TDialogoCarga DialogosCarga[] = {
    {TArquivosBanco::Carga::Saldo, "Arquivos/Saldo Rescisorio",
     "Selecione o arquivo de Saldo Rescisório para importação", "Arquivo de Saldo Rescisório"},
    {TArquivosBanco::Carga::ChaveIdentificacao, "Arquivos/Arquivo de Ocorrencia",
     "Selecione o arquivo de ocorrência chave identificação para importação",
     "Arquivo de Ocorrência Chave Identificação"},
    {TArquivosBanco::Carga::GuiasProcessadas, "Arquivos/Guia Processada",
     "Selecione o arquivo de Guias Processadas na Torvi para importação", "Arquivo de Guias Processadas na Torvi"},
};

fs::path PastaDoPrograma(const char* relativa) {
  return global::PastaPrograma.empty() ? fs::path() : global::PastaPrograma / relativa;
}

// The chosen file, or nothing when the user cancelled or gave a blank name.
std::optional<fs::path> Escolher(const ui::TPedidoArquivo& pedido) {
  auto arquivo = TEscolhaArquivoQt::Atual().Escolher(pedido);
  if (!arquivo || texto::Aparar(arquivo->string()).empty()) return std::nullopt;
  return arquivo;
}

// Runs the import in a progress window owned by the main window; an error that
// escaped it is raised after the window closed.
TResultadoImportacao Executar(TTarefaImportacao& tarefa, TfrmProgImporta& janela) {
  const TResultadoImportacao r = janela.Executar(tarefa, global::SessaoAtual());
  if (r.erro) std::rethrow_exception(r.erro);
  return r;
}

}  // namespace

ui::TPedidoArquivo TArquivosBanco::Pedido(Carga modo) {
  ui::TPedidoArquivo p;
  for (const TDialogoCarga& d : DialogosCarga)
    if (d.modo == modo) {
      p.titulo = d.titulo;
      p.filtro = std::string(d.descricao) + "|" + PadroesCarga;
      p.pasta = PastaDoPrograma(d.pasta);
    }
  return p;
}

ui::TPedidoArquivo TArquivosBanco::PedidoProtocolo() {
  ui::TPedidoArquivo p;
  p.titulo = "Selecione o arquivo de Protocolo";
  p.filtro = "Arquivo de Protocolo|*.xml";
  // The receipt comes back for the rescission file, which is saved there.
  p.pasta = PastaDoPrograma("Arquivos/Guia Rescisoria");
  return p;
}

bool TArquivosBanco::CarregarSaldo(TfrmPrincipal& principal) {
  const auto arquivo = Escolher(Pedido(Carga::Saldo));
  if (!arquivo) return false;
  TIbxUtils& sessao = global::SessaoAtual();
  TTarefaCargaSaldo tarefa(sessao, *global::Mensageiro, *arquivo);
  TfrmProgImporta janela(&principal);
  tarefa.RecarregarArvore = TImportacaoFolha::RecarregarArvore(principal, janela);
  // Links the user confirmed leave the movement (or, on a failed store, the
  // tree is read again from the database): the tree follows once, before the
  // consultation when the user asks for it.
  bool recarregar = false;
  const auto atualizarArvore = [&] {
    if (recarregar) principal.RecarregarArvore();
    recarregar = false;
  };
  tarefa.EscolherVinculos = [&](const std::vector<TContaCarregada>& fila) {
    auto escolha = TfrmConfAtualSaldoRescisorio::Escolher(sessao, fila, &janela);
    recarregar = escolha && !escolha->empty();
    return escolha;
  };
  tarefa.ConsultarSaldos = [&] {
    atualizarArvore();
    TAberturaConsultas::SaldosCarregados(principal);
  };
  Executar(tarefa, janela);
  atualizarArvore();
  return tarefa.Sucesso();
}

bool TArquivosBanco::CarregarGuiasProcessadas(TfrmPrincipal& principal) {
  const auto arquivo = Escolher(Pedido(Carga::GuiasProcessadas));
  if (!arquivo) return false;
  TTarefaRetornoGuia tarefa(global::SessaoAtual(), *global::Mensageiro, *arquivo);
  tarefa.PastaCopiaEntrada = global::PastaCopiaEntrada();
  TfrmProgImporta janela(&principal);
  // The links made processed show their new state: the tree is read again.
  const auto recarregar = TImportacaoFolha::RecarregarArvore(principal, janela);
  tarefa.AtualizarArvore = [recarregar](const std::vector<TChaveVinculo>&) { recarregar(); };
  tarefa.ImprimirInconsistencias = [&principal] {
    TImportacaoFolha::OferecerRelatorio(principal, Comando::InconsistenciaGuias,
                                        "inconsistências de guias processadas");
  };
  return Executar(tarefa, janela).sucesso;
}

bool TArquivosBanco::CarregarChaveIdentificacao(TfrmPrincipal& principal) {
  const auto arquivo = Escolher(Pedido(Carga::ChaveIdentificacao));
  if (!arquivo) return false;
  TTarefaChaveIdentificacao tarefa(global::SessaoAtual(), *global::Mensageiro, *arquivo);
  tarefa.PastaCopiaEntrada = global::PastaCopiaEntrada();
  TfrmProgImporta janela(&principal);
  return Executar(tarefa, janela).sucesso;
}

bool TArquivosBanco::ImportarProtocolo(TfrmPrincipal& principal) {
  const auto arquivo = Escolher(PedidoProtocolo());
  if (!arquivo) return false;
  TIbxUtils& sessao = global::SessaoAtual();
  TImportacaoProtocolo importacao(sessao, global::PastaPrograma);
  std::string codigo;
  {
    TCursorEspera espera;
    codigo = importacao.Importar(*arquivo, global::PastaCertificados);
  }
  // A failed rewrite of the record ends the command without a message.
  if (codigo == CodigoErroBanco) return false;
  if (!codigo.empty()) {
    TMensagensCatalogo(sessao, *global::Mensageiro)
        .ExibirMensagemSimples(
            "FE" + codigo, codigo == "0491" ? ContextoMensagem::AssinaturaRecibo : ContextoMensagem::RegraNegocio,
            ui::TipoMensagem::Erro, 0,
            importacao.TextoRecusa.empty() ? std::string() : "FE" + codigo + " - " + importacao.TextoRecusa);
    return false;
  }
  TAberturaConsultas::GuiasDoArquivo(importacao.Identificador, &principal);
  return true;
}

void TArquivosBanco::Registrar(TfrmPrincipal& principal) {
  using C = Comando;
  principal.DefinirFluxo(C::CargaValorRescisorio, [&principal] { CarregarSaldo(principal); });
  principal.DefinirFluxo(C::CargaGuiasProcessadas, [&principal] { CarregarGuiasProcessadas(principal); });
  principal.DefinirFluxo(C::CargaOcorrenciaChave, [&principal] { CarregarChaveIdentificacao(principal); });
  principal.DefinirFluxo(C::GuiasPorProtocolo, [&principal] { ImportarProtocolo(principal); });
}

}  // namespace tuvo::gui
