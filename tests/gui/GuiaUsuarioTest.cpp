// Ajuda (F1) opens the user's guide: a Portuguese HTML page the program finds
// beside it (the sources' page for a program of the build tree; share/tuvo/ajuda
// when installed, as the package test checks), with its sections, its links and
// its screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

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

// The whole page, read once.
QString Guia() {
  QFile f(TGuiaUsuario::Arquivo());
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(GuiaUsuario, CoversWhatTheProgramIsForAFirstCollectionEachWindowTheMessagesAndBackups) {
  const QString html = Guia();
  ASSERT_FALSE(html.isEmpty());
  const struct {
    const char* id;
    const char* titulo;
  } secoes[] = {
      {"para-que-serve", "Para que serve o programa"},
      {"primeiro-recolhimento", "Primeiro recolhimento, passo a passo"},
      {"janelas", "As janelas do programa"},
      {"mensagens", "Mensagens mais comuns"},
      {"backup", "Cópia de segurança (backup) e restauração"},
  };
  for (const auto& s : secoes) {
    const QString cabecalho =
        QStringLiteral("<h2 id=\"%1\">%2</h2>").arg(QString::fromUtf8(s.id), QString::fromUtf8(s.titulo));
    EXPECT_TRUE(html.contains(cabecalho)) << cabecalho.toStdString();
  }
  // Every link inside the page leads to a heading of it.
  static const QRegularExpression ancora(QStringLiteral("href=\"#([^\"]+)\""));
  for (auto it = ancora.globalMatch(html); it.hasNext();) {
    const QString id = it.next().captured(1);
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(id))) << id.toStdString();
  }
  // The windows' names as the program shows them.
  for (const char* janela : {"Cadastro de Responsável", "Cadastro de Empresa", "Cadastro de Trabalhador", "Localizar",
                             "Fazer Backup", "Restaurar Backup", "Importar Folha", "Nova Abertura", "Fechamento"})
    EXPECT_TRUE(html.contains(QString::fromUtf8(janela))) << janela;
}

// The pictures the page shows are in the repository beside it, small PNGs, and
// every picture kept there is shown.
TEST(GuiaUsuario, ItsScreenshotsAreSmallPngsBesideIt) {
  const QString html = Guia();
  const QDir pasta = QFileInfo(TGuiaUsuario::Arquivo()).dir();
  static const QRegularExpression imagem(QStringLiteral("<img src=\"([^\"]+)\" alt=\"([^\"]+)\""));
  QSet<QString> usadas;
  qint64 total = 0;
  for (auto it = imagem.globalMatch(html); it.hasNext();) {
    const QString caminho = it.next().captured(1);
    SCOPED_TRACE(caminho.toStdString());
    EXPECT_TRUE(caminho.startsWith(QStringLiteral("imagens/")) && caminho.endsWith(QStringLiteral(".png")));
    usadas.insert(QFileInfo(caminho).fileName());
    QFile f(pasta.filePath(caminho));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_LE(f.size(), 120 * 1024);
    total += f.size();
    const QImage figura(pasta.filePath(caminho));
    EXPECT_FALSE(figura.isNull());
    EXPECT_LE(figura.width(), 720);
  }
  EXPECT_GE(usadas.size(), 8);
  EXPECT_LE(total, 1536 * 1024);
  const QStringList guardadas = QDir(pasta.filePath(QStringLiteral("imagens"))).entryList({QStringLiteral("*.png")});
  for (const QString& g : guardadas) EXPECT_TRUE(usadas.contains(g)) << g.toStdString() << " is not shown";
}

}  // namespace
}  // namespace tuvo::gui
