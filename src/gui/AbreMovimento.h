// The movement-opening frame (frmAbreMovimento, "Abertura de Movimento"), shown
// for the root on the Movimento tab: the payment date of the open movement in a
// date edit, "&Nova Abertura" to key a new one (Salvar checks and stores it,
// Cancelar restores the date shown before), "&Simulação" of every marked link
// and "Fec&hamento", which stays disabled until the closing exists.
#pragma once

#include <functional>

#include "FramePadrao.h"
#include "base/Datas.h"

class QPushButton;
class QTabWidget;

namespace tuvo::gui {

class TEditData;

class TfrmAbreMovimento : public TFramePadrao {
  Q_OBJECT

 public:
  explicit TfrmAbreMovimento(QWidget* pai = nullptr);

  // What the main window does for the frame's commands: the simulation of every
  // marked link, the closing (none yet: the button stays disabled) and the
  // follow-up of a stored payment date.
  std::function<void()> AoSimular;
  std::function<void()> AoFechar;
  std::function<void()> AoGravar;

  // Shows the open movement's date (the session's payment date) and enables
  // Simulação and Fechamento when there is one; clears the date and disables
  // them otherwise.
  void MostrarDados() override;
  bool PermiteEdicao() const override { return false; }

  // "&Nova Abertura": from viewing to editing the date (or back).
  void NovaAbertura();
  // Checks and stores the date; back to viewing when it was stored.
  void Salvar() override;
  // Restores the date shown before and goes back to viewing.
  void Cancelar() override;
  bool Editando() const { return !Navegando(); }

  TEditData* DataRecolhimento() const { return dteDataRecolhimento_; }
  QPushButton* BotaoNovaAbertura() const { return btnNovaAbertura_; }
  QPushButton* BotaoSimulacao() const { return btnSimulacao_; }
  QPushButton* BotaoFechamento() const { return btnFechamento_; }

 private:
  // The buttons of viewing (Nova Abertura, Simulação, Fechamento) or of editing
  // (Salvar, Cancelar); Alterar and Excluir are never shown.
  void Modo(bool editando);
  void HabilitarComandos(bool movimentoAberto);

  TEditData* dteDataRecolhimento_ = nullptr;
  QTabWidget* paginas_ = nullptr;
  QPushButton* btnNovaAbertura_ = nullptr;
  QPushButton* btnSimulacao_ = nullptr;
  QPushButton* btnFechamento_ = nullptr;
  TDataHora dataAnterior_ = DataNula;
};

}  // namespace tuvo::gui
