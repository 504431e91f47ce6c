// The closing at office scale: generated payrolls of 1,000 and 10,000 links in
// 500 employers and of 100,000 links in 2,000 employers (every parcel on time,
// the sample index edition of March 2024),
// imported once per size into a database whose copy each run takes, with the
// movement open on the file's payment date and every link marked through the
// participation flow (outside the timing). A run is the whole closing as the
// programs run it, from the validation of the marked links to their state
// change: TFluxoFechamento::Fechar with the confirmation answered yes, the
// declaration ticked and the file saved in the bench folder. Reports seconds,
// links per second, statements per link split into writes and reads, and the
// floor beside them: the simulation of the same links (TSimulacao over
// everything, on a copy of its own) plus the rows the closing stores per link
// (the rescission UPDATE, the worker guide, the sent worker and every line of
// the file) sent as SQL text in one transaction and rolled back.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ApoioBench.h"
#include "FolhaBench.h"
#include "MovimentoBench.h"
#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "app/Global.h"
#include "app/Inicializacao.h"
#include "calculation/Simulacao.h"
#include "files/ArqFolha.h"
#include "flows/FluxoFechamento.h"
#include "flows/FluxoParticipacao.h"
#include "maintenance/LinhaInsercao.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/EscolhaArquivo.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::bench;

namespace {

// The employers of a payroll of that many links.
int Empresas(int vinculos) { return vinculos > 10000 ? 2000 : 500; }

fs::path Pasta() { return bench::PastaBench("fechamento"); }

std::unique_ptr<TIbxUtils> Conectar(const fs::path& arquivo) { return ConectarBanco(arquivo, Pasta()); }

// A database holding the imported payroll of that size and the open movement,
// every link marked that its checks let take part, made once per size.
struct TMarcado {
  fs::path arquivo;
  int marcados = 0;
};
const TMarcado& Marcado(int vinculos) {
  static std::map<int, TMarcado> feitos;
  auto it = feitos.find(vinculos);
  if (it != feitos.end()) return it->second;
  const fs::path arquivo = Pasta() / ("marcado-" + std::to_string(vinculos) + ".fdb");
  auto s = ImportarFolha(arquivo, Empresas(vinculos), vinculos, Conectar);
  CarregarDatas(*s);
  const int marcados = MarcarTodos(*s);
  s->Encerrar();
  global::Sessao.reset();
  return feitos.emplace(vinculos, TMarcado{arquivo, marcados}).first->second;
}

// A fresh copy of the marked database, opened as the program opens it.
std::unique_ptr<TIbxUtils> Copia(int vinculos, const std::string& nome) {
  const fs::path arquivo = Pasta() / (nome + ".fdb");
  fs::remove(arquivo);
  fs::copy_file(Marcado(vinculos).arquivo, arquivo);
  auto s = Conectar(arquivo);
  global::Sessao.reset();
  CarregarDatas(*s);
  return s;
}

// The rows a closing stored, as SQL text: the rescission UPDATE of every closed
// link (the parcel columns), and an INSERT for each employer guide, sent
// employer, worker guide, sent worker and line of the file.
std::vector<std::string> LinhasGravadas(TIbxUtils& s) {
  std::vector<std::string> comandos;
  {
    auto r = s.AbrirConsulta(
        "SELECT R.* FROM ZQMTBG06_INFORMACAO_RESCISAO R JOIN ZQMTBG04_VINCULO_EMPREGATICIO V ON "
        "V.NU_TIPO_INSO_EMPRA = R.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = R.NU_INSCRICAO AND V.NU_PIS = R.NU_PIS AND "
        "V.NU_CATEGORIA = R.NU_CATEGORIA AND V.DT_ADMISSAO_VINCULO = R.DT_ADMISSAO_VINCULO "
        "WHERE V.IC_ESTADO_MOVIMENTO = 2");
    const auto& colunas = r->Colunas();
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
      std::string definir, chave;
      for (size_t i = 0; i < colunas.size(); ++i) {
        const std::string& nome = colunas[i].nome;
        const std::string valor = TLinhaInsercao::Valor(colunas[i].tipo, r->Campo(i).Valor());
        const bool parcela = nome.rfind("DT_DEVIDA_", 0) == 0 || nome.rfind("VR_DEPOSITO_", 0) == 0 ||
                             nome.rfind("VR_JAM_", 0) == 0 || nome.rfind("VR_MULTA_", 0) == 0 ||
                             nome.rfind("VR_CNTRO_", 0) == 0;
        if (parcela)
          definir += (definir.empty() ? "" : ", ") + nome + " = " + valor;
        else if (nome == "NU_TIPO_INSO_EMPRA" || nome == "NU_INSCRICAO" || nome == "NU_PIS" || nome == "NU_CATEGORIA" ||
                 nome == "DT_ADMISSAO_VINCULO")
          chave += (chave.empty() ? "" : " AND ") + nome + (valor == "NULL" ? " IS NULL" : " = " + valor);
      }
      comandos.push_back("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET " + definir + " WHERE " + chave);
    }
  }
  for (const char* tabela : {"ZQMTBG08_GUIA_TOTALIZADORA", "ZQMTBG15_ENVIO_EMPRESA", "ZQMTBG09_GUIA_INDIVIDUAL",
                             "ZQMTBG16_ENVIO_EMPREGADO", "ZQMTBG14_OCORRENCIA_GUIA"}) {
    auto r = s.AbrirConsulta(std::string("SELECT * FROM ") + tabela);
    const TLinhaInsercao insercao(tabela, r->Colunas());
    for (r->Primeiro(); !r->Fim(); r->Proximo()) comandos.push_back(insercao.Linha(*r));
  }
  return comandos;
}

void BM_Fechar(benchmark::State& state) {
  const int tamanho = static_cast<int>(state.range(0));
  const int vinculos = Marcado(tamanho).marcados;  // the links the closing closes
  double tempo = 0, comandos = 0, leituras = 0, pico = 0, inicio = 0, falhas = 0;
  double paginas = 0, paginasPiso = 0, escritas = 0;
  double simulacao = 0, gravacao = 0, comandosSimulacao = 0, leiturasSimulacao = 0, linhas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = Copia(tamanho, "execucao");
    TMensageiroSim mensageiro;
    TArvore arvore(*s, mensageiro);
    TVisaoArvoreMemoria visao;
    if (!arvore.MontarArvore(visao)) state.SkipWithError(arvore.MensagemErro.c_str());
    const fs::path destino = Pasta() / "GuiaTUVO.ZUT";
    fs::remove(destino);
    TEscolhaFixa escolha(destino);
    TFluxoFechamento fluxo(arvore, visao, *s, mensageiro, escolha);
    fluxo.Declarar = [] { return true; };
    // TUVO_BENCH_LOGSQL=FILE keeps in FILE what the closing sent (the SQL log),
    // for the last size run.
    fs::remove(Pasta() / "MELQBD.log");
    s->LogSQL = std::getenv("TUVO_BENCH_LOGSQL") != nullptr;
    // What the preparation freed (the import and the marking of the payroll)
    // goes back to the system first, so that the peak is the closing's own.
    malloc_trim(0);
    inicio = MemoriaMB("VmRSS");
    ZerarPicoMemoria();
    const double paginasAntes = PaginasGravadas(*s), escritasAntes = EscritasDisco();
    const uint64_t antes = s->ContadorComandos(), leiturasAntes = s->ContadorConsultas();
    state.ResumeTiming();
    const auto inicio = std::chrono::steady_clock::now();
    const ResultadoFechamento r = fluxo.Fechar();
    tempo = Segundos(std::chrono::steady_clock::now() - inicio);
    state.PauseTiming();
    comandos = static_cast<double>(s->ContadorComandos() - antes);
    leituras = static_cast<double>(s->ContadorConsultas() - leiturasAntes);
    escritas = EscritasDisco() - escritasAntes;
    paginas = PaginasGravadas(*s) - paginasAntes;
    s->LogSQL = false;
    if (const char* log = std::getenv("TUVO_BENCH_LOGSQL"))
      fs::copy_file(Pasta() / "MELQBD.log", log, fs::copy_options::overwrite_existing);
    pico = MemoriaMB("VmHWM");
    falhas = r == ResultadoFechamento::Fechado && fluxo.Vinculos == vinculos ? 0 : 1;
    if (falhas) state.SkipWithError(("fechamento não concluído: " + fluxo.Codigo).c_str());
    const std::vector<std::string> gravadas = LinhasGravadas(*s);
    linhas = static_cast<double>(gravadas.size());
    s->Encerrar();

    // The floor, on a copy of its own: the simulation of every marked link, then
    // the stored rows as SQL text in one transaction, rolled back.
    auto p = Copia(tamanho, "piso");
    {
      TArvore arvorePiso(*p, mensageiro);
      TVisaoArvoreMemoria visaoPiso;
      if (!arvorePiso.MontarArvore(visaoPiso)) state.SkipWithError(arvorePiso.MensagemErro.c_str());
      TSimulacao sim(arvorePiso, visaoPiso, *p, mensageiro);
      const uint64_t c0 = p->ContadorComandos(), l0 = p->ContadorConsultas();
      const auto inicioSimulacao = std::chrono::steady_clock::now();
      if (sim.Simular(visaoPiso.Primeiro()) != ResultadoSimulacao::Concluida) state.SkipWithError("simulação falhou");
      simulacao = Segundos(std::chrono::steady_clock::now() - inicioSimulacao);
      comandosSimulacao = static_cast<double>(p->ContadorComandos() - c0);
      leiturasSimulacao = static_cast<double>(p->ContadorConsultas() - l0);
    }
    const double paginasPisoAntes = PaginasGravadas(*p);
    const auto inicioGravacao = std::chrono::steady_clock::now();
    p->IniciarTransacao();
    for (const auto& sql : gravadas) p->ExecutarSQL(sql);
    p->DesfazerTransacao();
    gravacao = Segundos(std::chrono::steady_clock::now() - inicioGravacao);
    paginasPiso = PaginasGravadas(*p) - paginasPisoAntes;
    p->Encerrar();
    state.ResumeTiming();
  }
  const double piso = simulacao + gravacao;
  state.counters["folha"] = tamanho;
  state.counters["vinculos"] = vinculos;
  state.counters["empresas"] = Empresas(tamanho);
  state.counters["s"] = tempo;
  state.counters["vinc_por_s"] = vinculos / tempo;
  state.counters["cmd_por_vinc"] = comandos / vinculos;
  state.counters["escr_por_vinc"] = (comandos - leituras) / vinculos;
  state.counters["leit_por_vinc"] = leituras / vinculos;
  // Pages the engine wrote (each a synchronous write: the database has forced
  // writes), for the closing and for the floor's stored rows (rolled back:
  // only what the cache let go); and the process's write calls in the closing
  // (its pages, the log, the envelope's files).
  state.counters["paginas"] = paginas;
  state.counters["piso_paginas"] = paginasPiso;
  state.counters["escritas"] = escritas;
  state.counters["pico_MB"] = pico;      // the process, engine's cache and earlier runs included
  state.counters["inicio_MB"] = inicio;  // the process when the closing starts
  // The floor: seconds, its two parts, and its statements per link (the
  // simulation's plus the rows stored).
  state.counters["piso_s"] = piso;
  state.counters["piso_sim_s"] = simulacao;
  state.counters["piso_grav_s"] = gravacao;
  state.counters["vezes_piso"] = tempo / piso;
  state.counters["sim_cmd_por_vinc"] = comandosSimulacao / vinculos;
  state.counters["sim_leit_por_vinc"] = leiturasSimulacao / vinculos;
  state.counters["linhas_por_vinc"] = linhas / vinculos;
  state.counters["meta_cmd_por_vinc"] = (comandosSimulacao + linhas) / vinculos + 0.1;
  // The goals of the largest payroll: seconds and peak memory.
  if (tamanho > 10000) {
    state.counters["meta_s"] = 60;
    state.counters["meta_pico_MB"] = 400;
  }
  state.counters["sinalizado"] = falhas;  // 1 when the closing did not close every link
}

BENCHMARK(BM_Fechar)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
