// "Seleção de Conta Saldo": the single-choice list of the companies where a
// searched PIS has loaded balances, opened by the balance-load consultation's
// Localizar; the chosen company is opened there on its worker tab.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "flows/FluxoSaldoCarregado.h"

class QPushButton;

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmSelecaoContaSaldo : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSelecaoContaSaldo(std::vector<TEmpresaComSaldo> empresas, QWidget* pai = nullptr);

  // The company of the marked row after "&Selecionar"; none otherwise.
  std::optional<TEmpresaComSaldo> Escolhida() const { return escolhida_; }

  TGradeMarcacao* Grade() const { return grade_; }
  QPushButton* BotaoSelecionar() const { return btnSelecionar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  void Selecionar();

  std::vector<TEmpresaComSaldo> empresas_;
  std::optional<TEmpresaComSaldo> escolhida_;
  TGradeMarcacao* grade_ = nullptr;
  QPushButton* btnSelecionar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
