/*
 * Runs a private Firebird server for a test: Iniciar checks the tools, builds a root folder from
 * the installed engine files, writes firebird.conf, creates the security database with isql-fb in
 * embedded mode, then picks a free loopback port and launches the server until it accepts
 * connections there. Every child gets FIREBIRD, FIREBIRD_LOCK and FIREBIRD_TMP pointing into the
 * test's folder. `pid_` is the only record of the running server; Parar kills and reaps it and the
 * destructor calls Parar. Caminho builds the connection string for a database through the chosen
 * port.
 */
#include "support/ServidorFirebird.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "persistence/ConexaoFb.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;

extern char** environ;

namespace tuvo::teste {

namespace {

// Used both to find the binary through dpkg and in the message when it is missing.
constexpr const char* kPacoteServidor = "firebird3.0-server";
// How long a starting server may take before it accepts connections.
constexpr std::chrono::seconds kEsperaServidor{60};
// Ports tried in turn when the server ends at once after launch.
constexpr int kTentativas = 3;

// The server binary the package installed (found in its file list, wherever the
// distribution puts it); empty when the package is not installed.
fs::path BinarioServidor() {
  // The static lambda queries dpkg once per process; the answer, even an empty one, is reused
  // afterwards.
  static const fs::path binario = [] {
    fs::path r;
    FILE* p = popen((std::string("dpkg -L ") + kPacoteServidor + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> linha{};
    while (fgets(linha.data(), linha.size(), p)) {
      std::string s(linha.data());
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      const std::string fim = "/sbin/firebird";
      // The path must end in "/sbin/firebird", be longer than that suffix and be executable; the
      // last match in the list wins.
      if (s.size() > fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0 &&
          access(s.c_str(), X_OK) == 0)
        r = s;
    }
    pclose(p);
    return r;
  }();
  return binario;
}

fs::path Isql() {
  const char* path = std::getenv("PATH");
  // An unset or empty PATH falls back to "/usr/bin:/bin".
  std::string resto = path && *path ? path : "/usr/bin:/bin";
  size_t inicio = 0;
  // The `<=` also tries an empty trailing entry, as in "a:b:", which gives the relative path
  // "isql-fb" under the working folder.
  while (inicio <= resto.size()) {
    const size_t fim = resto.find(':', inicio);
    const fs::path candidato =
        fs::path(resto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio)) / "isql-fb";
    if (access(candidato.c_str(), X_OK) == 0) return candidato;
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return {};
}

// This process's environment with the engine variables pointing at the
// server's own folders (and no user or password taken from the caller).
std::vector<std::string> Ambiente(const fs::path& pasta, const fs::path& raiz) {
  std::vector<std::string> r;
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    bool nosso = false;
    // rfind(nome, 0) == 0 is a prefix test; dropping ISC_USER and ISC_PASSWORD keeps the caller's
    // credentials from reaching the children.
    for (const char* nome : {"FIREBIRD=", "FIREBIRD_LOCK=", "FIREBIRD_TMP=", "ISC_USER=", "ISC_PASSWORD="})
      nosso = nosso || v.rfind(nome, 0) == 0;
    if (!nosso) r.push_back(v);
  }
  r.push_back("FIREBIRD=" + raiz.string());
  r.push_back("FIREBIRD_LOCK=" + (pasta / "lock").string());
  r.push_back("FIREBIRD_TMP=" + (pasta / "tmp").string());
  return r;
}

// Starts `argumentos` with `ambiente`, standard input from /dev/null and both
// outputs into `saida`. The child is killed when this process ends, however it
// ends, so no server outlives its test.
pid_t Gerar(const std::vector<std::string>& argumentos, const std::vector<std::string>& ambiente,
            const fs::path& saida) {
  std::vector<char*> argv, envp;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : ambiente) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // With O_CLOEXEC the descriptor itself closes at exec, while its dup2 copies on standard output
  // and error stay open in the child.
  const int fd = ::open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + saida.string());
  const pid_t pai = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // The child gets SIGKILL when its parent dies.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, the child was reparented and getppid differs,
    // so it ends at once instead of running unwatched.
    if (getppid() != pai) _exit(127);
    const int nulo = ::open("/dev/null", O_RDONLY);
    // Exit 127 on setup or exec failure makes the child end early, which Lancar reports as a
    // server that ended before accepting connections.
    if (nulo < 0 || dup2(nulo, STDIN_FILENO) < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0)
      _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ::close(fd);
  // The parent's copy of the descriptor is closed before this check, so it is released on both
  // paths.
  if (pid < 0) throw std::runtime_error("fork failed: " + std::string(std::strerror(errno)));
  return pid;
}

sockaddr_in Loopback(int porta) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port goes into network byte order; only the loopback address is used.
  a.sin_port = htons(static_cast<uint16_t>(porta));
  return a;
}

// A port of 127.0.0.1 free right now (the system's pick for port 0).
int PortaLivre() {
  // Binding port 0 lets the system assign one and getsockname reads it back; the socket closes
  // before returning, so another process can take the port before the server binds it.
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) throw std::runtime_error("socket: " + std::string(std::strerror(errno)));
  sockaddr_in a = Loopback(0);
  socklen_t n = sizeof a;
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0;
  ::close(s);
  if (!ok) throw std::runtime_error("no free port on 127.0.0.1: " + std::string(std::strerror(errno)));
  return ntohs(a.sin_port);
}

bool Aceita(int porta) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const sockaddr_in a = Loopback(porta);
  // A successful connect shows a listener on the port; the connection is closed at once.
  const bool ok = connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

void CopiarOuLigar(const fs::path& de, const fs::path& para) {
  std::error_code ec;
  // A hard link fails across file systems and then a copy is made; both give a real file rather
  // than a symbolic link.
  fs::create_hard_link(de, para, ec);
  if (ec) fs::copy_file(de, para, fs::copy_options::overwrite_existing);
}

}  // namespace

TServidorFirebird::TServidorFirebird(fs::path pasta) : pasta_(std::move(pasta)), raiz_(pasta_ / "raiz") {}

TServidorFirebird::~TServidorFirebird() { Parar(); }

std::string TServidorFirebird::Indisponivel() {
  // The checks run in this order and the first missing requirement is answered; an empty text
  // means the server can start.
  if (BinarioServidor().empty())
    return std::string("the Firebird server package ") + kPacoteServidor +
           " is not installed (no .../sbin/firebird in `dpkg -L " + kPacoteServidor +
           "`); scripts/install-deps.sh installs it";
  if (Isql().empty()) return "isql-fb (package firebird3.0-utils) is not on PATH; it creates the security database";
  if (!fs::exists(fs::path(TUVO_FIREBIRD_HOME) / "plugins" / "libEngine12.so"))
    return "the engine plugin is not in " TUVO_FIREBIRD_HOME "/plugins (package firebird3.0-server-core)";
  return {};
}

std::string TServidorFirebird::Caminho(const fs::path& banco) const {
  return "127.0.0.1/" + std::to_string(porta_) + ":" + banco.string();
}

void TServidorFirebird::PrepararRaiz() {
  // The engine's own files, as the system installed them; the character-set
  // module is a real file (the engine refuses one reached through a link).
  const fs::path sistema = TUVO_FIREBIRD_HOME;
  fs::create_directories(raiz_ / "intl");
  fs::create_directories(pasta_ / "lock");
  fs::create_directories(pasta_ / "tmp");
  // The plugins are reached through a link, the character-set module is not.
  fs::create_directory_symlink(sistema / "plugins", raiz_ / "plugins");
  // copy_file without overwrite throws when the file exists, as the symbolic link above does, so
  // PrepararRaiz needs a fresh folder.
  for (const char* nome : {"firebird.msg", "plugins.conf"}) fs::copy_file(sistema / nome, raiz_ / nome);
  fs::copy_file(sistema / "intl" / "fbintl.conf", raiz_ / "intl" / "fbintl.conf");
  CopiarOuLigar(sistema / "intl" / "libfbintl.so", raiz_ / "intl" / "libfbintl.so");
  // An empty databases.conf, so no aliases are defined.
  std::ofstream(raiz_ / "databases.conf").flush();
}

void TServidorFirebird::EscreverConfiguracao() {
  std::ofstream conf(raiz_ / "firebird.conf", std::ios::binary);
  conf << "# A test's own server: its own security database; loopback only, its own port and names.\n"
       << "SecurityDatabase = " << (pasta_ / "security3.fdb").string() << "\n";
  // Without a positive port, as when Iniciar writes it before one is picked, the file names only
  // the security database; IpcName joins the process number and port so local IPC names of servers
  // in other test processes or on other ports differ.
  if (porta_ > 0)
    conf << "RemoteBindAddress = 127.0.0.1\n"
         << "RemoteServicePort = " << porta_ << "\n"
         << "IpcName = tuvo_teste_" << getpid() << "_" << porta_ << "\n";
}

void TServidorFirebird::CriarBancoSeguranca() {
  // Embedded mode (a local path, no server yet): the new file becomes the
  // security database the configuration names, and SYSDBA its first user.
  const fs::path banco = pasta_ / "security3.fdb";
  const fs::path roteiro = pasta_ / "security.sql";
  {
    std::ofstream sql(roteiro, std::ios::binary);
    sql << "CREATE DATABASE '" << banco.string() << "';\n"
        << "CREATE USER " << UsuarioBanco << " PASSWORD '" << SenhaBanco << "' USING PLUGIN Srp;\n"
        << "COMMIT;\n";
  }
  const fs::path saida = pasta_ / "security.log";
  // -b makes isql-fb stop at the first error with a non-zero exit, and -i reads the script written
  // above.
  const pid_t pid = Gerar({Isql().string(), "-q", "-b", "-user", UsuarioBanco, "-i", roteiro.string()},
                          Ambiente(pasta_, raiz_), saida);
  int status = 0;
  // waitpid is retried while a signal interrupts it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A zero exit is not enough: the database file must also exist.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(banco))
    throw std::runtime_error("isql-fb could not create the security database: " + LerArquivo(saida));
}

bool TServidorFirebird::Lancar(std::string& motivo) {
  EscreverConfiguracao();
  const fs::path saida = pasta_ / "servidor.log";
  // The configuration is rewritten first because each attempt uses a new port.
  pid_ = Gerar({binario_.string()}, Ambiente(pasta_, raiz_), saida);
  const auto limite = std::chrono::steady_clock::now() + kEsperaServidor;
  while (std::chrono::steady_clock::now() < limite) {
    int status = 0;
    // A server that ended during the wait has been reaped here, so pid_ is cleared and Iniciar
    // tries another port with the log as the reason.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      motivo =
          "the server ended before accepting connections on port " + std::to_string(porta_) + ": " + LerArquivo(saida);
      return false;
    }
    if (Aceita(porta_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A server still running but not accepting within the limit is not retried: it is killed and the
  // run fails.
  Parar();
  throw std::runtime_error("the server did not accept connections on 127.0.0.1:" + std::to_string(porta_) + " within " +
                           std::to_string(kEsperaServidor.count()) + " s: " + LerArquivo(saida));
}

void TServidorFirebird::Iniciar() {
  // A missing requirement fails at once with its reason, before anything is created.
  if (const std::string motivo = Indisponivel(); !motivo.empty()) throw std::runtime_error(motivo);
  binario_ = BinarioServidor();
  fs::create_directories(pasta_);
  PrepararRaiz();
  EscreverConfiguracao();
  CriarBancoSeguranca();
  // The free port may be taken by another process before the server binds it:
  // then the server ends at once and another port is tried.
  std::string motivo;
  // With three attempts, when each picked port is taken before the server binds it, the reason
  // from the last attempt is thrown.
  for (int i = 0; i < kTentativas; ++i) {
    porta_ = PortaLivre();
    if (Lancar(motivo)) return;
  }
  throw std::runtime_error(motivo);
}

void TServidorFirebird::Parar() {
  // Without a running server this does nothing, so Parar may be called again, as the destructor
  // does.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace tuvo::teste
