#include "reports/Relatorio.h"

#include <algorithm>
#include <limits>

namespace tuvo {

namespace {

// A band part never ends closer than this to its start: a split always moves on.
constexpr double kTrechoMinimo = 1.0;

// Where to end a part of the band that starts at `inicio` and may take `espaco`
// mm: at the limit, or higher at the top of an element that would straddle it,
// so that no element is cut in two when it can be helped.
double FimDoTrecho(const TBanda& banda, double inicio, double espaco) {
  double fim = std::min(banda.altura, inicio + espaco);
  if (fim >= banda.altura) return banda.altura;
  double corte = fim;
  banda.ParaCadaElemento([&](const TElementoRelatorio& e) {
    const double base = e.y + std::max(e.altura, 0.0);
    if (e.y >= inicio && e.y < fim && base > fim && e.y < corte) corte = e.y;
  });
  return corte - inicio >= kTrechoMinimo ? corte : fim;
}

}  // namespace

double TRelatorio::LarguraPagina() const {
  const double curto = formato == FormatoPagina::Carta ? 215.9 : 210.0;
  const double longo = formato == FormatoPagina::Carta ? 279.4 : 297.0;
  return orientacao == Orientacao::Retrato ? curto : longo;
}

double TRelatorio::AlturaPagina() const {
  const double curto = formato == FormatoPagina::Carta ? 215.9 : 210.0;
  const double longo = formato == FormatoPagina::Carta ? 279.4 : 297.0;
  return orientacao == Orientacao::Retrato ? longo : curto;
}

double TRelatorio::LarguraUtil() const { return LarguraPagina() - margens.esquerda - margens.direita; }

double TRelatorio::AlturaCorpo() const {
  return std::max(AlturaPagina() - margens.topo - margens.base - cabecalho.altura, kTrechoMinimo);
}

std::vector<TPagina> TRelatorio::Paginar() const {
  const double corpo = AlturaCorpo();
  std::vector<TPagina> paginas(1);
  double usado = 0;
  const TBanda* grupo = nullptr;  // the heading repeated on a continued page
  auto novaPagina = [&] {
    paginas.emplace_back();
    usado = 0;
    if (grupo && grupo->altura <= corpo / 2) {
      paginas.back().trechos.push_back({grupo, 0, 0, grupo->altura});
      usado = grupo->altura;
    }
  };
  for (const auto& banda : bandas) {
    if (banda.altura <= 0 && banda.Vazia() && !banda.repeteNoTopo) continue;
    if (banda.repeteNoTopo) grupo = nullptr;
    if (banda.novaPagina && !paginas.back().trechos.empty()) novaPagina();
    if (banda.altura <= corpo - usado) {
      paginas.back().trechos.push_back({&banda, usado, 0, banda.altura});
      usado += banda.altura;
    } else if (banda.altura <= corpo) {
      novaPagina();
      paginas.back().trechos.push_back({&banda, usado, 0, banda.altura});
      usado += banda.altura;
    } else {
      // Taller than a page: split, starting on a fresh page unless little is used.
      if (corpo - usado < kTrechoMinimo) novaPagina();
      double inicio = 0;
      while (inicio < banda.altura) {
        const double fim = FimDoTrecho(banda, inicio, corpo - usado);
        paginas.back().trechos.push_back({&banda, usado, inicio, fim});
        usado += fim - inicio;
        inicio = fim;
        if (inicio < banda.altura) novaPagina();
      }
    }
    if (banda.repeteNoTopo) grupo = &banda;
  }
  return paginas;
}

void TRelatorio::Compactar(TBanda& banda) {
  // Shapes alternate (a line of one, two or more text lines): the last few are
  // tried, the newest first.
  constexpr size_t kFormas = 8;
  if (banda.Compacta()) return;
  for (auto m = modelos_.rbegin(); m != modelos_.rend(); ++m)
    if (banda.CompactarCom(*m)) return;
  auto modelo = std::make_shared<TBanda>(banda.altura);
  modelo->elementos = banda.elementos;
  if (!banda.CompactarCom(modelo)) return;
  if (modelos_.size() >= kFormas) modelos_.erase(modelos_.begin());
  modelos_.push_back(std::move(modelo));
}

}  // namespace tuvo
