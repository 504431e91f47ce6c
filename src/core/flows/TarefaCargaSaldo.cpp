/*
 * Runs the balance load file import on the background worker and then settles its result on the
 * caller's thread. Executar builds a fresh TArqCargaSaldo and, however Importar ends, copies its
 * identifier, stored flag, queue and command count into the task. ConcluirImportacao works only
 * from those copies to confirm queued accounts, mark the request and show the closing message, so
 * Liberar can drop the importer without losing them.
 */
#include "flows/TarefaCargaSaldo.h"

#include <system_error>

#include "base/Datas.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

TTarefaCargaSaldo::TTarefaCargaSaldo(TIbxUtils& sessao, ui::IMensageiro& mensageiro, std::filesystem::path arquivo)
    : sessao_(sessao), mensageiro_(mensageiro), nome_(std::move(arquivo)) {}

TTarefaCargaSaldo::~TTarefaCargaSaldo() = default;

ui::TEtapas TTarefaCargaSaldo::Etapas() const {
  return {"Acessando Voltrana", "Validando Informações", "Incluindo informações na base", ""};
}

bool TTarefaCargaSaldo::Executar(ui::IProgresso& progresso) {
  arquivo_ = std::make_unique<TArqCargaSaldo>(sessao_);
  arquivo_->NomeArquivo = nome_;
  arquivo_->DataReferencia = datas::Agora();
  arquivo_->DefinirProgresso(&progresso);
  arquivo_->RecarregarArvore = RecarregarArvore;
  // TGuarda's destructor runs whenever Executar leaves, also when Importar throws, so the copied
  // results exist even after a failure.
  struct TGuarda {
    TTarefaCargaSaldo& t;
    ~TGuarda() {
      t.identificador_ = t.arquivo_->Identificador();
      t.armazenou_ = t.arquivo_->ContaArmazenada();
      t.fila_ = t.arquivo_->Fila();
      t.comandos_ = t.arquivo_->ComandosUltimaImportacao();
    }
  } guarda{*this};
  const bool ok = arquivo_->Importar();
  codigoErro_ = ok ? std::string() : arquivo_->CodigoErro;
  return ok;
}

void TTarefaCargaSaldo::ConcluirImportacao(const TResultadoImportacao& r) {
  // A cancelled run is left alone: sucesso_ keeps its value, nothing is shown and the file stays.
  if (r.cancelado) return;
  sucesso_ = r.sucesso;
  std::string codigo = r.codigoErro;
  TUtilitarios u(sessao_, mensageiro_);
  // Queued accounts are handled only when the run raised no exception; with no EscolherVinculos
  // set it counts as the user cancelling.
  if (!fila_.empty() && !r.erro) {
    const auto escolha = EscolherVinculos ? EscolherVinculos(fila_) : std::nullopt;
    const bool decidiu = escolha.has_value();
    // Choosing no links writes nothing but still counts as a decision.
    if (decidiu && !escolha->empty()) {
      confirmacao_ = TConfirmacaoSaldo::Gravar(sessao_, fila_, *escolha);
      if (!confirmacao_.gravou) u.ExibirMensagemSimples("CT0144", ui::TipoMensagem::Erro);
    }
    const bool inconsistente = confirmacao_.gravou && !confirmacao_.todasConsistentes;
    if (inconsistente) codigo = "0253";
    // When the account was not stored the request is marked, true only if the user decided and the
    // confirmation was written; a cancelled choice ends unsuccessful with no message.
    if (!armazenou_) {
      TArqCargaSaldo::MarcarSolicitacao(sessao_, identificador_, decidiu && confirmacao_.gravou, datas::Agora());
      if (!decidiu) {
        codigo.clear();
        sucesso_ = false;
      }
    }
    if (inconsistente) sucesso_ = false;
  }
  if (!sucesso_) {
    if (codigo == "0253")
      u.ExibirMensagemSimples("CT0253", ui::TipoMensagem::Informacao);
    else if (!codigo.empty())
      u.ExibirMensagemSimples("CT" + codigo, ui::TipoMensagem::Erro);
    return;
  }
  // The bank's file is consumed once what it carried is stored.
  std::error_code erro;
  // A failed delete is ignored through the error_code overload; the question still follows.
  std::filesystem::remove(nome_, erro);
  const int resposta =
      u.ExibirMensagem("CT0076", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNao);
  if (resposta == ui::ResultadoSim && ConsultarSaldos) ConsultarSaldos();
}

void TTarefaCargaSaldo::Liberar() { arquivo_.reset(); }

}  // namespace tuvo
