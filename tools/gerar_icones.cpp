// Writes the program's icon as PNG files for the desktop's icon theme, drawn by
// the same code as the windows' icon: PASTA/<n>x<n>/apps/NOME.png for each size
// desktops ask for. Runs on the offscreen platform (no display needed).
//   tuvo-gerar-icones PASTA NOME
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <iostream>

#include "Desenhos.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Uso: tuvo-gerar-icones PASTA NOME\n";
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const QString pasta = QString::fromLocal8Bit(argv[1]);
  const QString nome = QString::fromLocal8Bit(argv[2]);
  for (int lado : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString subpasta = QStringLiteral("%1/%2x%2/apps").arg(pasta).arg(lado);
    const QString arquivo = QStringLiteral("%1/%2.png").arg(subpasta, nome);
    if (!QDir().mkpath(subpasta) || !tuvo::gui::TDesenhos::ImagemPrograma(lado).save(arquivo, "PNG")) {
      std::cerr << "Não foi possível gravar " << arquivo.toStdString() << "\n";
      return 1;
    }
  }
  return 0;
}
