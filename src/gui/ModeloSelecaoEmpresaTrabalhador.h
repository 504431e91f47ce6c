// "Selecionar Empresa": the company selection over a loaded company set - a
// mark grid of "Inscrição" and "Razão Social" (the inscription type in a hidden
// column), "&Selecionar Todas" and "&Fechar". A header click sorts the grid
// and sets the ordering text handed on ("EMP.NO_RAZAO_SOCIAL" until then);
// sorting clears "&Selecionar Todas".
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

#include "reports/RelTrabalhadores.h"

class QCheckBox;
class QHBoxLayout;
class QPushButton;

namespace tuvo {
class TEmpresa;
}

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmModeloSelecaoEmpresaTrabalhador : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmModeloSelecaoEmpresaTrabalhador(QWidget* pai = nullptr);

  // The rows of the loaded companies (TEmpresa::CarregarTodas), from the set's
  // first row; answers whether at least one was loaded.
  bool Preencher(TEmpresa& empresas);

  // Whether every company is chosen ("&Selecionar Todas" ticked).
  bool Todas() const;
  // The inscriptions of the marked rows, digits only, in grid order.
  std::vector<int64_t> Inscricoes() const;
  // The ordering the companies are listed in: the field list of the last
  // header click with "," between the fields.
  const QString& Ordenacao() const;
  // The report's company ordering for the ordering text.
  static OrdemEmpresas OrdemDe(const QString& ordenacao);

  TGradeMarcacao* Grade() const { return grade_; }
  QCheckBox* SelecionarTodas() const { return cbTodas_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 protected:
  QHBoxLayout* Botoes() const { return botoes_; }

 private:
  TGradeMarcacao* grade_ = nullptr;
  QCheckBox* cbTodas_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
  QHBoxLayout* botoes_ = nullptr;
};

}  // namespace tuvo::gui
