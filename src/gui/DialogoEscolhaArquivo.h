// The file dialog of the file-choice port: title, filter, folder, proposed name
// and default extension from the request; a choice the request refuses keeps the
// dialog open after a message. A file that already exists is replaced without a
// question, as the program's save dialogs always did.
#pragma once

#include <QFileDialog>
#include <filesystem>
#include <optional>

#include "ui/EscolhaArquivo.h"

namespace tuvo::gui {

class TDialogoEscolhaArquivo : public QFileDialog {
  Q_OBJECT

 public:
  explicit TDialogoEscolhaArquivo(ui::TPedidoArquivo pedido, QWidget* pai = nullptr);

  // The filter entries as the dialog lists them: "Arquivo Rescisório (*.ZUT)".
  static QStringList FiltrosQt(const ui::TPedidoArquivo& pedido);

  // The accepted choice; nothing before an accept.
  const std::optional<std::filesystem::path>& Escolhido() const { return escolhido_; }
  // Whether the last accept was refused (the dialog stayed open).
  bool Recusado() const { return recusado_; }

 public slots:
  void accept() override;

 private:
  ui::TPedidoArquivo pedido_;
  std::optional<std::filesystem::path> escolhido_;
  bool recusado_ = false;
};

}  // namespace tuvo::gui
