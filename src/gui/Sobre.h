// The about box ("Sobre o TUVO"): the program's name, its version text and the
// validity period of the loaded index table; one OK button.
#pragma once

#include <QDialog>

namespace tuvo::gui {

class TfrmSobre : public QDialog {
  Q_OBJECT

 public:
  // versao: the system version text; vigencia: "first à last" of the index table.
  TfrmSobre(const QString& versao, const QString& vigencia, QWidget* pai = nullptr);

  // Every text line shown, top to bottom.
  QStringList Linhas() const;
};

}  // namespace tuvo::gui
