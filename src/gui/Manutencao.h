// The maintenance commands of the desktop program: Ferramentas > Fazer Backup
// and Restaurar Backup (also the first-run wizard's "Restaurar Backup"). The
// archive is chosen through the file-choice port in the folder "Backup" of the
// program folder, and the work runs in the progress window off the interface
// thread (the backup and restore modes of the background run).
#pragma once

class QWidget;

namespace tuvo::gui {

class TfrmPrincipal;

class TManutencao {
 public:
  // The folder "Backup" (990137 when it cannot be made), the save choice with the
  // default name of the server's time, the dump and the packing; 990252 or
  // 990107. True when the archive was written.
  static bool FazerBackup(QWidget* pai);

  // The open choice, the archive's check and version question (990477), the
  // restore; then the main window's tree rebuilt (without one, the dates were
  // read again by the restore); 990255, or 990478 whose Yes opens the closing
  // inconsistency listing when the main window has it; 990104 / 990479 on a
  // refusal. True when the data was replaced.
  static bool RestaurarBackup(TfrmPrincipal* principal, QWidget* pai);

  // Carga > Índices do VELK: the open choice ("Importar arquivo de índice...",
  // "IND_TUVO.zip" proposed, only "IndicesTUVO.zip" or "IND_TUVO.zip" taken),
  // the import in the progress window; TI0074 or TI0192; the tree's movement
  // view refreshed. True when the tables were replaced.
  static bool ImportarIndices(TfrmPrincipal& principal);

  // Carga > Instituição Consignatária: the update with the hourglass; 0078, or
  // the stage's code. True on success.
  static bool AtualizarConsignatarias(TfrmPrincipal& principal);
};

}  // namespace tuvo::gui
