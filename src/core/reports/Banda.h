// A band of a report: a horizontal strip of fixed height holding its elements.
// Listings are sequences of bands (group headings, detail lines, totals); the
// page header is one band repeated on every page.
#pragma once

#include <cstddef>
#include <memory>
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

  // The compact form of a band repeated row after row (the line of a listing,
  // the page of a receipt): when the band's elements have the shape of
  // `modelo`'s (same kinds, geometry and format, in the same order), the band
  // gives its elements up and keeps only what differs from the model's, packed
  // in one buffer: the text of each text element and the widths of each bar
  // code. Answers false, the band unchanged, when the shapes differ or the band
  // is already compact.
  bool CompactarCom(std::shared_ptr<const TBanda> modelo);
  bool Compacta() const { return modelo_ != nullptr; }
  // No element at all, own or of a model.
  bool Vazia() const { return elementos.empty() && !modelo_; }

  // Calls f(const TElementoRelatorio&) for every element in drawing order: a
  // compact band's model elements with the band's own texts and bars, then the
  // elements of `elementos`. The element handed to f lives until f returns.
  template <class F>
  void ParaCadaElemento(F&& f) const {
    if (modelo_) {
      TElementoRelatorio variavel;
      size_t posicao = 0;
      for (const auto& e : modelo_->elementos) f(Expandir(e, posicao, variavel));
    }
    for (const auto& e : elementos) f(e);
  }

  double altura = 0;        // mm
  bool novaPagina = false;  // starts a new page unless it is the first band of one
  // A group heading: repeated at the top of every page its group continues on,
  // until the next band so marked.
  bool repeteNoTopo = false;
  std::vector<TElementoRelatorio> elementos;

 private:
  // The model's element `e` as this band holds it: `e` itself when the band
  // keeps the model's text or bars (or `e` has none), else `variavel` filled
  // with `e`'s shape and the band's part read at `posicao`, which moves on.
  const TElementoRelatorio& Expandir(const TElementoRelatorio& e, size_t& posicao, TElementoRelatorio& variavel) const;

  std::shared_ptr<const TBanda> modelo_;
  // Per variable element of the model, in order, a code (LEB128): 0 for the
  // model's own content; 2n + 1 followed by the n bytes of the text or the n bar
  // widths, one byte each; for a text the band already holds, 2p + 2 followed
  // by its length, p being where its bytes begin; for n bar widths of 1 to 4,
  // 2n + 2 followed by the widths four a byte.
  std::string variaveis_;
};

}  // namespace tuvo
