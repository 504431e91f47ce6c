// The consignee-institution update window (frmImportInstConsig, caption
// "Atualização Instituição Consignatária."), opened by Ferramentas > Carga >
// Instituição Consignatária: a heading, the stage's status text and a progress
// bar from 0 to 100 that follow the update. In the command's flow the window
// stays hidden: the user sees the hourglass and the final message (0078, or the
// failed stage's code as an error).
#pragma once

#include <QDialog>
#include <filesystem>

class QLabel;
class QProgressBar;

namespace tuvo::gui {

class TfrmImportInstConsig : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmImportInstConsig(QWidget* pai = nullptr);

  // Runs the update from the program folder's "confServer.txt" with the
  // hourglass, the window following each stage; shows the outcome. True on
  // success.
  bool Atualizar(const std::filesystem::path& pastaPrograma);

  QLabel* Status() const { return status_; }
  QProgressBar* Barra() const { return barra_; }

 private:
  QLabel* status_ = nullptr;
  QProgressBar* barra_ = nullptr;
};

}  // namespace tuvo::gui
