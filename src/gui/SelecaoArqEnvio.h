// "Seleção de Arquivo": picks one of the generated files a search found in
// several ("Tipo Arquivo", "Data" of sending, "Protocolo" in four dotted
// groups). "&Selecionar" or a double-click closes it with the current row.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "flows/ConsultaArquivosGerados.h"

class QPushButton;

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmSelecaoArqEnvio : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSelecaoArqEnvio(std::vector<TLinhaArquivoGerado> arquivos, QWidget* pai = nullptr);

  // The identifier of the current row's file (empty for none).
  std::string Escolhido() const;

  TGradeMarcacao* Grade() const { return grade_; }
  QPushButton* BotaoSelecionar() const { return btnSelecionar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  std::vector<TLinhaArquivoGerado> arquivos_;
  TGradeMarcacao* grade_ = nullptr;
  QPushButton* btnSelecionar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
