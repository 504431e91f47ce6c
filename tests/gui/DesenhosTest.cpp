// The program's icon as one picture per size of the desktop's icon theme (the
// installed icon files are drawn by this code): the whole square at every size,
// transparent corners, the blue tile and the white letter.
#include <gtest/gtest.h>

#include <QImage>

#include "Desenhos.h"

namespace tuvo::gui {
namespace {

TEST(Desenhos, TheProgramsPictureAtEachThemeSize) {
  for (int lado : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(lado);
    const QImage imagem = TDesenhos::ImagemPrograma(lado);
    ASSERT_EQ(imagem.size(), QSize(lado, lado));
    ASSERT_TRUE(imagem.hasAlphaChannel());
    for (const QPoint canto : {QPoint(0, 0), QPoint(lado - 1, 0), QPoint(0, lado - 1), QPoint(lado - 1, lado - 1)})
      EXPECT_EQ(qAlpha(imagem.pixel(canto)), 0) << canto.x() << "," << canto.y();
    int brancos = 0, azuis = 0;
    for (int y = 0; y < lado; ++y)
      for (int x = 0; x < lado; ++x) {
        const QColor c = QColor::fromRgba(imagem.pixel(x, y));
        if (c.alpha() < 255) continue;
        if (c.red() > 230 && c.green() > 230 && c.blue() > 230) ++brancos;
        if (c.blue() > c.red() + 60) ++azuis;
      }
    EXPECT_GT(azuis, lado * lado / 2);  // the tile
    EXPECT_GT(brancos, 0);              // the letter
  }
}

}  // namespace
}  // namespace tuvo::gui
