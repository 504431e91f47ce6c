// Fuzz target: arbitrary bytes as a backup or index archive, opened from a file
// with the archives' password and every entry read whole (with a size limit).
// Anything wrong must surface as EArquivoZip: no crash, no sanitizer report,
// no other error, no file written beside the archive.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "maintenance/ArquivoZip.h"

using namespace tuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static const std::filesystem::path pasta = [] {
    auto p = std::filesystem::temp_directory_path() / ("tuvo-fuzz-zip-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  const auto arquivo = pasta / "backup.zip";
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
  try {
    TArquivoZip zip(arquivo);
    for (const auto& e : zip.Entradas()) {
      if (!zip.Procurar(e.nome)) std::abort();
      try {
        zip.LerTudo(e, 1 << 20);
      } catch (const EArquivoZip&) {
      }
    }
  } catch (const EArquivoZip&) {
  }
  if (std::distance(std::filesystem::directory_iterator(pasta), std::filesystem::directory_iterator()) != 1)
    std::abort();
  return 0;
}
