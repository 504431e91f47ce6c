/*
 * Test hooks: PontoDeParada matches its point name against environment variables and kills,
 * interrupts or holds the process there; a hold writes a marker file and polls for a release file.
 */
#include "base/PontoParada.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace tuvo {

namespace {

// The process stays at the point until the test lets it go (or the bound ends).
void Segurar(const char* nome, const char* pasta) {
  namespace fs = std::filesystem;
  // An unset or empty folder falls back to the system temp directory.
  const fs::path dir = pasta && *pasta ? fs::path(pasta) : fs::temp_directory_path();
  std::ofstream(dir / (std::string(nome) + ".parado")).flush();
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(kEsperaSegurar);
  std::error_code ec;
  // Polls every 20 ms; the error_code form counts a failing check as absent instead of throwing.
  while (!fs::exists(dir / (std::string(nome) + ".siga"), ec) && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

void PontoDeParada(const char* nome) {
  // Read on the first call only.
  static const char* const matar = std::getenv("TUVO_TESTE_MATAR_EM");
  static const char* const interromper = std::getenv("TUVO_TESTE_INTERROMPER_EM");
  static const char* const segurar = std::getenv("TUVO_TESTE_SEGURAR_EM");
  static const char* const sinal = std::getenv("TUVO_TESTE_SINAL");
  if (matar && std::strcmp(matar, nome) == 0) std::raise(SIGKILL);
  if (interromper && std::strcmp(interromper, nome) == 0) {
    std::raise(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  if (segurar && std::strcmp(segurar, nome) == 0) Segurar(nome, sinal);
}

}  // namespace tuvo
