// What the benchmark programs share: their working folder, the process's memory
// and write figures and the seconds of a duration.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tuvo::bench {

// The working folder: made empty under the system's temporary folder on first
// use (named after the program and its process), removed when the program
// ends, after the databases in it are closed.
inline std::filesystem::path PastaBench(const std::string& nome) {
  namespace fs = std::filesystem;
  static const fs::path p = [&] {
    fs::path pasta = fs::temp_directory_path() / ("tuvo-bench-" + nome + "-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    return pasta;
  }();
  static const struct TRemocao {
    fs::path pasta;
    ~TRemocao() {
      std::error_code ec;
      fs::remove_all(pasta, ec);
    }
  } remocao{p};
  return p;
}

// Resets the peak of the resident memory (Linux), so that MemoriaMB("VmHWM")
// answers the peak since this call.
inline void ZerarPicoMemoria() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A memory figure of the process in megabytes (Linux): "VmRSS" now, "VmHWM" at
// its peak.
inline double MemoriaMB(const std::string& campo) {
  std::ifstream status("/proc/self/status");
  std::string linha;
  while (std::getline(status, linha))
    if (linha.rfind(campo + ":", 0) == 0) return std::stod(linha.substr(campo.size() + 1)) / 1024.0;
  return 0;
}

// The write calls the process has made (Linux, every thread): with the embedded
// engine writing its pages synchronously, a run's page writes.
inline double EscritasDisco() {
  std::ifstream io("/proc/self/io");
  std::string linha;
  while (std::getline(io, linha))
    if (linha.rfind("syscw:", 0) == 0) return std::stod(linha.substr(6));
  return 0;
}

inline double Segundos(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace tuvo::bench
