/*
 * Records each call of the progress port under `trava_`, with the thread it came from, because the
 * worker-side calls and the waiting loop run on different threads; every accessor returns a copy
 * taken under the same lock. Cancellation has two scripted paths: MarcarEtapa asks at once when
 * its marker is the scripted one, while AguardarTermino, on the waiting thread, polls `aguardar`
 * every 10 ms and asks once the delay has passed since that marker was seen (`vistoEm_`).
 */
#include "support/ProgressoRoteiro.h"

namespace tuvo::teste {

void TProgressoRoteiro::PrepararEtapas(const std::string& titulo, const ui::TEtapas& etapas) {
  std::lock_guard<std::mutex> guarda(trava_);
  titulo_ = titulo;
  etapas_ = etapas;
  chamadas_.push_back("preparar");
}

void TProgressoRoteiro::AguardarTermino(const ui::TAguardar& aguardar) {
  {
    std::lock_guard<std::mutex> guarda(trava_);
    // Kept so a test can check the wait ran on a different thread from the ones in
    // ThreadsTrabalho.
    threadEspera_ = std::this_thread::get_id();
  }
  bool pediu = false;
  // The loop ends only when `aguardar` answers true, so a cancellation request does not end the
  // wait by itself.
  while (!aguardar(std::chrono::milliseconds(10))) {
    // At most one request is made, and none when no waiting cancellation was scripted.
    if (pediu || !cancelarNaEspera_) continue;
    bool agora = false;
    {
      std::lock_guard<std::mutex> guarda(trava_);
      // E.g. marker 2 with a 50 ms delay: MarcarEtapa(2) sets vistoEm_, and the first poll at
      // least 50 ms later asks to cancel; before the marker is shown vistoEm_ is empty and nothing
      // is asked.
      agora = vistoEm_ && std::chrono::steady_clock::now() - *vistoEm_ >= atrasoCancelamento_;
    }
    if (agora) {
      pediu = true;
      SolicitarCancelamento();
    }
  }
}

void TProgressoRoteiro::Esconder() {
  std::lock_guard<std::mutex> guarda(trava_);
  chamadas_.push_back("esconder");
}

void TProgressoRoteiro::Fechar() {
  std::lock_guard<std::mutex> guarda(trava_);
  chamadas_.push_back("fechar");
}

void TProgressoRoteiro::MarcarEtapa(int n) {
  bool cancelar = false;
  {
    std::lock_guard<std::mutex> guarda(trava_);
    marcadores_.push_back(n);
    threadsTrabalho_.push_back(std::this_thread::get_id());
    // A repeated marker resets the moment, pushing the cancellation later.
    if (cancelarNaEspera_ == n) vistoEm_ = std::chrono::steady_clock::now();
    cancelar = cancelarNaEtapa_ == n;
  }
  // The decision is taken under the lock, but the request is made after the lock is released.
  if (cancelar) SolicitarCancelamento();
}

void TProgressoRoteiro::DefinirTotalProgresso(int64_t total) {
  std::lock_guard<std::mutex> guarda(trava_);
  total_ = total;
  threadsTrabalho_.push_back(std::this_thread::get_id());
}

void TProgressoRoteiro::AvancarProgresso(bool estender) {
  std::lock_guard<std::mutex> guarda(trava_);
  // Extending advances grow the total with the count, e.g. total 10 with three extending advances
  // ends as total 13 and 3 advances.
  if (estender) ++total_;
  ++avancos_;
  threadsTrabalho_.push_back(std::this_thread::get_id());
}

std::string TProgressoRoteiro::Titulo() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return titulo_;
}

ui::TEtapas TProgressoRoteiro::Etapas() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return etapas_;
}

std::vector<int> TProgressoRoteiro::Marcadores() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return marcadores_;
}

int64_t TProgressoRoteiro::Total() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return total_;
}

int64_t TProgressoRoteiro::Avancos() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return avancos_;
}

std::vector<std::string> TProgressoRoteiro::Chamadas() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return chamadas_;
}

std::vector<std::thread::id> TProgressoRoteiro::ThreadsTrabalho() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return threadsTrabalho_;
}

std::thread::id TProgressoRoteiro::ThreadEspera() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return threadEspera_;
}

}  // namespace tuvo::teste
