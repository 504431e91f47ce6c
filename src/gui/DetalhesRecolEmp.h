// The detail screen of a simulated worker (frmDetalhesRecolEmp, "Detalhes do
// Recolhimento por Empregado"): the link is computed again with a new
// calculation and its four parcels are shown with their remuneration, deposit,
// JAM, social contribution, fines and due date, with the worker's total
// (deposit plus JAM) and the grand total. "&Anterior" and "&Próximo" move
// through the simulation's worker rows in the order they are shown.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "domain/ChaveVinculo.h"

class QLabel;
class QPushButton;

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::gui {

class TfrmDetalhesRecolEmp : public QDialog {
  Q_OBJECT

 public:
  // The rows of the simulation's worker table and the one shown first.
  TfrmDetalhesRecolEmp(TIbxUtils& sessao, std::vector<TChaveVinculo> linhas, size_t atual, QWidget* pai = nullptr);

  // Computes and shows the row; answers whether the calculation succeeded (a
  // failure was shown: 000372 with the valid period, else the code in six digits).
  bool Mostrar(size_t indice);
  void Anterior();
  void Proximo();
  size_t Atual() const { return atual_; }

  // Columns of a parcel group.
  enum Coluna { Remuneracao = 0, Deposito, Jam, Contribuicao, Multa, MultaContribuicao, DataDevida, QuantidadeColunas };
  // Parcel 0..3 in the fixed order (406, 407, 408, 400).
  QLabel* Campo(int parcela, Coluna coluna) const { return campos_[parcela][coluna]; }
  // The heading fields and totals, by object name ("lblInscricao", "lblRazaoSocial",
  // "lblDataPagamento", "lblPis", "lblNome", "lblDataRescisao", "lblMovimentacao",
  // "lblAvisoPrevio", "lblCategoria", "lblTotalTrabalhador", "lblTotal").
  QString Texto(const char* nome) const;

  QPushButton* BotaoAnterior() const { return btnAnterior_; }
  QPushButton* BotaoProximo() const { return btnProximo_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  QLabel* Rotulo(const char* nome);

  TIbxUtils& sessao_;
  std::vector<TChaveVinculo> linhas_;
  size_t atual_ = 0;
  std::array<std::array<QLabel*, QuantidadeColunas>, 4> campos_{};
  QPushButton* btnAnterior_ = nullptr;
  QPushButton* btnProximo_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
