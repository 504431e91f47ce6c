/*
 * Runs the identification-key import on the worker thread with today's date. It keeps the file's
 * error code and identifier after the run and maps that code for the result handling.
 */
#include "files/TarefaChaveIdentificacao.h"

#include "base/Datas.h"
#include "files/ArqChaveIdentificacao.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

TTarefaChaveIdentificacao::TTarefaChaveIdentificacao(TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                                                     std::filesystem::path arquivo)
    : sessao_(sessao), mensageiro_(mensageiro), nome_(std::move(arquivo)) {}

TTarefaChaveIdentificacao::~TTarefaChaveIdentificacao() = default;

ui::TEtapas TTarefaChaveIdentificacao::Etapas() const {
  return {"Validando arquivo", "Validando Informações", "Incluindo informações na base", ""};
}

bool TTarefaChaveIdentificacao::Executar(ui::IProgresso& progresso) {
  arquivo_ = std::make_unique<TArqChaveIdentificacao>(sessao_);
  arquivo_->NomeArquivo = nome_;
  arquivo_->PastaCopiaEntrada = PastaCopiaEntrada;
  arquivo_->DataExecucao = datas::Hoje();
  arquivo_->DefinirProgresso(&progresso);
  // The guard's destructor runs on return and while an exception unwinds, so the code and
  // identifier are copied even when Processar raises.
  struct TGuarda {
    TTarefaChaveIdentificacao& t;
    ~TGuarda() {
      t.codigoArquivo_ = t.arquivo_->CodigoErro;
      t.identificador_ = t.arquivo_->Identificador();
    }
  } guarda{*this};
  // Processar runs first, and a cancellation then turns its success into failure.
  return arquivo_->Processar() && !progresso.CancelamentoSolicitado();
}

std::string TTarefaChaveIdentificacao::CodigoErro() const {
  if (codigoArquivo_.empty()) return {};
  // Every code other than "0396" collapses to "0209".
  return codigoArquivo_ == "0396" ? codigoArquivo_ : "0209";
}

void TTarefaChaveIdentificacao::ConcluirImportacao(const TResultadoImportacao& r) {
  // Only a failure that was not cancelled shows the error.
  if (r.sucesso || r.cancelado) return;
  TUtilitarios(sessao_, mensageiro_).ExibirMensagemSimples("990385", ui::TipoMensagem::Erro);
}

void TTarefaChaveIdentificacao::Liberar() { arquivo_.reset(); }

}  // namespace tuvo
