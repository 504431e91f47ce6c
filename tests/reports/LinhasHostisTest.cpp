// Hostile rows through every report: each report's tables get rows whose key
// and selection columns pick them and whose every other column holds one kind of
// hostility, read from the database's own column list (NULLs, texts at the
// column's length up to 500 characters, "MOTIVO:" repeated, non-digits in digit
// fields, one-character texts such as a 372 content shorter than six, extreme
// amounts, dates at both ends of the range). The listing is built, each page is
// drawn onto a recording device and every text drawn must lie inside a text cell
// of the laid-out page, and the whole report is written as PDF.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DocumentoRelatorio.h"
#include "SaidaPdf.h"
#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Empresa.h"
#include "persistence/Utilitarios.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelAlteracaoCadastral.h"
#include "reports/RelArquivosEnviados.h"
#include "reports/RelEmpresas.h"
#include "reports/RelGuiaTotalizadora.h"
#include "reports/RelInconsistencia.h"
#include "reports/RelInconsistenciaFechamento.h"
#include "reports/RelOcorrenciaChaveIdentificacao.h"
#include "reports/RelOcorrenciaSaldo.h"
#include "reports/RelSaldoEmpresa.h"
#include "reports/RelSaldoTrabalhador.h"
#include "reports/RelTrabalhadores.h"
#include "support/BancoTeste.h"
#include "support/ColunasTabela.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::relatorios;
using U = TUtilitarios;

namespace {

// ------------------------------------------------------------- the rows

enum class Hostil { Nulos, TextosLongos, MotivoRepetido, NaoDigitos, Curtos };

using teste::TColunaTabela;

std::string Repetir(const std::string& padrao, int comprimento) {
  std::string r;
  const size_t n = static_cast<size_t>(std::min(comprimento, 500));
  while (r.size() < n) r += padrao;
  return r.substr(0, n);
}

// The SQL literal of the hostility for a column of that type.
std::string ValorHostil(const TColunaTabela& c, Hostil h) {
  const bool texto = c.tipo == 14 || c.tipo == 37;
  const bool inteiro = c.tipo == 7 || c.tipo == 8 || c.tipo == 16;
  const bool data = c.tipo == 12;
  const bool momento = c.tipo == 35;
  if (h == Hostil::Nulos && !c.obrigatoria) return "NULL";
  if (texto) {
    switch (h) {
      case Hostil::Nulos:
        return "''";
      case Hostil::TextosLongos:
        return U::SQLTexto(Repetir("W", c.tamanho));
      case Hostil::MotivoRepetido:
        return U::SQLTexto(Repetir("MOTIVO: ", c.tamanho));
      case Hostil::NaoDigitos:
        return U::SQLTexto(Repetir("9X-8/7.A ", c.tamanho));
      case Hostil::Curtos:
        return "'1'";
    }
  }
  if (inteiro) {
    // The widest amounts both ways; a NUMERIC(18,2) holds 16 digits and cents.
    const std::string maximo = c.tipo == 7    ? "32767"
                               : c.tipo == 8  ? "2147483647"
                               : c.escala > 0 ? "9999999999999999.99"
                                              : "999999999999999999";
    switch (h) {
      case Hostil::TextosLongos:
        return maximo;
      case Hostil::MotivoRepetido:
        return "-" + maximo;
      case Hostil::NaoDigitos:
        return "-1";
      case Hostil::Nulos:
      case Hostil::Curtos:
        return "0";
    }
  }
  if (data || momento) {
    const char* dia = h == Hostil::TextosLongos     ? "9999-12-31"
                      : h == Hostil::MotivoRepetido ? "0001-01-01"
                      : h == Hostil::NaoDigitos     ? "1899-12-30"
                                                    : "1900-01-01";
    return std::string("'") + dia + (momento ? " 23:59:59" : "") + "'";
  }
  return h == Hostil::Nulos ? "NULL" : "0";
}

// A row of a table: the columns that make the report select it, fixed; every
// other column hostile.
struct TLinhaFixa {
  std::string tabela;
  std::map<std::string, std::string> fixos;  // column -> SQL literal
};

std::string Inserir(TIbxUtils& sessao, const TLinhaFixa& l, Hostil h) {
  std::string nomes, valores;
  for (const auto& c : teste::ColunasDaTabela(sessao, l.tabela)) {
    const auto fixo = l.fixos.find(c.nome);
    nomes += (nomes.empty() ? "" : ", ") + c.nome;
    valores += (valores.empty() ? "" : ", ") + (fixo != l.fixos.end() ? fixo->second : ValorHostil(c, h));
  }
  return "INSERT INTO " + l.tabela + " (" + nomes + ") VALUES (" + valores + ")";
}

// ------------------------------------------------------------- the reports

const std::string kCnpj = "11222333000181";
const std::string kPis = "12345678919";
const std::string kAdmissao = "'2010-01-04'";
const std::string kArquivo = "'202403011030150001234567890123'";
const std::string kLinha = U::LinhaDigitavel(
    U::CodigoBarrasGuia(11222333000181, datas::CodificarData(2024, 3, 15), 1234.56, datas::CodificarData(2024, 3, 1)));

using TMontagem = std::function<std::optional<TRelatorio>(TIbxUtils&, const TEmissao&)>;

struct TCasoRelatorio {
  const char* nome;
  std::vector<TLinhaFixa> linhas;
  TMontagem montar;
};

template <class R>
std::optional<TRelatorio> SePronto(SituacaoRelatorio s, R& rel) {
  if (s != SituacaoRelatorio::Pronto) return std::nullopt;
  return std::move(rel.Relatorio());
}

TLinhaFixa Empresa() {
  return {"ZQMTBG02_EMPRESA", {{"NU_TIPO_INSO_EMPRA", "1"}, {"NU_INSCRICAO", kCnpj}, {"IC_ESTADO_EMPRESA", "'E'"}}};
}
// The responsible company, whose data every listing's heading prints.
TLinhaFixa Responsavel() {
  return {"ZQMTBG02_EMPRESA",
          {{"NU_TIPO_INSO_EMPRA", "2"}, {"NU_INSCRICAO", "1234567890"}, {"IC_ESTADO_EMPRESA", "'R'"}}};
}
TLinhaFixa Empregado() { return {"ZQMTBG03_EMPREGADO", {{"NU_PIS", kPis}}}; }
TLinhaFixa Vinculo() {
  return {"ZQMTBG04_VINCULO_EMPREGATICIO",
          {{"NU_TIPO_INSO_EMPRA", "1"},
           {"NU_INSCRICAO", kCnpj},
           {"NU_PIS", kPis},
           {"NU_CATEGORIA", "1"},
           {"DT_ADMISSAO_VINCULO", kAdmissao},
           {"IC_ESTADO_MOVIMENTO", "0"}}};
}
TLinhaFixa Conta(const std::string& situacaoConta) {
  return {"ZQMTBG10_CONTA_EMPREGADO_VELK",
          {{"NU_TIPO_INSO_EMPRA", "1"},
           {"NU_INSCRICAO", kCnpj},
           {"NU_PIS", kPis},
           {"NU_CATEGORIA", "1"},
           {"DT_ADMISSAO_VINCULO", kAdmissao},
           {"NU_SITUACAO_CONTA_EMPRESA", "0"},
           {"NU_SITUACAO_CONTA_EMPREGADO", situacaoConta}}};
}
std::vector<TLinhaFixa> Guias(const std::string& codigo) {
  return {{"ZQMTBG08_GUIA_TOTALIZADORA", {{"CO_BARRAS", U::SQLTexto(codigo)}}},
          {"ZQMTBG09_GUIA_INDIVIDUAL", {{"CO_BARRAS", U::SQLTexto(codigo)}, {"NU_PIS_GUIA", kPis}}}};
}
std::vector<TLinhaFixa> Inconsistencias(int tipo) {
  std::vector<TLinhaFixa> r;
  int n = 0;
  for (const char* mensagem : {"372", "201", "93", "109"})
    r.push_back({"ZQMTBG18_INCONSISTENCIA_ARQUIVO",
                 {{"NU_INCONSISTENCIA", std::to_string(++n)},
                  {"NU_ARQUIVO", std::to_string(tipo)},
                  {"NU_MENSAGEM", mensagem}}});
  return r;
}
std::vector<TLinhaFixa> ArquivoEnviado(int tipo) {
  const std::map<std::string, std::string> chave = {
      {"NU_IDENTIFICADOR_ARQUIVO", kArquivo}, {"NU_TIPO_INSCRICAO_ENVIO", "1"}, {"NU_INSCRICAO_ENVIO", kCnpj}};
  return {{"ZQMTBG13_ARQUIVO", {{"NU_IDENTIFICADOR_ARQUIVO", kArquivo}, {"NU_ARQUIVO", std::to_string(tipo)}}},
          {"ZQMTBG15_ENVIO_EMPRESA", chave},
          {"ZQMTBG16_ENVIO_EMPREGADO", chave}};
}

TMontagem MontarInconsistencias(int tipo) {
  return [tipo](TIbxUtils& s, const TEmissao& e) {
    TRelInconsistencia rel(s);
    return SePronto(rel.Montar(tipo, e), rel);
  };
}
TMontagem MontarArquivoEnviado() {
  return [](TIbxUtils& s, const TEmissao& e) {
    TRelArquivosEnviados rel(s);
    return SePronto(rel.Montar("202403011030150001234567890123", {}, std::nullopt, e), rel);
  };
}

std::vector<TCasoRelatorio> Casos() {
  auto guia = [](const std::string& codigo) {
    return [codigo](TIbxUtils& s, const TEmissao& e) {
      TRelGuiaTotalizadora rel(s);
      return SePronto(rel.Montar(rel.EntradasDe({codigo}), {}, e), rel);
    };
  };
  return {
      {"Guide", Guias(kLinha), guia(kLinha)},
      {"GuideOfALineThatDoesNotCheck", Guias("GUIA-PROVISORIA"), guia("GUIA-PROVISORIA")},
      {"Receipt", Guias(kLinha),
       [](TIbxUtils& s, const TEmissao& e) {
         TREL_Padrao_Recolhimento rel(s);
         return SePronto(rel.Montar(kLinha, std::nullopt, std::nullopt, e), rel);
       }},
      {"PayrollInconsistencies", Inconsistencias(1), MontarInconsistencias(1)},
      {"BalanceInconsistencies", Inconsistencias(2), MontarInconsistencias(2)},
      {"GuideInconsistencies", Inconsistencias(4), MontarInconsistencias(4)},
      {"ProcessedGuideInconsistencies", Inconsistencias(5), MontarInconsistencias(5)},
      {"ClosingInconsistencies", Inconsistencias(3),
       [](TIbxUtils& s, const TEmissao& e) {
         TRelInconsistenciaFechamento rel(s);
         return SePronto(rel.Montar(e), rel);
       }},
      {"Workers",
       {Empresa(), Empregado(), Vinculo()},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelTrabalhadores rel(s, {}, true);
         return SePronto(rel.Montar(OrdemTrabalhadores::Nome, OrdemEmpresas::RazaoSocial, e), rel);
       }},
      {"Companies",
       {Empresa(), Responsavel()},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelEmpresas rel(s);
         return SePronto(rel.Montar(e), rel);
       }},
      {"CadastralChanges",
       {Empresa(),
        Empregado(),
        {"ZQMTBG05_ALTERACAO_CADASTRAL",
         {{"NU_TIPO_INSO_EMPRA", "1"},
          {"NU_INSCRICAO", kCnpj},
          {"NU_PIS", kPis},
          {"NU_CATEGORIA", "1"},
          {"NU_TIPO_ALTERACAO", "1"},
          {"IC_CONFIRMACAO", "'S'"}}}},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelAlteracaoCadastral rel(s);
         return SePronto(rel.Montar(e), rel);
       }},
      {"SentRescissionFile", ArquivoEnviado(3), MontarArquivoEnviado()},
      {"SentFileToSend", ArquivoEnviado(9), MontarArquivoEnviado()},
      {"SentResendRequest", ArquivoEnviado(6), MontarArquivoEnviado()},
      {"SentBalanceRequest", ArquivoEnviado(7), MontarArquivoEnviado()},
      {"KeyOccurrences",
       {{"ZQMTBG19_RESPONSAVEL_HMLGO", {{"NU_IDENTIFICADOR_ARQUIVO", kArquivo}}},
        {"ZQMTBG20_EMPRESA_HMLGO", {{"NU_IDENTIFICADOR_ARQUIVO", kArquivo}, {"NU_LINHA_ARQUIVO_EMPRESA", "2"}}},
        {"ZQMTBG21_EMPREGADO_HMLGO",
         {{"NU_IDENTIFICADOR_ARQUIVO", kArquivo},
          {"NU_LINHA_ARQUIVO_EMPRESA", "2"},
          {"NU_LINHA_ARQUIVO_EMPREGADO", "3"}}}},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelOcorrenciaChaveIdentificacao rel(s);
         return SePronto(rel.Montar("202403011030150001234567890123", {}, {}, {}, e), rel);
       }},
      {"CompanyBalance",
       {Empresa(), Empregado(), Vinculo(), Conta("1")},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelSaldoEmpresa rel(s);
         return SePronto(rel.Montar(1, std::stoll(kCnpj), {OrdemSaldos::Nome}, e), rel);
       }},
      {"WorkerBalance",
       {Empresa(), Empregado(), Vinculo(), Conta("1")},
       [](TIbxUtils& s, const TEmissao& e) -> std::optional<TRelatorio> {
         const TChaveVinculo vinculo(1, std::stoll(kCnpj), std::stoll(kPis), 1, datas::CodificarData(2010, 1, 4));
         TContaSaldoTrabalhador conta(s);
         conta.CarregaRelacionados = false;
         conta.DefinirChave(vinculo);
         TEmpresa empresa(s);
         if (!conta.CarregarPorVinculo({0, 1, 2, 3}) || !conta.TemRegistro() || !empresa.Carregar(1, vinculo.Inscricao))
           return std::nullopt;
         return TRelSaldoTrabalhador::Montar(TDadosSaldoTrabalhador::De(conta, empresa.RazaoSocial), e);
       }},
      {"BalanceOccurrences",
       {Empresa(), Empregado(), Vinculo(), Conta("2")},
       [](TIbxUtils& s, const TEmissao& e) {
         TRelOcorrenciaSaldo rel(s);
         return SePronto(rel.Montar(std::nullopt, e), rel);
       }},
  };
}

// ------------------------------------------------------------- the drawing

// A page-sized paint device at the PDF writer's resolution that keeps, of what
// is painted on it, only the texts: where each starts, its baseline and its
// advance as laid out by Qt.
class TPaginaGravada : public QPaintDevice {
 public:
  struct TTexto {
    QPointF base;
    double largura = 0;
    QString texto;
  };

  explicit TPaginaGravada(QSizeF mm) : mm_(mm) {}
  QPaintEngine* paintEngine() const override { return &motor_; }
  const std::vector<TTexto>& Textos() const { return motor_.textos; }
  static constexpr int Dpi = TSaidaPdf::Resolucao;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return static_cast<int>(mm_.width() * Dpi / 25.4);
      case PdmHeight:
        return static_cast<int>(mm_.height() * Dpi / 25.4);
      case PdmWidthMM:
        return static_cast<int>(mm_.width());
      case PdmHeightMM:
        return static_cast<int>(mm_.height());
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default:
        return Dpi;
    }
  }

 private:
  class TMotor : public QPaintEngine {
   public:
    TMotor() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      textos.push_back({p, item.width(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }
    std::vector<TTexto> textos;
  };
  QSizeF mm_;
  mutable TMotor motor_;
};

// The rectangles (mm on the page) of the text cells of page `indice`: where the
// layout allows text to be drawn.
std::vector<QRectF> CelulasDaPagina(const TRelatorio& r, const std::vector<TPagina>& paginas, size_t indice) {
  std::vector<QRectF> celulas;
  auto juntar = [&](const TBanda& banda, double x0, double y0, double inicio, double fim) {
    banda.ParaCadaElemento([&](const TElementoRelatorio& e) {
      if (e.tipo != TipoElemento::Texto && e.tipo != TipoElemento::Pagina && e.tipo != TipoElemento::Logo) return;
      if (e.y < inicio || (e.y >= fim && fim < banda.altura)) return;
      celulas.emplace_back(x0 + e.x, y0 + e.y - inicio, e.largura, e.altura);
    });
  };
  juntar(r.cabecalho, r.margens.esquerda, r.margens.topo, 0, r.cabecalho.altura);
  const double yCorpo = r.margens.topo + r.cabecalho.altura;
  for (const auto& t : paginas[indice].trechos) juntar(*t.banda, r.margens.esquerda, yCorpo + t.y, t.inicio, t.fim);
  return celulas;
}

std::string Nome(Hostil h) {
  switch (h) {
    case Hostil::Nulos:
      return "Nulls";
    case Hostil::TextosLongos:
      return "LongTextsAndHighestValues";
    case Hostil::MotivoRepetido:
      return "RepeatedMotivoAndLowestValues";
    case Hostil::NaoDigitos:
      return "NonDigits";
    case Hostil::Curtos:
      return "OneCharacterTexts";
  }
  return {};
}

// The reports' font and paint devices need a QGuiApplication: one for the
// suite, on the offscreen platform, gone before the process's own teardown.
class HostileRows : public ::testing::TestWithParam<std::tuple<size_t, Hostil>> {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "tuvo_tests";
    static char* argv[] = {nome, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    aplicacao_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  static void TearDownTestSuite() { aplicacao_.reset(); }

 private:
  static inline std::unique_ptr<QGuiApplication> aplicacao_;
};

TEST_P(HostileRows, ListAndDrawWithEveryTextInsideItsCell) {
  const auto& [indice, hostil] = GetParam();
  const TCasoRelatorio caso = Casos()[indice];
  teste::TBancoTeste banco(teste::NomeTesteAtual());
  for (const auto& l : caso.linhas) ASSERT_NO_THROW(banco.Executar(Inserir(banco.Sessao(), l, hostil))) << l.tabela;

  TEmissao emissao;
  emissao.momento = datas::CodificarData(2024, 3, 5) + datas::CodificarHora(14, 15, 16);
  emissao.versao = "1.0 de 01/03/2024";
  std::optional<TRelatorio> relatorio;
  ASSERT_NO_THROW(relatorio = caso.montar(banco.Sessao(), emissao));
  ASSERT_TRUE(relatorio) << "nothing listed; last database error: " << banco.Sessao().UltimaMensagemErro();

  const TDocumentoRelatorio documento(std::move(*relatorio));
  const TRelatorio& r = documento.Relatorio();
  const auto paginas = r.Paginar();
  ASSERT_EQ(static_cast<int>(paginas.size()), documento.Paginas());
  constexpr double kFolga = 0.2;  // mm: rounding of positions to the device grid
  constexpr double pxPorMm = TPaginaGravada::Dpi / 25.4;
  for (int i = 0; i < documento.Paginas(); ++i) {
    TPaginaGravada pagina(QSizeF(r.LarguraPagina(), r.AlturaPagina()));
    {
      QPainter p(&pagina);
      ASSERT_NO_THROW(documento.DesenharPagina(p, i));
    }
    const auto celulas = CelulasDaPagina(r, paginas, static_cast<size_t>(i));
    ASSERT_FALSE(pagina.Textos().empty());
    for (const auto& t : pagina.Textos()) {
      const double x = t.base.x() / pxPorMm, y = t.base.y() / pxPorMm, fim = x + t.largura / pxPorMm;
      const bool dentro = std::any_of(celulas.begin(), celulas.end(), [&](const QRectF& c) {
        return x >= c.left() - kFolga && fim <= c.right() + kFolga && y >= c.top() - kFolga && y <= c.bottom() + kFolga;
      });
      EXPECT_TRUE(dentro) << "page " << i + 1 << ": \"" << t.texto.toStdString() << "\" at " << x << "-" << fim
                          << " mm, baseline " << y << " mm";
    }
  }

  std::string erro;
  EXPECT_EQ(TSaidaPdf::Gravar(documento, banco.Pasta() / "relatorio.pdf", erro), ResultadoPdf::Gravado) << erro;
}

INSTANTIATE_TEST_SUITE_P(EveryReport, HostileRows,
                         ::testing::Combine(::testing::Range<size_t>(0, Casos().size()),
                                            ::testing::Values(Hostil::Nulos, Hostil::TextosLongos,
                                                              Hostil::MotivoRepetido, Hostil::NaoDigitos,
                                                              Hostil::Curtos)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, Hostil>>& i) {
                           return std::string(Casos()[std::get<0>(i.param)].nome) + "_" + Nome(std::get<1>(i.param));
                         });

}  // namespace
