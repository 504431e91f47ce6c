// The complementary data form (frmDadosComplementares, "Complemento de Saldo do
// Trabalhador"), shown for a worker selected on the Movimento tab: the link's
// balance complements in three tabs (types 1 to 3), the totals panel, and the
// commands "&Simulação", "&Novo Complemento" (through "Adicionar Competência")
// and "Excl&uir". The rules live in the complement flow; the message prefix is
// the current tab's ("43", "44", "45").
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "FramePadrao.h"
#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "flows/FluxoComplemento.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace tuvo {
class TIbxUtils;
namespace ui {
class IMensageiro;
}
}  // namespace tuvo

namespace tuvo::gui {

class TfrmDadosComplementares : public TFramePadrao {
  Q_OBJECT

 public:
  explicit TfrmDadosComplementares(QWidget* pai = nullptr);

  // Where the form reads and writes, and whom it tells.
  void DefinirSessao(TIbxUtils& sessao, ui::IMensageiro& mensageiro);
  // The link shown next and its identification texts ("inscription - name",
  // "PIS - name").
  void DefinirVinculo(const TChaveVinculo& chave, const QString& empresa, const QString& trabalhador);
  const TChaveVinculo& Vinculo() const { return chave_; }

  // Loads the complements and the totals of the link; Novo Complemento and
  // Excluir only for a link that is not closed, Excluir only over a row.
  void MostrarDados() override;
  // The payment-date and permission checks (a failure gives the focus back to
  // the tree), the dialog, then the complement with its deposit and the link's
  // total; the form is shown again.
  void NovoComplemento();
  // The complement of the current row, after the question.
  void Excluir() override;
  bool PermiteEdicao() const override { return false; }

  // The type of the current tab (1 to 3) and its message prefix.
  int Tipo() const;
  std::string Prefixo() const { return TFluxoComplemento::Prefixo(Tipo()); }
  const TPainelComplementos& Painel() const { return painel_; }

  // "&Simulação": the main window's simulation of the worker.
  std::function<void()> AoSimular;
  // The dialog's year list ends at this clock's year.
  std::function<TDataHora()> Relogio = [] { return datas::Hoje(); };

  QTabWidget* Abas() const { return abas_; }
  QTableWidget* Grade(int tipo) const { return grades_[static_cast<size_t>(tipo - 1)]; }
  QLabel* Empresa() const { return lblEmpresa_; }
  QLabel* Trabalhador() const { return lblTrabalhador_; }
  // The totals panel: 0 balance base, 1-3 the types, 4 TUVO, 5 overall.
  QLineEdit* Total(int indice) const { return totais_[static_cast<size_t>(indice)]; }
  QLabel* RotuloTuvo() const { return lblTuvo_; }
  QLabel* Observacao() const { return lblObservacao_; }
  QPushButton* BotaoSimulacao() const { return btnSimulacao_; }
  QPushButton* BotaoNovoComplemento() const { return btnNovo_; }

 signals:
  // Excl&uir was enabled or disabled (the main window's F9 follows it).
  void ExclusaoAlterada();

 private:
  // Whether the current tab's grid holds a complement in its first row.
  bool TemLinha() const;
  void AtualizarExcluir();
  TFluxoComplemento Fluxo() const;

  TIbxUtils* sessao_ = nullptr;
  ui::IMensageiro* mensageiro_ = nullptr;
  TChaveVinculo chave_;
  TPainelComplementos painel_;
  bool editavel_ = false;
  QLabel* lblEmpresa_ = nullptr;
  QLabel* lblTrabalhador_ = nullptr;
  QTabWidget* abas_ = nullptr;
  std::array<QTableWidget*, 3> grades_{};
  std::array<QLineEdit*, 6> totais_{};
  QLabel* lblTuvo_ = nullptr;
  QLabel* lblObservacao_ = nullptr;
  QPushButton* btnSimulacao_ = nullptr;
  QPushButton* btnNovo_ = nullptr;
};

}  // namespace tuvo::gui
