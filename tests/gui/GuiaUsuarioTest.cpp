// Ajuda (F1) opens the user's guide: a Portuguese HTML page the program finds
// beside it (the sources' page for a program of the build tree; share/tuvo/ajuda
// when installed, as the package test checks).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "GuiaUsuario.h"

namespace tuvo::gui {
namespace {

TEST(GuiaUsuario, TheGuideIsAPortuguesePageThatExists) {
  const QString arquivo = TGuiaUsuario::Arquivo();
  EXPECT_EQ(arquivo, QStringLiteral(TUVO_SOURCE_DIR "/docs/ajuda/index.html"));
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  const QString html = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"pt-BR\">")));
  EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  EXPECT_TRUE(html.contains(QStringLiteral("Guia do usuário")));
}

}  // namespace
}  // namespace tuvo::gui
