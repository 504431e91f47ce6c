// The maintenance jobs at office scale: a generated payroll of 1,000 and
// 100,000 links (200 employers, the sample index edition of March 2024)
// imported once per size. Reports, each beside its floor:
// - backup: the dump of the 24 tables and the packing of the archive; floor:
//   reading every row of the 24 tables plus libzip packing the same files;
// - restore: the archive read in place and every table replaced in one
//   transaction; floor: emptying the 24 tables and inserting the same rows by
//   one prepared INSERT per table in one transaction;
// - index import of the sample edition's archive; floor: the same over its four
//   tables.
// Figures: seconds, rows per second, the floor's seconds and the ratio, the
// archive's size and the process's peak memory; beside the backup, for
// context, the engine's own gbak -b of the same database and gbak -c of its
// result.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ApoioBench.h"
#include "FolhaBench.h"
#include "amostras/GeradorIndices.h"
#include "base/PastaTrabalho.h"
#include "maintenance/ArquivoZip.h"
#include "maintenance/Backup.h"
#include "maintenance/ImportacaoIndice.h"
#include "maintenance/LeitorInsercoes.h"
#include "persistence/IbxUtils.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::bench;
using Relogio = std::chrono::steady_clock;

namespace {

constexpr int kEmpresas = 200;

fs::path Pasta() { return bench::PastaBench("manutencao"); }

std::unique_ptr<TIbxUtils> Conectar(const fs::path& arquivo) {
  auto s = std::make_unique<TIbxUtils>();
  s->CaminhoBanco = arquivo.string();
  s->PastaLog = Pasta();
  s->Conectar();
  return s;
}

const fs::path& Importado(int vinculos) {
  static std::map<int, fs::path> feitos;
  auto it = feitos.find(vinculos);
  if (it != feitos.end()) return it->second;
  const fs::path arquivo = Pasta() / ("importado-" + std::to_string(vinculos) + ".fdb");
  ImportarFolha(arquivo, kEmpresas, vinculos, Conectar)->Encerrar();
  return feitos.emplace(vinculos, arquivo).first->second;
}

std::unique_ptr<TIbxUtils> Copia(int vinculos) {
  const fs::path arquivo = Pasta() / "execucao.fdb";
  fs::remove(arquivo);
  fs::copy_file(Importado(vinculos), arquivo);
  return Conectar(arquivo);
}

int64_t Linhas(const TBackup& b) {
  int64_t n = 0;
  for (const auto& [tabela, linhas] : b.Contagens()) n += linhas;
  return n;
}

// Every row of the tables read and dropped, in one transaction.
void LerTudo(TIbxUtils& s, const std::vector<std::string>& tabelas) {
  s.IniciarTransacao();
  for (const auto& t : tabelas)
    s.Percorrer(
        "SELECT * FROM " + t, nullptr, true, [](const std::vector<TColuna>&) {}, [](std::vector<TValor>&) {});
  s.ConfirmarTransacao();
}

// The archive's statements, held in memory (outside the measure).
struct TLinhasTabela {
  std::string tabela;
  std::vector<TInsercao> linhas;
};
std::vector<TLinhasTabela> LerInsercoes(TIbxUtils& s, const fs::path& arquivo,
                                        const std::vector<std::pair<std::string, std::string>>& entradas) {
  TArquivoZip zip(arquivo);
  std::vector<TLinhasTabela> r;
  for (const auto& [entrada, tabela] : entradas) {
    const TEntradaZip* e = zip.Procurar(entrada);
    if (!e) continue;
    auto leitura = zip.Abrir(*e);
    TLeitorInsercoes leitor(entrada, tabela, TBackup::ColunasArmazenadas(s, tabela),
                            [&](char* d, size_t n) { return leitura->Ler(d, n); });
    TLinhasTabela t{tabela, {}};
    for (TInsercao ins; leitor.Proxima(ins);) t.linhas.push_back(ins);
    r.push_back(std::move(t));
  }
  return r;
}

// The floor of a replacement: the tables emptied (last first) and the same rows
// inserted by one prepared INSERT per table, in one transaction.
void Substituir(TIbxUtils& s, const std::vector<TLinhasTabela>& tabelas) {
  s.IniciarTransacao();
  for (auto t = tabelas.rbegin(); t != tabelas.rend(); ++t) s.ExecutarSQL("DELETE FROM " + t->tabela);
  for (const auto& t : tabelas) {
    if (t.linhas.empty()) continue;
    const auto& colunas = t.linhas.front().colunas;
    std::string sql = "INSERT INTO " + t.tabela + " (";
    for (size_t i = 0; i < colunas.size(); ++i) sql += (i ? ", " : "") + colunas[i];
    sql += ") VALUES (";
    for (size_t i = 0; i < colunas.size(); ++i) sql += i ? ", ?" : "?";
    sql += ")";
    for (const auto& l : t.linhas) s.ExecutarParametros(sql, l.valores);
  }
  s.ConfirmarTransacao();
}

// The figures of a run beside its floor.
// pico: the process's peak during the run; base: what it held when the run
// began (the database of that size made in the same process and its engine's
// cache), so that pico - base is what the run itself took.
void Relatar(benchmark::State& state, double tempo, double linhas, double piso, double pico, double base,
             double arquivoMB) {
  state.counters["s"] = tempo;
  state.counters["linhas/s"] = linhas / tempo;
  state.counters["piso_s"] = piso;
  state.counters["razao"] = tempo / piso;
  if (arquivoMB > 0) state.counters["arquivo_MB"] = arquivoMB;
  state.counters["pico_MB"] = pico;
  state.counters["base_MB"] = base;
  state.counters["execucao_MB"] = pico - base;
}

// The engine's own backup tool on the same database, for context: seconds of
// "gbak ARGUMENTS" (the embedded engine, the database closed by this process),
// -1 when gbak is missing or fails.
double Gbak(const std::string& argumentos) {
  const auto inicio = Relogio::now();
  const int r = std::system(("gbak -user SYSDBA " + argumentos + " > /dev/null 2>&1").c_str());
  return r == 0 ? Segundos(Relogio::now() - inicio) : -1;
}

std::vector<std::pair<std::string, std::string>> EntradasBackup() {
  std::vector<std::pair<std::string, std::string>> r;
  for (const auto& t : TBackup::TabelasSistema()) r.emplace_back(TBackup::ArquivoTabela(t), t);
  return r;
}

void Backup(benchmark::State& state) {
  const int tamanho = static_cast<int>(state.range(0));
  double tempo = 0, piso = 0, pico = 0, base = 0, linhas = 0, tamanhoArquivo = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = Copia(tamanho);
    const fs::path arquivo = Pasta() / "backup.zip";
    fs::remove(arquivo);
    ZerarPicoMemoria();
    base = MemoriaMB("VmRSS");
    state.ResumeTiming();
    const auto inicio = Relogio::now();
    TBackup backup(*s);
    if (!backup.Gerar(arquivo)) state.SkipWithError(backup.MensagemErro().c_str());
    tempo = Segundos(Relogio::now() - inicio);
    state.PauseTiming();
    pico = MemoriaMB("VmHWM");
    linhas = static_cast<double>(Linhas(backup));
    tamanhoArquivo = static_cast<double>(fs::file_size(arquivo)) / (1024 * 1024);
    // The floor: the same rows read, the same files packed.
    TPastaTrabalho trabalho;
    TBackup despejo(*s);
    despejo.Despejar(trabalho.Caminho());
    std::vector<TArquivoZip::TArquivoOrigem> origens = {
        {TBackup::ArquivoVersao, trabalho.Caminho() / TBackup::ArquivoVersao}};
    for (const auto& t : TBackup::TabelasSistema())
      origens.push_back({TBackup::ArquivoTabela(t), trabalho.Caminho() / TBackup::ArquivoTabela(t)});
    const auto inicioPiso = Relogio::now();
    LerTudo(*s, TBackup::TabelasSistema());
    TArquivoZip::Gravar(Pasta() / "piso.zip", origens);
    piso = Segundos(Relogio::now() - inicioPiso);
    const std::string banco = s->CaminhoBanco;
    s->Encerrar();
    const fs::path fbk = Pasta() / "gbak.fbk", restaurado = Pasta() / "gbak.fdb";
    fs::remove(fbk);
    fs::remove(restaurado);
    state.counters["gbak_b_s"] = Gbak("-b '" + banco + "' '" + fbk.string() + "'");
    state.counters["gbak_c_s"] = Gbak("-c '" + fbk.string() + "' '" + restaurado.string() + "'");
    if (fs::exists(fbk)) state.counters["gbak_MB"] = static_cast<double>(fs::file_size(fbk)) / (1024 * 1024);
    fs::remove(fbk);
    fs::remove(restaurado);
    state.ResumeTiming();
  }
  Relatar(state, tempo, linhas, piso, pico, base, tamanhoArquivo);
}

void Restauracao(benchmark::State& state) {
  const int tamanho = static_cast<int>(state.range(0));
  double tempo = 0, piso = 0, pico = 0, base = 0, linhas = 0;
  const fs::path arquivo = Pasta() / ("restaurar-" + std::to_string(tamanho) + ".zip");
  for (auto _ : state) {
    state.PauseTiming();
    auto s = Copia(tamanho);
    if (!fs::exists(arquivo)) TBackup(*s).Gerar(arquivo);
    const TArquivoZip zip(arquivo);
    ZerarPicoMemoria();
    base = MemoriaMB("VmRSS");
    state.ResumeTiming();
    const auto inicio = Relogio::now();
    TBackup backup(*s);
    if (!backup.Restaurar(zip, false)) state.SkipWithError(backup.MensagemErro().c_str());
    tempo = Segundos(Relogio::now() - inicio);
    state.PauseTiming();
    pico = MemoriaMB("VmHWM");
    linhas = static_cast<double>(Linhas(backup));
    const auto tabelas = LerInsercoes(*s, arquivo, EntradasBackup());
    const auto inicioPiso = Relogio::now();
    Substituir(*s, tabelas);
    piso = Segundos(Relogio::now() - inicioPiso);
    s->Encerrar();
    state.ResumeTiming();
  }
  Relatar(state, tempo, linhas, piso, pico, base, 0);
}

void ImportacaoIndices(benchmark::State& state) {
  double tempo = 0, piso = 0, pico = 0, base = 0, linhas = 0, tamanhoArquivo = 0;
  const fs::path arquivo = Pasta() / "IND_TUVO.zip";
  for (auto _ : state) {
    state.PauseTiming();
    auto s = Copia(1000);
    // The edition alone: no links to value again.
    s->ExecutarSQL("DELETE FROM ZQMTBG07_COMPLEMENTO_SALDO");
    s->ExecutarSQL("DELETE FROM ZQMTBG04_VINCULO_EMPREGATICIO");
    if (!fs::exists(arquivo)) TGeradorIndices::Gravar(*s, arquivo, {});
    tamanhoArquivo = static_cast<double>(fs::file_size(arquivo)) / (1024 * 1024);
    ZerarPicoMemoria();
    base = MemoriaMB("VmRSS");
    state.ResumeTiming();
    const auto inicio = Relogio::now();
    TImportacaoIndice importacao(*s);
    if (!importacao.Importar(arquivo)) state.SkipWithError(importacao.Detalhe().c_str());
    tempo = Segundos(Relogio::now() - inicio);
    state.PauseTiming();
    pico = MemoriaMB("VmHWM");
    linhas = 0;
    for (const auto& [t, n] : importacao.Contagens()) linhas += static_cast<double>(n);
    std::vector<std::pair<std::string, std::string>> entradas;
    for (const auto& a : TImportacaoIndice::Arquivos()) entradas.emplace_back(a.nome, a.tabela);
    const auto tabelas = LerInsercoes(*s, arquivo, entradas);
    const auto inicioPiso = Relogio::now();
    Substituir(*s, tabelas);
    piso = Segundos(Relogio::now() - inicioPiso);
    s->Encerrar();
    state.ResumeTiming();
  }
  Relatar(state, tempo, linhas, piso, pico, base, tamanhoArquivo);
}

}  // namespace

BENCHMARK(Backup)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Restauracao)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(ImportacaoIndices)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
