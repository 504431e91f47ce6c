/*
 * Runs the payroll import on the worker thread. On the caller's thread it turns the outcome into
 * messages and into the optional follow-ups supplied as callbacks.
 */
#include "files/TarefaFolha.h"

#include "files/ArqFolha.h"
#include "persistence/Negocio.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

TTarefaFolha::TTarefaFolha(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo)
    : sessao_(sessao), mensageiro_(mensageiro), nome_(std::move(arquivo)) {}

TTarefaFolha::~TTarefaFolha() = default;

ui::TEtapas TTarefaFolha::Etapas() const {
  return {"Validando arquivo", "Validando informações", "Incluindo informações na base",
          "Preparando visualização da tela"};
}

bool TTarefaFolha::Executar(ui::IProgresso& progresso) {
  arquivo_ = std::make_unique<TArqFolha>(sessao_);
  arquivo_->NomeArquivo = nome_;
  arquivo_->DefinirProgresso(&progresso);
  arquivo_->RecarregarArvore = RecarregarArvore;
  // Copies the error code and the command count on return or unwinding, so both survive Liberar
  // and an escaping exception.
  struct TGuarda {
    TTarefaFolha& t;
    ~TGuarda() {
      t.codigoErro_ = t.arquivo_->CodigoErro;
      t.comandos_ = t.arquivo_->ComandosUltimaImportacao();
    }
  } guarda{*this};
  return arquivo_->Importar();
}

void TTarefaFolha::ConcluirImportacao(const TResultadoImportacao& r) {
  if (r.cancelado) return;
  TUtilitarios u(sessao_, mensageiro_);
  if (r.sucesso) {
    u.ExibirMensagemSimples("990074", ui::TipoMensagem::Informacao);
    // The default button is No.
    const int resposta =
        u.ExibirMensagem("990075", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoNao, {}, ui::BotoesSimNao);
    // This needs arquivo_ alive, so Liberar must come after this handling for the key records to
    // be handed on.
    if (resposta == ui::ResultadoSim && GerarSolicitacaoSaldo && arquivo_) GerarSolicitacaoSaldo(arquivo_->Registros());
    return;
  }
  // Without a file name, no failure message is shown.
  if (nome_.empty()) return;
  // Another copy of the program held or changed the same rows: the file is
  // sound, nothing of it was kept, and its import can be repeated.
  if (r.codigoErro == CodigoErroConcorrencia) {
    u.ExibirConcorrencia("99");
    return;
  }
  if (r.codigoErro == "0396") {
    u.ExibirMensagemSimples("990396", ui::TipoMensagem::Erro);
    return;
  }
  // Here the default is Yes, so the report is the offered choice.
  const int resposta =
      u.ExibirMensagem("990209", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNao);
  if (resposta == ui::ResultadoSim) {
    if (ImprimirInconsistencias) ImprimirInconsistencias();
  } else {
    u.ExibirMensagemSimples("990476", ui::TipoMensagem::Informacao);
  }
}

void TTarefaFolha::Liberar() { arquivo_.reset(); }

}  // namespace tuvo
