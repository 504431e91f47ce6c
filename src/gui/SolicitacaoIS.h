// The balance request screen ("Solicitação de Arquivo de Saldo Rescisório"):
// companies chosen on the "Empresa" tab and, within the company marked, its
// workers on the "Trabalhador" tab, by the buttons or by dragging rows between
// the partner grids; "&Solicitar" hands the choice to the balance request
// writer. The state lives in TSelecaoSolicitacaoSaldo; the grids show it. Of
// each pair, the grid that took the focus last owns the direction buttons:
// its pair is enabled while it has rows, the other pair is disabled, and the
// partner grid's marks are cleared.
#pragma once

#include <QDialog>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "flows/SelecaoSolicitacaoSaldo.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tuvo {
class TIbxUtils;
namespace ui {
class IEscolhaArquivo;
class IMensageiro;
}  // namespace ui
}  // namespace tuvo

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmSolicitacaoIS : public QDialog {
  Q_OBJECT

 public:
  TfrmSolicitacaoIS(TIbxUtils& sessao, ui::IMensageiro& mensageiro, ui::IEscolhaArquivo& escolha,
                    QWidget* pai = nullptr);

  // Opens the screen modally; "SS0088" and false when there is no company.
  static bool Exibir(QWidget* pai);

  // Every company into "Disponíveis"; false when there is none.
  bool Carregar();

  enum Aba { AbaEmpresa = 0, AbaTrabalhador = 1 };
  // The buttons' moves: the marked rows (or all) towards "Selecionadas" or back.
  void MoverEmpresas(bool selecionar, bool todas);
  void MoverTrabalhadores(bool selecionar, bool todos);
  bool Solicitar();

  const TSelecaoSolicitacaoSaldo& Selecao() const { return selecao_; }
  QTabWidget* Abas() const { return abas_; }
  TGradeMarcacao* EmpresasDisponiveis() const { return grdEmpDisponiveis_; }
  TGradeMarcacao* EmpresasSelecionadas() const { return grdEmpSelecionadas_; }
  TGradeMarcacao* TrabalhadoresDisponiveis() const { return grdTrabDisponiveis_; }
  TGradeMarcacao* TrabalhadoresSelecionados() const { return grdTrabSelecionados_; }
  QLineEdit* Inscricao() const { return edtInscricao_; }
  QLineEdit* RazaoSocial() const { return edtRazaoSocial_; }
  // The grid of the tab's pair whose direction buttons apply.
  TGradeMarcacao* GradeAtiva(Aba aba) const { return ativa_[aba]; }
  // The move buttons of a tab: select, select all, undo, undo all.
  QPushButton* BotaoMover(Aba aba, int indice) const { return botoes_[aba][indice]; }
  QPushButton* BotaoSolicitar() const { return btnSolicitar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  void AoMudarAba(int aba);
  void PreencherTrabalhadores();
  void AplicarEstado();
  void AjustarNomesEmpresas();
  // The grid now owns its tab's direction buttons; the partner's marks go.
  void AtivarGrade(Aba aba, TGradeMarcacao* grade);
  TGradeMarcacao* Parceira(TGradeMarcacao* grade) const;
  static std::vector<TChaveVinculo> Chaves(const TGradeMarcacao& grade, const std::vector<TChaveVinculo>& chaves,
                                           bool todas);

  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  ui::IEscolhaArquivo& escolha_;
  TSelecaoSolicitacaoSaldo selecao_;
  // The keys of the rows the grids show, by the rows' data.
  std::vector<TChaveVinculo> chavesEmpresas_;
  std::vector<TChaveVinculo> chavesTrabalhadores_;
  QTabWidget* abas_ = nullptr;
  TGradeMarcacao* grdEmpDisponiveis_ = nullptr;
  TGradeMarcacao* grdEmpSelecionadas_ = nullptr;
  TGradeMarcacao* grdTrabDisponiveis_ = nullptr;
  TGradeMarcacao* grdTrabSelecionados_ = nullptr;
  QLineEdit* edtInscricao_ = nullptr;
  QLineEdit* edtRazaoSocial_ = nullptr;
  TGradeMarcacao* ativa_[2] = {};
  QPushButton* botoes_[2][4] = {};
  QPushButton* btnSolicitar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
