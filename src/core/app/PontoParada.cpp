#include "app/PontoParada.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace tuvo {

void PontoDeParada(const char* nome) {
  static const char* const alvo = std::getenv("TUVO_TESTE_MATAR_EM");
  if (alvo && std::strcmp(alvo, nome) == 0) std::raise(SIGKILL);
}

}  // namespace tuvo
