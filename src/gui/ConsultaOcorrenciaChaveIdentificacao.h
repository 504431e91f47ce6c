// The identification-key occurrence consultation ("Consulta Ocorrência Chave
// Identificação"): per received file its responsible record, its companies and
// their workers on three tabs, printing, Localizar and the deletes of whole
// files or company lines. Opened from Relatórios › Ocorrência Chave
// Identificação, which shows "RE0087" instead of an empty window.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "flows/FluxoOcorrenciaChave.h"
#include "reports/RelOcorrenciaChaveIdentificacao.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tuvo {
class TIbxUtils;
namespace ui {
class IMensageiro;
}
}  // namespace tuvo

namespace tuvo::gui {

class TGradeMarcacao;

class TfrmConsultaOcorrenciaChaveIdentificacao : public QDialog {
  Q_OBJECT

 public:
  TfrmConsultaOcorrenciaChaveIdentificacao(TIbxUtils& sessao, ui::IMensageiro& mensageiro, QWidget* pai = nullptr);

  // Opens the consultation modally; "RE0087" and false when no record exists.
  static bool Exibir(QWidget* pai);

  // Fills the responsible list; answers how many records there are.
  int Carregar();

  enum Aba { AbaResponsavel = 0, AbaEmpresa = 1, AbaTrabalhador = 2 };
  void Excluir();
  void Imprimir();
  // Localizar with a tagged key ("INSCRICAO-", "RAZAO-", "NOME-", "PIS/PASEP-");
  // without one, the key dialog asks for it.
  void Localizar(const std::optional<std::string>& chave = std::nullopt);

  QTabWidget* Abas() const { return abas_; }
  TGradeMarcacao* GradeResponsaveis() const { return grdResponsaveis_; }
  TGradeMarcacao* GradeEmpresas() const { return grdEmpresas_; }
  TGradeMarcacao* GradeTrabalhadores() const { return grdTrabalhadores_; }
  QCheckBox* TodasEmpresas() const { return chkEmpresas_; }
  QPushButton* BotaoImprimir() const { return btnImprimir_; }
  QPushButton* BotaoLocalizar() const { return btnLocalizar_; }
  QPushButton* BotaoExcluir() const { return btnExcluir_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  void AoMudarAba(int aba);
  void Voltar(int aba);
  bool CarregarEmpresas();
  bool CarregarTrabalhadores();
  void PreencherResponsaveis();
  void PreencherEmpresas();
  void AplicarEstado();
  void Mostrar(const std::string& codigo);
  std::vector<int> Dados(const TGradeMarcacao& grade) const;

  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  TFluxoOcorrenciaChave fluxo_;
  std::vector<TResponsavelOcorrencia> responsaveis_;
  std::vector<TEmpresaOcorrencia> empresas_;
  std::vector<TTrabalhadorOcorrencia> trabalhadores_;
  // What the company and worker lists were loaded for.
  std::string arquivo_;
  std::optional<int> linhaEmpresa_;
  // What "&Imprimir" prints in: the company and worker lists' sorts (the file's
  // order until a header is clicked).
  TOrdemOcorrenciaChave ordem_;
  int abaAnterior_ = AbaResponsavel;
  QTabWidget* abas_ = nullptr;
  TGradeMarcacao* grdResponsaveis_ = nullptr;
  TGradeMarcacao* grdEmpresas_ = nullptr;
  TGradeMarcacao* grdTrabalhadores_ = nullptr;
  QCheckBox* chkResponsaveis_ = nullptr;
  QCheckBox* chkEmpresas_ = nullptr;
  QCheckBox* chkTrabalhadores_ = nullptr;
  QLineEdit* edtRespInscricao_ = nullptr;
  QLineEdit* edtRespNome_ = nullptr;
  QLineEdit* edtEmpInscricao_ = nullptr;
  QLineEdit* edtEmpNome_ = nullptr;
  QPushButton* btnImprimir_ = nullptr;
  QPushButton* btnLocalizar_ = nullptr;
  QPushButton* btnExcluir_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
