// The progress display of the command-line program: the steps of a background
// run and, on a terminal, a progress bar, all on the error stream; Ctrl+C
// (SIGINT) while the run goes on asks it to cancel.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>

#include "files/TarefaImportacao.h"
#include "ui/Progresso.h"

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::cli {

class TProgressoCli : public ui::IProgresso {
 public:
  // terminal: steps with markers and a bar redrawn in place; otherwise one
  // plain line per step event and no bar.
  TProgressoCli(std::ostream& saida, bool terminal);
  ~TProgressoCli() override;

  // Whether standard error is a terminal.
  static bool ErroEhTerminal();

  void PrepararEtapas(const std::string& titulo, const ui::TEtapas& etapas) override;
  // Waits for the worker; a SIGINT received meanwhile asks to cancel (once) and
  // says so. The previous SIGINT disposition is restored at the end.
  void AguardarTermino(const ui::TAguardar& aguardar) override;
  void Esconder() override;
  void Fechar() override;

  void MarcarEtapa(int n) override;
  void DefinirTotalProgresso(int64_t total) override;
  void AvancarProgresso(bool estender) override;
  // One line when the wait begins.
  void AguardarOutraCopia(bool aguardando) override;

  // The bar as drawn: "[#####.....]  50% 5/10" (width in characters between
  // the brackets); the total 0 draws an empty bar.
  static std::string Barra(int64_t posicao, int64_t total, int largura = 30);

 private:
  void Linha(const std::string& texto);  // with the lock held
  void ApagarBarra();                    // with the lock held
  void DesenharBarra(bool forcar);       // with the lock held

  std::ostream& saida_;
  const bool terminal_;
  std::mutex trava_;
  ui::TEtapas etapas_;
  int64_t total_ = 0;
  int64_t posicao_ = 0;
  bool barraVisivel_ = false;
  bool escondido_ = false;
  bool aguardando_ = false;
  int ultimoPercentual_ = -1;
  std::chrono::steady_clock::time_point ultimoDesenho_{};
};

// Runs the mode in the background with this display on standard error (bar and
// markers when it is a terminal) and answers the command's exit status.
int ExecutarEmSegundoPlano(TTarefaImportacao& tarefa, TIbxUtils& sessao);

// Exit status of a command that ran a background run: 0 when the operation
// succeeded, 130 when it was cancelled, 1 when an error escaped it, 2 when it
// ended refused.
int CodigoSaidaExecucao(const TResultadoImportacao& resultado);

}  // namespace tuvo::cli
