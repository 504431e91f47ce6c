/*
 * Works out the folders that file dialogs open in. A requested folder falls back to its nearest
 * existing ancestor, and then to the user's documents or home folder. The last PDF folder is kept
 * in a file-level variable for the rest of the run.
 */
#include "PastasArquivos.h"

#include <QDir>
#include <QStandardPaths>
#include <system_error>

#include "app/Global.h"

namespace tuvo::gui {

namespace fs = std::filesystem;

namespace {
fs::path ultimaPdf;

bool Existe(const fs::path& pasta) {
  std::error_code ec;
  // Only an absolute, existing directory counts. A file system error reads as "does not exist".
  return !pasta.empty() && pasta.is_absolute() && fs::is_directory(pasta, ec);
}
}  // namespace

fs::path TPastasArquivos::Documentos() {
  const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documentos.isEmpty() && Existe(fs::path(documentos.toStdString()))) return fs::path(documentos.toStdString());
  return fs::path(QDir::homePath().toStdString());
}

fs::path TPastasArquivos::DoPrograma(const fs::path& relativa) {
  return global::PastaPrograma.empty() ? fs::path() : global::PastaPrograma / relativa;
}

fs::path TPastasArquivos::Inicial(const fs::path& pedida) {
  // A relative folder is one of the program folder's (what the lower layers ask
  // for: "Arquivos/Guia Rescisoria"), never one of the working directory.
  const fs::path absoluta = pedida.empty() || pedida.is_absolute() ? pedida : DoPrograma(pedida);
  // Climbs the parents. For a missing /a/b/c it tries /a/b, then /a, then the root. The equality
  // check stops at the root, whose parent is itself.
  for (fs::path p = absoluta; !p.empty(); p = p.parent_path()) {
    if (Existe(p)) return p;
    if (p == p.parent_path()) break;
  }
  return Documentos();
}

fs::path TPastasArquivos::Pdf() { return Existe(ultimaPdf) ? ultimaPdf : Documentos(); }

void TPastasArquivos::LembrarPdf(const fs::path& pasta) { ultimaPdf = pasta; }

}  // namespace tuvo::gui
