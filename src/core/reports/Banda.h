// A band of a report: a horizontal strip of fixed height holding its elements.
// Listings are sequences of bands (group headings, detail lines, totals); the
// page header is one band repeated on every page.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "reports/ElementoRelatorio.h"

namespace tuvo {

// A column of a listing: where it stands, its heading and its alignment.
struct TColunaListagem {
  double x = 0;
  double largura = 0;
  const char* titulo = "";
  Alinhamento alinhamento = Alinhamento::Esquerda;
};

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
  // The headings of the columns at y, in bold.
  void Titulos(std::span<const TColunaListagem> colunas, double y, double tamanho);
  // One value per column at y, each cut to its column (1 mm kept between two).
  void Celulas(std::span<const TColunaListagem> colunas, std::span<const std::string> valores, double y, double altura,
               double tamanho);

  double altura = 0;        // mm
  bool novaPagina = false;  // starts a new page unless it is the first band of one
  // A group heading: repeated at the top of every page its group continues on,
  // until the next band so marked.
  bool repeteNoTopo = false;
  std::vector<TElementoRelatorio> elementos;
};

}  // namespace tuvo
