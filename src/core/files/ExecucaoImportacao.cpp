#include "files/ExecucaoImportacao.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "files/EAbortoArquivo.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"

namespace tuvo {

namespace {

// Removes the run's cancel action from the display when the run ends, however
// it ends: the action refers to the session.
class TAcaoCancelamento {
 public:
  TAcaoCancelamento(ui::IProgresso& progresso, TIbxUtils& sessao) : progresso_(progresso) {
    progresso_.DefinirAcaoCancelamento([&sessao] { sessao.CancelarOperacao(); });
  }
  ~TAcaoCancelamento() { progresso_.DefinirAcaoCancelamento({}); }
  TAcaoCancelamento(const TAcaoCancelamento&) = delete;
  TAcaoCancelamento& operator=(const TAcaoCancelamento&) = delete;

 private:
  ui::IProgresso& progresso_;
};

// The display says when the run waits for another copy of the program, for
// as long as the run lasts.
class TAvisoEspera {
 public:
  TAvisoEspera(ui::IProgresso& progresso, TIbxUtils& sessao)
      : sessao_(sessao), anterior_(std::move(sessao.AguardandoOutraCopia)) {
    sessao_.AguardandoOutraCopia = [&progresso](bool aguardando) { progresso.AguardarOutraCopia(aguardando); };
  }
  ~TAvisoEspera() { sessao_.AguardandoOutraCopia = std::move(anterior_); }
  TAvisoEspera(const TAvisoEspera&) = delete;
  TAvisoEspera& operator=(const TAvisoEspera&) = delete;

 private:
  TIbxUtils& sessao_;
  std::function<void(bool)> anterior_;
};

// Rolls back the session's open transaction. A cancel request that reached the
// engine after the worker's last statement may make the first attempt fail;
// the second one then runs.
void Desfazer(TIbxUtils& sessao, TResultadoImportacao& r) {
  for (int tentativa = 0; tentativa < 2 && sessao.EmTransacao(); ++tentativa) {
    try {
      sessao.DesfazerTransacao();
    } catch (...) {
      if (tentativa == 1 && !r.erro) r.erro = std::current_exception();
    }
  }
}

// The statement the engine stopped because the user cancelled.
bool ParadaPeloCancelamento(const std::exception_ptr& erro) {
  try {
    std::rethrow_exception(erro);
  } catch (const EBancoDados& e) {
    return e.Cancelada();
  } catch (...) {
    return false;
  }
}

}  // namespace

TResultadoImportacao TExecucaoImportacao::Executar(TTarefaImportacao& tarefa, ui::IProgresso& progresso,
                                                   TIbxUtils& sessao) {
  progresso.PrepararEtapas(tarefa.Titulo(), tarefa.Etapas());
  progresso.ReiniciarCancelamento();

  TResultadoImportacao r;
  {
    TAcaoCancelamento acao(progresso, sessao);
    TAvisoEspera espera(progresso, sessao);
    std::mutex trava;
    std::condition_variable sinal;
    bool terminou = false;

    std::thread trabalhador([&] {
      try {
        r.sucesso = tarefa.Executar(progresso);
      } catch (const EAbortoArquivo&) {
        r.sucesso = false;
      } catch (...) {
        r.sucesso = false;
        r.erro = std::current_exception();
      }
      try {
        r.codigoErro = tarefa.CodigoErro();
      } catch (...) {
        if (!r.erro) r.erro = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> guarda(trava);
        terminou = true;
      }
      sinal.notify_all();
    });

    const ui::TAguardar aguardar = [&](std::chrono::milliseconds limite) {
      std::unique_lock<std::mutex> guarda(trava);
      return sinal.wait_for(guarda, limite, [&] { return terminou; });
    };
    try {
      progresso.AguardarTermino(aguardar);
    } catch (...) {
      // The display failed while waiting: the worker must still stop before
      // anything else happens to the session.
      progresso.SolicitarCancelamento();
      trabalhador.join();
      Desfazer(sessao, r);
      progresso.Fechar();
      throw;
    }
    trabalhador.join();
  }
  // A cancel asked for as the worker's last statement ended stays pending in the
  // engine and would fail whatever the session runs next.
  sessao.DescartarCancelamento();

  r.cancelado = progresso.CancelamentoSolicitado();
  // A cancel that stopped the statement running is the cancel, not an error.
  if (r.cancelado && r.erro && ParadaPeloCancelamento(r.erro)) r.erro = nullptr;
  if (r.cancelado || !r.sucesso) Desfazer(sessao, r);

  try {
    if (tarefa.EsconderAntesDeConcluir(r)) progresso.Esconder();
    tarefa.ConcluirImportacao(r);
  } catch (...) {
    tarefa.Liberar();
    progresso.Fechar();
    throw;
  }
  tarefa.Liberar();
  progresso.Fechar();
  return r;
}

}  // namespace tuvo
