// Helpers of the tests that run tuvo-cli as a separate process.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tuvo::teste {

// Runs tuvo-cli with `argumentos` (already quoted for the shell), standard output
// and standard error into `saida`; answers the exit status, -1 when it did not exit.
int RodarCli(const std::string& argumentos, const std::filesystem::path& saida);

// What a command line ran through the shell gave: its exit status (-1 when it
// did not exit) and its standard output, followed by its standard error when
// asked.
struct TSaidaComando {
  int codigo = -1;
  std::string saida;
};
TSaidaComando RodarComando(const std::string& comando, bool comErros = false);
// tuvo-cli with --dir `pasta` and the arguments (already quoted for the shell).
TSaidaComando RodarCliNaPasta(const std::filesystem::path& pasta, const std::string& argumentos, bool comErros = false);
// The same with standard output and standard error into files of their own.
int RodarCli(const std::string& argumentos, const std::filesystem::path& saida, const std::filesystem::path& erros);
// What a run printed on each stream, and how it ended.
struct TSaidaCli {
  int status = -1;
  std::string saida;
  std::string erros;
};

// Runs tuvo-cli over the program folder (`--dir`) with `argumentos`, its two
// streams kept apart in files of the folder; `ambiente`: variables set for the
// run ("NAME=value ...").
TSaidaCli RodarCliSeparado(const std::filesystem::path& pasta, const std::string& argumentos,
                           const std::string& ambiente = {});

// The same with standard output on a pseudo-terminal (raw mode: what the
// program writes arrives byte for byte) and standard error into a file of the
// folder; the run's working folder is `pasta`.
TSaidaCli RodarCliEmTerminal(const std::filesystem::path& pasta, const std::string& argumentos,
                             const std::string& ambiente = {});

// The whole file, byte for byte.
std::string LerArquivo(const std::filesystem::path& arquivo);

// The process umask, which the programs a test runs inherit, for as long as
// this lives.
class TUmask {
 public:
  explicit TUmask(mode_t umask);
  ~TUmask();
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;

 private:
  mode_t anterior_;
};

// The permission bits of a path, the path itself when it is a link (0 when it
// does not exist).
unsigned ModoArquivo(const std::filesystem::path& caminho);

// SELECT COUNT(*) FROM `tabelaEFiltro` over a connection of its own to `banco`.
int ContarNoBanco(const std::filesystem::path& banco, const std::string& tabelaEFiltro);

}  // namespace tuvo::teste
