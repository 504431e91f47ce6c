// The account choice behind the worker form's "..." (frmSaldoRecisorio, "Saldo
// Base para Fins Rescisórios", message prefix "40"): the link's accounts at the
// bank in a mark grid - "Batida" ("SIM" for the accounts already in the
// balance), the worker's number at the bank and the balance - of which the
// "NÃO" ones may be marked; "&Selecionar" answers the "SIM" sum plus the marked
// ones. Closing without a choice answers nothing, and the worker's balance
// stays as it was.
#pragma once

#include <QDialog>
#include <optional>

#include "domain/ChaveVinculo.h"

class QPushButton;

namespace tuvo {
class TEscolhaSaldo;
class TIbxUtils;
namespace ui {
class IMensageiro;
}
}  // namespace tuvo

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmSaldoRecisorio : public QDialog {
  Q_OBJECT

 public:
  // Over the link's accounts, already loaded into the choice.
  explicit TfrmSaldoRecisorio(TEscolhaSaldo& escolha, QWidget* pai = nullptr);
  ~TfrmSaldoRecisorio() override;

  // One row per account, in the order loaded; false when there is none.
  bool Preparar();
  // "&Selecionar": the chosen balance closes the dialog; a refusal keeps it open.
  void Selecionar();
  // The balance chosen; nullopt when the dialog closed without a choice.
  std::optional<double> SaldoEscolhido() const { return saldo_; }

  // The whole "..." of the worker form: without an account the bank left to
  // choose, "400408"; otherwise the dialog over the link's accounts, run
  // modally. Answers the balance chosen.
  static std::optional<double> Escolher(TIbxUtils& sessao, ui::IMensageiro& mensageiro, const TChaveVinculo& chave,
                                        QWidget* pai);

  TGradeMarcacao* Grade() const { return grade_; }
  QPushButton* BotaoSelecionar() const { return btnSelecionar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  TEscolhaSaldo& escolha_;
  TGradeMarcacao* grade_ = nullptr;
  QPushButton* btnSelecionar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
  std::optional<double> saldo_;
};

}  // namespace tuvo::gui
