// A Firebird server of a test's own: the binary of the system's server package
// run in the foreground on 127.0.0.1, with a private configuration, security
// database, lock and temporary folders and a free port, so that tests running
// in parallel share nothing. The program's processes reach it as clients.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tuvo::teste {

class TServidorFirebird {
 public:
  // Everything of the server lives under `pasta` (created when missing).
  explicit TServidorFirebird(std::filesystem::path pasta);
  // Stops the server (see Parar), so a failing test never leaves it running.
  ~TServidorFirebird();

  TServidorFirebird(const TServidorFirebird&) = delete;
  TServidorFirebird& operator=(const TServidorFirebird&) = delete;

  // Why no server can run on this machine (the package's binary or isql-fb
  // missing); empty when it can.
  static std::string Indisponivel();

  // Builds the private root (engine plugins and character sets, messages, a
  // firebird.conf bound to 127.0.0.1 on a free port, a security database whose
  // SYSDBA has the delivered database's password), starts the server and waits
  // until it accepts connections. Throws std::runtime_error with the reason and
  // the server's output when it does not come up.
  void Iniciar();

  // Kills the server by its pid and reaps it; does nothing when it is not running.
  void Parar();

  int Porta() const { return porta_; }
  pid_t Pid() const { return pid_; }

  // The connection string of a database file served by this server:
  // "127.0.0.1/<port>:<file>".
  std::string Caminho(const std::filesystem::path& banco) const;

 private:
  void PrepararRaiz();
  // firebird.conf: the security database, and once a port is chosen the
  // loopback address, the port and an IPC name of this server only.
  void EscreverConfiguracao();
  void CriarBancoSeguranca();
  // Starts the server on `porta_`; false when it ended before accepting
  // connections (the port taken meanwhile), with its output in `motivo`.
  bool Lancar(std::string& motivo);

  std::filesystem::path pasta_;
  std::filesystem::path raiz_;
  std::filesystem::path binario_;
  int porta_ = 0;
  pid_t pid_ = -1;
};

}  // namespace tuvo::teste
