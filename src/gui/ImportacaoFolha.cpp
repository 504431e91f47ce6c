/*
 * Runs a payroll file import in the progress window and connects the import task's callbacks to
 * the main window. Importar first asks for confirmation through TReimportacaoFolha, then builds a
 * TTarefaFolha with three callbacks. The first rebuilds the tree on the interface thread through
 * NaInterface, the second offers the inconsistency report, and the third writes the balance
 * request. After the window's run, the post-import reset happens before any error caught during
 * the run is raised again.
 */
#include "ImportacaoFolha.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

#include "Comandos.h"
#include "EscolhaArquivoQt.h"
#include "Principal.h"
#include "ProgImporta.h"
#include "app/Global.h"
#include "files/ArqFolha.h"
#include "files/SolicitacaoSaldoRecisorio.h"
#include "files/TarefaFolha.h"
#include "flows/MensagensCatalogo.h"
#include "flows/ReimportacaoFolha.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

void TImportacaoFolha::NaInterface(const std::function<void()>& funcao) {
  // Without an application object, or when already on the interface thread, the function runs
  // directly; a blocking queued call from the interface thread to itself would deadlock.
  if (!qApp || QThread::currentThread() == qApp->thread()) {
    funcao();
    return;
  }
  // The exception is caught on the interface thread and carried back in erro, because it cannot
  // cross the queued call. Capturing by reference works because the call blocks until the lambda
  // has finished.
  std::exception_ptr erro;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        try {
          funcao();
        } catch (...) {
          erro = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (erro) std::rethrow_exception(erro);
}

std::function<void()> TImportacaoFolha::RecarregarArvore(TfrmPrincipal& principal, TfrmProgImporta& janela) {
  // The returned function keeps references, so principal and janela must outlive every call to it;
  // in Importar both live until the run is over.
  return [&principal, &janela] { NaInterface([&] { principal.RecarregarArvore(&janela); }); };
}

void TImportacaoFolha::OferecerRelatorio(TfrmPrincipal& principal, Comando relatorio, const std::string& descricao) {
  if (principal.TemFluxo(relatorio))
    principal.ExecutarComando(relatorio);
  else
    global::Mensageiro->CaixaSistema(
        "O relatório de " + descricao + " ainda não está disponível nesta versão do programa.", ui::TituloAplicacao,
        ui::IconeSistema::Informacao);
}

bool TImportacaoFolha::Importar(const std::filesystem::path& arquivo, TfrmPrincipal& principal, QWidget* pai) {
  TIbxUtils& sessao = global::SessaoAtual();
  // Links closed or with a processed guide would return to "não participante":
  // asked first, No by default.
  if (!TReimportacaoFolha::Confirmar(sessao, *global::Mensageiro, arquivo)) return false;
  TTarefaFolha tarefa(sessao, *global::Mensageiro, arquivo);
  TfrmProgImporta janela(pai);
  // The tree belongs to the interface thread; the import's thread waits for it.
  tarefa.RecarregarArvore = RecarregarArvore(principal, janela);
  tarefa.ImprimirInconsistencias = [&] {
    OferecerRelatorio(principal, Comando::InconsistenciaFolha, "inconsistências da folha");
  };
  // A Yes to the balance request writes it for the imported links, where the
  // user chooses.
  tarefa.GerarSolicitacaoSaldo = [&sessao](const TArrRegRegistro& registros) {
    TSolicitacaoSaldoRecisorio solicitacao(sessao, TEscolhaArquivoQt::Atual());
    // A failed request with no error code shows nothing; otherwise the message key is the prefix
    // joined to the code.
    if (!solicitacao.GerarSolicitacao(registros) && !solicitacao.CodigoErro.empty())
      TMensagensCatalogo(sessao, *global::Mensageiro)
          .ExibirMensagemSimples(solicitacao.PrefixoMensagem + solicitacao.CodigoErro, ContextoMensagem::Envelope);
  };
  const TResultadoImportacao r = janela.Executar(tarefa, sessao);
  // The reset runs whether or not the run succeeded, and before a caught error is raised again.
  TArqFolha::RedefinirAposImportacao(sessao);
  if (r.erro) std::rethrow_exception(r.erro);
  return r.sucesso;
}

}  // namespace tuvo::gui
