// Helpers of the tests that run tuvo-cli as a separate process.
#pragma once

#include <filesystem>
#include <string>

namespace tuvo::teste {

// Runs tuvo-cli with `argumentos` (already quoted for the shell), standard output
// and standard error into `saida`; answers the exit status, -1 when it did not exit.
int RodarCli(const std::string& argumentos, const std::filesystem::path& saida);

// What a run printed on each stream, and how it ended.
struct TSaidaCli {
  int status = -1;
  std::string saida;
  std::string erros;
};

// Runs tuvo-cli over the program folder (`--dir`) with `argumentos`, its two
// streams kept apart in files of the folder; `ambiente`: variables set for the
// run ("NAME=value ...").
TSaidaCli RodarCliNaPasta(const std::filesystem::path& pasta, const std::string& argumentos,
                          const std::string& ambiente = {});

// The whole file, byte for byte.
std::string LerArquivo(const std::filesystem::path& arquivo);

// SELECT COUNT(*) FROM `tabelaEFiltro` over a connection of its own to `banco`.
int ContarNoBanco(const std::filesystem::path& banco, const std::string& tabelaEFiltro);

}  // namespace tuvo::teste
