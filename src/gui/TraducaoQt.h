// Qt's own Brazilian Portuguese texts for its standard dialogs and buttons
// (files, printing, page set-up, preview): the translation Debian ships for Qt
// ("qtbase_pt_BR.qm", package qt6-translations-l10n), loaded by name whatever
// the machine's locale.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

namespace tuvo::gui {

class TTraducaoQt : public QTranslator {
  Q_OBJECT

 public:
  // The translation's file, without its ".qm".
  static constexpr const char* Arquivo = "qtbase_pt_BR";

  // Where it is looked for, in order: the "translations" folder beside the
  // program, then Qt's translations folder.
  static QStringList Pastas();

  // Loads the file from the first folder that has it; false when none does.
  bool Carregar();

  // Qt's translation; a text Qt now asks for under a context its translation
  // file does not have yet (the file icon provider's "Folder", "Drive",
  // "Computer"...) is answered with the same text's translation under the
  // context that held it before (the file dialog's, then the file model's).
  QString translate(const char* contexto, const char* texto, const char* desambiguacao = nullptr,
                    int n = -1) const override;
};

}  // namespace tuvo::gui
