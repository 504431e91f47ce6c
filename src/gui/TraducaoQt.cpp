/*
 * Loads Qt's pt_BR translation from the first listed folder that has it. For the file icon
 * provider's context only, a text with no direct translation is looked up under the file dialog's
 * context, then the file model's.
 */
#include "TraducaoQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <cstring>

namespace tuvo::gui {

QStringList TTraducaoQt::Pastas() {
  return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool TTraducaoQt::Carregar() {
  for (const QString& pasta : Pastas())
    if (load(QString::fromLatin1(Arquivo), pasta)) return true;
  return false;
}

QString TTraducaoQt::translate(const char* contexto, const char* texto, const char* desambiguacao, int n) const {
  QString r = QTranslator::translate(contexto, texto, desambiguacao, n);
  // Any non-empty answer, or any other context, is returned as Qt gave it; when both fallbacks are
  // also empty, the empty answer goes back.
  if (!r.isEmpty() || !contexto || std::strcmp(contexto, "QAbstractFileIconProvider") != 0) return r;
  for (const char* anterior : {"QFileDialog", "QFileSystemModel"}) {
    r = QTranslator::translate(anterior, texto, desambiguacao, n);
    if (!r.isEmpty()) return r;
  }
  return r;
}

}  // namespace tuvo::gui
