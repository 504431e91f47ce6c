/*
 * Runs the command-line program under test, at the build-time path TUVO_CLI_PATH, through the
 * shell in several ways: with output redirected to files, with output read through a pipe, or on a
 * pseudo-terminal so the program sees a terminal. Each runner turns the wait status into the exit
 * code, or -1 when the program did not exit normally, as on a signal. The remaining helpers read
 * files, set the umask for a scope, read permission bits and count rows in a database.
 */
#include "ExecucaoCli.h"

#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "persistence/IbxUtils.h"

namespace tuvo::teste {

// Standard output and errors both go to saida, overwriting any existing file.
int RodarCli(const std::string& argumentos, const std::filesystem::path& saida) {
  const std::string cmd = std::string(TUVO_CLI_PATH) + " " + argumentos + " > '" + saida.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TSaidaComando RodarComando(const std::string& comando, bool comErros) {
  TSaidaComando r;
  // Errors are either merged into the captured text or discarded. The loop reads until end of
  // file, and a failed popen returns r as default-built.
  FILE* p = popen((comando + (comErros ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.saida.append(buf.data(), n);
  const int rc = pclose(p);
  r.codigo = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

TSaidaComando RodarCliNaPasta(const std::filesystem::path& pasta, const std::string& argumentos, bool comErros) {
  return RodarComando(std::string(TUVO_CLI_PATH) + " --dir '" + pasta.string() + "' " + argumentos, comErros);
}

int RodarCli(const std::string& argumentos, const std::filesystem::path& saida, const std::filesystem::path& erros) {
  const std::string cmd =
      std::string(TUVO_CLI_PATH) + " " + argumentos + " > '" + saida.string() + "' 2> '" + erros.string() + "'";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TSaidaCli RodarCliSeparado(const std::filesystem::path& pasta, const std::string& argumentos,
                           const std::string& ambiente) {
  // Output and errors go to saida.txt and erros.txt inside pasta, overwritten on each run and then
  // read back. A non-empty ambiente, such as "LANG=C", is placed before the program through env.
  const std::filesystem::path saida = pasta / "saida.txt", erros = pasta / "erros.txt";
  const std::string cmd = (ambiente.empty() ? std::string() : "env " + ambiente + " ") + TUVO_CLI_PATH + " --dir '" +
                          pasta.string() + "' " + argumentos + " > '" + saida.string() + "' 2> '" + erros.string() +
                          "'";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, LerArquivo(saida), LerArquivo(erros)};
}

TSaidaCli RodarCliEmTerminal(const std::filesystem::path& pasta, const std::string& argumentos,
                             const std::string& ambiente) {
  const std::filesystem::path erros = pasta / "erros-terminal.txt";
  const std::string cmd = "cd '" + pasta.string() + "' && " +
                          (ambiente.empty() ? std::string() : "env " + ambiente + " ") + TUVO_CLI_PATH + " --dir '" +
                          pasta.string() + "' " + argumentos + " 2> '" + erros.string() + "' < /dev/null";
  // Raw mode keeps the terminal from altering output bytes, such as turning newlines into CR LF.
  // Input comes from /dev/null and errors go to a file, so only standard output passes through the
  // terminal.
  termios modo{};
  cfmakeraw(&modo);
  int mestre = -1;
  const pid_t filho = forkpty(&mestre, nullptr, &modo, nullptr);
  if (filho < 0) return {};
  if (filho == 0) {
    // The child runs the command through sh; 127 is the usual shell code for a command that could
    // not be run.
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  TSaidaCli r;
  std::array<char, 4096> buf{};
  // The terminal's end answers EIO once the last writer has gone.
  for (ssize_t n; (n = read(mestre, buf.data(), buf.size())) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    r.saida.append(buf.data(), static_cast<size_t>(n));
  }
  close(mestre);
  int rc = 0;
  // If waitpid fails, status keeps its default value.
  if (waitpid(filho, &rc, 0) == filho) r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.erros = LerArquivo(erros);
  return r;
}

std::string LerArquivo(const std::filesystem::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Sets the process umask for the object's lifetime, and the destructor restores the mask it
// replaced; the umask applies to the whole process.
TUmask::TUmask(mode_t umask) : anterior_(::umask(umask)) {}

TUmask::~TUmask() { ::umask(anterior_); }

unsigned ModoArquivo(const std::filesystem::path& caminho) {
  struct stat info {};
  // lstat does not follow symbolic links, and a missing path gives 0. The mask keeps the
  // permission, setuid, setgid and sticky bits, for example 0600.
  if (::lstat(caminho.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// tabelaEFiltro is placed after FROM as it is, so it may carry a WHERE clause, for example "PESSOA
// WHERE ID > 3". Each call opens and closes its own connection.
int ContarNoBanco(const std::filesystem::path& banco, const std::string& tabelaEFiltro) {
  TIbxUtils s;
  s.CaminhoBanco = banco.string();
  s.Conectar();
  const int n = s.AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabelaEFiltro)->Campo("N").AsInteger();
  s.Encerrar();
  return n;
}

}  // namespace tuvo::teste
