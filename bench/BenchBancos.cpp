// The bank's answers at office scale, each loaded into a fresh copy of a
// prepared database:
// - the balance load: a generated balance file of about 100,000 accounts (every
//   tenth link with a second account) for a payroll of 200 employers whose
//   links are in state 0, two links in three holding old accounts written by
//   SQL;
// - the processed-guides import: the bank's answer to the closing of 10,000
//   links in 500 employers (links in state 2 with their guides);
// - the identification-key import: the occurrence file of every link of the
//   balance payroll.
// Reports seconds, records per second, statements per record and the peak
// memory, and beside them the floor, on another fresh copy: the statements
// writing the same rows as complete SQL text back to back in one transaction
// (rolled back). For the balance load: per account its two savepoint
// statements, the delete of its link's old accounts (once per link that held
// some), its insert and the update of its link's rescission row; for the
// processed guides: the bank's data on each employer and worker guide and the
// link's state; for the keys: the insert of every row stored. "vezes_piso" is
// the load's time over the floor's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApoioBench.h"
#include "FolhaBench.h"
#include "MovimentoBench.h"
#include "amostras/FolhaLida.h"
#include "amostras/GeradorCargaSaldo.h"
#include "amostras/GeradorChaveIdentificacao.h"
#include "amostras/GeradorRetornoGuia.h"
#include "envelope/LeitorEnvelope.h"
#include "files/ArqCargaSaldo.h"
#include "files/ArqChaveIdentificacao.h"
#include "files/ArqRetornoGuia.h"
#include "flows/FluxoFechamento.h"
#include "maintenance/LinhaInsercao.h"
#include "persistence/IbxUtils.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::bench;

namespace {

// About 100,000 accounts: one per link and a second one every tenth link.
constexpr int kVinculosSaldo = 90910;
constexpr int kEmpresasSaldo = 200;
constexpr int kVinculosGuias = 10000;
constexpr int kEmpresasGuias = 500;

fs::path Pasta() { return bench::PastaBench("bancos"); }

std::unique_ptr<TIbxUtils> Conectar(const fs::path& arquivo) { return ConectarBanco(arquivo, Pasta()); }

// A fresh copy of a prepared database, opened as the program opens it.
std::unique_ptr<TIbxUtils> Copia(const fs::path& modelo, const std::string& nome) {
  const fs::path arquivo = Pasta() / (nome + ".fdb");
  fs::remove(arquivo);
  fs::copy_file(modelo, arquivo);
  auto s = Conectar(arquivo);
  global::Sessao.reset();
  CarregarDatas(*s);
  return s;
}

// The columns of the current row as "C = V" joined by `separador`, with
// IS NULL for a NULL in a condition.
std::string Pares(const TResultado& r, const std::set<std::string>& nomes, const char* separador, bool condicao) {
  std::string s;
  const auto& colunas = r.Colunas();
  for (size_t i = 0; i < colunas.size(); ++i) {
    if (!nomes.count(colunas[i].nome)) continue;
    const std::string valor = TLinhaInsercao::Valor(colunas[i].tipo, r.Campo(i).Valor());
    s += (s.empty() ? "" : separador) + colunas[i].nome + (condicao && valor == "NULL" ? " IS NULL" : " = " + valor);
  }
  return s;
}

const std::set<std::string> kChaveVinculo{"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA",
                                          "DT_ADMISSAO_VINCULO"};

// The floor's run: the statements in one transaction, rolled back; seconds.
double Piso(TIbxUtils& s, const std::vector<std::string>& comandos) {
  const auto inicio = std::chrono::steady_clock::now();
  s.IniciarTransacao();
  for (const auto& sql : comandos) s.ExecutarSQL(sql);
  s.DesfazerTransacao();
  return Segundos(std::chrono::steady_clock::now() - inicio);
}

// What every load reports.
struct TMedida {
  double segundos = 0, comandos = 0, leituras = 0, pico = 0, piso = 0, comandosPiso = 0, registros = 0;
  void Publicar(benchmark::State& state) const {
    state.counters["registros"] = registros;
    state.counters["s"] = segundos;
    state.counters["reg_por_s"] = registros / segundos;
    state.counters["cmd_por_reg"] = comandos / registros;
    state.counters["leit_por_reg"] = leituras / registros;
    state.counters["pico_MB"] = pico;  // the process, engine's cache and earlier runs included
    state.counters["piso_s"] = piso;
    state.counters["piso_cmd_por_reg"] = comandosPiso / registros;
    state.counters["vezes_piso"] = segundos / piso;
  }
};

// Times `carregar` on the session, counting its statements and its peak memory.
// TUVO_BENCH_LOGSQL=FILE keeps in FILE what the load sent (the SQL log) for the
// last load run.
template <class F>
void Medir(TIbxUtils& s, TMedida& m, F&& carregar) {
  fs::remove(Pasta() / "MELQBD.log");
  s.LogSQL = std::getenv("TUVO_BENCH_LOGSQL") != nullptr;
  ZerarPicoMemoria();
  const uint64_t antes = s.ContadorComandos(), leiturasAntes = s.ContadorConsultas();
  const auto inicio = std::chrono::steady_clock::now();
  carregar();
  m.segundos = Segundos(std::chrono::steady_clock::now() - inicio);
  m.comandos = static_cast<double>(s.ContadorComandos() - antes);
  m.leituras = static_cast<double>(s.ContadorConsultas() - leiturasAntes);
  m.pico = MemoriaMB("VmHWM");
  s.LogSQL = false;
  if (const char* log = std::getenv("TUVO_BENCH_LOGSQL"))
    fs::copy_file(Pasta() / "MELQBD.log", log, fs::copy_options::overwrite_existing);
}

// One measured load per iteration: a fresh copy of the prepared database, the
// reader on the file timed (`carregar` answers whether it stored the file), the
// rows it wrote as the floor's statements (`comandos`, from the loaded copy and
// another fresh one, untouched until the floor runs on it).
template <class Leitor, class Carregar, class Comandos>
void Executar(benchmark::State& state, const fs::path& modelo, const fs::path& arquivo, const std::string& nome,
              TMedida& m, Carregar carregar, Comandos comandos) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = Copia(modelo, nome + "-execucao");
    Leitor carga(*s);
    carga.NomeArquivo = arquivo;
    state.ResumeTiming();
    bool ok = false;
    Medir(*s, m, [&] { ok = carregar(carga); });
    state.PauseTiming();
    if (!ok) state.SkipWithError(("arquivo recusado: " + carga.CodigoErro).c_str());
    auto piso = Copia(modelo, nome + "-piso");
    const std::vector<std::string> lista = comandos(*s, *piso);
    s->Encerrar();
    m.comandosPiso = static_cast<double>(lista.size());
    m.piso = Piso(*piso, lista);
    piso->Encerrar();
    state.ResumeTiming();
  }
  m.Publicar(state);
}

// ================================================================ balance

struct TPreparoSaldo {
  fs::path banco, arquivo;
  int contas = 0;
};

// The payroll imported (links in state 0), old accounts for two links in three,
// and the balance file of the payroll's links.
const TPreparoSaldo& PreparoSaldo() {
  static const TPreparoSaldo p = [] {
    TPreparoSaldo r;
    r.banco = Pasta() / "saldo.fdb";
    auto s = ImportarFolha(r.banco, kEmpresasSaldo, kVinculosSaldo, Conectar);
    s->ExecutarSQL(
        "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
        "AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, VR_SALDO_RESCISORIO, NU_SITUACAO_CONTA_EMPRESA, "
        "NU_EMPRESA_TORVI) SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, "
        "V.DT_ADMISSAO_VINCULO, 'CONTA ANTIGA', 1, 0, 1, 2020, 1, 10.5, 0, 1 FROM ZQMTBG04_VINCULO_EMPREGATICIO V "
        "WHERE MOD(V.NU_PIS, 3) <> 0");
    s->Encerrar();
    global::Sessao.reset();
    TOpcoesCargaSaldo o;
    o.segundaConta = 10;
    const TCargaGerada g = TGeradorCargaSaldo::Gerar(
        TFolhaLida::LerArquivo(Pasta() / ("folha-" + std::to_string(kVinculosSaldo) + ".re")), o);
    r.arquivo = Pasta() / "SALDO.ZU";
    if (!GravarLinhas(g.linhas, r.arquivo.string())) throw std::runtime_error("arquivo de saldo não gravado");
    r.contas = g.contas;
    return r;
  }();
  return p;
}

// The balance load's rows as the floor writes them, in the file's order of
// links: per account its savepoint, the delete of the link's old accounts on
// its first account when the link held some, its insert, its link's rescission
// update and the savepoint's release.
std::vector<std::string> ComandosSaldo(TIbxUtils& carregado, TIbxUtils& preparado) {
  std::set<std::vector<std::string>> antigas;
  {
    auto r = preparado.AbrirConsulta(
        "SELECT DISTINCT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM "
        "ZQMTBG10_CONTA_EMPREGADO_VELK");
    for (r->Primeiro(); !r->Fim(); r->Proximo()) antigas.insert({Pares(*r, kChaveVinculo, " AND ", true)});
  }
  std::map<std::string, std::string> rescisao;
  {
    auto r = carregado.AbrirConsulta(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_SALDO_RESCISORIO, "
        "IC_ORIGEM_SALDO_RESCISORIO, VR_JAM_SALDO_RESCISORIO FROM ZQMTBG06_INFORMACAO_RESCISAO");
    for (r->Primeiro(); !r->Fim(); r->Proximo())
      rescisao[Pares(*r, kChaveVinculo, " AND ", true)] =
          "UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET " +
          Pares(*r, {"VR_SALDO_RESCISORIO", "IC_ORIGEM_SALDO_RESCISORIO", "VR_JAM_SALDO_RESCISORIO"}, ", ", false) +
          " WHERE " + Pares(*r, kChaveVinculo, " AND ", true);
  }
  std::vector<std::string> comandos;
  std::set<std::string> substituidos;
  auto r = carregado.AbrirConsulta(
      "SELECT * FROM ZQMTBG10_CONTA_EMPREGADO_VELK ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS");
  const TLinhaInsercao insercao("ZQMTBG10_CONTA_EMPREGADO_VELK", r->Colunas());
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const std::string chave = Pares(*r, kChaveVinculo, " AND ", true);
    comandos.push_back("SAVEPOINT SP_PISO");
    if (antigas.count({chave}) && substituidos.insert(chave).second)
      comandos.push_back("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " + chave);
    comandos.push_back(insercao.Linha(*r));
    if (auto u = rescisao.find(chave); u != rescisao.end()) comandos.push_back(u->second);
    comandos.push_back("RELEASE SAVEPOINT SP_PISO ONLY");
  }
  return comandos;
}

void BM_CargaSaldo(benchmark::State& state) {
  const TPreparoSaldo& p = PreparoSaldo();
  TMedida m;
  m.registros = p.contas;
  Executar<TArqCargaSaldo>(
      state, p.banco, p.arquivo, "saldo", m,
      [](TArqCargaSaldo& carga) {
        carga.DataReferencia = datas::CodificarData(2024, 3, 20);
        return carga.Importar() && carga.ContaArmazenada();
      },
      ComandosSaldo);
}
BENCHMARK(BM_CargaSaldo)->Iterations(1)->Unit(benchmark::kMillisecond);

// ======================================================= processed guides

struct TPreparoGuias {
  fs::path banco, arquivo;
  int guias = 0, trabalhadores = 0;
};

// The payroll imported, every link marked and the movement closed (links in
// state 2 with their guides), and the bank's processed answer to the
// rescission file.
const TPreparoGuias& PreparoGuias() {
  static const TPreparoGuias p = [] {
    TPreparoGuias r;
    r.banco = Pasta() / "guias.fdb";
    auto s = ImportarFolha(r.banco, kEmpresasGuias, kVinculosGuias, Conectar);
    CarregarDatas(*s);
    MarcarTodos(*s);
    const fs::path destino = Pasta() / "GuiaTUVO.ZUT";
    {
      TMensageiroSim mensageiro;
      TEscolhaFixa escolha(destino);
      TArvore arvore(*s, mensageiro);
      TVisaoArvoreMemoria visao;
      if (!arvore.MontarArvore(visao)) throw std::runtime_error(arvore.MensagemErro);
      TFluxoFechamento fluxo(arvore, visao, *s, mensageiro, escolha);
      fluxo.Declarar = [] { return true; };
      if (fluxo.Fechar() != ResultadoFechamento::Fechado) throw std::runtime_error("fechamento: " + fluxo.Codigo);
    }
    s->Encerrar();
    global::Sessao.reset();
    const TLeitorEnvelope leitor = TLeitorEnvelope::LerArquivo(destino);
    const std::string* rescisorio = leitor.Conteudo("GuiaTUVO.ZU");
    if (!rescisorio) throw std::runtime_error("arquivo rescisório ausente do envelope");
    const TRetornoGerado g = TGeradorRetornoGuia::Processado(TArquivo::DividirLinhas(*rescisorio), {});
    r.arquivo = Pasta() / "PROCESSADO.ZU";
    if (!GravarLinhas(g.linhas, r.arquivo.string())) throw std::runtime_error("arquivo processado não gravado");
    r.guias = g.guias;
    r.trabalhadores = g.trabalhadores;
    return r;
  }();
  return p;
}

// The processed-guides load's rows as the floor writes them: the bank's data on
// each employer guide, the values on each worker guide and the link's state.
std::vector<std::string> ComandosGuias(TIbxUtils& carregado) {
  std::vector<std::string> comandos;
  {
    auto r = carregado.AbrirConsulta("SELECT * FROM ZQMTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO IS NOT NULL");
    for (r->Primeiro(); !r->Fim(); r->Proximo())
      comandos.push_back(
          "UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET " +
          Pares(*r, {"NU_BANCO", "NU_AGENCIA", "DT_RECOLHIMENTO", "DT_QUITACAO", "DT_PROCESSAMENTO"}, ", ", false) +
          " WHERE " + Pares(*r, {"CO_BARRAS"}, " AND ", true));
  }
  {
    const std::set<std::string> chave{"CO_BARRAS", "NU_PIS_GUIA", "DT_ADMISSAO_GUIA", "NU_CATEGORIA_GUIA"};
    auto r = carregado.AbrirConsulta("SELECT * FROM ZQMTBG09_GUIA_INDIVIDUAL");
    std::set<std::string> valores;
    for (const auto& c : r->Colunas())
      if (!chave.count(c.nome)) valores.insert(c.nome);
    for (r->Primeiro(); !r->Fim(); r->Proximo())
      comandos.push_back("UPDATE ZQMTBG09_GUIA_INDIVIDUAL SET " + Pares(*r, valores, ", ", false) + " WHERE " +
                         Pares(*r, chave, " AND ", true));
  }
  {
    auto r = carregado.AbrirConsulta(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM "
        "ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3");
    for (r->Primeiro(); !r->Fim(); r->Proximo())
      comandos.push_back("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE " +
                         Pares(*r, kChaveVinculo, " AND ", true) + " AND IC_ESTADO_MOVIMENTO = 2");
  }
  return comandos;
}

void BM_GuiasProcessadas(benchmark::State& state) {
  const TPreparoGuias& p = PreparoGuias();
  TMedida m;
  m.registros = p.trabalhadores;
  Executar<TArqRetornoGuia>(
      state, p.banco, p.arquivo, "guias", m, [](TArqRetornoGuia& carga) { return carga.Importar(); },
      [](TIbxUtils& carregado, TIbxUtils&) { return ComandosGuias(carregado); });
  state.counters["guias_empresa"] = p.guias;
}
BENCHMARK(BM_GuiasProcessadas)->Iterations(1)->Unit(benchmark::kMillisecond);

// ====================================================== identification keys

// The occurrence file of every link of the balance payroll.
const fs::path& ArquivoChaves(int* trabalhadores) {
  static int n = 0;
  static const fs::path arquivo = [] {
    PreparoSaldo();
    const TChaveGerada g = TGeradorChaveIdentificacao::Gerar(
        TFolhaLida::LerArquivo(Pasta() / ("folha-" + std::to_string(kVinculosSaldo) + ".re")), {});
    const fs::path a = Pasta() / "CHAVES.ZU";
    if (!GravarLinhas(g.linhas, a.string())) throw std::runtime_error("arquivo de chaves não gravado");
    n = g.trabalhadores;
    return a;
  }();
  *trabalhadores = n;
  return arquivo;
}

void BM_ChavesIdentificacao(benchmark::State& state) {
  int trabalhadores = 0;
  const fs::path& arquivo = ArquivoChaves(&trabalhadores);
  TMedida m;
  m.registros = trabalhadores;
  Executar<TArqChaveIdentificacao>(
      state, PreparoSaldo().banco, arquivo, "chaves", m,
      [](TArqChaveIdentificacao& carga) { return carga.Processar(); },
      [](TIbxUtils& carregado, TIbxUtils&) {
        std::vector<std::string> comandos;
        for (const char* tabela :
             {"ZQMTBG19_RESPONSAVEL_HMLGO", "ZQMTBG20_EMPRESA_HMLGO", "ZQMTBG21_EMPREGADO_HMLGO"}) {
          auto r = carregado.AbrirConsulta(std::string("SELECT * FROM ") + tabela);
          const TLinhaInsercao insercao(tabela, r->Colunas());
          for (r->Primeiro(); !r->Fim(); r->Proximo()) comandos.push_back(insercao.Linha(*r));
        }
        return comandos;
      });
}
BENCHMARK(BM_ChavesIdentificacao)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
