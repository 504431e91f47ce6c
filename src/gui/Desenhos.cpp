/*
 * Draws the program's icons in code with QPainter instead of loading image files. Each picture is
 * a function that paints on a 32-unit square; Montar renders it at five pixel sizes into one
 * QIcon, and the Pintura switches map a tree icon number, a situation or a toolbar command to a
 * picture, with a dashed square for anything else. Tree and situation icons are kept in
 * function-local static hashes, so each key is drawn once; toolbar, marker and program icons are
 * drawn again on every call. ImagemPrograma and Logotipo paint a single image at the requested
 * size.
 */
#include "Desenhos.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "tree/IconeArvore.h"

namespace tuvo::gui {

namespace {

// Every drawing is made on a 32 x 32 canvas and scaled to the sizes asked for.
using TPintura = std::function<void(QPainter&)>;

// The scale maps the 32-unit drawing onto each side; at 16 pixels the factor is 0.5, so a point at
// (16, 16) lands at (8, 8).
QIcon Montar(const TPintura& pintar) {
  QIcon icone;
  for (int lado : {16, 20, 24, 32, 48}) {
    QPixmap p(lado, lado);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(lado / 32.0, lado / 32.0);
    pintar(g);
    // The painter is ended before the pixmap is handed to the icon.
    g.end();
    // The same picture on a selected row: the state must stay readable.
    icone.addPixmap(p, QIcon::Normal);
    icone.addPixmap(p, QIcon::Selected);
    icone.addPixmap(p, QIcon::Active);
  }
  return icone;
}

const QColor Cinza(120, 128, 140);
const QColor Verde(46, 150, 60);
const QColor Laranja(222, 120, 20);
const QColor Azul(30, 90, 180);
const QColor AzulEscuro(25, 55, 120);
const QColor Ambar(240, 180, 20);

// A main block at (5, 5) sized 17 × 24 with a lighter annex on its right, a 3 × 4 grid of windows
// 5 units apart, and a dark door at the foot. The window in column 2, row 3 sits at (17.5, 23).
void Predio(QPainter& g, const QColor& cor) {
  g.setPen(QPen(cor.darker(150), 1.2));
  g.setBrush(cor);
  g.drawRect(QRectF(5, 5, 17, 24));
  g.setBrush(cor.lighter(115));
  g.drawRect(QRectF(22, 13, 6, 16));
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(235, 240, 250));
  for (int linha = 0; linha < 4; ++linha)
    for (int coluna = 0; coluna < 3; ++coluna) g.drawRect(QRectF(7.5 + coluna * 5, 8 + linha * 5, 3, 3));
  g.setBrush(cor.darker(170));
  g.drawRect(QRectF(11.5, 26, 4, 3));
}

// A round head above a body whose cubic curve rises from (4, 29) to (25, 29) and is closed back
// along the base.
void Pessoa(QPainter& g, const QColor& cor) {
  g.setPen(QPen(cor.darker(150), 1.2));
  g.setBrush(cor);
  g.drawEllipse(QRectF(9, 3, 11, 11));
  QPainterPath corpo;
  corpo.moveTo(4, 29);
  corpo.cubicTo(4, 17, 25, 17, 25, 29);
  corpo.closeSubpath();
  g.drawPath(corpo);
}

// A round badge at the lower right with a mark drawn inside it.
void Selo(QPainter& g, const QColor& cor, const std::function<void(QPainter&)>& marca) {
  g.setPen(QPen(Qt::white, 1.5));
  g.setBrush(cor);
  g.drawEllipse(QRectF(14.5, 14.5, 17, 17));
  // Marks are drawn on a 14-unit square, then moved to the badge's corner and scaled by 17/14. A
  // mark point at (7, 7) lands at 14.5 + 8.5 = 23, the badge's centre.
  g.save();
  g.translate(14.5, 14.5);
  g.scale(17.0 / 14.0, 17.0 / 14.0);
  marca(g);
  g.restore();
}

void MarcaVisto(QPainter& g) {
  g.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(Qt::NoBrush);
  g.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(6, 10), QPointF(10.5, 4)}));
}

void MarcaCadeado(QPainter& g) {
  g.setPen(QPen(Qt::white, 1.6));
  g.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree, so 0 to 180 × 16 draws the upper half circle as
  // the shackle above the body.
  g.drawArc(QRectF(4.5, 2.5, 5, 6), 0, 180 * 16);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::white);
  g.drawRect(QRectF(3.5, 6, 7, 5));
}

void MarcaDocumento(QPainter& g) {
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::white);
  g.drawRect(QRectF(4, 3, 6, 8));
  g.setPen(QPen(Azul, 0.9));
  for (double y : {5.0, 7.0, 9.0}) g.drawLine(QPointF(5, y), QPointF(9, y));
}

// A folder whose gradient runs from lighter blue at the top to dark blue, with a brown tab above
// it and a pale line across the front.
void Pasta(QPainter& g) {
  g.setPen(QPen(AzulEscuro, 1.2));
  QLinearGradient grad(0, 6, 0, 28);
  grad.setColorAt(0, QColor(70, 120, 200));
  grad.setColorAt(1, AzulEscuro);
  g.setBrush(grad);
  g.drawRoundedRect(QRectF(3, 10, 26, 18), 2, 2);
  g.setBrush(QColor(150, 90, 40));
  g.drawRect(QRectF(10, 6, 12, 5));
  g.drawRect(QRectF(14, 4, 4, 3));
  g.setPen(QPen(QColor(220, 230, 245), 1.2));
  g.drawLine(QPointF(3, 17), QPointF(29, 17));
}

// A triangle in amber with a thick dark stroke and a dot.
void Alerta(QPainter& g) {
  QPainterPath tri;
  tri.moveTo(16, 3);
  tri.lineTo(30, 28);
  tri.lineTo(2, 28);
  tri.closeSubpath();
  g.setPen(QPen(Ambar.darker(150), 1.2));
  g.setBrush(Ambar);
  g.drawPath(tri);
  g.setPen(QPen(QColor(60, 40, 0), 3, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(16, 11), QPointF(16, 19));
  g.drawPoint(QPointF(16, 24));
}

// The picture for any number or value that no case matches.
void Desconhecido(QPainter& g) {
  g.setPen(QPen(Cinza, 1.5, Qt::DashLine));
  g.setBrush(Qt::NoBrush);
  g.drawRect(QRectF(6, 6, 20, 20));
}

// Participating items get green with a tick badge, closed ones orange with a red padlock badge,
// and a worker with a processed guide blue with a document badge; any unlisted number gives the
// dashed square.
TPintura PinturaArvore(int n) {
  switch (n) {
    case icone::Responsavel:
      return Pasta;
    case icone::EmpresaNaoParticipante:
      return [](QPainter& g) { Predio(g, Cinza); };
    case icone::EmpresaParticipante:
      return [](QPainter& g) {
        Predio(g, Verde);
        Selo(g, Verde.darker(130), MarcaVisto);
      };
    case icone::EmpresaFechada:
      return [](QPainter& g) {
        Predio(g, Laranja);
        Selo(g, QColor(190, 40, 30), MarcaCadeado);
      };
    case icone::TrabalhadorNaoParticipante:
      return [](QPainter& g) { Pessoa(g, Cinza); };
    case icone::TrabalhadorParticipante:
      return [](QPainter& g) {
        Pessoa(g, Verde);
        Selo(g, Verde.darker(130), MarcaVisto);
      };
    case icone::TrabalhadorFechado:
      return [](QPainter& g) {
        Pessoa(g, Laranja);
        Selo(g, QColor(190, 40, 30), MarcaCadeado);
      };
    case icone::TrabalhadorGuiaProcessada:
      return [](QPainter& g) {
        Pessoa(g, Azul);
        Selo(g, AzulEscuro, MarcaDocumento);
      };
    case icone::AlteracaoCadastral:
      return Alerta;
    default:
      return Desconhecido;
  }
}

// ------------------------------------------------------------- consultations

void Guia(QPainter& g) {
  g.setPen(QPen(QColor(90, 100, 115), 1.2));
  g.setBrush(QColor(250, 251, 253));
  g.drawRect(QRectF(3, 2, 19, 26));
  g.setPen(QPen(QColor(150, 160, 175), 1));
  for (double y : {7.0, 11.0, 15.0}) g.drawLine(QPointF(6, y), QPointF(19, y));
  // The bar code at the foot.
  g.setPen(QPen(QColor(40, 40, 50), 1));
  for (double x : {6.0, 8.0, 9.5, 12.0, 13.5, 15.0, 17.5}) g.drawLine(QPointF(x, 20), QPointF(x, 25));
}

void MarcaRelogio(QPainter& g) {
  g.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QRectF(2.5, 2.5, 9, 9));
  g.drawPolyline(QPolygonF({QPointF(7, 4.5), QPointF(7, 7), QPointF(9, 8.5)}));
}

// A full round badge with a tick (accepted) or a cross (rejected).
void Resposta(QPainter& g, bool aceita) {
  const QColor cor = aceita ? Verde : QColor(200, 40, 30);
  g.setPen(QPen(cor.darker(140), 1.2));
  g.setBrush(cor);
  g.drawEllipse(QRectF(3, 3, 26, 26));
  g.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(Qt::NoBrush);
  if (aceita) {
    g.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 10.5)}));
  } else {
    g.drawLine(QPointF(11, 11), QPointF(21, 21));
    g.drawLine(QPointF(21, 11), QPointF(11, 21));
  }
}

// A value outside the four cases leaves the switch and falls to the dashed square.
TPintura PinturaSituacao(TDesenhos::Situacao s) {
  using S = TDesenhos::Situacao;
  switch (s) {
    case S::GuiaProcessada:
      return [](QPainter& g) {
        Guia(g);
        Selo(g, Verde.darker(130), MarcaVisto);
      };
    case S::GuiaValidada:
      return [](QPainter& g) {
        Guia(g);
        Selo(g, Azul, MarcaRelogio);
      };
    case S::Acatado:
      return [](QPainter& g) { Resposta(g, true); };
    case S::Rejeitado:
      return [](QPainter& g) { Resposta(g, false); };
  }
  return Desconhecido;
}

// ------------------------------------------------------------- toolbar

void Folha(QPainter& g, double x = 6, double y = 3) {
  g.setPen(QPen(QColor(90, 100, 115), 1.2));
  g.setBrush(QColor(250, 251, 253));
  // A sheet 20 × 26 with its top-right corner cut 6 units; from the default (6, 3) it spans to
  // (26, 29).
  QPainterPath p;
  p.moveTo(x, y);
  p.lineTo(x + 14, y);
  p.lineTo(x + 20, y + 6);
  p.lineTo(x + 20, y + 26);
  p.lineTo(x, y + 26);
  p.closeSubpath();
  g.drawPath(p);
}

TPintura PinturaFerramenta(TDesenhos::Ferramenta f) {
  using F = TDesenhos::Ferramenta;
  switch (f) {
    case F::Novo:
      return [](QPainter& g) {
        Folha(g);
        Selo(g, Verde, [](QPainter& s) {
          s.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
          s.drawLine(QPointF(7, 3.5), QPointF(7, 10.5));
          s.drawLine(QPointF(3.5, 7), QPointF(10.5, 7));
        });
      };
    case F::Alterar:
      return [](QPainter& g) {
        Folha(g);
        g.save();
        // The pencil is drawn upright about the origin, then turned 45 degrees about (19, 17) over
        // the sheet.
        g.translate(19, 17);
        g.rotate(45);
        g.setPen(QPen(QColor(120, 70, 10), 1));
        g.setBrush(Ambar);
        g.drawRect(QRectF(-3, -13, 6, 18));
        g.setBrush(QColor(240, 200, 160));
        QPainterPath ponta;
        ponta.moveTo(-3, 5);
        ponta.lineTo(3, 5);
        ponta.lineTo(0, 10);
        ponta.closeSubpath();
        g.drawPath(ponta);
        g.restore();
      };
    case F::Excluir:
      return [](QPainter& g) {
        g.setPen(QPen(QColor(200, 40, 30), 5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(8, 8), QPointF(24, 24));
        g.drawLine(QPointF(24, 8), QPointF(8, 24));
      };
    case F::ImportarFolha:
      return [](QPainter& g) {
        // The sheet moves left to (3, 3) to make room for the green arrow, whose head reaches x =
        // 32, the canvas edge.
        Folha(g, 3, 3);
        g.setPen(QPen(QColor(150, 160, 175), 1));
        for (double y : {11.0, 15.0, 19.0, 23.0}) g.drawLine(QPointF(6, y), QPointF(18, y));
        g.setPen(QPen(Verde, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawLine(QPointF(26, 6), QPointF(26, 24));
        g.drawPolyline(QPolygonF({QPointF(20, 18), QPointF(26, 25), QPointF(32, 18)}));
      };
    case F::Relatorios:
      return [](QPainter& g) {
        Folha(g);
        g.setPen(Qt::NoPen);
        g.setBrush(Azul);
        g.drawRect(QRectF(9, 20, 3, 6));
        g.drawRect(QRectF(14, 14, 3, 12));
        g.drawRect(QRectF(19, 17, 3, 9));
      };
    case F::Localizar:
      return [](QPainter& g) {
        g.setPen(QPen(QColor(70, 70, 80), 3));
        g.setBrush(QColor(200, 225, 250));
        g.drawEllipse(QRectF(4, 4, 17, 17));
        g.setPen(QPen(QColor(70, 70, 80), 5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(19, 19), QPointF(27, 27));
      };
    case F::Ajuda:
      return [](QPainter& g) {
        g.setPen(Qt::NoPen);
        g.setBrush(Azul);
        g.drawEllipse(QRectF(3, 3, 26, 26));
        // The pixel size sits in drawing units, so the glyph scales along with the painter at each
        // icon size.
        QFont fonte;
        fonte.setBold(true);
        fonte.setPixelSize(20);
        g.setFont(fonte);
        g.setPen(Qt::white);
        g.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
      };
    case F::Sair:
      return [](QPainter& g) {
        g.setPen(QPen(QColor(90, 60, 30), 1.2));
        g.setBrush(QColor(160, 110, 60));
        g.drawRect(QRectF(5, 3, 14, 26));
        g.setBrush(QColor(240, 200, 60));
        g.drawEllipse(QRectF(15, 15, 2.5, 2.5));
        g.setPen(QPen(QColor(200, 40, 30), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawLine(QPointF(17, 16), QPointF(30, 16));
        g.drawPolyline(QPolygonF({QPointF(25, 11), QPointF(30, 16), QPointF(25, 21)}));
      };
  }
  return Desconhecido;
}

// The program's icon, on the 32-unit square every icon is drawn on.
void PinturaPrograma(QPainter& g) {
  // The same top-to-bottom blue gradient as the logo, under a white "T".
  QLinearGradient grad(0, 0, 0, 32);
  grad.setColorAt(0, QColor(40, 110, 200));
  grad.setColorAt(1, AzulEscuro);
  g.setPen(Qt::NoPen);
  g.setBrush(grad);
  g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  QFont fonte;
  fonte.setBold(true);
  fonte.setPixelSize(20);
  g.setFont(fonte);
  g.setPen(Qt::white);
  g.drawText(QRectF(1, 1, 30, 30), Qt::AlignCenter, QStringLiteral("T"));
}

}  // namespace

QIcon TDesenhos::IconeArvore(int numero) {
  // The first request for a number draws and stores its icon, and later requests return the stored
  // one; unknown numbers are stored too, as the dashed square.
  static QHash<int, QIcon> cache;
  auto it = cache.find(numero);
  if (it == cache.end()) it = cache.insert(numero, Montar(PinturaArvore(numero)));
  return *it;
}

QIcon TDesenhos::IconeSituacao(Situacao s) {
  static QHash<int, QIcon> cache;
  // Keyed by the enum's integer value.
  const int chave = static_cast<int>(s);
  auto it = cache.find(chave);
  if (it == cache.end()) it = cache.insert(chave, Montar(PinturaSituacao(s)));
  return *it;
}

// Not cached: each call draws the five sizes again.
QIcon TDesenhos::IconeFerramenta(Ferramenta f) { return Montar(PinturaFerramenta(f)); }

// Concluido gives a green circle with a tick; any other marker gives a blue arrow pointing right.
QIcon TDesenhos::IconeMarcador(Marcador m) {
  if (m == Marcador::Concluido)
    return Montar([](QPainter& g) {
      g.setPen(QPen(Verde.darker(140), 1.2));
      g.setBrush(Verde);
      g.drawEllipse(QRectF(3, 3, 26, 26));
      g.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      g.setBrush(Qt::NoBrush);
      g.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 10.5)}));
    });
  return Montar([](QPainter& g) {
    QPainterPath seta;
    seta.moveTo(7, 5);
    seta.lineTo(27, 16);
    seta.lineTo(7, 27);
    seta.closeSubpath();
    g.setPen(QPen(Azul.darker(140), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Azul);
    g.drawPath(seta);
  });
}

QIcon TDesenhos::IconePrograma() { return Montar(PinturaPrograma); }

// One image of side lado instead of an icon set, with text antialiasing on as well so the letter
// stays smooth.
QImage TDesenhos::ImagemPrograma(int lado) {
  QImage imagem(lado, lado, QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::transparent);
  QPainter g(&imagem);
  g.setRenderHint(QPainter::Antialiasing);
  g.setRenderHint(QPainter::TextAntialiasing);
  g.scale(lado / 32.0, lado / 32.0);
  PinturaPrograma(g);
  g.end();
  return imagem;
}

QPixmap TDesenhos::Logotipo(int altura) {
  // Width is three quarters of the height in integer arithmetic; altura 200 gives 150, and so does
  // 201.
  const int largura = altura * 3 / 4;
  QPixmap p(largura, altura);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient grad(0, 0, largura, altura);
  grad.setColorAt(0, QColor(40, 110, 200));
  grad.setColorAt(1, AzulEscuro);
  g.setPen(Qt::NoPen);
  g.setBrush(grad);
  // Corner radius is a tenth of the width: 15 for a 150-wide logo.
  g.drawRoundedRect(QRectF(0, 0, largura, altura), largura / 10.0, largura / 10.0);
  g.setPen(QPen(QColor(255, 255, 255, 60), largura / 20.0));
  // Three translucent white rings centred at 80 % across and 20 % down, with radii a quarter, a
  // half and three quarters of the width: 37.5, 75 and 112.5 for a 150-wide logo, clipped by the
  // pixmap's edges.
  for (int i = 1; i <= 3; ++i) {
    const double r = largura * 0.25 * i;
    g.drawEllipse(QPointF(largura * 0.8, altura * 0.2), r, r);
  }
  QFont fonte;
  fonte.setBold(true);
  // Text sizes follow the width: largura / 4 for the title (37 at 150) in the band from 55 % to 75
  // % of the height, and largura / 9 (16 at 150) for the line below it.
  fonte.setPixelSize(largura / 4);
  g.setFont(fonte);
  g.setPen(Qt::white);
  g.drawText(QRectF(0, altura * 0.55, largura, altura * 0.2), Qt::AlignCenter, QStringLiteral("TUVO"));
  fonte.setBold(false);
  fonte.setPixelSize(largura / 9);
  g.setFont(fonte);
  g.drawText(QRectF(0, altura * 0.74, largura, altura * 0.1), Qt::AlignCenter, QString::fromUtf8("Eletrônica"));
  g.end();
  return p;
}

}  // namespace tuvo::gui
