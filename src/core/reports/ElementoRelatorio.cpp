/*
 * Factories for report elements. Each sets the kind, the geometry and its own fields, and leaves
 * every other field at the struct's defaults. Retangulo, Logo and Pagina build on Linha or Texto
 * and then change the kind. TextoPagina makes the counter's text when the page is drawn.
 */
#include "reports/ElementoRelatorio.h"

#include <utility>

#include "base/Texto.h"

namespace tuvo {

TElementoRelatorio TElementoRelatorio::Texto(double x, double y, double largura, double altura, std::string texto,
                                             double tamanho, Alinhamento alinhamento, bool negrito) {
  TElementoRelatorio e;
  e.tipo = TipoElemento::Texto;
  e.x = x;
  e.y = y;
  e.largura = largura;
  e.altura = altura;
  e.texto = std::move(texto);
  e.tamanho = tamanho;
  e.alinhamento = alinhamento;
  e.negrito = negrito;
  return e;
}

TElementoRelatorio TElementoRelatorio::Linha(double x, double y, double largura, double altura) {
  TElementoRelatorio e;
  e.tipo = TipoElemento::Linha;
  e.x = x;
  e.y = y;
  e.largura = largura;
  e.altura = altura;
  return e;
}

TElementoRelatorio TElementoRelatorio::Retangulo(double x, double y, double largura, double altura) {
  // Same geometry as a rule, so a box carries no text and keeps the default font fields.
  TElementoRelatorio e = Linha(x, y, largura, altura);
  e.tipo = TipoElemento::Retangulo;
  return e;
}

TElementoRelatorio TElementoRelatorio::Logo(double x, double y, double largura, double altura) {
  TElementoRelatorio e = Linha(x, y, largura, altura);
  e.tipo = TipoElemento::Logo;
  return e;
}

TElementoRelatorio TElementoRelatorio::Pagina(double x, double y, double largura, double altura, std::string prefixo,
                                              double tamanho, Alinhamento alinhamento) {
  // The prefix goes in texto; negrito stays false.
  TElementoRelatorio e = Texto(x, y, largura, altura, std::move(prefixo), tamanho, alinhamento);
  e.tipo = TipoElemento::Pagina;
  return e;
}

std::string TElementoRelatorio::TextoPagina(const std::string& prefixo, int n, int total) {
  // Prefix "PAG: ", page 1 of 15 gives "PAG: 001/015".
  return prefixo + texto::CompletarZeros(n, 3) + "/" + texto::CompletarZeros(total, 3);
}

}  // namespace tuvo
