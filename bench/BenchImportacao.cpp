// Payroll import: generated files of 1,000, 10,000, 20,000 and 100,000 workers
// of 200 employers (with the generator's balance complements), each imported
// into a fresh copy of a database carrying the sample index edition of March
// 2024. Reports workers per second, SQL statements per worker and the peak
// memory the import added, and, next to it, the floor: the rows the import
// stored (employers, workers, links, rescissions, complements) replayed as
// INSERT statements of complete SQL text, back to back in one transaction,
// through isql on another fresh copy. "razao_piso" is the import's time over
// the floor's. The 100,000 case takes a few minutes; run the others alone with
// --benchmark_filter='Folha/(1|10|20)000/'.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "ApoioBench.h"
#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "files/ArqFolha.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::bench;

namespace {

constexpr int kEmpresas = 200;

fs::path Pasta() { return bench::PastaBench("importacao"); }

// The database every run copies: the delivered one with the sample edition.
const fs::path& Modelo() {
  static const fs::path modelo = [] {
    const fs::path arquivo = Pasta() / "modelo.fdb";
    TEsquema::CriarBanco(arquivo, TEsquema::PastaPadrao(), [](TConexaoFb& con, TTransacaoFb& tra) {
      TEdicaoExemplo::Carregar(con, tra, datas::CodificarData(2024, 3, 1));
    });
    return arquivo;
  }();
  return modelo;
}

std::unique_ptr<TIbxUtils> BancoNovo(const std::string& nome) {
  const fs::path arquivo = Pasta() / (nome + ".fdb");
  fs::remove(arquivo);
  fs::copy_file(Modelo(), arquivo);
  auto s = std::make_unique<TIbxUtils>();
  s->CaminhoBanco = arquivo.string();
  s->PastaLog = Pasta();
  s->Conectar();
  return s;
}

// Writes the generated file once per size; answers its path.
fs::path Folha(int trabalhadores) {
  const fs::path arquivo = Pasta() / ("folha-" + std::to_string(trabalhadores) + ".re");
  if (!fs::exists(arquivo)) {
    TOpcoesFolha o;
    o.empresas = kEmpresas;
    o.trabalhadores = trabalhadores;
    o.anoEdital = 2024;
    o.mesEdital = 3;
    o.semente = 7;
    TGeradorFolha::Gerar(o).Gravar(arquivo);
  }
  return arquivo;
}

// The tables a payroll import fills, in the order their rows are replayed.
const char* const kTabelasCarga[] = {"ZQMTBG02_EMPRESA", "ZQMTBG03_EMPREGADO", "ZQMTBG04_VINCULO_EMPREGATICIO",
                                     "ZQMTBG06_INFORMACAO_RESCISAO", "ZQMTBG07_COMPLEMENTO_SALDO"};

// The rows the import stored, as INSERT statements of complete SQL text (every
// column that holds a value, texts and dates quoted), back to back in one
// transaction: the script the floor replays through isql. Answers the rows.
size_t EscreverPiso(TIbxUtils& sessao, const fs::path& script) {
  std::ofstream out(script, std::ios::binary);
  out << "SET NAMES UTF8;\nSET AUTODDL OFF;\n";
  size_t linhas = 0;
  for (const char* tabela : kTabelasCarga) {
    std::vector<std::string> nomes;
    std::string valores;
    auto campos = sessao.AbrirConsulta(
        "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO FROM RDB$RELATION_FIELDS RF JOIN "
        "RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '" +
        std::string(tabela) + "' ORDER BY RF.RDB$FIELD_POSITION");
    for (campos->Primeiro(); !campos->Fim(); campos->Proximo()) {
      const std::string nome = campos->Campo("NOME").AsString();
      const int tipo = campos->Campo("TIPO").AsInteger();
      // Texts (14, 37), dates and times (12, 13, 35) quoted; numbers as they are.
      const bool citado = tipo == 14 || tipo == 37 || tipo == 12 || tipo == 13 || tipo == 35;
      valores += (valores.empty() ? "" : ", ") +
                 (citado ? "'''' || REPLACE(" + nome + ", '''', '''''') || ''''" : "CAST(" + nome + " AS VARCHAR(40))");
      nomes.push_back(nome);
    }
    sessao.Percorrer(
        "SELECT " + valores + " FROM " + tabela, nullptr, false, [](const std::vector<TColuna>&) {},
        [&](std::vector<TValor>& linha) {
          // A column without a value is left out of the statement.
          std::string c, v;
          for (size_t i = 0; i < linha.size(); ++i) {
            const auto* texto = std::get_if<std::string>(&linha[i]);
            if (!texto) continue;
            c += (c.empty() ? "" : ", ") + nomes[i];
            v += (v.empty() ? "" : ", ") + *texto;
          }
          out << "INSERT INTO " << tabela << " (" << c << ") VALUES (" << v << ");\n";
          ++linhas;
        });
  }
  out << "COMMIT;\n";
  return linhas;
}

// Runs the script through isql on the database; answers its seconds.
double RodarIsql(const fs::path& script, const fs::path& banco) {
  std::vector<std::string> todos{"isql-fb", "-q", "-b", "-ch", "UTF8", "-i", script.string(), banco.string()};
  std::vector<char*> argv;
  for (auto& a : todos) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string log = script.string() + ".log";
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&acoes, STDOUT_FILENO, STDERR_FILENO);
  const auto inicio = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  if (rc != 0) throw std::runtime_error("isql-fb não iniciou");
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("isql-fb falhou: veja " + log);
  return Segundos(std::chrono::steady_clock::now() - inicio);
}

void BM_ImportacaoFolha(benchmark::State& state) {
  const int trabalhadores = static_cast<int>(state.range(0));
  const fs::path arquivo = Folha(trabalhadores);

  double tempoImportacao = 0, tempoPiso = 0, comandos = 0, pico = 0, acrescimo = 0;
  size_t linhas = 0;
  for (auto _ : state) {
    auto sessao = BancoNovo("importacao");
    {
      TArqFolha importacao(*sessao);
      importacao.NomeArquivo = arquivo;
      ZerarPicoMemoria();
      const double antes = MemoriaMB("VmRSS");
      const auto inicio = std::chrono::steady_clock::now();
      const bool importou = importacao.Importar();
      tempoImportacao = Segundos(std::chrono::steady_clock::now() - inicio);
      pico = MemoriaMB("VmHWM");
      acrescimo = pico - antes;
      if (!importou) state.SkipWithError(("importação recusada: " + importacao.CodigoErro).c_str());
      comandos = static_cast<double>(importacao.ComandosUltimaImportacao());
      state.SetIterationTime(tempoImportacao);
    }

    // The floor: the rows the import stored, replayed as SQL text through isql
    // on a fresh copy.
    const fs::path script = Pasta() / "piso.sql";
    linhas = EscreverPiso(*sessao, script);
    sessao.reset();
    const fs::path banco = Pasta() / "piso.fdb";
    fs::remove(banco);
    fs::copy_file(Modelo(), banco);
    tempoPiso = RodarIsql(script, banco);
    fs::remove(script);
  }
  state.counters["trab_por_s"] = trabalhadores / tempoImportacao;
  state.counters["cmd_por_trab"] = comandos / trabalhadores;
  state.counters["pico_MB"] = pico;             // the process, engine's cache included
  state.counters["importacao_MB"] = acrescimo;  // what the import added to it
  state.counters["piso_s"] = tempoPiso;
  state.counters["razao_piso"] = tempoImportacao / tempoPiso;
  state.counters["linhas_piso"] = static_cast<double>(linhas);
}

BENCHMARK(BM_ImportacaoFolha)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
