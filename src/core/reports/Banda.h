// A band of a report: a horizontal strip of fixed height holding its elements.
// Listings are sequences of bands (group headings, detail lines, totals); the
// page header is one band repeated on every page.
#pragma once

#include <string>
#include <vector>

#include "reports/ElementoRelatorio.h"

namespace tuvo {

class TBanda {
 public:
  TBanda() = default;
  explicit TBanda(double altura, bool novaPagina = false) : altura(altura), novaPagina(novaPagina) {}

  // Adds an element and answers it, for the caller to adjust.
  TElementoRelatorio& Adicionar(TElementoRelatorio elemento);
  TElementoRelatorio& Texto(double x, double y, double largura, double altura, std::string texto, double tamanho = 8,
                            Alinhamento alinhamento = Alinhamento::Esquerda, bool negrito = false);
  TElementoRelatorio& Linha(double x, double y, double largura, double altura = 0);
  TElementoRelatorio& Retangulo(double x, double y, double largura, double altura);

  double altura = 0;        // mm
  bool novaPagina = false;  // starts a new page unless it is the first band of one
  // A group heading: repeated at the top of every page its group continues on,
  // until the next band so marked.
  bool repeteNoTopo = false;
  std::vector<TElementoRelatorio> elementos;
};

}  // namespace tuvo
