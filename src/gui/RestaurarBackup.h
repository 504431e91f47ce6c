// The restore window (frmRestaurarBackup, "Restaurar Backup"), opened by
// Ferramentas > Restaurar Backup and by the first-run wizard. "&Avançar": the
// open choice in the folder "Backup" (990137 when it cannot be made), the
// archive's check and the version question (990477), then the restore in the
// progress window (the restore mode of the background run: one transaction,
// cancel rolls back). On success the main window's tree is rebuilt (without
// one, the restore read the dates again), then 990255 or 990478 (whose Yes
// opens the closing inconsistency listing) is shown and the window closes; a
// refusal shows 990104 or 990479 and leaves it open.
#pragma once

#include "JanelaManutencao.h"

namespace tuvo::gui {

class TfrmPrincipal;

class TfrmRestaurarBackup : public TJanelaManutencao {
  Q_OBJECT

 public:
  // principal: the main window whose tree follows the restore; none from the
  // wizard.
  explicit TfrmRestaurarBackup(TfrmPrincipal* principal, QWidget* pai = nullptr);

  // The window shown modally; true when the data was replaced.
  static bool Exibir(TfrmPrincipal* principal, QWidget* pai);

 protected:
  bool Avancar() override;

 private:
  TfrmPrincipal* principal_;
};

}  // namespace tuvo::gui
