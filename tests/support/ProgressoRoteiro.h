// A progress display for tests: records every call with the thread it came
// from, and asks to cancel when a script says so (as soon as a step marker is
// shown, or from the waiting thread some time after it, like a user would).
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/Progresso.h"

namespace tuvo::teste {

class TProgressoRoteiro : public ui::IProgresso {
 public:
  void PrepararEtapas(const std::string& titulo, const ui::TEtapas& etapas) override;
  void AguardarTermino(const ui::TAguardar& aguardar) override;
  void Esconder() override;
  void Fechar() override;
  void MarcarEtapa(int n) override;
  void DefinirTotalProgresso(int64_t total) override;
  void AvancarProgresso(bool estender) override;

  // Cancel from the calling thread of MarcarEtapa as soon as this marker is shown.
  void CancelarNaEtapa(int marcador) { cancelarNaEtapa_ = marcador; }
  // Cancel from the waiting thread once this marker was shown and the delay
  // has passed.
  void CancelarDuranteEspera(int marcador, std::chrono::milliseconds atraso) {
    cancelarNaEspera_ = marcador;
    atrasoCancelamento_ = atraso;
  }

  // What was recorded (copies, safe while the run goes on).
  std::string Titulo() const;
  ui::TEtapas Etapas() const;
  std::vector<int> Marcadores() const;
  int64_t Total() const;
  int64_t Avancos() const;
  // "preparar", "esconder", "fechar" in call order.
  std::vector<std::string> Chamadas() const;
  // Threads the worker-side calls (steps, total, advance) came from.
  std::vector<std::thread::id> ThreadsTrabalho() const;
  std::thread::id ThreadEspera() const;

 private:
  mutable std::mutex trava_;
  std::string titulo_;
  ui::TEtapas etapas_;
  std::vector<int> marcadores_;
  int64_t total_ = 0;
  int64_t avancos_ = 0;
  std::vector<std::string> chamadas_;
  std::vector<std::thread::id> threadsTrabalho_;
  std::thread::id threadEspera_;
  std::optional<int> cancelarNaEtapa_;
  std::optional<int> cancelarNaEspera_;
  std::chrono::milliseconds atrasoCancelamento_{0};
  std::optional<std::chrono::steady_clock::time_point> vistoEm_;
};

}  // namespace tuvo::teste
