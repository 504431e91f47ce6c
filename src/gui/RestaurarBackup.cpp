/*
 * Runs the restore step behind the maintenance window's "Avançar": it asks for a backup file,
 * builds a TTarefaRestauracao over it and hands it to Executar along with the step texts from
 * Etapas. Two callbacks link the task to the screen. One offers the closing inconsistency listing,
 * through the main window when there is one and through the report opener otherwise; the other
 * shows the third step and reloads the main window's tree. Exibir runs the window modally and
 * answers Concluido.
 */
#include "RestaurarBackup.h"

#include <QPushButton>

#include "AberturaRelatorios.h"
#include "Comandos.h"
#include "ImportacaoFolha.h"
#include "Principal.h"
#include "app/Global.h"
#include "maintenance/TarefaRestauracao.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

TfrmRestaurarBackup::TfrmRestaurarBackup(TfrmPrincipal* principal, QWidget* pai)
    : TJanelaManutencao("frmRestaurarBackup", "Restaurar Backup",
                        "Ao restaurar o backup do sistema, todos os dados\nexistentes serão substituídos.",
                        "Clique em Avançar e selecione o local onde se encontra \no arquivo do backup.", pai),
      principal_(principal) {}

bool TfrmRestaurarBackup::Exibir(TfrmPrincipal* principal, QWidget* pai) {
  // Concluido is read after the modal run returns, while the window still exists on the stack.
  TfrmRestaurarBackup janela(principal, pai);
  TfrmPrincipal::ExecutarDialogo(janela);
  return janela.Concluido();
}

bool TfrmRestaurarBackup::Avancar() {
  TIbxUtils& sessao = global::SessaoAtual();
  ui::TPedidoArquivo pedido;
  pedido.titulo = "Escolha o Arquivo de Backup";
  const auto arquivo = EscolherArquivo(pedido);
  // A cancelled file choice answers false before any task is built.
  if (!arquivo) return false;
  TTarefaRestauracao tarefa(sessao, *global::Mensageiro, *arquivo);
  // Whatever the outcome, "&Cancelar" takes the focus.
  struct TFoco {
    QPushButton* botao;
    // The destructor runs on every return below, including the early false when Abrir fails.
    ~TFoco() { botao->setFocus(); }
  } foco{BotaoCancelar()};
  // Etapas is read at indexes 0, 1 and 2, so the task must list at least three steps.
  MostrarEtapa(tarefa.Etapas()[0].c_str());
  if (!tarefa.Abrir()) return false;
  tarefa.MostrarInconsistencias = [this] {
    if (principal_)
      TImportacaoFolha::OferecerRelatorio(*principal_, Comando::InconsistenciaFechamento,
                                          "inconsistências do fechamento");
    else
      TAberturaRelatorios::InconsistenciasFechamento(this);
  };
  // The tree follows the restored data before the closing message.
  tarefa.RecarregarArvore = [this, &tarefa] {
    MostrarEtapa(tarefa.Etapas()[2].c_str());
    if (principal_) principal_->RecarregarArvore();
  };
  return Executar(tarefa, tarefa.Etapas()[1]);
}

}  // namespace tuvo::gui
