/*
 * Starts tuvo-cli in the background with posix_spawn, its streams redirected to files named after
 * the process in the folder, and tracks it by pid. `terminou_` and `status_` make sure the child
 * is reaped once: Aguardar reaps and stores the status, and the destructor kills and reaps only a
 * child not yet reaped. EmExecucao only peeks, leaving the child waitable for Aguardar.
 * TPontoSeguro coordinates with a running copy through marker files: arrival is seen when
 * "<nome>.parado" appears in its folder, and Liberar creates "<nome>.siga".
 */
#include "support/ProcessoCli.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;

extern char** environ;

namespace tuvo::teste {

TProcessoCli::TProcessoCli(const fs::path& pasta, const std::vector<std::string>& argumentos, const std::string& nome,
                           const std::vector<std::string>& ambiente)
    : pasta_(pasta), nome_(nome) {
  // The binary path is both argv[0] and the file posix_spawn runs, and posix_spawn does not search
  // PATH, so it must be a path that resolves as given.
  std::vector<std::string> todos{TUVO_CLI_PATH, "--dir", pasta.string()};
  todos.insert(todos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& a : todos) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> variaveis;
  // Copies the inherited environment minus each variable whose "NAME=" prefix matches an entry of
  // `ambiente`, then appends those entries. E.g. with {"LANG=C"}, an inherited "LANG=pt_BR.UTF-8"
  // is dropped while "LANGUAGE=pt" stays, since the compared prefix includes the '='.
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    bool substituida = false;
    for (const auto& nova : ambiente) {
      const auto igual = nova.find('=');
      // An entry with no '=' replaces nothing but is still appended below.
      substituida = substituida || (igual != std::string::npos && v.compare(0, igual + 1, nova, 0, igual + 1) == 0);
    }
    if (!substituida) variaveis.push_back(v);
  }
  variaveis.insert(variaveis.end(), ambiente.begin(), ambiente.end());
  std::vector<char*> envp;
  for (auto& v : variaveis) envp.push_back(v.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  // Standard input is /dev/null so a program that reads a confirmation gets end of file instead of
  // waiting forever.
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, (pasta_ / (nome_ + ".out")).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, (pasta_ / (nome_ + ".err")).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // On a failed spawn pid_ stays -1: Iniciado answers false, Aguardar -1, and the destructor does
  // nothing.
  if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&acoes);
}

TProcessoCli::~TProcessoCli() {
  // Only a child not yet reaped is killed, since once Aguardar has reaped it the number may belong
  // to another process.
  if (pid_ > 0 && !terminou_) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool TProcessoCli::EmExecucao() const {
  if (pid_ <= 0 || terminou_) return false;
  siginfo_t info{};
  // WNOWAIT leaves the child waitable so Aguardar still gets its status; with WNOHANG, si_pid
  // stays 0 from the zeroed info while the child has not ended. An error from waitid counts as not
  // running.
  return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int TProcessoCli::Aguardar(std::chrono::seconds limite) {
  if (pid_ <= 0) return -1;
  // A second call answers the stored status without waiting again.
  if (terminou_) return status_;
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (EmExecucao() && std::chrono::steady_clock::now() < fim)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Past the limit the child is killed, so WIFEXITED is false below and the answer is -1.
  if (EmExecucao()) ::kill(pid_, SIGKILL);
  int status = 0;
  // Set before waitpid so the destructor neither kills nor waits again even when waitpid fails.
  terminou_ = true;
  if (waitpid(pid_, &status, 0) != pid_) return status_ = -1;
  return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TProcessoCli::Saida() const { return LerArquivo(pasta_ / (nome_ + ".out")); }
std::string TProcessoCli::Erros() const { return LerArquivo(pasta_ / (nome_ + ".err")); }

bool TProcessoCli::AguardarNosErros(const std::string& trecho, std::chrono::seconds limite) const {
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (std::chrono::steady_clock::now() < fim) {
    if (Erros().find(trecho) != std::string::npos) return true;
    // Checked once more after the end, since the text may have been written between the first read
    // and the exit.
    if (!EmExecucao()) return Erros().find(trecho) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TPontoSeguro::TPontoSeguro(const fs::path& pasta, std::string nome) : pasta_(pasta), nome_(std::move(nome)) {
  // Leftover marker files are removed so a ".parado" from an earlier run is not taken as this
  // copy's arrival, nor an old ".siga" as its release.
  fs::create_directories(pasta_);
  std::error_code ec;
  fs::remove(pasta_ / (nome_ + ".parado"), ec);
  fs::remove(pasta_ / (nome_ + ".siga"), ec);
}

std::vector<std::string> TPontoSeguro::Ambiente() const {
  return {"TUVO_TESTE_SEGURAR_EM=" + nome_, "TUVO_TESTE_SINAL=" + pasta_.string()};
}

bool TPontoSeguro::AguardarChegada(const TProcessoCli& processo, std::chrono::seconds limite) const {
  const auto fim = std::chrono::steady_clock::now() + limite;
  std::error_code ec;
  while (std::chrono::steady_clock::now() < fim) {
    if (fs::exists(pasta_ / (nome_ + ".parado"), ec)) return true;
    // The marker is checked again after the process ended, as it may have been created just before
    // the exit.
    if (!processo.EmExecucao()) return fs::exists(pasta_ / (nome_ + ".parado"), ec);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Creates an empty ".siga" file; the temporary stream closes at the end of the statement.
void TPontoSeguro::Liberar() const { std::ofstream(pasta_ / (nome_ + ".siga")).flush(); }

}  // namespace tuvo::teste
