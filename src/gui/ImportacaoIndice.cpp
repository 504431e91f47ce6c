/*
 * Index-table import window: it picks the archive through the file-choice port with a fixed
 * request, then runs TTarefaImportacaoIndice in the inherited progress display.
 */
#include "ImportacaoIndice.h"

#include "EscolhaArquivoQt.h"
#include "PastasArquivos.h"
#include "app/Global.h"
#include "files/ExecucaoImportacao.h"
#include "maintenance/TarefaImportacaoIndice.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

TfrmImportacaoIndice::TfrmImportacaoIndice(QWidget* pai) : TfrmProgImporta(pai) {
  setObjectName(QStringLiteral("frmImportacaoIndice"));
  setWindowTitle(QString::fromUtf8(ui::TituloAplicacao));
}

ui::TPedidoArquivo TfrmImportacaoIndice::Pedido() {
  ui::TPedidoArquivo pedido;
  pedido.titulo = "Importar arquivo de índice...";
  pedido.filtro = "Arquivos de importação (*.zip)|*.zip";
  pedido.nome = "IND_TUVO.zip";
  // The proposed folder is "Arquivos" inside the program folder.
  pedido.pasta = TPastasArquivos::DoPrograma("Arquivos");
  pedido.nomesAceitos = {"IndicesTUVO.zip", "IND_TUVO.zip"};
  return pedido;
}

bool TfrmImportacaoIndice::Importar() {
  const auto arquivo = TEscolhaArquivoQt::Atual().Escolher(Pedido());
  // Choosing no file ends with false and shows no message.
  if (!arquivo) return false;
  TIbxUtils& sessao = global::SessaoAtual();
  TTarefaImportacaoIndice tarefa(sessao, *global::Mensageiro, *arquivo);
  const TResultadoImportacao r = Executar(tarefa, sessao);
  // An error that escaped the background run is raised here so the caller's handler receives it.
  if (r.erro) std::rethrow_exception(r.erro);
  return r.sucesso;
}

}  // namespace tuvo::gui
