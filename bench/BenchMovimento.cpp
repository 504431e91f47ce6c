// The movement at office scale: generated payrolls of 1,000, 10,000 and 100,000
// links in 200 employers (every parcel on time, the sample index edition of
// March 2024), imported once per size into a database whose copy each run
// takes, with the movement open on the file's payment date. Reports, for
// marking, simulating and unmarking everything, and the same for the largest
// employer (after a run on another one, as on any click after the first):
// seconds, links per second, statements per link (reads and writes the run
// sent), the reads alone, and the process's peak memory; and the floor beside
// them: the calculation engine over the same links already in memory plus one
// set-based UPDATE of their states. A run of 100,000 links also reports its
// time over the same run of 10,000 (x_10k) beside its goal, when both ran.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ApoioBench.h"
#include "FolhaBench.h"
#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "app/Global.h"
#include "calculation/Calculo.h"
#include "calculation/Simulacao.h"
#include "domain/CargaDatasMovimento.h"
#include "domain/EscopoVinculos.h"
#include "domain/Vinculo.h"
#include "files/ArqFolha.h"
#include "flows/FluxoParticipacao.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::bench;

namespace {

constexpr int kEmpresas = 200;

// Answers every question with the dialog's default button and shows nothing.
class TMensageiroMudo : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem& pedido) override { return ui::ResultadoPadrao(pedido); }
  void CaixaSistema(const std::string&, const std::string&, ui::IconeSistema) override {}
};

fs::path Pasta() { return bench::PastaBench("movimento"); }

std::unique_ptr<TIbxUtils> Conectar(const fs::path& arquivo) {
  auto s = std::make_unique<TIbxUtils>();
  s->CaminhoBanco = arquivo.string();
  s->PastaLog = Pasta();
  s->Conectar();
  return s;
}

// A database holding the imported payroll of that size and the open movement,
// made once per size.
const fs::path& Importado(int vinculos) {
  static std::map<int, fs::path> feitos;
  auto it = feitos.find(vinculos);
  if (it != feitos.end()) return it->second;
  const fs::path arquivo = Pasta() / ("importado-" + std::to_string(vinculos) + ".fdb");
  auto s = ImportarFolha(arquivo, kEmpresas, vinculos, Conectar);
  s->Encerrar();
  return feitos.emplace(vinculos, arquivo).first->second;
}

// A fresh copy of the imported database, opened as the program opens it.
std::unique_ptr<TIbxUtils> Copia(int vinculos, const std::string& nome) {
  const fs::path arquivo = Pasta() / (nome + ".fdb");
  fs::remove(arquivo);
  fs::copy_file(Importado(vinculos), arquivo);
  auto s = Conectar(arquivo);
  global::Sessao.reset();
  return s;
}

enum class Operacao { Marcar, Simular, Desmarcar };
enum class Alcance { Tudo, Empresa };

// The employers with the most links (the largest first) and their nodes under the root.
struct TEmpresaMaior {
  TNoArvore no;
  int vinculos = 0;
};
std::vector<TEmpresaMaior> EmpresasMaiores(TIbxUtils& s, const IVisaoArvore& visao) {
  auto r = s.AbrirConsulta(
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, COUNT(*) AS N FROM ZQMTBG04_VINCULO_EMPREGATICIO "
      "GROUP BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO ORDER BY 3 DESC ROWS 2");
  std::vector<TEmpresaMaior> maiores;
  for (; !r->Fim(); r->Proximo()) {
    const TChaveVinculo empresa =
        TChaveVinculo::Empresa(r->Campo("NU_TIPO_INSO_EMPRA").AsInteger(), r->Campo("NU_INSCRICAO").AsInt64());
    TEmpresaMaior maior;
    maior.vinculos = r->Campo("N").AsInteger();
    for (const TNoArvore no : visao.Filhos(visao.Primeiro()))
      if (visao.Chave(no).chave.MesmaEmpresa(empresa)) maior.no = no;
    maiores.push_back(maior);
  }
  return maiores;
}

void Medir(benchmark::State& state, Operacao operacao, Alcance alcance = Alcance::Tudo) {
  const int tamanho = static_cast<int>(state.range(0));
  int vinculos = tamanho;  // the links the run goes over
  double tempo = 0, comandos = 0, leituras = 0, pico = 0, acrescimo = 0, piso = 0, falhas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = Copia(tamanho, "execucao");
    TMensageiroMudo mensageiro;
    // The process dates, as start-up reads them.
    TCargaDatasMovimento::Recarregar(*s);
    if (operacao != Operacao::Marcar)
      s->ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
    TArvore arvore(*s, mensageiro);
    TVisaoArvoreMemoria visao;
    if (!arvore.MontarArvore(visao)) state.SkipWithError(arvore.MensagemErro.c_str());
    TFluxoParticipacao fluxo(arvore, visao, *s, mensageiro);
    TNoArvore alvo = visao.Primeiro();
    TEscopoVinculos escopo = TEscopoVinculos::Todos();
    std::string condicao = "1 = 1";
    auto executar = [&](TNoArvore no) {
      switch (operacao) {
        case Operacao::Marcar:
          return fluxo.Marcar(no) == ResultadoParticipacao::Feito;
        case Operacao::Simular: {
          TSimulacao simulacao(arvore, visao, *s, mensageiro);
          return simulacao.Simular(no) == ResultadoSimulacao::Concluida;
        }
        case Operacao::Desmarcar:
          fluxo.Desmarcar(no);
          return true;
      }
      return false;
    };
    if (alcance == Alcance::Empresa) {
      // The largest employer, after the same run on the next one: the session
      // has read the calculation's tables, as on any click after the first.
      const std::vector<TEmpresaMaior> maiores = EmpresasMaiores(*s, visao);
      if (maiores.size() < 2 || !visao.Existe(maiores[0].no) || !visao.Existe(maiores[1].no))
        state.SkipWithError("empresas não encontradas na árvore");
      executar(maiores[1].no);
      alvo = maiores[0].no;
      vinculos = maiores[0].vinculos;
      const TChaveVinculo empresa = visao.Chave(alvo).chave;
      escopo = TEscopoVinculos::Empresa(empresa.TipoInscricao, empresa.Inscricao);
      condicao = empresa.CondicaoEmpresa();
    }
    // TUVO_BENCH_LOGSQL=1 writes what the run sends to MELQBD.log in the bench folder.
    s->LogSQL = std::getenv("TUVO_BENCH_LOGSQL") != nullptr;
    ZerarPicoMemoria();
    const double memoriaAntes = MemoriaMB("VmRSS");
    const uint64_t antes = s->ContadorComandos(), leiturasAntes = s->ContadorConsultas();
    state.ResumeTiming();
    const auto inicio = std::chrono::steady_clock::now();
    falhas = executar(alvo) ? 0 : 1;
    tempo = Segundos(std::chrono::steady_clock::now() - inicio);
    state.PauseTiming();
    comandos = static_cast<double>(s->ContadorComandos() - antes);
    leituras = static_cast<double>(s->ContadorConsultas() - leiturasAntes);
    s->LogSQL = false;
    pico = MemoriaMB("VmHWM");
    acrescimo = pico - memoriaAntes;

    // The floor: the engine over the links already in memory, and one UPDATE.
    TVinculo todos(*s);
    TCalculo calculo(*s);
    std::vector<TEntradaCalculo> entradas;
    todos.CarregarParticipantes(escopo);
    if (todos.TemRegistro())
      for (; !todos.Fim(); todos.Proximo()) entradas.push_back(calculo.EntradaDoVinculo(todos));
    const auto inicioPiso = std::chrono::steady_clock::now();
    for (const auto& e : entradas) calculo.Calcular(e);
    s->IniciarTransacao();
    s->ExecutarSQL(
        "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE IC_ESTADO_MOVIMENTO = 1 AND " +
        condicao);
    s->DesfazerTransacao();
    piso = Segundos(std::chrono::steady_clock::now() - inicioPiso);
    s->Encerrar();
    state.ResumeTiming();
  }
  // The run of 100,000 links beside the run of 10,000 made before it in this
  // process (its goal: at most 10 times as long).
  static std::map<std::pair<Operacao, Alcance>, double> tempos10k;
  if (tamanho == 10000) tempos10k[{operacao, alcance}] = tempo;
  if (auto it = tempos10k.find({operacao, alcance}); tamanho == 100000 && it != tempos10k.end() && it->second > 0) {
    state.counters["x_10k"] = tempo / it->second;
    state.counters["meta_x_10k"] = 10;
  }
  state.counters["vinculos"] = vinculos;
  state.counters["s"] = tempo;
  state.counters["vinc_por_s"] = vinculos / tempo;
  state.counters["cmd_por_vinc"] = comandos / vinculos;
  state.counters["leituras"] = leituras;
  state.counters["leit_por_vinc"] = leituras / vinculos;
  state.counters["pico_MB"] = pico;           // the process, engine's cache and earlier runs included
  state.counters["execucao_MB"] = acrescimo;  // what the run added to it
  state.counters["piso_s"] = piso;
  state.counters["sinalizado"] = falhas;  // 1 when links failed (recorded, left out)
}

void BM_MarcarTudo(benchmark::State& state) { Medir(state, Operacao::Marcar); }
void BM_SimularTudo(benchmark::State& state) { Medir(state, Operacao::Simular); }
void BM_DesmarcarTudo(benchmark::State& state) { Medir(state, Operacao::Desmarcar); }
// One employer: the one with the most links in payrolls of 10,000 and 100,000.
void BM_MarcarEmpresa(benchmark::State& state) { Medir(state, Operacao::Marcar, Alcance::Empresa); }
void BM_SimularEmpresa(benchmark::State& state) { Medir(state, Operacao::Simular, Alcance::Empresa); }
void BM_DesmarcarEmpresa(benchmark::State& state) { Medir(state, Operacao::Desmarcar, Alcance::Empresa); }

BENCHMARK(BM_MarcarTudo)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimularTudo)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesmarcarTudo)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarcarEmpresa)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimularEmpresa)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesmarcarEmpresa)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
