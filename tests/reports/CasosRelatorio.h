// Every printed report for the report tests: the rows that make each one list
// something (the columns that select them fixed, every other column filled with
// one kind of value, from NULLs to hostile texts) and how it is built; a page
// device at the PDF writer's resolution that records the texts drawn; and the
// suite fixture owning the QGuiApplication the reports' font needs.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSizeF>
#include <QString>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SaidaPdf.h"
#include "persistence/IbxUtils.h"
#include "reports/Emissao.h"
#include "reports/Relatorio.h"

namespace tuvo::teste {

// ------------------------------------------------------------- the rows

// What the columns not fixed by a case hold: NULLs (or the least value where a
// column is required), texts at the column's length up to 500 characters and
// the highest amounts, "MOTIVO:" repeated and the lowest amounts, non-digits in
// digit fields, one-character texts.
enum class Hostil { Nulos, TextosLongos, MotivoRepetido, NaoDigitos, Curtos };
std::string NomeHostil(Hostil h);

// A row of a table: the columns that make the report select it, fixed; every
// other column of the kind given.
struct TLinhaFixa {
  std::string tabela;
  std::map<std::string, std::string> fixos;  // column -> SQL literal
};
// The INSERT of the row.
std::string Inserir(TIbxUtils& sessao, const TLinhaFixa& linha, Hostil h);

// ------------------------------------------------------------- the reports

using TMontagem = std::function<std::optional<TRelatorio>(TIbxUtils&, const TEmissao&)>;

struct TCasoRelatorio {
  const char* nome;
  std::vector<TLinhaFixa> linhas;
  TMontagem montar;
};
const std::vector<TCasoRelatorio>& CasosRelatorio();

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
  static constexpr int Dpi = relatorios::TSaidaPdf::Resolucao;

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

// The reports' font and paint devices need a QGuiApplication: one for the
// suite, on the offscreen platform, gone before the process's own teardown.
template <class P>
class TTesteRelatorioQt : public ::testing::TestWithParam<P> {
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

}  // namespace tuvo::teste
