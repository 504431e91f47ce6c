// Pagination of a laid-out report: bands fill the body below the header, a band
// that asks for it starts a page, a group heading is repeated on the pages its
// group continues on, and a band taller than a page is split without losing or
// repeating an element.
#include <gtest/gtest.h>

#include <map>

#include "reports/Relatorio.h"

using namespace tuvo;

namespace {

// A4 portrait, margins of 10 mm and a 17 mm header: a body of 260 mm.
TRelatorio Vazio() {
  TRelatorio r;
  r.cabecalho.altura = 17;
  return r;
}

TBanda Linha(double altura, const std::string& texto = "x") {
  TBanda b(altura);
  b.Texto(0, 0, 50, altura, texto);
  return b;
}

}  // namespace

TEST(Relatorio, AReportWithoutBandsHasOnePage) { EXPECT_EQ(Vazio().Paginar().size(), 1u); }

TEST(Relatorio, BandsFillThePageBodyBeforeTheNextPage) {
  TRelatorio r = Vazio();
  ASSERT_DOUBLE_EQ(r.AlturaCorpo(), 260);
  for (int i = 0; i < 53; ++i) r.bandas.push_back(Linha(10));  // 26 per page
  const auto paginas = r.Paginar();
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_EQ(paginas[0].trechos.size(), 26u);
  EXPECT_EQ(paginas[1].trechos.size(), 26u);
  EXPECT_EQ(paginas[2].trechos.size(), 1u);
  EXPECT_DOUBLE_EQ(paginas[0].trechos[25].y, 250);
  EXPECT_DOUBLE_EQ(paginas[1].trechos[0].y, 0);
}

TEST(Relatorio, ANewPageBandStartsAPageUnlessItIsTheFirstOfOne) {
  TRelatorio r = Vazio();
  r.bandas.push_back(TBanda(10, true));
  r.bandas.back().Texto(0, 0, 10, 5, "a");
  r.bandas.push_back(Linha(10));
  r.bandas.push_back(TBanda(10, true));
  r.bandas.back().Texto(0, 0, 10, 5, "b");
  EXPECT_EQ(r.Paginar().size(), 2u);
}

TEST(Relatorio, AGroupHeadingIsRepeatedOnThePagesItsGroupContinuesOn) {
  TRelatorio r = Vazio();
  for (const char* empresa : {"A", "B"}) {
    TBanda cabecalho(20);
    cabecalho.repeteNoTopo = true;
    cabecalho.Texto(0, 0, 50, 5, empresa);
    r.bandas.push_back(cabecalho);
    for (int i = 0; i < 30; ++i) r.bandas.push_back(Linha(10));
  }
  const auto paginas = r.Paginar();
  // A: heading + 24 lines, heading + 6 lines; B right after on the same page.
  ASSERT_GE(paginas.size(), 3u);
  EXPECT_EQ(paginas[1].trechos[0].banda, &r.bandas[0]);
  EXPECT_EQ(paginas[1].trechos[7].banda, &r.bandas[31]);
  // The page after B's heading repeats B's heading, not A's.
  EXPECT_EQ(paginas[2].trechos[0].banda, &r.bandas[31]);
}

TEST(Relatorio, ABandTallerThanAPageSplitsKeepingEachElementOnce) {
  TRelatorio r = Vazio();
  r.bandas.push_back(Linha(100));
  TBanda alta(700);
  for (int i = 0; i < 140; ++i) alta.Texto(0, i * 5.0, 50, 4.5, std::to_string(i));
  r.bandas.push_back(alta);
  const auto paginas = r.Paginar();
  ASSERT_EQ(paginas.size(), 4u);
  std::map<int, int> vistos;
  double altura = 0;
  for (const auto& p : paginas)
    for (const auto& t : p.trechos) {
      if (t.banda != &r.bandas[1]) continue;
      EXPECT_LE(t.y + (t.fim - t.inicio), r.AlturaCorpo() + 1e-9);
      altura += t.fim - t.inicio;
      for (const auto& e : t.banda->elementos)
        if (e.y >= t.inicio && (e.y < t.fim || t.fim == t.banda->altura)) ++vistos[std::stoi(e.texto)];
    }
  EXPECT_DOUBLE_EQ(altura, 700);
  ASSERT_EQ(vistos.size(), 140u);
  for (const auto& [i, n] : vistos) EXPECT_EQ(n, 1) << i;
}

TEST(Relatorio, ThePageCounterHasThreeDigitsAndIsNeverCut) {
  EXPECT_EQ(TElementoRelatorio::TextoPagina("PAG: ", 1, 15), "PAG: 001/015");
  EXPECT_EQ(TElementoRelatorio::TextoPagina("PAG: ", 999, 1200), "PAG: 999/1200");
}

TEST(Relatorio, PageSizesFollowFormatAndOrientation) {
  TRelatorio r;
  r.formato = FormatoPagina::Carta;
  EXPECT_DOUBLE_EQ(r.LarguraPagina(), 215.9);
  r.formato = FormatoPagina::A4;
  r.orientacao = Orientacao::Paisagem;
  EXPECT_DOUBLE_EQ(r.LarguraPagina(), 297);
  EXPECT_DOUBLE_EQ(r.AlturaPagina(), 210);
}
