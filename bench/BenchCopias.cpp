// Two copies of the program at once: two generated payroll files of 15,000
// workers each (100 employers each, no employer and no worker in common),
// imported by tuvo-cli processes into program folders made by `tuvo-cli init`
// with the sample index edition of March 2024:
// - one after the other on the shared file ("seguidas_s": both imports);
// - both at once on the shared file ("juntas_s": until the later one ends;
//   "razao_juntas" = juntas_s / seguidas_s, the goal at most 1.5);
// - the first one alone through a Firebird server on 127.0.0.1 of the
//   benchmark's own ("servidor_s"; "razao_servidor" over the same import on the
//   shared file, the goal at most 2).
// The command line run is the one built beside this benchmark, or the one
// TUVO_BENCH_CLI names (to measure an earlier build on the same machine).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApoioBench.h"
#include "amostras/GeradorFolha.h"
#include "support/ServidorFirebird.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::bench;
using Relogio = std::chrono::steady_clock;

namespace {

constexpr int kTrabalhadores = 15000;
constexpr int kEmpresas = 100;

fs::path Pasta() { return bench::PastaBench("copias"); }

std::string CliCopias() {
  const char* outro = std::getenv("TUVO_BENCH_CLI");
  return outro && *outro ? outro : TUVO_CLI_PATH;
}

// Starts tuvo-cli over the folder; its two streams into "<nome>.log" there.
pid_t IniciarCopia(const fs::path& pasta, const std::vector<std::string>& argumentos, const std::string& nome) {
  std::vector<std::string> todos{CliCopias(), "--dir", pasta.string()};
  todos.insert(todos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& a : todos) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string log = (pasta.parent_path() / (pasta.filename().string() + "-" + nome + ".log")).string();
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&acoes, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  if (rc != 0) throw std::runtime_error("tuvo-cli não iniciou: " + todos.front());
  return pid;
}

void AguardarCopia(pid_t pid, const std::string& oque) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(oque + " falhou (veja os .log em " + Pasta().string() + ")");
}

void RodarCopia(const fs::path& pasta, const std::vector<std::string>& argumentos, const std::string& nome) {
  AguardarCopia(IniciarCopia(pasta, argumentos, nome), nome);
}

// A program folder of its own with the sample index edition.
fs::path PastaPrograma(const std::string& nome) {
  const fs::path pasta = Pasta() / nome;
  fs::remove_all(pasta);
  RodarCopia(pasta, {"init"}, "init");
  RodarCopia(pasta, {"indexes", "sample", "--month", "2024-03"}, "indices");
  return pasta;
}

struct TFolhasCopias {
  fs::path a, b;
};

// The two files, written once; they share no employer and no worker.
const TFolhasCopias& Folhas() {
  static const TFolhasCopias folhas = [] {
    TFolhasCopias f{Pasta() / "A.re", Pasta() / "B.re"};
    std::set<std::string> chaves;
    size_t total = 0;
    for (const auto& [arquivo, semente] : {std::pair{f.a, 7}, std::pair{f.b, 8}}) {
      TOpcoesFolha o;
      o.empresas = kEmpresas;
      o.trabalhadores = kTrabalhadores;
      o.anoEdital = 2024;
      o.mesEdital = 3;
      o.semente = static_cast<uint64_t>(semente);
      const TFolhaGerada g = TGeradorFolha::Gerar(o);
      for (const auto& l : g.linhas) {
        if (l.rfind("10", 0) == 0) chaves.insert("E" + l.substr(3, 14)), ++total;
        if (l.rfind("40", 0) == 0) chaves.insert("P" + l.substr(32, 11)), ++total;
      }
      g.Gravar(arquivo);
    }
    if (chaves.size() != total) throw std::runtime_error("os arquivos gerados têm empregador ou trabalhador em comum");
    return f;
  }();
  return folhas;
}

std::vector<std::string> Importar(const fs::path& arquivo) { return {"import-payroll", arquivo.string()}; }

void BM_DuasCopias(benchmark::State& state) {
  double seguidaA = 0, seguidaB = 0, juntaA = 0, juntaB = 0, servidor = 0;
  try {
    const TFolhasCopias& f = Folhas();
    for (auto _ : state) {
      // One after the other.
      const fs::path seguidas = PastaPrograma("seguidas");
      auto inicio = Relogio::now();
      RodarCopia(seguidas, Importar(f.a), "a");
      seguidaA = Segundos(Relogio::now() - inicio);
      inicio = Relogio::now();
      RodarCopia(seguidas, Importar(f.b), "b");
      seguidaB = Segundos(Relogio::now() - inicio);

      // Both at once; each timed until it ends.
      const fs::path juntas = PastaPrograma("juntas");
      inicio = Relogio::now();
      const pid_t pa = IniciarCopia(juntas, Importar(f.a), "a");
      const pid_t pb = IniciarCopia(juntas, Importar(f.b), "b");
      int restantes = 2;
      while (restantes > 0) {
        int status = 0;
        const pid_t fim = waitpid(-1, &status, 0);
        if (fim != pa && fim != pb) continue;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
          throw std::runtime_error("importação simultânea falhou (veja os .log em " + Pasta().string() + ")");
        (fim == pa ? juntaA : juntaB) = Segundos(Relogio::now() - inicio);
        --restantes;
      }

      // The first file through a server.
      if (const std::string motivo = teste::TServidorFirebird::Indisponivel(); motivo.empty()) {
        teste::TServidorFirebird srv(Pasta() / "servidor");
        srv.Iniciar();
        const fs::path remota = PastaPrograma("servidor-programa");
        std::ofstream(remota / "MELQ.ini", std::ios::app)
            << "BANCO_SERVIDOR=" << srv.Caminho(remota / "BD" / "TUVO.FDB") << "\n";
        inicio = Relogio::now();
        RodarCopia(remota, Importar(f.a), "a");
        servidor = Segundos(Relogio::now() - inicio);
        srv.Parar();
      }
      state.SetIterationTime(std::max(juntaA, juntaB));
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["seguida_a_s"] = seguidaA;
  state.counters["seguida_b_s"] = seguidaB;
  state.counters["seguidas_s"] = seguidaA + seguidaB;
  state.counters["junta_a_s"] = juntaA;
  state.counters["junta_b_s"] = juntaB;
  state.counters["juntas_s"] = std::max(juntaA, juntaB);
  state.counters["razao_juntas"] = std::max(juntaA, juntaB) / (seguidaA + seguidaB);
  if (servidor > 0) {
    state.counters["servidor_s"] = servidor;
    state.counters["razao_servidor"] = servidor / seguidaA;
  }
}

BENCHMARK(BM_DuasCopias)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
