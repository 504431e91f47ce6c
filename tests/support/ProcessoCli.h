// tuvo-cli running in the background over a program folder, for the tests
// that run two copies of the program at once, and the stop point such a copy
// holds at (TUVO_TESTE_SEGURAR_EM) until the test lets it go.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tuvo::teste {

class TProcessoCli {
 public:
  // Starts tuvo-cli with --dir `pasta` and the arguments; standard output and
  // error go to "<nome>.out" and "<nome>.err" in the folder, standard input is
  // /dev/null. `ambiente` adds (or replaces) variables ("NOME=valor").
  TProcessoCli(const std::filesystem::path& pasta, const std::vector<std::string>& argumentos, const std::string& nome,
               const std::vector<std::string>& ambiente = {});
  // Kills a process still running, so a failing test leaves none behind.
  ~TProcessoCli();
  TProcessoCli(const TProcessoCli&) = delete;
  TProcessoCli& operator=(const TProcessoCli&) = delete;

  bool Iniciado() const { return pid_ > 0; }
  bool EmExecucao() const;
  // Waits for the end within the limit (a hung process is killed); answers the
  // exit status, -1 when it did not exit by itself.
  int Aguardar(std::chrono::seconds limite = std::chrono::seconds(120));
  std::string Saida() const;
  std::string Erros() const;
  // Waits until the error stream holds the text; false when the process ended
  // or the limit passed first.
  bool AguardarNosErros(const std::string& trecho, std::chrono::seconds limite = std::chrono::seconds(60)) const;

 private:
  std::filesystem::path pasta_;
  std::string nome_;
  pid_t pid_ = -1;
  int status_ = -1;
  bool terminou_ = false;
};

// A stop point of the program a copy holds at: the variables that make it
// hold, its arrival and its release, through files of a folder of the test.
class TPontoSeguro {
 public:
  TPontoSeguro(const std::filesystem::path& pasta, std::string nome);
  // "TUVO_TESTE_SEGURAR_EM=<nome>" and "TUVO_TESTE_SINAL=<pasta>".
  std::vector<std::string> Ambiente() const;
  // Whether the process reached the point within the limit (false when it
  // ended first).
  bool AguardarChegada(const TProcessoCli& processo, std::chrono::seconds limite = std::chrono::seconds(120)) const;
  void Liberar() const;

 private:
  std::filesystem::path pasta_;
  std::string nome_;
};

}  // namespace tuvo::teste
