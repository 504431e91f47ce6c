// Calculation run over stored links: a fresh database with the sample index
// edition of February 2024 gets, straight through SQL, 200 employers, 10,000
// workers with one link each (all taking part in the movement opened for
// 20/02/2024), their rescission rows and, for a fifth of them, a balance loaded
// from the bank with its account row. One TCalculo then computes every link
// through the link adapter, walking the participating links with one cursor as
// the simulation does (Calcular) or, inside a transaction that is rolled back,
// storing each link's parcels as the closing does (CalcularEGravar). Reports links
// per second, index-table queries per link and all statements per link.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "amostras/EdicaoExemplo.h"
#include "calculation/Calculo.h"
#include "domain/Vinculo.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace fs = std::filesystem;
using namespace tuvo;
using U = TUtilitarios;

namespace {

constexpr int kVinculos = 10000;
constexpr int kEmpresas = 200;

TDataHora D(int dia, int mes, int ano) { return datas::CodificarData(ano, mes, dia); }

std::string Data(TDataHora d) { return d > 0 ? "'" + datas::Formatar("yyyy-mm-dd", d) + "'" : std::string("NULL"); }

struct TAmbiente {
  fs::path pasta;
  std::unique_ptr<TIbxUtils> sessao;

  TAmbiente() {
    pasta = fs::temp_directory_path() / ("tuvo-bench-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    const fs::path banco = pasta / "TUVO.FDB";
    TEsquema::CriarBanco(banco, TEsquema::PastaPadrao(),
                         [](TConexaoFb& con, TTransacaoFb& tra) { TEdicaoExemplo::Carregar(con, tra, D(1, 2, 2024)); });
    sessao = std::make_unique<TIbxUtils>();
    sessao->CaminhoBanco = banco.string();
    sessao->PastaLog = pasta;
    sessao->Conectar();
    Preencher();
  }

  // Deterministic data: rescissions from 16/02/1998 to 29/02/2024, every notice
  // type, the usual movement codes and categories, employers of both inscription
  // types with assorted FPAS and SIMPLES codes.
  void Preencher() {
    std::mt19937 gerador(20240215);
    auto sorteio = [&](int n) { return static_cast<int>(gerador() % static_cast<unsigned>(n)); };
    const TDataHora inicio = D(16, 2, 1998), fim = D(29, 2, 2024);
    const char* codigos[] = {"I1", "I1", "I2", "I2", "I3", "I4", "L", "H", "I5"};
    const int categorias[] = {1, 1, 1, 2, 4, 7};
    auto& s = *sessao;
    s.IniciarTransacao();
    s.ExecutarSQL(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, NO_RAZAO_SOCIAL, "
        "IC_ESTADO_EMPRESA) VALUES (1, 99999999000191, 1, 507, 'ESCRITORIO RESPONSAVEL', 'R')");
    s.ExecutarSQL(
        "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES "
        "(1, 99999999000191, '2024-02-20')");
    struct TEmpresaBench {
      int tipo;
      int64_t inscricao;
    };
    std::vector<TEmpresaBench> empresas;
    for (int i = 0; i < kEmpresas; ++i) {
      const int tipo = 1 + i % 2;
      const int64_t inscricao = (tipo == 1 ? 10000000000000LL : 100000000000LL) + i;
      empresas.push_back({tipo, inscricao});
      s.ExecutarSQL(
          "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, NO_RAZAO_SOCIAL, "
          "IC_ESTADO_EMPRESA) VALUES (" +
          std::to_string(tipo) + ", " + std::to_string(inscricao) + ", " + std::to_string(1 + sorteio(6)) + ", " +
          (sorteio(10) == 0 ? "604" : "507") + ", 'EMPRESA " + std::to_string(i) + "', 'E')");
    }
    for (int i = 0; i < kVinculos; ++i) {
      const auto& empresa = empresas[static_cast<size_t>(sorteio(kEmpresas))];
      const int64_t pis = 10000000000LL + i;
      const int categoria = categorias[sorteio(6)];
      const TDataHora rescisao = inicio + sorteio(static_cast<int>(fim - inicio) + 1);
      const TDataHora admissao = rescisao - 30 - sorteio(3000);
      const int aviso = 1 + sorteio(3);
      const std::string chave = std::to_string(empresa.tipo) + ", " + std::to_string(empresa.inscricao) + ", " +
                                std::to_string(pis) + ", " + std::to_string(categoria) + ", " + Data(admissao);
      s.ExecutarSQL("INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (" + std::to_string(pis) +
                    ", 'TRABALHADOR " + std::to_string(i) + "')");
      s.ExecutarSQL(
          "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
          "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_OPCAO, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, "
          "DT_MOVIMENTACAO_VINCULO) VALUES (" +
          chave + ", '" + codigos[sorteio(9)] + "', " + Data(admissao) + ", " + std::to_string(aviso) + ", 1, " +
          Data(rescisao) + ")");
      const double anterior = 500 + sorteio(500000) / 100.0;
      const double mes = sorteio(400000) / 100.0;
      const double avisoPrevio = aviso == 2 ? 800 + sorteio(300000) / 100.0 : 0;
      const double saldo = sorteio(5000000) / 100.0;
      const double complementos = sorteio(10) == 0 ? sorteio(100000) / 100.0 : 0;
      TDataHora dissidio = 0;
      double valorDissidio = 0;
      if (sorteio(20) == 0) {
        dissidio = rescisao + 1 + sorteio(60);
        valorDissidio = sorteio(200000) / 100.0;
      }
      const bool doBanco = sorteio(5) == 0;
      s.ExecutarSQL(
          "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
          "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
          "VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO, "
          "VR_DEPOSITO_CMPLO_SALDO) VALUES (" +
          chave + ", " + Data(dissidio) + ", " + U::SQLValor(valorDissidio) + ", " + U::SQLValor(anterior) + ", " +
          U::SQLValor(mes) + ", " + U::SQLValor(avisoPrevio) + ", 'N', 0, '" + (doBanco ? "C" : "E") + "', " +
          U::SQLValor(saldo) + ", " + U::SQLValor(complementos) + ")");
      if (doBanco) {
        const TDataHora juros = D(10, 1 + sorteio(12), 2019 + sorteio(5));
        s.ExecutarSQL(
            "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
            "VR_SALDO_RESCISORIO, DT_CREDITO_JUROS, NO_EMPREGADO) VALUES (" +
            chave + ", " + std::to_string(i + 1) + ", 0, 1, " + U::SQLValor(saldo) + ", " + Data(juros) +
            ", 'TRABALHADOR " + std::to_string(i) + "')");
      }
    }
    s.ConfirmarTransacao();
  }

  ~TAmbiente() {
    try {
      sessao->Encerrar();
    } catch (...) {
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
};

TAmbiente& Ambiente() {
  static TAmbiente ambiente;
  return ambiente;
}

// state.range(0): 0 computes every participating link (the simulation); 1 also
// stores each link's parcels on its rescission row and reloads it (the closing),
// inside one transaction that is rolled back after the run.
void BM_CalcularVinculos(benchmark::State& state) {
  auto& amb = Ambiente();
  auto& sessao = *amb.sessao;
  const bool gravar = state.range(0) == 1;
  uint64_t vinculos = 0, consultasIndices = 0, comandos = 0, falhas = 0;
  double total = 0;
  for (auto _ : state) {
    sessao.IniciarTransacao();
    const uint64_t antes = sessao.ContadorComandos();
    TCalculo calc(sessao);
    TVinculo vinculo(sessao);
    if (!vinculo.CarregarParticipantes(TEscopoVinculos::Todos())) state.SkipWithError("links not loaded");
    for (; !vinculo.Fim(); vinculo.Proximo()) {
      const double valor = gravar ? calc.CalcularEGravar(vinculo) : (calc.Calcular(vinculo) ? calc.ValorTotal() : -1);
      if (valor < 0)
        ++falhas;
      else
        total += valor;
      ++vinculos;
    }
    consultasIndices += calc.ConsultasIndices();
    comandos += sessao.ContadorComandos() - antes;
    sessao.DesfazerTransacao();
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(static_cast<int64_t>(vinculos));
  state.counters["vinculos/s"] = benchmark::Counter(static_cast<double>(vinculos), benchmark::Counter::kIsRate);
  state.counters["consultas_indice/vinculo"] = static_cast<double>(consultasIndices) / static_cast<double>(vinculos);
  state.counters["comandos/vinculo"] = static_cast<double>(comandos) / static_cast<double>(vinculos);
  state.counters["falhas/vinculo"] = static_cast<double>(falhas) / static_cast<double>(vinculos);
}
BENCHMARK(BM_CalcularVinculos)
    ->ArgName("gravar")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
