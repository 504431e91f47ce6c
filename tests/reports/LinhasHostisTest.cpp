// Hostile rows through every report: each report's tables get rows whose key
// and selection columns pick them and whose every other column holds one kind of
// hostility, read from the database's own column list (NULLs, texts at the
// column's length up to 500 characters, "MOTIVO:" repeated, non-digits in digit
// fields, one-character texts such as a 372 content shorter than six, extreme
// amounts, dates at both ends of the range). The listing is built, each page is
// drawn onto a recording device and every text drawn must lie inside a text cell
// of the laid-out page, and the whole report is written as PDF.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "DocumentoRelatorio.h"
#include "SaidaPdf.h"
#include "base/Datas.h"
#include "reports/CasosRelatorio.h"
#include "support/BancoTeste.h"

using namespace tuvo;
using namespace tuvo::relatorios;
using namespace tuvo::teste;

namespace {

// The rectangles (mm on the page) of the text cells of page `indice`: where the
// layout allows text to be drawn.
std::vector<QRectF> CelulasDaPagina(const TRelatorio& r, const std::vector<TPagina>& paginas, size_t indice) {
  std::vector<QRectF> celulas;
  auto juntar = [&](const TBanda& banda, double x0, double y0, double inicio, double fim) {
    banda.ParaCadaElemento([&](const TElementoRelatorio& e) {
      if (e.tipo != TipoElemento::Texto && e.tipo != TipoElemento::Pagina && e.tipo != TipoElemento::Logo) return;
      if (e.y < inicio || (e.y >= fim && fim < banda.altura)) return;
      celulas.emplace_back(x0 + e.x, y0 + e.y - inicio, e.largura, e.altura);
    });
  };
  juntar(r.cabecalho, r.margens.esquerda, r.margens.topo, 0, r.cabecalho.altura);
  const double yCorpo = r.margens.topo + r.cabecalho.altura;
  for (const auto& t : paginas[indice].trechos) juntar(*t.banda, r.margens.esquerda, yCorpo + t.y, t.inicio, t.fim);
  return celulas;
}

class HostileRows : public TTesteRelatorioQt<std::tuple<size_t, Hostil>> {};

TEST_P(HostileRows, ListAndDrawWithEveryTextInsideItsCell) {
  const auto& [indice, hostil] = GetParam();
  const TCasoRelatorio& caso = CasosRelatorio()[indice];
  teste::TBancoTeste banco(teste::NomeTesteAtual());
  for (const auto& l : caso.linhas) ASSERT_NO_THROW(banco.Executar(Inserir(banco.Sessao(), l, hostil))) << l.tabela;

  TEmissao emissao;
  emissao.momento = datas::CodificarData(2024, 3, 5) + datas::CodificarHora(14, 15, 16);
  emissao.versao = "1.0 de 01/03/2024";
  std::optional<TRelatorio> relatorio;
  ASSERT_NO_THROW(relatorio = caso.montar(banco.Sessao(), emissao));
  ASSERT_TRUE(relatorio) << "nothing listed; last database error: " << banco.Sessao().UltimaMensagemErro();

  const TDocumentoRelatorio documento(std::move(*relatorio));
  const TRelatorio& r = documento.Relatorio();
  const auto paginas = r.Paginar();
  ASSERT_EQ(static_cast<int>(paginas.size()), documento.Paginas());
  constexpr double kFolga = 0.2;  // mm: rounding of positions to the device grid
  constexpr double pxPorMm = TPaginaGravada::Dpi / 25.4;
  for (int i = 0; i < documento.Paginas(); ++i) {
    TPaginaGravada pagina(QSizeF(r.LarguraPagina(), r.AlturaPagina()));
    {
      QPainter p(&pagina);
      ASSERT_NO_THROW(documento.DesenharPagina(p, i));
    }
    const auto celulas = CelulasDaPagina(r, paginas, static_cast<size_t>(i));
    ASSERT_FALSE(pagina.Textos().empty());
    for (const auto& t : pagina.Textos()) {
      const double x = t.base.x() / pxPorMm, y = t.base.y() / pxPorMm, fim = x + t.largura / pxPorMm;
      const bool dentro = std::any_of(celulas.begin(), celulas.end(), [&](const QRectF& c) {
        return x >= c.left() - kFolga && fim <= c.right() + kFolga && y >= c.top() - kFolga && y <= c.bottom() + kFolga;
      });
      EXPECT_TRUE(dentro) << "page " << i + 1 << ": \"" << t.texto.toStdString() << "\" at " << x << "-" << fim
                          << " mm, baseline " << y << " mm";
    }
  }

  std::string erro;
  EXPECT_EQ(TSaidaPdf::Gravar(documento, banco.Pasta() / "relatorio.pdf", erro), ResultadoPdf::Gravado) << erro;
}

INSTANTIATE_TEST_SUITE_P(EveryReport, HostileRows,
                         ::testing::Combine(::testing::Range<size_t>(0, CasosRelatorio().size()),
                                            ::testing::Values(Hostil::Nulos, Hostil::TextosLongos,
                                                              Hostil::MotivoRepetido, Hostil::NaoDigitos,
                                                              Hostil::Curtos)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, Hostil>>& i) {
                           return std::string(CasosRelatorio()[std::get<0>(i.param)].nome) + "_" +
                                  NomeHostil(std::get<1>(i.param));
                         });

}  // namespace
