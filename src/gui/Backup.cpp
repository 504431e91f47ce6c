/*
 * Runs the database backup from the maintenance window: the advance step asks where to save the
 * archive, then runs the backup task's first stage through the shared Executar.
 */
#include "Backup.h"

#include "Principal.h"
#include "app/Global.h"
#include "maintenance/Backup.h"
#include "maintenance/TarefaBackup.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

TfrmBackup::TfrmBackup(QWidget* pai)
    : TJanelaManutencao("frmBackup", "Backup do Sistema",
                        "O Backup permite a geração de uma cópia de segurança\ndos dados cadastrais do sistema.",
                        "Serão armazenados os dados do responsável, empresas \ne empregados.", pai) {}

// Shown modally through the main window's dialog runner; the result is the window's Concluido
// flag.
bool TfrmBackup::Exibir(QWidget* pai) {
  TfrmBackup janela(pai);
  TfrmPrincipal::ExecutarDialogo(janela);
  return janela.Concluido();
}

bool TfrmBackup::Avancar() {
  TIbxUtils& sessao = global::SessaoAtual();
  ui::TPedidoArquivo pedido;
  pedido.modo = ui::ModoArquivo::Salvar;
  pedido.titulo = "Salvar Backup da Base de Dados";
  pedido.extensaoPadrao = "zip";
  pedido.nome = TBackup::NomePadrao(sessao);
  const auto arquivo = EscolherArquivo(pedido);
  // Cancelling the save choice returns false and the window stays open.
  if (!arquivo) return false;
  TTarefaBackup tarefa(sessao, *global::Mensageiro, *arquivo);
  return Executar(tarefa, tarefa.Etapas()[0]);
}

}  // namespace tuvo::gui
