// A report laid out before it is drawn: the page (format, orientation,
// margins), the header band repeated on every page and the body bands in order.
// Paginar places the bands on pages once, so every header knows the page count
// and the preview, the printer and the PDF writer all draw the same pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reports/Banda.h"

namespace tuvo {

enum class FormatoPagina { Carta, A4 };
enum class Orientacao { Retrato, Paisagem };

struct TMargens {
  double esquerda = 10;
  double topo = 10;
  double direita = 10;
  double base = 10;
};

// The part [inicio, fim) of a band, drawn with its top at y of the page body
// (mm below the header). A band taller than a page is split into several parts;
// each element belongs to the part that holds its top.
struct TTrechoBanda {
  const TBanda* banda = nullptr;
  double y = 0;
  double inicio = 0;
  double fim = 0;
};

struct TPagina {
  std::vector<TTrechoBanda> trechos;
};

class TRelatorio {
 public:
  std::string titulo;  // caption of the preview and title of the PDF
  FormatoPagina formato = FormatoPagina::A4;
  Orientacao orientacao = Orientacao::Retrato;
  TMargens margens;
  TBanda cabecalho;  // every page; height 0 for none
  std::vector<TBanda> bandas;

  // Page size in mm, orientation applied.
  double LarguraPagina() const;
  double AlturaPagina() const;
  // The printable width and the body height (page less margins and header).
  double LarguraUtil() const;
  double AlturaCorpo() const;

  // The bands placed on pages, in order. A report without bands has one empty
  // page (its header only). The pages point into `bandas`: the report must
  // outlive them and keep its bands unchanged.
  std::vector<TPagina> Paginar() const;

  // Puts a body band repeated row after row (a listing's line, a receipt's
  // page) in its compact form (TBanda::CompactarCom) over a model of its shape
  // kept by the report: the first band of each shape gives the model. A listing
  // of 100,000 lines so holds their texts, not 100,000 copies of the same cells.
  void Compactar(TBanda& banda);

 private:
  // The models of the latest shapes, the newest last (the bands hold theirs).
  std::vector<std::shared_ptr<const TBanda>> modelos_;
};

}  // namespace tuvo
