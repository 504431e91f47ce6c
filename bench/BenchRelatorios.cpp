// The reports at office scale, written as PDF, each beside its floor:
// - the worker listing of 100,000 links in 200 employers;
// - the payroll import's inconsistency listing of 50,000 rows;
// - 1,000 collection guides;
// - the receipts of a guide of 10,000 workers.
// The floor is the listing's rows fetched alone plus QPdfWriter drawing the
// same strings as the report's pages at fixed positions (no layout, no
// cutting), page for page. Figures: seconds of
// the listing model (query and layout), of the pagination and of the PDF, the
// total beside the floor and their ratio, the peak memory (above the resident
// memory at the start of the run: the engine's cache is not the report's)
// beside the floor's,
// and the preview's drawing of page 1 and of the last page at 100%.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ApoioBench.h"
#include "DocumentoRelatorio.h"
#include "FonteRelatorio.h"
#include "SaidaPdf.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelGuiaTotalizadora.h"
#include "reports/RelInconsistencia.h"
#include "reports/RelTrabalhadores.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::bench;
using Relogio = std::chrono::steady_clock;
using U = TUtilitarios;

namespace {

fs::path Pasta() { return PastaBench("relatorios"); }

// A fresh database with the responsible company and the given rows.
std::unique_ptr<TIbxUtils> Banco(const std::string& nome, const std::vector<std::string>& comandos) {
  const fs::path banco = Pasta() / (nome + ".FDB");
  TEsquema::CriarBanco(banco, TEsquema::PastaPadrao(), {});
  auto s = std::make_unique<TIbxUtils>();
  s->CaminhoBanco = banco.string();
  s->PastaLog = Pasta();
  s->Conectar();
  s->IniciarTransacao();
  s->ExecutarSQL(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
      "VALUES (1, 11222333000181, 'ESCRITORIO RESPONSAVEL', 'R')");
  for (const auto& c : comandos) s->ExecutarSQL(c);
  s->ConfirmarTransacao();
  return s;
}

// 200 employers of 500 links each.
std::vector<std::string> Trabalhadores() {
  std::vector<std::string> r;
  for (int e = 0; e < 200; ++e) {
    const std::string inscricao = std::to_string(20000000000000LL + e);
    r.push_back(
        "EXECUTE BLOCK AS DECLARE V INTEGER = 0; DECLARE PIS BIGINT; BEGIN "
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, " +
        inscricao + ", 'EMPRESA " + std::to_string(e) + "', 'E'); WHILE (V < 500) DO BEGIN PIS = 10000000000 + " +
        std::to_string(e * 500) +
        " + V; INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS) VALUES (:PIS, "
        "'TRABALHADOR DE NOME COMPRIDO ' || :PIS, '1234567', '00123'); "
        "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, DT_OPCAO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, " +
        inscricao + ", :PIS, 1, DATE '2015-03-02', DATE '2015-03-02', 'I1', DATE '2024-02-29', 0); V = V + 1; END END");
  }
  return r;
}

std::vector<std::string> Inconsistencias() {
  return {
      "EXECUTE BLOCK AS DECLARE V INTEGER = 0; BEGIN WHILE (V < 50000) DO BEGIN "
      "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, CO_REGISTRO, "
      "NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, "
      "NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
      "CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES ("
      ":V + 1, DECODE(MOD(:V, 3), 0, 93, 1, 372, 201), 1, '40', :V + 2, 'CONTEUDO ' || :V, '1', '11222333000181', "
      "'ESCRITORIO RESPONSAVEL', '1', CAST(20000000000000 + :V / 250 AS VARCHAR(20)), 'EMPRESA ' || (:V / 250), "
      "CAST(10000000000 + :V AS VARCHAR(20)), DATE '2015-03-02', '1', 'TRABALHADOR ' || :V); V = V + 1; END END"};
}

std::string Linha(int i) {
  return U::LinhaDigitavel(U::CodigoBarrasGuia(20000000000000LL + i, datas::CodificarData(2024, 4, 15), 1000 + i,
                                               datas::CodificarData(2024, 4, 1) + datas::CodificarHora(9, 0, 0)));
}

std::string Guia(const std::string& linha, int i) {
  return "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
         "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NU_CEP, "
         "SG_UF_GUIA_TOTALIZADORA, NU_FPAS_GUIA, NU_SIMPLES_GUIA, NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, "
         "DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES (" +
         U::SQLTexto(linha) + ", '202404010900000000000000000001', 1, " + std::to_string(20000000000000LL + i) +
         ", 'EMPRESA " + std::to_string(i) +
         "', 'RUA DAS FLORES 100', 'CENTRO', 'CAMPINAS', 19, 32345678, 13010000, 'SP', 515, 1, 4520001, 1, "
         "3456, '2024-04-15', '2024-04-12', '2024-04-13', " +
         std::to_string(1000 + i) + ")";
}

std::string TrabalhadoresGuia(const std::string& linha, int n) {
  return "EXECUTE BLOCK AS DECLARE V INTEGER = 0; BEGIN WHILE (V < " + std::to_string(n) +
         ") DO BEGIN INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
         "NU_CATEGORIA_GUIA, NO_EMPREGADO, DT_NASCIMENTO, NU_CTPS, NU_SERIE_CTPS, DT_OPCAO, DT_MOVIMENTACAO, "
         "CO_MOVIMENTACAO_GUIA, IC_AVISO_PREVIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
         "VR_AVISO_PREVIO, VR_MULTA_RESCISORIA, VR_DEPOSITO_RESCISAO, VR_JAM_RESCISAO, VR_MULTA_RESCISAO) VALUES (" +
         U::SQLTexto(linha) +
         ", 10000000000 + :V, DATE '2015-03-02', 1, 'TRABALHADOR ' || :V, DATE '1985-03-12', '1234567', '00123', "
         "DATE '2015-03-02', DATE '2024-03-28', 'I1', 2, 2100.00, 1400.00, 2100.00, 1500.00, 112.00, 0.35, 11.20); "
         "V = V + 1; END END";
}

// The texts of each page of the document, as its text cells hold them.
std::vector<std::vector<QString>> TextosPorPagina(const relatorios::TDocumentoRelatorio& documento) {
  const TRelatorio& r = documento.Relatorio();
  std::vector<std::vector<QString>> paginas;
  for (const auto& pagina : r.Paginar()) {
    auto& textos = paginas.emplace_back();
    auto juntar = [&](const TBanda& banda, double inicio, double fim) {
      for (const auto& e : banda.elementos)
        if (e.tipo == TipoElemento::Texto && e.y >= inicio && (e.y < fim || fim >= banda.altura))
          textos.push_back(QString::fromStdString(e.texto));
    };
    juntar(r.cabecalho, 0, r.cabecalho.altura);
    for (const auto& t : pagina.trechos) juntar(*t.banda, t.inicio, t.fim);
  }
  return paginas;
}

// The floor: the listing's rows fetched alone, then the same strings as its
// pages drawn by QPdfWriter at fixed positions (a grid of 8 columns, no layout,
// no cutting), page for page.
double Piso(TIbxUtils& s, const std::string& consulta, const std::vector<std::vector<QString>>& paginas, double& pico) {
  ZerarPicoMemoria();
  const double base = MemoriaMB("VmRSS");
  const auto inicio = Relogio::now();
  {
    auto r = s.AbrirConsulta(consulta);
    QPdfWriter escritor(QString::fromStdString((Pasta() / "piso.pdf").string()));
    escritor.setResolution(relatorios::TSaidaPdf::Resolucao);
    QPainter p(&escritor);
    p.setFont(relatorios::TFonteRelatorio::Fonte(7, false));
    const double coluna = escritor.width() / 8.5, linha = escritor.height() / 100.0;
    bool primeira = true;
    for (const auto& textos : paginas) {
      if (!primeira) escritor.newPage();
      primeira = false;
      for (size_t i = 0; i < textos.size(); ++i)
        p.drawText(QPointF(200 + static_cast<double>(i % 8) * coluna, linha * static_cast<double>(1 + (i / 8) % 99)),
                   textos[i]);
    }
  }
  pico = MemoriaMB("VmHWM") - base;
  return Segundos(Relogio::now() - inicio);
}

// Builds the listing model, paginates it, writes it as PDF and draws its first
// and last pages as the preview does, beside the floor.
void Medir(benchmark::State& state, TIbxUtils& s, const std::function<std::optional<TRelatorio>()>& montar,
           const std::string& consulta) {
  for (auto _ : state) {
    ZerarPicoMemoria();
    const double base = MemoriaMB("VmRSS");
    const auto inicio = Relogio::now();
    auto relatorio = montar();
    if (!relatorio) {
      state.SkipWithError("nada a imprimir");
      return;
    }
    const auto montado = Relogio::now();
    const relatorios::TDocumentoRelatorio documento(std::move(*relatorio));
    const auto paginado = Relogio::now();
    std::string erro;
    if (relatorios::TSaidaPdf::Gravar(documento, Pasta() / "relatorio.pdf", erro) != relatorios::ResultadoPdf::Gravado)
      state.SkipWithError(erro.c_str());
    const auto gravado = Relogio::now();
    const double pico = MemoriaMB("VmHWM") - base;

    // The preview at 100%: the screen's 96 dpi.
    auto pagina = [&](int indice) {
      const auto antes = Relogio::now();
      QImage imagem(static_cast<int>(documento.Relatorio().LarguraPagina() * 96 / 25.4),
                    static_cast<int>(documento.Relatorio().AlturaPagina() * 96 / 25.4), QImage::Format_RGB32);
      imagem.setDotsPerMeterX(static_cast<int>(96 / 0.0254));
      imagem.setDotsPerMeterY(static_cast<int>(96 / 0.0254));
      imagem.fill(Qt::white);
      QPainter p(&imagem);
      documento.DesenharPagina(p, indice);
      return Segundos(Relogio::now() - antes);
    };
    state.counters["previa_pag1_s"] = pagina(0);
    state.counters["previa_ultima_s"] = pagina(documento.Paginas() - 1);

    const double modelo = Segundos(montado - inicio), paginacao = Segundos(paginado - montado),
                 pdf = Segundos(gravado - paginado), total = Segundos(gravado - inicio);
    double picoPiso = 0;
    const double piso = Piso(s, consulta, TextosPorPagina(documento), picoPiso);
    state.counters["paginas"] = documento.Paginas();
    state.counters["modelo_s"] = modelo;
    state.counters["paginacao_s"] = paginacao;
    state.counters["pdf_s"] = pdf;
    state.counters["total_s"] = total;
    state.counters["piso_s"] = piso;
    state.counters["razao"] = total / piso;
    state.counters["pico_MB"] = pico;
    state.counters["pico_piso_MB"] = picoPiso;
    state.counters["razao_pico"] = pico / picoPiso;
  }
}

TEmissao Emissao() {
  TEmissao e;
  e.momento = datas::CodificarData(2024, 4, 10) + datas::CodificarHora(14, 15, 16);
  e.versao = "3.3.15 - 08/03/2024";
  return e;
}

void ListagemTrabalhadores(benchmark::State& state) {
  auto s = Banco("trabalhadores", Trabalhadores());
  Medir(
      state, *s,
      [&]() -> std::optional<TRelatorio> {
        TRelTrabalhadores rel(*s, {}, true);
        if (rel.Montar(OrdemTrabalhadores::Nome, OrdemEmpresas::RazaoSocial, Emissao()) != SituacaoRelatorio::Pronto)
          return std::nullopt;
        return std::move(rel.Relatorio());
      },
      "SELECT EMP.NO_RAZAO_SOCIAL, TRAB.NO_EMPREGADO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
      "VINC.DT_OPCAO, VINC.CO_MOVIMENTACAO, VINC.DT_MOVIMENTACAO_VINCULO FROM ZQMTBG02_EMPRESA EMP "
      "JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND "
      "VINC.NU_INSCRICAO = EMP.NU_INSCRICAO JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
      "ORDER BY EMP.NO_RAZAO_SOCIAL, TRAB.NO_EMPREGADO");
  s->Encerrar();
}

void ListagemInconsistencias(benchmark::State& state) {
  auto s = Banco("inconsistencias", Inconsistencias());
  Medir(
      state, *s,
      [&]() -> std::optional<TRelatorio> {
        TRelInconsistencia rel(*s);
        if (rel.Montar(1, Emissao()) != SituacaoRelatorio::Pronto) return std::nullopt;
        return std::move(rel.Relatorio());
      },
      "SELECT CO_REGISTRO, DE_CONTEUDO_CAMPO, NU_LINHA_ERRO, NU_MENSAGEM, NO_EMPREGADO, CO_PIS_INCONSISTENCIA, "
      "DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO "
      "WHERE NU_ARQUIVO = 1 ORDER BY NU_INCONSISTENCIA");
  s->Encerrar();
}

void Guias(benchmark::State& state) {
  std::vector<std::string> comandos, linhas;
  for (int i = 0; i < 1000; ++i) {
    linhas.push_back(Linha(i));
    comandos.push_back(Guia(linhas.back(), i));
  }
  auto s = Banco("guias", comandos);
  Medir(
      state, *s,
      [&]() -> std::optional<TRelatorio> {
        TRelGuiaTotalizadora rel(*s);
        if (rel.Montar(rel.EntradasDe(linhas), {}, Emissao()) != SituacaoRelatorio::Pronto) return std::nullopt;
        return std::move(rel.Relatorio());
      },
      "SELECT CO_BARRAS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, NU_CEP, NU_INSCRICAO_GUIA, "
      "VR_TOTAL_RECOLHIDO FROM ZQMTBG08_GUIA_TOTALIZADORA ORDER BY CO_BARRAS");
  s->Encerrar();
}

void Recibos(benchmark::State& state) {
  const std::string linha = Linha(0);
  auto s = Banco("recibos", {Guia(linha, 0), TrabalhadoresGuia(linha, 10000)});
  Medir(
      state, *s,
      [&]() -> std::optional<TRelatorio> {
        TREL_Padrao_Recolhimento rel(*s);
        if (rel.Montar(linha, std::nullopt, std::nullopt, Emissao()) != SituacaoRelatorio::Pronto) return std::nullopt;
        return std::move(rel.Relatorio());
      },
      "SELECT T.NO_EMPREGADO, T.NU_PIS_GUIA, T.DT_ADMISSAO_GUIA, T.NU_CTPS, T.VR_REMUNERACAO_RESCISAO, "
      "T.VR_DEPOSITO_RESCISAO, G.NO_RAZAO_SOCIAL, G.NU_INSCRICAO_GUIA FROM ZQMTBG09_GUIA_INDIVIDUAL T "
      "JOIN ZQMTBG08_GUIA_TOTALIZADORA G ON G.CO_BARRAS = T.CO_BARRAS WHERE T.CO_BARRAS = " +
          U::SQLTexto(linha) + " ORDER BY T.NU_PIS_GUIA");
  s->Encerrar();
}

}  // namespace

BENCHMARK(ListagemTrabalhadores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(ListagemInconsistencias)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Guias)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Recibos)->Iterations(1)->Unit(benchmark::kSecond);

// The reports' font and paint devices need a QGuiApplication.
int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
