// The backup window (frmBackup, "Backup do Sistema"), opened by Ferramentas >
// Fazer Backup. "&Avançar": the folder "Backup" of the program folder (990137
// when it cannot be made), the save choice through the file-choice port with
// the default name of the server's time, then the dump and the packing in the
// progress window (the backup mode of the background run, with its cancel).
// 990252 closes the window; 990107 leaves it open for another try.
#pragma once

#include "JanelaManutencao.h"

namespace tuvo::gui {

class TfrmBackup : public TJanelaManutencao {
  Q_OBJECT

 public:
  explicit TfrmBackup(QWidget* pai = nullptr);

  // The window shown modally; true when an archive was written.
  static bool Exibir(QWidget* pai);

 protected:
  bool Avancar() override;
};

}  // namespace tuvo::gui
