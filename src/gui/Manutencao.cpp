/*
 * Runs the maintenance commands. Each of the first three takes the current session, asks for a
 * file through the file-choice port, and hands a task (backup, restore or index import) to the
 * progress window. The window's result carries either success or a captured exception, which is
 * thrown again on the calling side. The Consignatárias update instead runs inline under the
 * hourglass and reports by message code. The main window, when given, is refreshed after the work.
 */
#include "Manutencao.h"

#include "Comandos.h"
#include "CursorEspera.h"
#include "Principal.h"
#include "ProgImporta.h"
#include "app/Global.h"
#include "files/ExecucaoImportacao.h"
#include "maintenance/AtualizacaoConsignataria.h"
#include "maintenance/Backup.h"
#include "maintenance/TarefaBackup.h"
#include "maintenance/TarefaImportacaoIndice.h"
#include "maintenance/TarefaRestauracao.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;

namespace tuvo::gui {

namespace {

// The folder "Backup" of the program folder, made when missing; nothing (after
// 990137) when it cannot be made.
std::optional<fs::path> PastaBackup() {
  const fs::path pasta = global::PastaPrograma / "Backup";
  std::error_code ec;
  // The error_code overloads do not throw. is_directory then covers both a folder that already
  // existed and one that could not be made.
  fs::create_directories(pasta, ec);
  if (fs::is_directory(pasta, ec)) return pasta;
  global::Utilitarios->ExibirMensagemSimples("990137", ui::TipoMensagem::Erro);
  return std::nullopt;
}

}  // namespace

bool TManutencao::FazerBackup(QWidget* pai) {
  TIbxUtils& sessao = global::SessaoAtual();
  const auto pasta = PastaBackup();
  if (!pasta) return false;
  ui::TPedidoArquivo pedido;
  pedido.modo = ui::ModoArquivo::Salvar;
  pedido.titulo = "Salvar Backup da Base de Dados";
  pedido.filtro = "Arquivos Zip|*.zip";
  pedido.extensaoPadrao = "zip";
  pedido.pasta = *pasta;
  pedido.nome = TBackup::NomePadrao(sessao);
  const auto arquivo = global::EscolhaArquivo->Escolher(pedido);
  if (!arquivo) return false;
  TTarefaBackup tarefa(sessao, *global::Mensageiro, *arquivo);
  TfrmProgImporta janela(pai);
  const TResultadoImportacao r = janela.Executar(tarefa, sessao);
  // An exception captured during the work is rethrown here, so the caller sees it instead of a
  // false result.
  if (r.erro) std::rethrow_exception(r.erro);
  return r.sucesso;
}

bool TManutencao::RestaurarBackup(TfrmPrincipal* principal, QWidget* pai) {
  TIbxUtils& sessao = global::SessaoAtual();
  const auto pasta = PastaBackup();
  if (!pasta) return false;
  ui::TPedidoArquivo pedido;
  pedido.titulo = "Escolha o Arquivo de Backup";
  pedido.filtro = "Arquivos Zip|*.zip";
  pedido.pasta = *pasta;
  const auto arquivo = global::EscolhaArquivo->Escolher(pedido);
  if (!arquivo) return false;
  TTarefaRestauracao tarefa(sessao, *global::Mensageiro, *arquivo);
  // When Abrir fails, nothing is restored and the progress window never opens.
  if (!tarefa.Abrir()) return false;
  // Without a main window, or with one lacking the inconsistency flow, an information box takes
  // the listing's place.
  tarefa.MostrarInconsistencias = [principal] {
    if (principal && principal->TemFluxo(Comando::InconsistenciaFechamento))
      principal->ExecutarComando(Comando::InconsistenciaFechamento);
    else
      global::Mensageiro->CaixaSistema(
          "O relatório de inconsistências do fechamento ainda não está disponível nesta versão do programa.",
          ui::TituloAplicacao, ui::IconeSistema::Informacao);
  };
  TfrmProgImporta janela(pai);
  const TResultadoImportacao r = janela.Executar(tarefa, sessao);
  if (r.erro) std::rethrow_exception(r.erro);
  // The tree is rebuilt only after a successful restore, and only when a main window was given.
  if (r.sucesso && principal) principal->RecarregarArvore();
  return r.sucesso;
}

bool TManutencao::ImportarIndices(TfrmPrincipal& principal) {
  TIbxUtils& sessao = global::SessaoAtual();
  ui::TPedidoArquivo pedido;
  pedido.titulo = "Importar arquivo de índice...";
  pedido.filtro = "Arquivos de importação (*.zip)|*.zip";
  pedido.nome = "IND_TUVO.zip";
  pedido.nomesAceitos = {"IndicesTUVO.zip", "IND_TUVO.zip"};
  const auto arquivo = global::EscolhaArquivo->Escolher(pedido);
  if (!arquivo) return false;
  TTarefaImportacaoIndice tarefa(sessao, *global::Mensageiro, *arquivo);
  TfrmProgImporta janela(&principal);
  const TResultadoImportacao r = janela.Executar(tarefa, sessao);
  if (r.erro) std::rethrow_exception(r.erro);
  // The screen is refreshed whether or not the import succeeded, as long as no exception was
  // thrown.
  principal.AtualizarTela();
  return r.sucesso;
}

bool TManutencao::AtualizarConsignatarias(TfrmPrincipal& principal) {
  TAtualizacaoConsignataria atualizacao(global::SessaoAtual(), global::PastaPrograma);
  bool ok = false;
  {
    TCursorEspera espera;
    // The hourglass ends with this block, so the result message below appears with the normal
    // cursor.
    ok = atualizacao.Atualizar();
  }
  if (ok) {
    principal.AtualizarTela();
    global::Utilitarios->ExibirMensagemSimples("0078", ui::TipoMensagem::Informacao);
  } else {
    global::Utilitarios->ExibirMensagemSimples(atualizacao.CodigoErro(), ui::TipoMensagem::Erro);
  }
  return ok;
}

}  // namespace tuvo::gui
