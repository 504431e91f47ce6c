// The sort arrow the program's style draws on a grid's header: up for an
// ascending column, down for a descending one, read off the pixels drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableWidget>

#include "EstiloSetaOrdem.h"

namespace tuvo::gui {
namespace {

enum class Seta { Nenhuma, Cima, Baixo };

// Draws the header arrow of `indicador` and tells which way it points: the tip
// is the narrower end of what was painted.
Seta SetaDesenhada(QStyleOptionHeader::SortIndicator indicador) {
  QTableWidget grade(1, 1);
  QImage imagem(24, 24, QImage::Format_ARGB32);
  imagem.fill(Qt::transparent);
  QStyleOptionHeader opcao;
  opcao.initFrom(grade.horizontalHeader());
  opcao.rect = imagem.rect();
  opcao.sortIndicator = indicador;
  {
    QPainter pintor(&imagem);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &opcao, &pintor, grade.horizontalHeader());
  }
  std::vector<int> porLinha;
  for (int y = 0; y < imagem.height(); ++y) {
    int n = 0;
    for (int x = 0; x < imagem.width(); ++x) n += qAlpha(imagem.pixel(x, y)) > 64 ? 1 : 0;
    if (n > 0) porLinha.push_back(n);
  }
  if (porLinha.size() < 2 || porLinha.front() == porLinha.back()) return Seta::Nenhuma;
  return porLinha.front() < porLinha.back() ? Seta::Cima : Seta::Baixo;
}

TEST(EstiloSetaOrdemTest, TheProgramsStyleDrawsAscendingUpAndDescendingDown) {
  ASSERT_NE(qobject_cast<TEstiloSetaOrdem*>(QApplication::style()), nullptr);
  // Qt hands an ascending column to the style as SortDown.
  EXPECT_EQ(SetaDesenhada(QStyleOptionHeader::SortDown), Seta::Cima);
  EXPECT_EQ(SetaDesenhada(QStyleOptionHeader::SortUp), Seta::Baixo);
  EXPECT_EQ(SetaDesenhada(QStyleOptionHeader::None), Seta::Nenhuma);
}

}  // namespace
}  // namespace tuvo::gui
