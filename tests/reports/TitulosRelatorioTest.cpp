// Every heading and title of every report prints whole: each report is built
// over rows of one-character texts, zero amounts and early dates, so that no
// value is long, and every one-line text cell of its header and body bands
// (titles, column headings, captions with their short values) must fit its
// width at its font, measured at the PDF writer's resolution as the painter
// measures it before it cuts a text.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <optional>
#include <sstream>
#include <string>

#include "FonteRelatorio.h"
#include "base/Datas.h"
#include "reports/CasosRelatorio.h"
#include "support/BancoTeste.h"

using namespace tuvo;
using namespace tuvo::relatorios;
using namespace tuvo::teste;

namespace {

class ReportHeadings : public TTesteRelatorioQt<size_t> {};

TEST_P(ReportHeadings, EveryHeadingAndTitlePrintsWhole) {
  const TCasoRelatorio& caso = CasosRelatorio()[GetParam()];
  TBancoTeste banco(NomeTesteAtual());
  for (const auto& l : caso.linhas)
    ASSERT_NO_THROW(banco.Executar(Inserir(banco.Sessao(), l, Hostil::Curtos))) << l.tabela;
  TEmissao emissao;
  emissao.momento = datas::CodificarData(2024, 3, 5) + datas::CodificarHora(14, 15, 16);
  emissao.versao = "1.0 de 01/03/2024";
  std::optional<TRelatorio> relatorio;
  ASSERT_NO_THROW(relatorio = caso.montar(banco.Sessao(), emissao));
  ASSERT_TRUE(relatorio) << "nothing listed; last database error: " << banco.Sessao().UltimaMensagemErro();

  TPaginaGravada pagina(QSizeF(relatorio->LarguraPagina(), relatorio->AlturaPagina()));
  constexpr double pxPorMm = TPaginaGravada::Dpi / 25.4;
  int textos = 0;
  std::ostringstream cortados;
  auto conferir = [&](const TBanda& banda) {
    banda.ParaCadaElemento([&](const TElementoRelatorio& e) {
      // Wrapping cells hold long values (descriptions, occurrences) by design.
      if (e.tipo != TipoElemento::Texto || e.quebraLinhas || e.texto.empty()) return;
      ++textos;
      // Blanks at the end of a caption ("Simples: ") print nothing.
      QString texto = QString::fromStdString(e.texto);
      texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
      while (texto.endsWith(QLatin1Char(' '))) texto.chop(1);
      const QFontMetricsF metricas(TFonteRelatorio::Fonte(e.tamanho, e.negrito), &pagina);
      const double precisa = metricas.horizontalAdvance(texto) / pxPorMm;
      if (precisa > e.largura)
        cortados << "\n  \"" << e.texto << "\" needs " << precisa << " mm, its cell has " << e.largura << " mm";
    });
  };
  conferir(relatorio->cabecalho);
  for (const auto& b : relatorio->bandas) conferir(b);
  EXPECT_GT(textos, 0);
  EXPECT_EQ(cortados.str(), "") << "texts cut:";
}

INSTANTIATE_TEST_SUITE_P(EveryReport, ReportHeadings, ::testing::Range<size_t>(0, CasosRelatorio().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                           return std::string(CasosRelatorio()[i.param].nome);
                         });

}  // namespace
