// The balance-load consultation ("Consulta Saldo Rescisório"): the companies
// with balances loaded from the bank's files on the "Empresa" tab, the chosen
// company's accounts on the "Trabalhador" tab, printing, Localizar and the
// deletes of the balance-load flow. Opened from Exibir › Saldo Rescisório and
// after a balance load; the opener shows "SR0178" instead of an empty window.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flows/FluxoSaldoCarregado.h"
#include "reports/RelSaldoEmpresa.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tuvo {
class TArvore;
class TIbxUtils;
class IVisaoArvore;
namespace ui {
class IMensageiro;
}
}  // namespace tuvo

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmConsultaSaldoCarregadoIS : public QDialog {
  Q_OBJECT

 public:
  TfrmConsultaSaldoCarregadoIS(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                               QWidget* pai = nullptr);

  // Opens the consultation modally over the process-wide session and message
  // port; "SR0178" and false when no company has loaded balances.
  static bool Exibir(TArvore& arvore, IVisaoArvore& visao, QWidget* pai);

  // Fills the company list; true when any company has balances.
  bool Carregar();

  enum Aba { AbaEmpresa = 0, AbaTrabalhador = 1 };
  // The worker tab of the company (when listed), as a double-click opens it.
  bool AbrirEmpresa(int tipo, int64_t inscricao);
  // Localizar with a tagged key ("INSCRICAO-", "RAZAO-", "PIS/PASEP-", "NOME-");
  // without one, the key dialog asks for it.
  void Localizar(const std::optional<std::string>& chave = std::nullopt);
  void Excluir();
  void Imprimir();

  // The companies where a searched PIS has balances, one to be chosen ("Seleção
  // de Conta Saldo" by default; tests script it).
  std::function<std::optional<TEmpresaComSaldo>(std::vector<TEmpresaComSaldo>)> EscolherEmpresa;

  QTabWidget* Abas() const { return abas_; }
  TGradeMarcacao* GradeEmpresas() const { return grdEmpresas_; }
  TGradeMarcacao* GradeTrabalhadores() const { return grdTrabalhadores_; }
  QLineEdit* Inscricao() const { return edtInscricao_; }
  QLineEdit* RazaoSocial() const { return edtRazaoSocial_; }
  QPushButton* BotaoImprimir() const { return btnImprimir_; }
  QPushButton* BotaoExcluir() const { return btnExcluir_; }
  QPushButton* BotaoLocalizar() const { return btnLocalizar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }
  // The company whose accounts the worker list holds.
  const std::optional<TEmpresaComSaldo>& EmpresaCarregada() const { return carregada_; }

 private:
  void PreencherEmpresas();
  void PreencherTrabalhadores();
  void AoMudarAba(int aba);
  // The worker tab for the marked company; false (the company tab stays) for
  // an empty list.
  bool AbrirTrabalhadores();
  void MarcarEmpresa(int tipo, int64_t inscricao);
  bool MarcarPis(int64_t pis);
  void Mostrar(const std::string& codigo);
  void AplicarEstado();
  int EmpresaMarcada() const;  // index into empresas_, -1 for none
  int ContaMarcada() const;    // index into contas_, -1 for none

  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  TFluxoSaldoCarregado fluxo_;
  std::vector<TEmpresaComSaldo> empresas_;
  std::vector<TContaSaldoCarregada> contas_;
  std::optional<TEmpresaComSaldo> carregada_;
  // The company report's order: the worker list's last header click on a
  // column the report orders by, with its direction.
  TOrdemSaldos ordemSaldos_;
  QTabWidget* abas_ = nullptr;
  TGradeMarcacao* grdEmpresas_ = nullptr;
  TGradeMarcacao* grdTrabalhadores_ = nullptr;
  QLineEdit* edtInscricao_ = nullptr;
  QLineEdit* edtRazaoSocial_ = nullptr;
  QPushButton* btnImprimir_ = nullptr;
  QPushButton* btnExcluir_ = nullptr;
  QPushButton* btnLocalizar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
