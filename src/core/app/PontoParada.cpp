/*
 * Compares a stop point's name with two test environment variables and raises SIGKILL or SIGINT on
 * a match.
 */
#include "app/PontoParada.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tuvo {

void PontoDeParada(const char* nome) {
  // Read once at the first call; changing the variables later has no effect.
  static const char* const matar = std::getenv("TUVO_TESTE_MATAR_EM");
  static const char* const interromper = std::getenv("TUVO_TESTE_INTERROMPER_EM");
  if (matar && std::strcmp(matar, nome) == 0) std::raise(SIGKILL);
  if (interromper && std::strcmp(interromper, nome) == 0) {
    std::raise(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
}

}  // namespace tuvo
