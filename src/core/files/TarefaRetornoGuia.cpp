/*
 * Runs the processed-guide import as a background task and turns its outcome into the caller's
 * messages. Executar builds a fresh TArqRetornoGuia on each run, hands it the file name, copy
 * folder, progress sink and tree callback, and imports. A scope guard copies the file object's
 * results into the task's own fields on the way out. CodigoErro and the result accessors read
 * those copies, so they still answer after Liberar drops the file object. ConcluirImportacao then
 * shows the messages on the caller's thread.
 */
#include "files/TarefaRetornoGuia.h"

#include "files/ArqRetornoGuia.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

TTarefaRetornoGuia::TTarefaRetornoGuia(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo)
    : sessao_(sessao), mensageiro_(mensageiro), nome_(std::move(arquivo)) {}

TTarefaRetornoGuia::~TTarefaRetornoGuia() = default;

ui::TEtapas TTarefaRetornoGuia::Etapas() const {
  return {"Validando arquivo", "Validando Informações", "Incluindo informações na base", ""};
}

bool TTarefaRetornoGuia::Executar(ui::IProgresso& progresso) {
  // The 5 passed here is the same kind as the inconsistency report printed by
  // ImprimirInconsistencias.
  arquivo_ = std::make_unique<TArqRetornoGuia>(sessao_, 5);
  arquivo_->NomeArquivo = nome_;
  arquivo_->PastaCopiaEntrada = PastaCopiaEntrada;
  arquivo_->DefinirProgresso(&progresso);
  arquivo_->AtualizarArvore = AtualizarArvore;
  // The guard's destructor runs whenever Executar leaves, whether Importar returns or an exception
  // leaves it. It runs after the return expression has been evaluated, so the copies hold the
  // file's state from after the import and the cancellation check.
  struct TGuarda {
    TTarefaRetornoGuia& t;
    ~TGuarda() {
      t.codigoArquivo_ = t.arquivo_->CodigoErro;
      t.reenvio_ = t.arquivo_->ReenvioRejeitado();
      t.identificador_ = t.arquivo_->Identificador();
      t.processados_ = t.arquivo_->Processados();
      t.comandos_ = t.arquivo_->ComandosUltimaImportacao();
    }
  } guarda{*this};
  return arquivo_->Importar() && !progresso.CancelamentoSolicitado();
}

std::string TTarefaRetornoGuia::CodigoErro() const {
  if (codigoArquivo_.empty()) return {};
  // Any failure code other than "0396" collapses to "0209". For example, "0123" gives "0209",
  // while "0396" is returned as it is.
  return codigoArquivo_ == "0396" ? codigoArquivo_ : "0209";
}

void TTarefaRetornoGuia::ConcluirImportacao(const TResultadoImportacao& r) {
  // Success, cancellation or an empty code (which includes a stored rejected-resend answer) shows
  // nothing.
  if (r.sucesso || r.cancelado || r.codigoErro.empty()) return;
  TUtilitarios u(sessao_, mensageiro_);
  if (r.codigoErro == "0396") {
    u.ExibirMensagemSimples("990396", ui::TipoMensagem::Erro);
    return;
  }
  // The question's number is "CT" plus the code, so "0209" asks "CT0209", with Yes as the default
  // button. Yes prints the report only when a callback was set.
  const int resposta =
      u.ExibirMensagem("CT" + r.codigoErro, ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNao);
  if (resposta == ui::ResultadoSim) {
    if (ImprimirInconsistencias) ImprimirInconsistencias();
  } else {
    u.ExibirMensagemSimples("990476", ui::TipoMensagem::Informacao);
  }
}

// Only the file object is freed; the fields copied by the guard stay.
void TTarefaRetornoGuia::Liberar() { arquivo_.reset(); }

}  // namespace tuvo
