/*
 * Shows the progress of a long import on a stream: a one-line bar on a terminal, plain step lines
 * elsewhere. It turns Ctrl+C or a stop signal into a cancel request while AguardarTermino polls
 * the worker. The worker's calls and the waiting thread share the counters and the visible-bar
 * flag under trava_, and every printed line first erases the bar. PrepararEtapas resets the
 * counters and the hidden state before each run.
 */
#include "ProgressoCli.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <iostream>

#include "Cli.h"
#include "files/ExecucaoImportacao.h"

namespace tuvo::cli {

namespace {

// Written only by the handler, so it is a volatile sig_atomic_t, and cleared each time a capture
// starts.
volatile std::sig_atomic_t interrompido = 0;

extern "C" void AoInterromper(int) { interrompido = 1; }

// Captures Ctrl+C and the system's stop signals for its lifetime and restores the
// previous dispositions: a stop during a run cancels it and rolls it back, as
// Ctrl+C does, instead of the engine shutting the connection under it.
class TCapturaInterrupcao {
 public:
  TCapturaInterrupcao() {
    interrompido = 0;
    struct sigaction acao {};
    acao.sa_handler = AoInterromper;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = 0;
    // A signal whose sigaction call fails is marked not installed, so the destructor restores only
    // the dispositions it changed.
    for (size_t i = 0; i < Sinais.size(); ++i) instalado_[i] = sigaction(Sinais[i], &acao, &anterior_[i]) == 0;
  }
  ~TCapturaInterrupcao() {
    for (size_t i = 0; i < Sinais.size(); ++i)
      if (instalado_[i]) sigaction(Sinais[i], &anterior_[i], nullptr);
  }
  TCapturaInterrupcao(const TCapturaInterrupcao&) = delete;
  TCapturaInterrupcao& operator=(const TCapturaInterrupcao&) = delete;

 private:
  static constexpr std::array<int, 3> Sinais{SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, 3> anterior_{};
  std::array<bool, 3> instalado_{};
};

}  // namespace

TProgressoCli::TProgressoCli(std::ostream& saida, bool terminal) : saida_(saida), terminal_(terminal) {}

TProgressoCli::~TProgressoCli() = default;

bool TProgressoCli::ErroEhTerminal() { return isatty(STDERR_FILENO) == 1; }

std::string TProgressoCli::Barra(int64_t posicao, int64_t total, int largura) {
  // Worked: position 150, total 200, width 20 give 15 '#' and 5 '.', then 75% padded to four
  // characters, then 150/200. A position above the total is clamped to it, and a total of zero or
  // less gives an empty bar at 0%.
  const int64_t p = std::clamp<int64_t>(posicao, 0, std::max<int64_t>(total, 0));
  const int cheios = total > 0 ? static_cast<int>(p * largura / total) : 0;
  const int percentual = total > 0 ? static_cast<int>(p * 100 / total) : 0;
  std::string r = "[" + std::string(static_cast<size_t>(cheios), '#') +
                  std::string(static_cast<size_t>(largura - cheios), '.') + "] ";
  std::string pc = std::to_string(percentual) + "%";
  r += std::string(pc.size() < 4 ? 4 - pc.size() : 0, ' ') + pc;
  r += " " + std::to_string(p) + "/" + std::to_string(std::max<int64_t>(total, 0));
  return r;
}

void TProgressoCli::PrepararEtapas(const std::string& titulo, const ui::TEtapas& etapas) {
  std::lock_guard<std::mutex> guarda(trava_);
  etapas_ = etapas;
  total_ = posicao_ = 0;
  escondido_ = false;
  ultimoPercentual_ = -1;
  if (!titulo.empty()) Linha(titulo);
}

void TProgressoCli::AguardarTermino(const ui::TAguardar& aguardar) {
  TCapturaInterrupcao captura;
  bool avisado = false;
  // Polls every 100 ms. Only the first interruption is acted on, and later ones during the same
  // wait are ignored.
  while (!aguardar(std::chrono::milliseconds(100))) {
    if (interrompido && !avisado) {
      avisado = true;
      // When the operation can no longer be cancelled, the user is told and the run continues to
      // its end.
      const bool aceito = Cancelavel();
      {
        std::lock_guard<std::mutex> guarda(trava_);
        Linha(aceito ? "Cancelando: aguarde a interrupção da operação..."
                     : "Os dados já foram gravados: a operação não pode mais ser cancelada e vai até o fim.");
      }
      if (aceito) SolicitarCancelamento();
    }
  }
  // A Ctrl+C that came as the worker finished still counts.
  if (interrompido && !avisado) SolicitarCancelamento();
}

void TProgressoCli::Esconder() {
  std::lock_guard<std::mutex> guarda(trava_);
  ApagarBarra();
  escondido_ = true;
}

void TProgressoCli::Fechar() {
  std::lock_guard<std::mutex> guarda(trava_);
  ApagarBarra();
  saida_.flush();
}

void TProgressoCli::MarcarEtapa(int n) {
  std::lock_guard<std::mutex> guarda(trava_);
  // Numbers 1 to N mark a step as started, and N+1 to 2N mark the same step as done, so N+1 ends
  // step 1. A step with empty text, or a hidden display, prints nothing.
  if (n < 1 || n > 2 * ui::QuantidadeEtapas) return;
  const bool concluida = n > ui::QuantidadeEtapas;
  const std::string& texto = etapas_[static_cast<size_t>((concluida ? n - ui::QuantidadeEtapas : n) - 1)];
  if (texto.empty() || escondido_) return;
  if (terminal_)
    Linha(concluida ? "  [ok] " + texto : "  [..] " + texto);
  else
    Linha(concluida ? "Concluído: " + texto : "Etapa: " + texto);
  DesenharBarra(true);
}

void TProgressoCli::DefinirTotalProgresso(int64_t total) {
  std::lock_guard<std::mutex> guarda(trava_);
  total_ = total;
  DesenharBarra(true);
}

void TProgressoCli::AvancarProgresso(bool estender) {
  std::lock_guard<std::mutex> guarda(trava_);
  // With estender the total grows along with the position, for work whose size is not known
  // beforehand.
  if (estender) ++total_;
  ++posicao_;
  DesenharBarra(false);
}

void TProgressoCli::AguardarOutraCopia(bool aguardando) {
  std::lock_guard<std::mutex> guarda(trava_);
  // The waiting notice prints once per change from not waiting to waiting.
  if (aguardando && !aguardando_) {
    Linha(ui::TextoAguardandoOutraCopia);
    DesenharBarra(true);
  }
  aguardando_ = aguardando;
}

void TProgressoCli::Linha(const std::string& texto) {
  ApagarBarra();
  saida_ << texto << '\n';
  saida_.flush();
}

void TProgressoCli::ApagarBarra() {
  if (!barraVisivel_) return;
  // The carriage return and erase-to-end-of-line clear the bar, so the next text starts at column
  // zero.
  saida_ << "\r\033[K";
  barraVisivel_ = false;
}

void TProgressoCli::DesenharBarra(bool forcar) {
  // No bar is drawn off a terminal, while hidden, or before a positive total is set; this also
  // keeps the division below from using zero.
  if (!terminal_ || escondido_ || total_ <= 0) return;
  const int percentual = static_cast<int>(std::min<int64_t>(posicao_, total_) * 100 / total_);
  const auto agora = std::chrono::steady_clock::now();
  // Redrawing is throttled: an unforced update with an unchanged percentage is skipped if the last
  // drawing was under 200 ms ago.
  if (!forcar && percentual == ultimoPercentual_ && agora - ultimoDesenho_ < std::chrono::milliseconds(200)) return;
  ultimoPercentual_ = percentual;
  ultimoDesenho_ = agora;
  saida_ << "\r\033[K  " << Barra(posicao_, total_);
  saida_.flush();
  barraVisivel_ = true;
}

int ExecutarEmSegundoPlano(TTarefaImportacao& tarefa, TIbxUtils& sessao) {
  // Progress goes to the error stream, with a bar only when that stream is a terminal, which
  // leaves standard output for the command's results.
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  return CodigoSaidaExecucao(TExecucaoImportacao::Executar(tarefa, progresso, sessao));
}

// Checked in order: success, then cancellation, then error. A run with none of these was refused.
int CodigoSaidaExecucao(const TResultadoImportacao& resultado) {
  if (resultado.sucesso) return SaidaOk;
  if (resultado.cancelado) return SaidaCancelado;
  if (resultado.erro) return SaidaErro;
  return SaidaRecusado;
}

}  // namespace tuvo::cli
