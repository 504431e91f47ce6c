// The balance-update confirmation (frmConfAtualSaldoRescisorio, caption
// "Confirmação de Atualização de Saldo Rescisório"): the balance load queued
// the accounts of links that take part in, or are closed in, the movement; the
// user checks the links whose stored accounts the loaded ones are to replace.
// One unchecked row per link (its movement-state icon, inscription, PIS, the
// worker's registered name, admission, category); a click on the mark cell or
// Space toggles a row; "&Selecionar Todas" checks or unchecks every row and is
// ticked exactly when all are checked; a header click sorts ("Inscrição" by
// inscription type and inscription). "&Salvar": "CT0230" with nothing checked,
// else "Confirmar dados?" and, on Yes, the window closes with the checked links
// (the import's result handling stores them). "&Cancelar" closes without any.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "domain/ChaveVinculo.h"

class QCheckBox;
class QPushButton;

namespace tuvo {
class TIbxUtils;
struct TContaCarregada;
}  // namespace tuvo

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmConfAtualSaldoRescisorio : public QDialog {
  Q_OBJECT

 public:
  // Definition columns of the grid.
  enum Coluna {
    ColEstado = 0,
    ColTipoInscricao,
    ColInscricao,
    ColPis,
    ColNome,
    ColAdmissao,
    ColCategoria,
    ColSituacao,
    ColEmpregadoTorvi,
    ColInscricaoNumero,  // hidden: the inscription's 14 digits, its sort key
  };

  TfrmConfAtualSaldoRescisorio(TIbxUtils& sessao, const std::vector<TContaCarregada>& fila, QWidget* pai = nullptr);
  ~TfrmConfAtualSaldoRescisorio() override;

  // Fills the grid, one row per link of the queue; false when there is none.
  bool Preparar();
  // After the modal run: the checked links, nothing when the user cancelled.
  const std::optional<std::vector<TChaveVinculo>>& Escolha() const { return escolha_; }

  // The dialog over the queue, shown modally when it has rows; the links the
  // user confirmed, nothing when cancelled.
  static std::optional<std::vector<TChaveVinculo>> Escolher(TIbxUtils& sessao, const std::vector<TContaCarregada>& fila,
                                                            QWidget* pai);

  TGradeMarcacao* Grade() const { return grade_; }
  QCheckBox* SelecionarTodas() const { return todas_; }
  QPushButton* BotaoSalvar() const { return btnSalvar_; }
  QPushButton* BotaoCancelar() const { return btnCancelar_; }

  // "&Salvar" (see above).
  void Salvar();

 private:
  TIbxUtils& sessao_;
  std::vector<TChaveVinculo> vinculos_;
  std::vector<int> estados_;
  std::vector<const TContaCarregada*> contas_;
  std::optional<std::vector<TChaveVinculo>> escolha_;
  TGradeMarcacao* grade_ = nullptr;
  QCheckBox* todas_ = nullptr;
  QPushButton* btnSalvar_ = nullptr;
  QPushButton* btnCancelar_ = nullptr;
};

}  // namespace tuvo::gui
