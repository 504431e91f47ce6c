// The compact form of bands repeated row after row: a band kept over the model
// of its shape draws exactly the elements it was built with, and a band of
// another shape is never drawn over a model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "reports/Relatorio.h"

using namespace tuvo;

namespace {

auto Campos(const TElementoRelatorio& e) {
  return std::make_tuple(e.tipo, e.x, e.y, e.largura, e.altura, e.texto, e.alinhamento, e.tamanho, e.negrito,
                         e.quebraLinhas, e.tracejado, e.modulos, e.modulo, e.zonaSilencio);
}

std::vector<TElementoRelatorio> Elementos(const TBanda& banda) {
  std::vector<TElementoRelatorio> r;
  banda.ParaCadaElemento([&](const TElementoRelatorio& e) { r.push_back(e); });
  return r;
}

// A listing's line: cells of the given texts, a wrapping one, a rule, a page
// counter and a bar code of the given widths.
TBanda Linha(const std::vector<std::string>& textos, std::vector<int> modulos) {
  TBanda b(8);
  double x = 0;
  for (const auto& t : textos) {
    b.Texto(x, 0.2, 20, 3.3, t, 7, x > 0 ? Alinhamento::Direita : Alinhamento::Esquerda);
    x += 21;
  }
  b.Texto(x, 0.2, 40, 6.6, "quebra em linhas", 7).quebraLinhas = true;
  b.Linha(0, 7.5, 200).tracejado = true;
  b.Retangulo(0, 0, 200, 8);
  b.Adicionar(TElementoRelatorio::Pagina(150, 0, 40, 4, "PAG: "));
  TElementoRelatorio barras;
  barras.tipo = TipoElemento::Barras;
  barras.modulos = std::move(modulos);
  barras.y = 1;
  barras.altura = 5;
  b.Adicionar(std::move(barras));
  return b;
}

}  // namespace

TEST(Banda, ACompactBandDrawsTheElementsItWasBuiltWith) {
  const std::string longo(300, 'x');  // a length over one byte of its prefix
  const std::vector<std::vector<std::string>> linhas = {
      {"MARIA DA SILVA", "123.45678.90-1", "", "01/02/2024"},
      {"JOSÉ CONCEIÇÃO", "123.45678.90-1", longo, "31/12/1999"},
      {"", "", "", ""},
      {"MARIA DA SILVA", "999.99999.99-9", "A\nB", "01/02/2024"},
      // Texts the band holds twice, one past the first hundred bytes.
      {longo, "JOSÉ", longo, "JOSÉ"},
      {"", "X", "", "X"},
  };
  // Bars as the model's, of narrow and wide widths, none, and wider ones.
  const std::vector<std::vector<int>> barras = {{1, 1, 3, 3},          {1, 1, 3, 3},      {},
                                                {3, 1, 1, 3, 1, 4, 2}, {1, 5, 3, 255, 1}, {2}};
  TRelatorio r;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const TBanda original = Linha(linhas[i], barras[i]);
    TBanda& b = r.bandas.emplace_back(Linha(linhas[i], barras[i]));
    r.Compactar(b);
    EXPECT_TRUE(b.Compacta()) << i;
    EXPECT_TRUE(b.elementos.empty()) << i;
    const auto elementos = Elementos(b);
    ASSERT_EQ(elementos.size(), original.elementos.size()) << i;
    for (size_t k = 0; k < elementos.size(); ++k)
      EXPECT_EQ(Campos(elementos[k]), Campos(original.elementos[k])) << "line " << i << ", element " << k;
  }
}

TEST(Banda, ABandOfAnotherShapeIsNotDrawnOverAModel) {
  const auto modelo = std::make_shared<const TBanda>(Linha({"a", "b"}, {1, 3}));
  struct TCaso {
    const char* nome;
    void (*mudar)(TBanda&);
  };
  const TCaso casos[] = {
      {"position", [](TBanda& b) { b.elementos[1].x += 0.1; }},
      {"size", [](TBanda& b) { b.elementos[0].tamanho = 8; }},
      {"weight", [](TBanda& b) { b.elementos[0].negrito = true; }},
      {"alignment", [](TBanda& b) { b.elementos[0].alinhamento = Alinhamento::Centro; }},
      {"wrapping", [](TBanda& b) { b.elementos[2].quebraLinhas = false; }},
      {"dash", [](TBanda& b) { b.elementos[3].tracejado = false; }},
      {"page prefix", [](TBanda& b) { b.elementos[5].texto = "FL: "; }},
      {"kind", [](TBanda& b) { b.elementos[4].tipo = TipoElemento::Linha; }},
      {"one element more", [](TBanda& b) { b.Texto(0, 0, 1, 1, "a"); }},
      {"bar wider than a byte",
       [](TBanda& b) {
         b.elementos[6].modulos = {1, 256};
       }},
  };
  for (const auto& caso : casos) {
    TBanda b = Linha({"a", "b"}, {1, 3});
    caso.mudar(b);
    const std::vector<TElementoRelatorio> antes = b.elementos;
    EXPECT_FALSE(b.CompactarCom(modelo)) << caso.nome;
    EXPECT_FALSE(b.Compacta()) << caso.nome;
    ASSERT_EQ(b.elementos.size(), antes.size()) << caso.nome;
    for (size_t k = 0; k < antes.size(); ++k) EXPECT_EQ(Campos(b.elementos[k]), Campos(antes[k])) << caso.nome;
  }
}

TEST(Banda, ACompactBandTallerThanAPageSplitsWhereItsFullFormDoes) {
  auto alta = [](int deslocamento) {
    TBanda b(700);
    for (int i = 0; i < 140; ++i) b.Texto(0, i * 5.0 + (i % 3) * 0.7, 50, 4.5, std::to_string(i + deslocamento));
    return b;
  };
  TRelatorio cheio, compacto;
  cheio.cabecalho.altura = compacto.cabecalho.altura = 17;
  for (int n = 0; n < 2; ++n) {
    cheio.bandas.push_back(alta(n));
    compacto.Compactar(compacto.bandas.emplace_back(alta(n)));
    ASSERT_TRUE(compacto.bandas.back().Compacta());
  }
  const auto a = cheio.Paginar(), b = compacto.Paginar();
  ASSERT_EQ(a.size(), b.size());
  for (size_t p = 0; p < a.size(); ++p) {
    ASSERT_EQ(a[p].trechos.size(), b[p].trechos.size()) << p;
    for (size_t t = 0; t < a[p].trechos.size(); ++t) {
      EXPECT_DOUBLE_EQ(a[p].trechos[t].inicio, b[p].trechos[t].inicio) << p;
      EXPECT_DOUBLE_EQ(a[p].trechos[t].fim, b[p].trechos[t].fim) << p;
    }
  }
}
