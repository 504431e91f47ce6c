/*
 * Runs the backup dump on the worker thread and shows its outcome on the caller's side. Executar
 * drives the progress bar from TBackup's per-table counts through the Continuar callback;
 * ConcluirImportacao then shows the success or failure message.
 */
#include "maintenance/TarefaBackup.h"

#include "persistence/Utilitarios.h"

namespace tuvo {

TTarefaBackup::TTarefaBackup(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo)
    : sessao_(sessao), mensageiro_(mensageiro), arquivo_(std::move(arquivo)), backup_(sessao) {}

ui::TEtapas TTarefaBackup::Etapas() const {
  return {"Aguarde geração do Backup!", "Aguarde compactação do Backup!", "", ""};
}

bool TTarefaBackup::Executar(ui::IProgresso& progresso) {
  // Set first, so a false return or an exception from Gerar leaves the failure code in place.
  codigoErro_ = "0107";
  progresso.MarcarEtapa(ui::EtapaEmAndamento(1));
  progresso.DefinirTotalProgresso(static_cast<int64_t>(backup_.Tabelas().size()));
  size_t tabelas = 0;
  backup_.Continuar = [&] {
    // Asked between tables and every few hundred rows: the bar follows the tables.
    while (tabelas < backup_.Contagens().size()) {
      ++tabelas;
      progresso.AvancarProgresso(false);
    }
    // Answers false as soon as a cancel is requested.
    return !progresso.CancelamentoSolicitado();
  };
  if (!backup_.Gerar(arquivo_)) return false;
  progresso.MarcarEtapa(ui::EtapaConcluida(1));
  // Stage 2 is marked done here, with no progress of its own.
  progresso.MarcarEtapa(ui::EtapaConcluida(2));
  codigoErro_.clear();
  return true;
}

void TTarefaBackup::ConcluirImportacao(const TResultadoImportacao& r) {
  // A cancelled run shows no message at all.
  if (r.cancelado) return;
  TUtilitarios u(sessao_, mensageiro_);
  if (r.sucesso) {
    if (MostrarContagens) MostrarContagens();
    u.ExibirMensagemSimples("990252", ui::TipoMensagem::Informacao);
  } else
    u.ExibirMensagemSimples("990107", ui::TipoMensagem::Erro);
}

}  // namespace tuvo
