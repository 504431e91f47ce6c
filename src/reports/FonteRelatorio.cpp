/*
 * Registers the two report font files with the application's font database once per process, and
 * builds fonts of the loaded family with fallback, shaping and kerning turned off. A failure of
 * that first load is kept and raised again on every later call.
 */
#include "FonteRelatorio.h"

#include <QFontDatabase>
#include <QStringList>
#include <mutex>
#include <stdexcept>
#include <string>

namespace tuvo::relatorios {

namespace {

QString Carregar(const char* arquivo) {
  const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(arquivo));
  const QStringList familias = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (familias.isEmpty())
    throw std::runtime_error(std::string("Fonte dos relatórios não encontrada: ") + arquivo +
                             " (pacote fonts-dejavu-core)");
  return familias.front();
}

}  // namespace

QString TFonteRelatorio::Familia() {
  static std::once_flag carregada;
  static QString familia;
  static std::string erro;
  // The exception is caught inside the lambda so the once flag counts as done. Later calls then
  // rethrow the stored message instead of retrying the load.
  std::call_once(carregada, [] {
    try {
      familia = Carregar(ArquivoNormal);
      Carregar(ArquivoNegrito);
    } catch (const std::exception& e) {
      erro = e.what();
    }
  });
  if (!erro.empty()) throw std::runtime_error(erro);
  return familia;
}

QFont TFonteRelatorio::Fonte(double pontos, bool negrito) {
  QFont f(Familia());
  f.setPointSizeF(pontos);
  f.setBold(negrito);
  // No fallback font, and no shaping that would turn "fi" into a ligature
  // (the text of the PDF reads as typed).
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
  // Kerning off keeps each character's advance independent of its neighbours.
  f.setKerning(false);
  return f;
}

}  // namespace tuvo::relatorios
