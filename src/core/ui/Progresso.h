// The port through which a long operation running on a worker thread (the
// background import run) shows its steps and progress to the user and learns
// that the user asked to cancel. The desktop program, the command line and the
// tests each provide one.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace tuvo::ui {

// Number of step lines of a run.
inline constexpr int QuantidadeEtapas = 4;
// What a display says while the run waits for another copy of the program.
inline constexpr const char* TextoAguardandoOutraCopia =
    "Aguardando outra cópia do programa, que está alterando os mesmos dados...";

// Texts of the step lines; an empty text hides its line.
using TEtapas = std::array<std::string, QuantidadeEtapas>;

// Marker codes of MarcarEtapa: 1..4 put step n "in progress", 5..8 put step
// n - 4 "done" (and take its "in progress" marker away).
inline constexpr int EtapaEmAndamento(int etapa) { return etapa; }
inline constexpr int EtapaConcluida(int etapa) { return etapa + QuantidadeEtapas; }

// How the caller's thread waits for the worker: blocks for at most the given
// time and answers whether the worker has finished.
using TAguardar = std::function<bool(std::chrono::milliseconds)>;

class IProgresso {
 public:
  IProgresso() = default;
  virtual ~IProgresso() = default;
  IProgresso(const IProgresso&) = delete;
  IProgresso& operator=(const IProgresso&) = delete;

  // ---------------------------------------------------- caller's thread

  // Before the run: the title and the step texts. Every step line and marker is
  // hidden first; then each step whose text is not empty is shown.
  virtual void PrepararEtapas(const std::string& titulo, const TEtapas& etapas) = 0;
  // While the worker runs: keeps the display alive (and lets the user cancel)
  // until the worker has finished. The default calls `aguardar` in slices of
  // 100 ms until it answers true; a display with an event loop runs the loop
  // between the slices instead.
  virtual void AguardarTermino(const TAguardar& aguardar);
  // Hides the display before the result handling (a successful payroll import).
  virtual void Esconder() {}
  // The run is over: closes the display.
  virtual void Fechar() {}

  // ------------------------------------------------------ worker thread
  // The implementations must accept these calls from a thread other than the
  // one that created the display.

  // See EtapaEmAndamento / EtapaConcluida. n = 4 also makes the fourth step line
  // visible.
  virtual void MarcarEtapa(int n) = 0;
  // Sets the maximum of the progress bar.
  virtual void DefinirTotalProgresso(int64_t total) = 0;
  // Advances the bar by one; with estender the maximum grows by one first.
  virtual void AvancarProgresso(bool estender) = 0;
  // The run waits for rows another copy of the program holds (true: say so,
  // TextoAguardandoOutraCopia), or goes on (false). The default shows nothing.
  virtual void AguardarOutraCopia(bool aguardando) { (void)aguardando; }

  // ---------------------------------------------------------- cancelling
  // Not virtual: the same for every display.

  // The user asked to cancel. Safe from any thread, but not from a signal
  // handler (a handler sets its own flag and the display's waiting loop calls
  // this). Sets the flag first and then runs the cancel action the run
  // installed (which asks the engine to stop the running statement). Answers
  // false, doing nothing, once the run passed its point of no return
  // (EncerrarCancelamento): what it stored stays and is reported as stored.
  bool SolicitarCancelamento();
  // Whether cancel was asked, and accepted, since the last ReiniciarCancelamento.
  // Importers check it before every line.
  bool CancelamentoSolicitado() const { return estado_.load(std::memory_order_acquire) == Cancelado; }
  // Whether a cancel would still be accepted.
  bool Cancelavel() const { return estado_.load(std::memory_order_acquire) == Ativo; }
  // Clears the flag (the run does it before starting the worker).
  void ReiniciarCancelamento() { estado_.store(Ativo, std::memory_order_release); }
  // The run's point of no return, just before it commits: from now on a cancel
  // is refused. False when a cancel came first (the run must then stop and
  // undo). Safe from any thread.
  bool EncerrarCancelamento();
  // Installs (or, with an empty function, removes) the action SolicitarCancelamento
  // runs after setting the flag. The run installs it for its duration.
  void DefinirAcaoCancelamento(std::function<void()> acao);

 protected:
  // Called, on the worker's thread, once a cancel is no longer accepted: a
  // display takes its cancel command away.
  virtual void AoEncerrarCancelamento() {}

 private:
  enum EstadoCancelamento : int { Ativo = 0, Cancelado = 1, Encerrado = 2 };
  std::atomic<int> estado_{Ativo};
  std::mutex travaAcao_;
  std::function<void()> acaoCancelamento_;
};

}  // namespace tuvo::ui
