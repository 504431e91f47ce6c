// The shared frame of the backup and restore windows: two lines of explanation,
// a message line that names the stage under way, "&Avançar" (does the work,
// on the subclass) and "&Cancelar" (closes). While the work goes on both
// buttons are disabled and the message line shows the stage; the progress
// window of the background run shows the steps and offers its own cancel.
#pragma once

#include <QDialog>
#include <filesystem>
#include <optional>
#include <string>

#include "ui/EscolhaArquivo.h"

class QLabel;
class QPushButton;

namespace tuvo {
class TTarefaImportacao;
}

namespace tuvo::gui {

class TJanelaManutencao : public QDialog {
  Q_OBJECT

 public:
  QLabel* Mensagem() const { return mensagem_; }
  QPushButton* BotaoAvancar() const { return btnAvancar_; }
  QPushButton* BotaoCancelar() const { return btnCancelar_; }
  // Whether "&Avançar" finished its work (the window then closed accepted).
  bool Concluido() const { return concluido_; }

 protected:
  // nome: the object name; titulo: the caption; the two lines of explanation.
  TJanelaManutencao(const char* nome, const char* titulo, const char* texto1, const char* texto2, QWidget* pai);

  // "&Avançar": answers whether the work was done (the window closes accepted).
  virtual bool Avancar() = 0;

  // The buttons disabled and the stage shown, or (empty text) the buttons
  // enabled again and the message line cleared.
  void MostrarEtapa(const char* etapa);

  // The work in the progress window (its cancel included), the message line
  // showing `etapa`; an error that escaped it is raised again. Answers whether
  // it succeeded.
  bool Executar(TTarefaImportacao& tarefa, const std::string& etapa);

  // The archive chosen through the file-choice port (filter "Arquivos
  // Zip|*.zip") in the folder "Backup" of the program folder, which is made
  // when missing; nothing when the user cancelled or (after 990137) the folder
  // cannot be made.
  static std::optional<std::filesystem::path> EscolherArquivo(ui::TPedidoArquivo pedido);

 private:
  QLabel* mensagem_ = nullptr;
  QPushButton* btnAvancar_ = nullptr;
  QPushButton* btnCancelar_ = nullptr;
  bool concluido_ = false;
};

}  // namespace tuvo::gui
