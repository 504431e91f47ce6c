// Company tree: building the tree of 200 employers with 50 links each (a fifth
// with two bank accounts, some with a pending name change) into a view kept in
// memory, and positioning on every link by its key. Reports the statements each
// build sends (one query, whatever the number of employers) and the lookups per
// second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

constexpr int kEmpresas = 200;
constexpr int kVinculosPorEmpresa = 50;

class TMensageiroMudo : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem&) override { return ui::ResultadoOK; }
  void CaixaSistema(const std::string&, const std::string&, ui::IconeSistema) override {}
};

struct TAmbiente {
  fs::path pasta;
  std::unique_ptr<TIbxUtils> sessao;
  std::vector<TChaveVinculo> chaves;

  TAmbiente() {
    pasta = fs::temp_directory_path() / ("tuvo-bench-arvore-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    const fs::path banco = pasta / "TUVO.FDB";
    TEsquema::CriarBanco(banco, TEsquema::PastaPadrao(), {});
    sessao = std::make_unique<TIbxUtils>();
    sessao->CaminhoBanco = banco.string();
    sessao->PastaLog = pasta;
    sessao->Conectar();
    sessao->IniciarTransacao();
    sessao->ExecutarSQL(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL', 'R')");
    for (int e = 0; e < kEmpresas; ++e) {
      const int64_t inscricao = 20000000000000LL + e;
      sessao->ExecutarSQL(
          "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
          "VALUES (1, " +
          std::to_string(inscricao) + ", 'EMPRESA " + std::to_string(e) + "', 'E')");
      for (int v = 0; v < kVinculosPorEmpresa; ++v) {
        const int n = e * kVinculosPorEmpresa + v;
        const int64_t pis = 10000000000LL + n;
        TChaveVinculo c{1, inscricao, pis, 1, datas::CodificarData(2010, 1 + v % 12, 1 + v % 28)};
        chaves.push_back(c);
        const std::string chave = "1, " + std::to_string(inscricao) + ", " + std::to_string(pis) + ", 1, " +
                                  TChaveVinculo::SQLData(c.DataAdmissao());
        sessao->ExecutarSQL("INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (" + std::to_string(pis) +
                            ", 'TRABALHADOR " + std::to_string(n) + "')");
        sessao->ExecutarSQL(
            "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (" +
            chave + ", " + std::to_string(v % 4) + ")");
        if (n % 5 == 0)
          for (int conta = 0; conta < 2; ++conta)
            sessao->ExecutarSQL(
                "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
                "NU_SITUACAO_CONTA_EMPRESA) VALUES (" +
                chave + ", 'NOME NO BANCO', " + std::to_string(conta + 1) + ", " + std::to_string(conta) + ", 0)");
        if (n % 25 == 0)
          sessao->ExecutarSQL(
              "INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
              "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES (" +
              chave + ", 406, 'N', 1)");
      }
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
  static TAmbiente a;
  return a;
}

void BM_MontarArvore(benchmark::State& state) {
  auto& a = Ambiente();
  TMensageiroMudo mensageiro;
  TArvore arvore(*a.sessao, mensageiro);
  uint64_t comandos = 0, montagens = 0;
  for (auto _ : state) {
    TVisaoArvoreMemoria visao;
    const uint64_t antes = a.sessao->ContadorComandos();
    if (!arvore.MontarArvore(visao)) state.SkipWithError(arvore.MensagemErro.c_str());
    comandos += a.sessao->ContadorComandos() - antes;
    ++montagens;
  }
  state.counters["registros"] = arvore.Quantidade();
  state.counters["comandos_por_montagem"] = static_cast<double>(comandos) / static_cast<double>(montagens);
}
BENCHMARK(BM_MontarArvore)->Unit(benchmark::kMillisecond);

void BM_PosicionarVinculo(benchmark::State& state) {
  auto& a = Ambiente();
  TMensageiroMudo mensageiro;
  TArvore arvore(*a.sessao, mensageiro);
  TVisaoArvoreMemoria visao;
  arvore.MontarArvore(visao);
  size_t i = 0;
  for (auto _ : state) {
    const auto& c = a.chaves[i++ % a.chaves.size()];
    benchmark::DoNotOptimize(arvore.PosicionarVinculo(c));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PosicionarVinculo);

}  // namespace

BENCHMARK_MAIN();
