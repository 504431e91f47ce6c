// The file dialog of the payroll import: only an existing file named "TUVO.re"
// (in any case) is accepted; any other choice keeps the dialog open. The
// first-run wizard and the main window's Importar Folha each give it their
// title and filter text.
#pragma once

#include <QFileDialog>
#include <filesystem>
#include <optional>

namespace tuvo::gui {

class TDialogoArquivoFolha : public QFileDialog {
  Q_OBJECT

 public:
  // The name the file must have.
  static constexpr const char* NomeArquivo = "TUVO.re";

  // titulo and descricao: the dialog's title and the filter's description; the
  // dialog opens in pasta (its own choice when empty).
  TDialogoArquivoFolha(const QString& titulo, const QString& descricao, const QString& pasta, QWidget* pai = nullptr);

  // Whether a path names an existing file called TUVO.re (in any case).
  static bool ArquivoAceito(const QString& caminho);

  // The wizard's dialog (folder "Arquivos" of the program folder) and the main
  // window's; each answers the chosen file, or nothing when cancelled.
  static std::optional<std::filesystem::path> EscolherNoAssistente(QWidget* pai);
  static std::optional<std::filesystem::path> EscolherNaPrincipal(QWidget* pai);

  // Whether the last accept was refused (the dialog stayed open).
  bool Recusado() const { return recusado_; }

 public slots:
  void accept() override;

 private:
  std::optional<std::filesystem::path> Escolher();

  bool recusado_ = false;
};

}  // namespace tuvo::gui
