// One thing drawn on a report page: a text cell, a rule, a box, the bars of a
// bar code, the logo or the page counter. Positions and sizes are millimetres
// relative to the band that holds the element; the drawing side never measures
// anything to place it.
#pragma once

#include <string>
#include <vector>

namespace tuvo {

enum class TipoElemento { Texto, Linha, Retangulo, Barras, Logo, Pagina };

enum class Alinhamento { Esquerda, Centro, Direita };

struct TElementoRelatorio {
  TipoElemento tipo = TipoElemento::Texto;
  double x = 0;        // mm from the band's left edge
  double y = 0;        // mm from the band's top
  double largura = 0;  // mm; a text is cut to this width
  double altura = 0;   // mm; Linha: the vertical extent of the rule (0: horizontal)
  // Texto: the text (UTF-8; "\n" breaks a line when quebraLinhas). Pagina: the
  // text in front of the counter ("PAG: ").
  std::string texto;
  Alinhamento alinhamento = Alinhamento::Esquerda;
  double tamanho = 8;  // points
  bool negrito = false;
  bool quebraLinhas = false;  // wrap at blanks inside the cell, lines beyond its height dropped
  bool tracejado = false;     // Linha: a dashed cut line
  // Barras: widths in narrow modules, bar first, bars and spaces alternating;
  // the element starts with its quiet zone (zonaSilencio modules).
  std::vector<int> modulos;
  double modulo = 0.254;  // Barras: width of a narrow module in mm
  int zonaSilencio = 10;

  static TElementoRelatorio Texto(double x, double y, double largura, double altura, std::string texto,
                                  double tamanho = 8, Alinhamento alinhamento = Alinhamento::Esquerda,
                                  bool negrito = false);
  static TElementoRelatorio Linha(double x, double y, double largura, double altura = 0);
  static TElementoRelatorio Retangulo(double x, double y, double largura, double altura);
  static TElementoRelatorio Logo(double x, double y, double largura, double altura);
  // "PAG: 001/015" at draw time: the prefix, then the page number and the page
  // count, each in at least three digits (never cut: page 1000 prints whole).
  static TElementoRelatorio Pagina(double x, double y, double largura, double altura, std::string prefixo,
                                   double tamanho = 8, Alinhamento alinhamento = Alinhamento::Direita);
  // The text of a Pagina element on page n (1-based) of total.
  static std::string TextoPagina(const std::string& prefixo, int n, int total);
};

}  // namespace tuvo
