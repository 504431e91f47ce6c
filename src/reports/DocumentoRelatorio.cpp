#include "DocumentoRelatorio.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainterPath>
#include <QVarLengthArray>
#include <map>
#include <utility>
#include <vector>

#include "FonteRelatorio.h"

namespace tuvo::relatorios {

namespace {

constexpr double kEspessuraLinha = 0.2;  // mm

// Fonts and their metrics of one page drawing, by size and weight.
class TFontes {
 public:
  explicit TFontes(QPaintDevice* dispositivo) : dispositivo_(dispositivo) {}
  const std::pair<QFont, QFontMetricsF>& De(double pontos, bool negrito) {
    const auto chave = std::make_pair(pontos, negrito);
    auto p = fontes_.find(chave);
    if (p == fontes_.end()) {
      QFont f = TFonteRelatorio::Fonte(pontos, negrito);
      p = fontes_.emplace(chave, std::make_pair(f, QFontMetricsF(f, dispositivo_))).first;
    }
    return p->second;
  }

 private:
  QPaintDevice* dispositivo_;
  std::map<std::pair<double, bool>, std::pair<QFont, QFontMetricsF>> fontes_;
};

// The lines of a wrapping cell: its own line breaks, then words carried to the
// next line when they do not fit, a word longer than the cell cut. Each line
// with its width as measured, negative when it may not fit (a word longer than
// the cell).
std::vector<std::pair<QString, double>> Quebrar(const QString& texto, const QFontMetricsF& m, double largura) {
  std::vector<std::pair<QString, double>> linhas;
  for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
    // A paragraph that fits whole is its own line (what the word loop below
    // gives it, except that the loop drops leading blanks): measured once.
    if (!paragrafo.startsWith(QLatin1Char(' '))) {
      const double medida = m.horizontalAdvance(paragrafo);
      if (medida <= largura) {
        linhas.emplace_back(paragrafo, medida);
        continue;
      }
    }
    QString atual;
    double medidaAtual = 0;
    for (const QString& palavra : paragrafo.split(QLatin1Char(' '))) {
      const QString tentativa = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
      const double medida = m.horizontalAdvance(tentativa);
      if (medida <= largura || atual.isEmpty()) {
        atual = tentativa;
        medidaAtual = medida <= largura ? medida : -1;
      } else {
        linhas.emplace_back(atual, medidaAtual);
        atual = palavra;
        medidaAtual = m.horizontalAdvance(palavra);
        if (medidaAtual > largura) medidaAtual = -1;
      }
    }
    linhas.emplace_back(atual, atual.isEmpty() ? 0 : medidaAtual);
  }
  return linhas;
}

// Cortar, also giving in `medida` the width of the text it answers when that
// was measured (negative otherwise): a text whose every character would fit at
// the font's widest advance fits without being measured.
QString CortarMedindo(const QString& texto, const QFontMetricsF& metricas, double largura, double& medida) {
  medida = -1;
  if (static_cast<double>(texto.size()) * metricas.maxWidth() <= largura) return texto;
  medida = metricas.horizontalAdvance(texto);
  if (medida <= largura) return texto;
  medida = -1;
  return TDocumentoRelatorio::Cortar(texto, metricas, largura);
}

void DesenharLogo(QPainter& p, const QRectF& r, TFontes& fontes, double pxPorMm) {
  p.save();
  p.setPen(QPen(Qt::black, kEspessuraLinha * pxPorMm));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r, r.height() * 0.15, r.height() * 0.15);
  // Three rising bars and the program's name.
  const double u = r.height() / 6;
  p.setBrush(Qt::black);
  for (int i = 0; i < 3; ++i)
    p.drawRect(QRectF(r.left() + u * (1 + i * 1.2), r.bottom() - u * (1.5 + i), u * 0.8, u * (1 + i)));
  p.setBrush(Qt::NoBrush);
  const auto& [fonte, metricas] = fontes.De(r.height() / pxPorMm / 25.4 * 72 * 0.3, true);
  p.setFont(fonte);
  p.drawText(QRectF(r.left() + u * 5, r.top(), r.width() - u * 5.5, r.height()), Qt::AlignCenter,
             QStringLiteral("TUVO"));
  p.restore();
}

}  // namespace

TDocumentoRelatorio::TDocumentoRelatorio(TRelatorio relatorio) : relatorio_(std::move(relatorio)) {
  paginas_ = relatorio_.Paginar();
}

QPageLayout TDocumentoRelatorio::Layout() const {
  const QPageSize tamanho(relatorio_.formato == FormatoPagina::Carta ? QPageSize::Letter : QPageSize::A4);
  return QPageLayout(tamanho,
                     relatorio_.orientacao == Orientacao::Retrato ? QPageLayout::Portrait : QPageLayout::Landscape,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString TDocumentoRelatorio::Cortar(const QString& texto, const QFontMetricsF& metricas, double largura) {
  if (metricas.horizontalAdvance(texto) <= largura) return texto;
  qsizetype baixo = 0;
  qsizetype alto = texto.size();
  while (baixo < alto) {
    const qsizetype meio = (baixo + alto + 1) / 2;
    if (metricas.horizontalAdvance(texto.left(meio)) <= largura)
      baixo = meio;
    else
      alto = meio - 1;
  }
  return texto.left(baixo);
}

void TDocumentoRelatorio::DesenharPagina(QPainter& p, int indice) const {
  if (indice < 0 || indice >= Paginas()) return;
  QPaintDevice* dispositivo = p.device();
  const double pxPorMm = dispositivo->logicalDpiX() / 25.4;
  TFontes fontes(dispositivo);
  const TMargens& m = relatorio_.margens;
  const QPen caneta(Qt::black, kEspessuraLinha * pxPorMm);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);

  // Draws the elements of band part [inicio, fim) with the part's top at y0 mm.
  auto desenhar = [&](const TBanda& banda, double x0, double y0, double inicio, double fim) {
    banda.ParaCadaElemento([&](const TElementoRelatorio& e) {
      // Each element belongs to the part that holds its top; the last part takes
      // whatever lies at or below the band's foot.
      if (e.y < inicio || (e.y >= fim && fim < banda.altura)) return;
      const double x = x0 + e.x;
      const double y = y0 + e.y - inicio;
      const QRectF r(x * pxPorMm, y * pxPorMm, e.largura * pxPorMm, e.altura * pxPorMm);
      switch (e.tipo) {
        case TipoElemento::Texto:
        case TipoElemento::Pagina: {
          const auto& [fonte, metricas] = fontes.De(e.tamanho, e.negrito);
          p.setFont(fonte);
          // The rules' pen: text takes only its colour, and the painter (the
          // PDF's graphics state) does not change between a text and a rule.
          p.setPen(caneta);
          const QString texto = QString::fromStdString(
              e.tipo == TipoElemento::Pagina ? TElementoRelatorio::TextoPagina(e.texto, indice + 1, Paginas())
                                             : e.texto);
          // Placed here rather than by drawText's rectangle and flags, which
          // lays every cell out again: the cut text on its baseline, centred
          // in the height of its line, at the side of its alignment.
          auto linha = [&](const QString& cortado, double medida, double topo, double altura) {
            double xTexto = r.left();
            if (e.alinhamento != Alinhamento::Esquerda) {
              const double sobra = r.width() - (medida >= 0 ? medida : metricas.horizontalAdvance(cortado));
              xTexto += e.alinhamento == Alinhamento::Centro ? sobra / 2 : sobra;
            }
            p.drawText(QPointF(xTexto, topo + (altura - metricas.height()) / 2 + metricas.ascent()), cortado);
          };
          if (e.quebraLinhas) {
            double yl = r.top();
            for (const auto& [trecho, medida] : Quebrar(texto, metricas, r.width())) {
              if (yl + metricas.height() > r.bottom() + 0.5) break;
              if (medida >= 0)
                linha(trecho, medida, yl, metricas.height());
              else
                linha(Cortar(trecho, metricas, r.width()), -1, yl, metricas.height());
              yl += metricas.height();
            }
          } else {
            QString umaLinha = texto;
            umaLinha.replace(QLatin1Char('\n'), QLatin1Char(' '));
            double medida = -1;
            const QString cortado = CortarMedindo(umaLinha, metricas, r.width(), medida);
            linha(cortado, medida, r.top(), r.height());
          }
          break;
        }
        case TipoElemento::Linha: {
          QPen c = caneta;
          if (e.tracejado) c.setStyle(Qt::DashLine);
          p.setPen(c);
          p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left() + r.width(), r.top() + r.height()));
          break;
        }
        case TipoElemento::Retangulo:
          p.setPen(caneta);
          p.setBrush(Qt::NoBrush);
          p.drawRect(r);
          break;
        case TipoElemento::Logo:
          DesenharLogo(p, r, fontes, pxPorMm);
          break;
        case TipoElemento::Barras: {
          p.setPen(Qt::NoPen);
          p.setBrush(Qt::black);
          // All the bars in one fill.
          QVarLengthArray<QRectF, 64> barras;
          double xb = x + e.zonaSilencio * e.modulo;
          for (size_t i = 0; i < e.modulos.size(); ++i) {
            const double w = e.modulos[i] * e.modulo;
            if (i % 2 == 0) barras.append(QRectF(xb * pxPorMm, r.top(), w * pxPorMm, r.height()));
            xb += w;
          }
          p.drawRects(barras.constData(), static_cast<int>(barras.size()));
          p.setBrush(Qt::NoBrush);
          break;
        }
      }
    });
  };

  desenhar(relatorio_.cabecalho, m.esquerda, m.topo, 0, relatorio_.cabecalho.altura);
  const double yCorpo = m.topo + relatorio_.cabecalho.altura;
  for (const auto& t : paginas_[static_cast<size_t>(indice)].trechos)
    desenhar(*t.banda, m.esquerda, yCorpo + t.y, t.inicio, t.fim);
  p.restore();
}

}  // namespace tuvo::relatorios
