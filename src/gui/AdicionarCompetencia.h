// "Adicionar Competência": collects one balance complement - month, year and
// remuneration - for the complementary data form. Salvar runs the entry checks
// of the complement flow (each failure shown with the tab's prefix, its field
// taking the focus) and, when they pass, remembers the competence and the
// remuneration text and closes; it stores nothing. Cancelar (or Escape) clears
// the fields and closes without a competence.
#pragma once

#include <QDialog>
#include <QString>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tuvo {
class TFluxoComplemento;
}

namespace tuvo::gui {

class TfrmAdicionarCompetencia : public QDialog {
  Q_OBJECT

 public:
  // The years run from 1967 to the year of `hoje` (the caller's clock).
  TfrmAdicionarCompetencia(TFluxoComplemento& fluxo, const TChaveVinculo& chave, int tipo, TDataHora hoje,
                           QWidget* pai = nullptr);

  // The largest remuneration the field takes; a value typed beyond a tenth of
  // it has no room for another digit, so the focus moves on to Salvar.
  static constexpr double ValorMaximo = 99999999.99;

  void Salvar();
  void Cancelar();
  // Escape and Cancelar: the fields cleared, no competence.
  void reject() override;

  // "MM/YYYY" and the remuneration as typed, after a successful Salvar; empty otherwise.
  const QString& Competencia() const { return competencia_; }
  const QString& RemuneracaoInformada() const { return remuneracao_; }
  QString MesEscolhido() const;
  QString AnoEscolhido() const;

  QComboBox* Mes() const { return cbMes_; }
  QComboBox* Ano() const { return cbAno_; }
  QLineEdit* Remuneracao() const { return edtRemuneracao_; }
  QPushButton* BotaoSalvar() const { return btnSalvar_; }
  QPushButton* BotaoCancelar() const { return btnCancelar_; }

 private:
  void LimparCampos();

  TFluxoComplemento& fluxo_;
  TChaveVinculo chave_;
  int tipo_;
  QString competencia_;
  QString remuneracao_;
  QComboBox* cbMes_ = nullptr;
  QComboBox* cbAno_ = nullptr;
  QLineEdit* edtRemuneracao_ = nullptr;
  QPushButton* btnSalvar_ = nullptr;
  QPushButton* btnCancelar_ = nullptr;
};

}  // namespace tuvo::gui
