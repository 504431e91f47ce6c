/*
 * Resolves the guide's first page from the running executable's location and opens it with the
 * desktop's default handler, warning over the parent when the file is missing.
 */
#include "GuiaUsuario.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "SinalTermino.h"
#include "base/Instalacao.h"

namespace tuvo::gui {

QString TGuiaUsuario::Arquivo() {
  return QString::fromStdString(TInstalacao::GuiaUsuario(TInstalacao::Executavel()).string());
}

void TGuiaUsuario::Abrir(QWidget* pai) {
  const QString arquivo = Arquivo();
  // isFile is false both for a missing path and for a directory.
  if (!QFileInfo(arquivo).isFile()) {
    QMessageBox::warning(pai, QStringLiteral("TUVO Eletrônica"),
                         QStringLiteral("O guia do usuário não foi encontrado: %1").arg(arquivo));
    return;
  }
  TSinalTermino::ComSinaisAbertos([&] { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); });
}

}  // namespace tuvo::gui
