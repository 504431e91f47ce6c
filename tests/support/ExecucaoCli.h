// Helpers of the tests that run tuvo-cli as a separate process.
#pragma once

#include <filesystem>
#include <string>

namespace tuvo::teste {

// Runs tuvo-cli with `argumentos` (already quoted for the shell), standard output
// and standard error into `saida`; answers the exit status, -1 when it did not exit.
int RodarCli(const std::string& argumentos, const std::filesystem::path& saida);

// The same with standard output and standard error into files of their own.
int RodarCli(const std::string& argumentos, const std::filesystem::path& saida, const std::filesystem::path& erros);

// The whole file, byte for byte.
std::string LerArquivo(const std::filesystem::path& arquivo);

// SELECT COUNT(*) FROM `tabelaEFiltro` over a connection of its own to `banco`.
int ContarNoBanco(const std::filesystem::path& banco, const std::string& tabelaEFiltro);

}  // namespace tuvo::teste
