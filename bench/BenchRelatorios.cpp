// The reports at office scale, written as PDF, each beside its floor:
// - the worker listing of 100,000 links in 200 employers;
// - the payroll import's inconsistency listing of 50,000 rows;
// - 1,000 collection guides;
// - the receipts of a guide of 10,000 workers.
// The floor is the listing's rows fetched alone plus QPdfWriter drawing the
// same strings as the report's pages at fixed positions (no layout, no
// cutting), page for page. The report and its floor each run in a process of
// their own (this program started again), so that the peak of resident memory
// of one is neither inflated nor hidden by what the other left or freed.
// Figures: seconds of the listing model (query and layout), of the pagination
// and of the PDF, the total beside the floor and their ratio, the peak memory
// (above the resident memory once the database is attached and the font and
// the PDF writer have been used once) beside the floor's, and the preview's
// drawing of page 1 and of the last page at 100%.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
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

// The texts of each page of the document, as its text cells hold them, written
// to `arquivo` for the floor's process: per page its count of texts, per text
// its length and its UTF-8 bytes.
void GravarTextos(const relatorios::TDocumentoRelatorio& documento, const fs::path& arquivo) {
  const TRelatorio& r = documento.Relatorio();
  std::ofstream saida(arquivo, std::ios::binary);
  auto numero = [&](uint32_t n) { saida.write(reinterpret_cast<const char*>(&n), sizeof n); };
  const auto paginas = r.Paginar();
  numero(static_cast<uint32_t>(paginas.size()));
  for (const auto& pagina : paginas) {
    std::vector<std::string> textos;
    auto juntar = [&](const TBanda& banda, double inicio, double fim) {
      banda.ParaCadaElemento([&](const TElementoRelatorio& e) {
        if (e.tipo == TipoElemento::Texto && e.y >= inicio && (e.y < fim || fim >= banda.altura))
          textos.push_back(e.texto);
      });
    };
    juntar(r.cabecalho, 0, r.cabecalho.altura);
    for (const auto& t : pagina.trechos) juntar(*t.banda, t.inicio, t.fim);
    numero(static_cast<uint32_t>(textos.size()));
    for (const auto& t : textos) {
      numero(static_cast<uint32_t>(t.size()));
      saida.write(t.data(), static_cast<std::streamsize>(t.size()));
    }
  }
}

std::vector<std::vector<QString>> LerTextos(const fs::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  auto numero = [&] {
    uint32_t n = 0;
    entrada.read(reinterpret_cast<char*>(&n), sizeof n);
    return n;
  };
  std::vector<std::vector<QString>> paginas(numero());
  for (auto& textos : paginas) {
    textos.resize(numero());
    std::string t;
    for (auto& texto : textos) {
      t.resize(numero());
      entrada.read(t.data(), static_cast<std::streamsize>(t.size()));
      texto = QString::fromStdString(t);
    }
  }
  return paginas;
}

// What a measuring process does before its measure, the same for the report and
// the floor: the report font loaded and a page of PDF written, so that neither
// counts the code and caches of the first use; then the freed heap returned.
void Preparar() {
  {
    QPdfWriter escritor(QString::fromStdString((Pasta() / "preparo.pdf").string()));
    escritor.setResolution(relatorios::TSaidaPdf::Resolucao);
    QPainter p(&escritor);
    p.setFont(relatorios::TFonteRelatorio::Fonte(7, false));
    p.drawText(QPointF(200, 200), QStringLiteral("Preparo"));
  }
  malloc_trim(0);
}

// The floor: the listing's rows fetched alone, then the same strings as its
// pages drawn by QPdfWriter at fixed positions (a grid of 8 columns, no layout,
// no cutting), page for page.
void MedirPiso(TIbxUtils& s, const std::string& consulta, const fs::path& textos) {
  const auto paginas = LerTextos(textos);
  Preparar();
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
    for (const auto& pagina : paginas) {
      if (!primeira) escritor.newPage();
      primeira = false;
      for (size_t i = 0; i < pagina.size(); ++i)
        p.drawText(QPointF(200 + static_cast<double>(i % 8) * coluna, linha * static_cast<double>(1 + (i / 8) % 99)),
                   pagina[i]);
    }
  }
  std::printf("piso_s %.6f\npico_piso_MB %.3f\n", Segundos(Relogio::now() - inicio), MemoriaMB("VmHWM") - base);
}

// Builds the listing model, paginates it, writes it as PDF and draws its first
// and last pages as the preview does; then writes its pages' texts for the
// floor.
void MedirRelatorio(const std::function<std::optional<TRelatorio>()>& montar, const fs::path& textos) {
  Preparar();
  ZerarPicoMemoria();
  const double base = MemoriaMB("VmRSS");
  const auto inicio = Relogio::now();
  auto relatorio = montar();
  if (!relatorio) {
    std::printf("erro nada a imprimir\n");
    return;
  }
  const auto montado = Relogio::now();
  const relatorios::TDocumentoRelatorio documento(std::move(*relatorio));
  const auto paginado = Relogio::now();
  std::string erro;
  if (relatorios::TSaidaPdf::Gravar(documento, Pasta() / "relatorio.pdf", erro) != relatorios::ResultadoPdf::Gravado) {
    std::printf("erro %s\n", erro.c_str());
    return;
  }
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
  std::printf("previa_pag1_s %.6f\nprevia_ultima_s %.6f\n", pagina(0), pagina(documento.Paginas() - 1));
  std::printf("paginas %d\nmodelo_s %.6f\npaginacao_s %.6f\npdf_s %.6f\ntotal_s %.6f\npico_MB %.3f\n",
              documento.Paginas(), Segundos(montado - inicio), Segundos(paginado - montado),
              Segundos(gravado - paginado), Segundos(gravado - inicio), pico);
  GravarTextos(documento, textos);
}

TEmissao Emissao() {
  TEmissao e;
  e.momento = datas::CodificarData(2024, 4, 10) + datas::CodificarHora(14, 15, 16);
  e.versao = "3.3.15 - 08/03/2024";
  return e;
}

// A report of the run: its rows, how it is built and the floor's query.
struct TCaso {
  const char* nome;
  std::function<std::vector<std::string>()> comandos;
  std::function<std::optional<TRelatorio>(TIbxUtils&)> montar;
  std::string consulta;
};

const std::vector<TCaso>& Casos() {
  static const std::vector<TCaso> casos = {
      {"trabalhadores", Trabalhadores,
       [](TIbxUtils& s) -> std::optional<TRelatorio> {
         TRelTrabalhadores rel(s, {}, true);
         if (rel.Montar(OrdemTrabalhadores::Nome, OrdemEmpresas::RazaoSocial, Emissao()) != SituacaoRelatorio::Pronto)
           return std::nullopt;
         return std::move(rel.Relatorio());
       },
       "SELECT EMP.NO_RAZAO_SOCIAL, TRAB.NO_EMPREGADO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
       "VINC.DT_OPCAO, VINC.CO_MOVIMENTACAO, VINC.DT_MOVIMENTACAO_VINCULO FROM ZQMTBG02_EMPRESA EMP "
       "JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND "
       "VINC.NU_INSCRICAO = EMP.NU_INSCRICAO JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
       "ORDER BY EMP.NO_RAZAO_SOCIAL, TRAB.NO_EMPREGADO"},
      {"inconsistencias", Inconsistencias,
       [](TIbxUtils& s) -> std::optional<TRelatorio> {
         TRelInconsistencia rel(s);
         if (rel.Montar(1, Emissao()) != SituacaoRelatorio::Pronto) return std::nullopt;
         return std::move(rel.Relatorio());
       },
       "SELECT CO_REGISTRO, DE_CONTEUDO_CAMPO, NU_LINHA_ERRO, NU_MENSAGEM, NO_EMPREGADO, CO_PIS_INCONSISTENCIA, "
       "DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO "
       "WHERE NU_ARQUIVO = 1 ORDER BY NU_INCONSISTENCIA"},
      {"guias",
       [] {
         std::vector<std::string> comandos;
         for (int i = 0; i < 1000; ++i) comandos.push_back(Guia(Linha(i), i));
         return comandos;
       },
       [](TIbxUtils& s) -> std::optional<TRelatorio> {
         std::vector<std::string> linhas;
         for (int i = 0; i < 1000; ++i) linhas.push_back(Linha(i));
         TRelGuiaTotalizadora rel(s);
         if (rel.Montar(rel.EntradasDe(linhas), {}, Emissao()) != SituacaoRelatorio::Pronto) return std::nullopt;
         return std::move(rel.Relatorio());
       },
       "SELECT CO_BARRAS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, NU_CEP, NU_INSCRICAO_GUIA, "
       "VR_TOTAL_RECOLHIDO FROM ZQMTBG08_GUIA_TOTALIZADORA ORDER BY CO_BARRAS"},
      {"recibos",
       [] {
         return std::vector<std::string>{Guia(Linha(0), 0), TrabalhadoresGuia(Linha(0), 10000)};
       },
       [](TIbxUtils& s) -> std::optional<TRelatorio> {
         TREL_Padrao_Recolhimento rel(s);
         if (rel.Montar(Linha(0), std::nullopt, std::nullopt, Emissao()) != SituacaoRelatorio::Pronto)
           return std::nullopt;
         return std::move(rel.Relatorio());
       },
       "SELECT T.NO_EMPREGADO, T.NU_PIS_GUIA, T.DT_ADMISSAO_GUIA, T.NU_CTPS, T.VR_REMUNERACAO_RESCISAO, "
       "T.VR_DEPOSITO_RESCISAO, G.NO_RAZAO_SOCIAL, G.NU_INSCRICAO_GUIA FROM ZQMTBG09_GUIA_INDIVIDUAL T "
       "JOIN ZQMTBG08_GUIA_TOTALIZADORA G ON G.CO_BARRAS = T.CO_BARRAS WHERE T.CO_BARRAS = " +
           U::SQLTexto(Linha(0)) + " ORDER BY T.NU_PIS_GUIA"},
  };
  return casos;
}

const TCaso& Caso(const std::string& nome) {
  for (const auto& c : Casos())
    if (nome == c.nome) return c;
  throw std::invalid_argument("caso desconhecido: " + nome);
}

// Runs this program again to take one measure ("relatorio" or "piso") of a
// case in a process of its own, and answers the figures it prints.
std::map<std::string, std::string> MedirEmProcesso(const std::string& medida, const TCaso& caso) {
  const std::string comando =
      fs::read_symlink("/proc/self/exe").string() + " --medir=" + medida + " " + caso.nome + " " + Pasta().string();
  std::map<std::string, std::string> figuras;
  FILE* saida = popen(comando.c_str(), "r");
  if (!saida) return figuras;
  char linha[512];
  while (std::fgets(linha, sizeof linha, saida)) {
    std::istringstream campos(linha);
    std::string chave, valor;
    campos >> chave;
    std::getline(campos >> std::ws, valor);
    figuras[chave] = valor;
  }
  if (pclose(saida) != 0 && !figuras.count("erro")) figuras["erro"] = "o processo de medida falhou";
  return figuras;
}

// The report beside its floor, each measured in a process of its own, so that
// the peak of resident memory of one is not hidden by memory the other freed.
void Medir(benchmark::State& state, const char* nome) {
  const TCaso& caso = Caso(nome);
  Banco(caso.nome, caso.comandos())->Encerrar();
  for (auto _ : state) {
    auto relatorio = MedirEmProcesso("relatorio", caso);
    if (relatorio.count("erro")) {
      state.SkipWithError(relatorio["erro"].c_str());
      return;
    }
    auto piso = MedirEmProcesso("piso", caso);
    if (piso.count("erro")) {
      state.SkipWithError(piso["erro"].c_str());
      return;
    }
    for (const auto& figuras : {relatorio, piso})
      for (const auto& [chave, valor] : figuras) state.counters[chave] = std::stod(valor);
    state.counters["razao"] = state.counters["total_s"] / state.counters["piso_s"];
    state.counters["razao_pico"] = state.counters["pico_MB"] / state.counters["pico_piso_MB"];
  }
}

// One measure in this process (see MedirEmProcesso): argv is the measure, the
// case and the working folder that holds the case's database.
int MedirAqui(char** argv) {
  const std::string medida = argv[1] + std::strlen("--medir=");
  const TCaso& caso = Caso(argv[2]);
  const fs::path pasta = argv[3];
  TIbxUtils s;
  s.CaminhoBanco = (pasta / (std::string(caso.nome) + ".FDB")).string();
  s.PastaLog = Pasta();
  s.Conectar();
  const fs::path textos = pasta / (std::string(caso.nome) + ".textos");
  if (medida == "piso")
    MedirPiso(s, caso.consulta, textos);
  else
    MedirRelatorio([&] { return caso.montar(s); }, textos);
  s.Encerrar();
  return 0;
}

void ListagemTrabalhadores(benchmark::State& state) { Medir(state, "trabalhadores"); }
void ListagemInconsistencias(benchmark::State& state) { Medir(state, "inconsistencias"); }
void Guias(benchmark::State& state) { Medir(state, "guias"); }
void Recibos(benchmark::State& state) { Medir(state, "recibos"); }

}  // namespace

BENCHMARK(ListagemTrabalhadores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(ListagemInconsistencias)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Guias)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Recibos)->Iterations(1)->Unit(benchmark::kSecond);

// The reports' font and paint devices need a QGuiApplication.
int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (argc == 4 && std::strncmp(argv[1], "--medir=", 8) == 0) return MedirAqui(argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
