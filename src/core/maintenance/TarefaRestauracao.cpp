/*
 * Restores a backup archive in two phases. Abrir, on the caller's thread, opens the zip, reads its
 * version and may ask whether to revalidate. Executar, on the worker thread, restores from the
 * archive already opened. Executar turns TBackup's failure state into a code, and
 * ConcluirImportacao picks the closing message from that code. Abrir must run first: without an
 * open archive, Executar refuses with "0104".
 */
#include "maintenance/TarefaRestauracao.h"

#include "flows/NovaEdicaoIndices.h"
#include "maintenance/ArquivoZip.h"
#include "persistence/Negocio.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

TTarefaRestauracao::TTarefaRestauracao(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo)
    : sessao_(sessao), mensageiro_(mensageiro), nome_(std::move(arquivo)), backup_(sessao) {}

TTarefaRestauracao::~TTarefaRestauracao() = default;

ui::TEtapas TTarefaRestauracao::Etapas() const {
  return {"Aguarde validação do Backup!", "Aguarde restauração do Backup!", "Preparando visualização da tela!", ""};
}

void TTarefaRestauracao::Recusar(const std::string& codigo, const std::string& detalhe) {
  codigoErro_ = codigo;
  detalhe_ = detalhe;
  // The refusal is shown at once, prefixed with "99".
  TUtilitarios(sessao_, mensageiro_).ExibirMensagemSimples("99" + codigo, ui::TipoMensagem::Erro);
}

bool TTarefaRestauracao::Abrir() {
  codigoErro_.clear();
  detalhe_.clear();
  try {
    arquivo_ = std::make_unique<TArquivoZip>(nome_);
    versao_ = backup_.LerVersao(*arquivo_);
  } catch (const std::exception& e) {
    // Dropping the archive makes a later Executar fail with "0104" instead of reading a broken
    // file.
    arquivo_.reset();
    Recusar("0104", e.what());
    return false;
  }
  revalidar_ = false;
  if (!versao_.mesmaVersao) {
    TUtilitarios u(sessao_, mensageiro_);
    // revalidar_ is true only when the user answers Yes; it stays false for an archive of the same
    // version.
    revalidar_ = u.ExibirMensagem("990477", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNao) ==
                 ui::ResultadoSim;
  }
  return true;
}

bool TTarefaRestauracao::Executar(ui::IProgresso& progresso) {
  if (!arquivo_) {
    codigoErro_ = "0104";
    return false;
  }
  progresso.MarcarEtapa(ui::EtapaConcluida(1));
  progresso.MarcarEtapa(ui::EtapaEmAndamento(2));
  const bool ok = backup_.Restaurar(*arquivo_, revalidar_, &progresso);
  // What the session read of the dates before is gone either way.
  TNovaEdicaoIndices::RecarregarDatas(sessao_);
  if (ok) {
    progresso.MarcarEtapa(ui::EtapaConcluida(2));
    progresso.MarcarEtapa(ui::EtapaConcluida(3));
    codigoErro_.clear();
    return true;
  }
  // Checked in order of priority: a cancel gives an empty code, then concurrency, then a changed
  // structure, and anything else gives "0104".
  codigoErro_ = backup_.Cancelado()           ? ""
                : backup_.Concorrencia()      ? CodigoErroConcorrencia
                : backup_.EstruturaAlterada() ? "0479"
                                              : "0104";
  detalhe_ = backup_.MensagemErro();
  return false;
}

void TTarefaRestauracao::ConcluirImportacao(const TResultadoImportacao& r) {
  if (r.cancelado) return;
  TUtilitarios u(sessao_, mensageiro_);
  if (r.sucesso) {
    if (RecarregarArvore) RecarregarArvore();
    if (MostrarContagens) MostrarContagens();
    // The closing message depends on whether the revalidation recorded inconsistencies.
    if (backup_.InconsistenciasEncontradas()) {
      if (u.ExibirMensagem("990478", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNao) ==
              ui::ResultadoSim &&
          MostrarInconsistencias)
        MostrarInconsistencias();
    } else {
      u.ExibirMensagemSimples("990255", ui::TipoMensagem::Informacao);
    }
    return;
  }
  if (r.erro) return;
  // Another copy of the program holds rows the restore must replace: nothing
  // changed, and the restore can be repeated once that copy is closed.
  if (codigoErro_ == CodigoErroConcorrencia) {
    u.ExibirConcorrencia("99");
    return;
  }
  // An empty code here falls back to "990104".
  u.ExibirMensagemSimples("99" + (codigoErro_.empty() ? std::string("0104") : codigoErro_), ui::TipoMensagem::Erro);
}

}  // namespace tuvo
