// The simulation screen (frmSimulaMovimento, "Simulação de Cálculo TUVO"): the
// employers of a simulation with the amount each will collect, and, for the
// employer chosen, its computed workers. The worker table is ordered by clicking
// its column headers (ascending, then descending); "&Detalhes" opens the detail
// screen of the selected worker and moves through the rows in that order.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calculation/Simulacao.h"
#include "domain/ChaveVinculo.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::gui {

class TfrmSimulaMovimento : public QDialog {
  Q_OBJECT

 public:
  // The rows of a finished simulation; the screen orders its worker table.
  TfrmSimulaMovimento(TSimulacao& simulacao, TIbxUtils& sessao, QWidget* pai = nullptr);

  // Columns of the employer grid (the last one hidden) and of the worker grid.
  enum ColunaEmpresa { EmpInscricao = 0, EmpRazaoSocial, EmpDataPrevista, EmpValor, EmpTipo };
  enum ColunaTrabalhador { TrabPis = 0, TrabNome, TrabAdmissao, TrabValor };

  QTabWidget* Abas() const { return abas_; }
  QTableWidget* GradeEmpresa() const { return strgrdEmpresa_; }
  QTableWidget* GradeTrabalhador() const { return strgrdTrabalhador_; }
  QLabel* Inscricao() const { return lblInscricao_; }
  QLabel* RazaoSocial() const { return lblRazaoSocial_; }
  QPushButton* BotaoDetalhes() const { return btnDetalhes_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

  // The worker tab for the employer of a row of the employer grid (what a
  // double-click does).
  void ExibirTrabalhadores(int linhaEmpresa);
  // A click on a worker column header: ordered by it, ascending the first time
  // and then alternately descending and ascending.
  void OrdenarPor(int coluna);
  // The field the worker table was last ordered by and whether descending;
  // none before any.
  const std::optional<std::pair<TSimulacao::Ordem, bool>>& Ordem() const { return ordem_; }
  // "&Detalhes": the detail screen of the selected worker.
  void Detalhes();
  // The link keys of the worker grid, in the order shown.
  std::vector<TChaveVinculo> ChavesTrabalhadores() const;

 private:
  void PreencherEmpresas();
  void PreencherTrabalhadores();

  TSimulacao& simulacao_;
  TIbxUtils& sessao_;
  int64_t inscricaoAtual_ = -1;
  int tipoAtual_ = 0;
  std::optional<std::pair<TSimulacao::Ordem, bool>> ordem_;
  std::vector<TLinhaTrabalhadorSimulacao> linhas_;

  QTabWidget* abas_ = nullptr;
  QTableWidget* strgrdEmpresa_ = nullptr;
  QTableWidget* strgrdTrabalhador_ = nullptr;
  QLabel* lblInscricao_ = nullptr;
  QLabel* lblRazaoSocial_ = nullptr;
  QPushButton* btnDetalhes_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
