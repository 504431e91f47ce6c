// Calculation run: 10,000 synthetic links computed with one TCalculo over a fresh
// database carrying the sample index edition of February 2024 (payments in its
// window). Reports links per second, index-table queries per link and all
// statements per link. A fifth of the links carry a balance loaded from the bank,
// so the worker's account is read for them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "calculation/Calculo.h"
#include "calculation/EdicaoExemplo.h"
#include "persistence/ComandoSQL.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

constexpr int kVinculos = 10000;

TDataHora D(int dia, int mes, int ano) { return datas::CodificarData(ano, mes, dia); }

struct TAmbiente {
  fs::path pasta;
  std::unique_ptr<TIbxUtils> sessao;
  std::vector<TEntradaCalculo> entradas;

  TAmbiente() {
    pasta = fs::temp_directory_path() / ("tuvo-bench-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    const fs::path banco = pasta / "TUVO.FDB";
    TEsquema::CriarBanco(banco, TEsquema::PastaPadrao(),
                         [](TConexaoFb& con, TTransacaoFb& tra) { TEdicaoExemplo::Carregar(con, tra, D(1, 2, 2024)); });
    sessao = std::make_unique<TIbxUtils>();
    sessao->CaminhoBanco = banco.string();
    sessao->Usuario = "SYSDBA";
    sessao->Senha = "quintobar";
    sessao->PastaLog = pasta;
    sessao->Conectar();

    // Deterministic links: rescissions from 16/02/1998 to 29/02/2024, every notice
    // type and the usual movement codes, paid on business days of the window.
    std::mt19937 gerador(20240215);
    auto sorteio = [&](int n) { return static_cast<int>(gerador() % static_cast<unsigned>(n)); };
    const TDataHora inicio = D(16, 2, 1998), fim = D(29, 2, 2024);
    const TDataHora pagamentos[] = {D(15, 2, 2024), D(20, 2, 2024), D(1, 3, 2024), D(8, 3, 2024)};
    const char* codigos[] = {"I1", "I1", "I2", "I2", "I3", "I4", "L", "H", "I5"};
    const int categorias[] = {1, 1, 1, 2, 4, 7};
    sessao->IniciarTransacao();
    for (int i = 0; i < kVinculos; ++i) {
      TEntradaCalculo e;
      const TDataHora rescisao = inicio + sorteio(static_cast<int>(fim - inicio) + 1);
      e.chave = {1 + sorteio(2), 10000000000000LL + sorteio(50), 10000000000LL + i, categorias[sorteio(6)],
                 rescisao - 30 - sorteio(3000)};
      e.dataPagamento = pagamentos[sorteio(4)];
      e.dataMovimentacao = rescisao;
      e.dataOpcao = e.chave.DataAdmissao;
      e.codigoMovimentacao = codigos[sorteio(9)];
      e.avisoPrevio = 1 + sorteio(3);
      e.fpas = sorteio(10) == 0 ? 604 : 507;
      e.simples = 1 + sorteio(6);
      e.remuneracaoAnterior = 500 + sorteio(500000) / 100.0;
      e.remuneracaoRescisao = sorteio(400000) / 100.0;
      e.valorAvisoPrevio = e.avisoPrevio == 2 ? 800 + sorteio(300000) / 100.0 : 0;
      e.saldoRescisorio = sorteio(5000000) / 100.0;
      e.depositoComplementos = sorteio(10) == 0 ? sorteio(100000) / 100.0 : 0;
      if (sorteio(20) == 0) {
        e.dataDissidio = rescisao + 1 + sorteio(60);
        e.valorDissidio = sorteio(200000) / 100.0;
      }
      if (sorteio(5) == 0) {
        e.origemSaldo = "C";
        const TDataHora juros = D(10, 1 + sorteio(12), 2019 + sorteio(5));
        sessao->ExecutarSQL(
            "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, VR_SALDO_RESCISORIO, "
            "DT_CREDITO_JUROS) VALUES (" +
            std::to_string(e.chave.TipoInscricao) + ", " + std::to_string(e.chave.Inscricao) + ", " +
            std::to_string(e.chave.Pis) + ", " + std::to_string(e.chave.Categoria) + ", '" +
            datas::Formatar("yyyy-mm-dd", e.chave.DataAdmissao) + "', " + std::to_string(i + 1) + ", 0, 1, '" +
            datas::Formatar("yyyy-mm-dd", juros) + "')");
      }
      entradas.push_back(e);
    }
    sessao->ConfirmarTransacao();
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

// state.range(0): 1 runs the links inside one transaction (as the closing does),
// 0 lets every statement commit on its own.
void BM_CalcularVinculos(benchmark::State& state) {
  auto& amb = Ambiente();
  const bool transacao = state.range(0) == 1;
  uint64_t vinculos = 0, consultasIndices = 0, comandos = 0, falhas = 0;
  for (auto _ : state) {
    if (transacao) amb.sessao->IniciarTransacao();
    const uint64_t antes = amb.sessao->ContadorComandos();
    TCalculo calc(*amb.sessao);
    for (const auto& e : amb.entradas) {
      if (!calc.Calcular(e)) ++falhas;
      benchmark::DoNotOptimize(calc.ValorTotal());
    }
    vinculos += amb.entradas.size();
    consultasIndices += calc.ConsultasIndices();
    comandos += amb.sessao->ContadorComandos() - antes;
    if (transacao) amb.sessao->DesfazerTransacao();
  }
  state.SetItemsProcessed(static_cast<int64_t>(vinculos));
  state.counters["vinculos/s"] = benchmark::Counter(static_cast<double>(vinculos), benchmark::Counter::kIsRate);
  state.counters["consultas_indice/vinculo"] = static_cast<double>(consultasIndices) / static_cast<double>(vinculos);
  state.counters["comandos/vinculo"] = static_cast<double>(comandos) / static_cast<double>(vinculos);
  state.counters["falhas/vinculo"] = static_cast<double>(falhas) / static_cast<double>(vinculos);
}
BENCHMARK(BM_CalcularVinculos)
    ->ArgName("transacao")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
