// Payroll import: generated files of 1,000, 10,000 and 100,000 workers of 200
// employers (with the generator's balance complements), each imported into a
// fresh copy of a database carrying the sample index edition of March 2024.
// Reports workers per second, SQL statements per worker and the peak memory of
// the import, and, next to it, the floor: the INSERT statements of the same
// worker, link and rescission rows as complete SQL text, back to back in one
// transaction on another fresh copy. "razao_piso" is the import's time over the
// floor's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ApoioBench.h"
#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "files/ArqFolha.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::bench;
using A = TArquivo;
using U = TUtilitarios;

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

// The rows the import writes for each worker record, as the statements the
// domain objects would send.
std::vector<std::string> ComandosPiso(const fs::path& arquivo, size_t& linhas) {
  TIbxUtils semBanco;
  TArquivo folha(semBanco);
  folha.NomeArquivo = arquivo;
  folha.AbrirLeitura();
  linhas = folha.Linhas().size();
  std::vector<std::string> c;
  auto data = [](const std::string& l, int p) { return U::SQLData(A::CampoData(l, p), true); };
  auto texto = [](const std::string& t) { return t.empty() ? std::string("''") : U::SQLTexto(t); };
  for (const auto& l : folha.Linhas()) {
    if (A::TipoRegistro(l) != 40) continue;
    const std::string chave = A::Campo(l, 3, 1) + ", " + std::to_string(A::CampoNumero(l, 4, 14)) + ", " +
                              std::to_string(A::CampoNumero(l, 33, 11)) + ", " +
                              std::to_string(A::CampoInteiro(l, 52, 2)) + ", " + data(l, 44);
    c.push_back(
        "INSERT INTO ZQMTBG03_EMPREGADO   (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS,   "
        "IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF, NU_DDD_CELULAR, NU_TEL_CELULAR) VALUES (" +
        std::to_string(A::CampoNumero(l, 33, 11)) + ", " + std::to_string(A::CampoInteiro(l, 137, 2)) + ", " +
        U::SQLTexto(A::CampoTexto(l, 54, 70)) + ", " + U::SQLTexto(A::Campo(l, 124, 7)) + ", " +
        U::SQLTexto(A::Campo(l, 131, 5)) + ", " + A::Campo(l, 136, 1) + ", " + data(l, 139) + ", " +
        U::SQLTexto(A::Campo(l, 275, 11)) + ", 0, 0)");
    c.push_back(
        "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, NU_TIPO_INSO_TMDR, NU_INSCRICAO_TMDR, "
        "IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, "
        "DT_MOVIMENTACAO_VINCULO, NU_BANCO_CONTA, NU_AGENCIA_CONTA, NU_CONTA_BANCARIA, IC_CONSIGNADO) VALUES (" +
        chave + ", " + texto(A::CampoTexto(l, 163, 2)) + ", " + texto(A::Campo(l, 149, 6)) + ", " +
        texto(A::CampoTexto(l, 173, 3)) + ", " + data(l, 155) + ", " + U::SQLInteiro(A::CampoInteiro(l, 18, 1)) + ", " +
        U::SQLInteiro64(A::CampoNumero(l, 19, 14)) + ", " + A::Campo(l, 176, 1) + ", " + data(l, 177) + ", 'N', " +
        std::to_string(A::CampoInteiro(l, 147, 2)) + ", 0, " + data(l, 165) + ", " + U::SQLTexto(A::Campo(l, 286, 3)) +
        ", " + U::SQLTexto(A::Campo(l, 289, 4)) + ", " + U::SQLTexto(A::Campo(l, 293, 13)) + ", 'N')");
    c.push_back(
        "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
        "VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
        "VALUES (" +
        chave + ", " + data(l, 186) + ", " + U::SQLValor(A::CampoValor(l, 194)) + ", " +
        U::SQLValor(A::CampoValor(l, 209)) + ", " + U::SQLValor(A::CampoValor(l, 224)) + ", " +
        U::SQLValor(A::CampoValor(l, 239)) + ", " + U::SQLTexto(A::Campo(l, 254, 1)) + ", " +
        U::SQLValor(A::CampoValor(l, 260)) + ", " + (A::CampoValor(l, 306) > 0 ? "'E'" : "'N'") + ", " +
        U::SQLValor(A::CampoValor(l, 306)) + ")");
  }
  return c;
}

void BM_ImportacaoFolha(benchmark::State& state) {
  const int trabalhadores = static_cast<int>(state.range(0));
  const fs::path arquivo = Folha(trabalhadores);

  double tempoImportacao = 0, tempoPiso = 0, comandos = 0, pico = 0, acrescimo = 0;
  size_t linhas = 0;
  for (auto _ : state) {
    std::vector<std::string> piso = ComandosPiso(arquivo, linhas);
    auto sessaoPiso = BancoNovo("piso");
    const auto inicioPiso = std::chrono::steady_clock::now();
    sessaoPiso->IniciarTransacao();
    for (const auto& c : piso) sessaoPiso->ExecutarSQL(c);
    sessaoPiso->ConfirmarTransacao();
    tempoPiso = Segundos(std::chrono::steady_clock::now() - inicioPiso);
    sessaoPiso.reset();
    std::vector<std::string>().swap(piso);

    auto sessao = BancoNovo("importacao");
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
  state.counters["trab_por_s"] = trabalhadores / tempoImportacao;
  state.counters["cmd_por_trab"] = comandos / trabalhadores;
  state.counters["pico_MB"] = pico;             // the process, engine's cache included
  state.counters["importacao_MB"] = acrescimo;  // what the import added to it
  state.counters["piso_s"] = tempoPiso;
  state.counters["razao_piso"] = tempoImportacao / tempoPiso;
  state.counters["linhas"] = static_cast<double>(linhas);
}

BENCHMARK(BM_ImportacaoFolha)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
