// "Consulta de Guias" (message prefix "ZU"): the employer guides of a
// consultation mode on the "Empresa" tab, the workers of the one marked guide on
// the "Trabalhador" tab, printing employer guides (with their stored totals) or
// worker receipts, the key search and the delete of marked guides. Opened by
// the guide filter dialog and the protocol command; the single-choice variant
// (TfrmSelecaoConsultaGuias) derives from it.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "ChaveConsulta.h"
#include "flows/ConsultaGuias.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelGuiaTotalizadora.h"

class QCheckBox;
class QLabel;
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

class TfrmConsultaGuiasTotal : public QDialog {
  Q_OBJECT

 public:
  TfrmConsultaGuiasTotal(TIbxUtils& sessao, ui::IMensageiro& mensageiro, ModoConsultaGuias modo,
                         QWidget* pai = nullptr);

  // Fills the guide list; answers the number of guides (the opener shows the
  // window only above 0).
  int Carregar(const std::string& identificador = {}, bool protocolo = true);
  // The opener may hide the worker tab before loading.
  void OcultarTrabalhadores();
  // The tree the delete's state reset follows (none: only the database).
  void DefinirArvore(TArvore* arvore, IVisaoArvore* visao);
  // Where "&Localizar" gets its key; without it the button stays disabled.
  void DefinirPedidoChave(TPedirChave pedido);

  // The tab change to "Trabalhador": exactly one guide marked ("ZU0229"
  // otherwise); the workers reloaded only for another guide; none sends the
  // user back. Answers whether the worker tab is shown.
  bool MostrarTrabalhadores();
  void MostrarGuias();
  bool Imprimir();
  void Localizar();
  void Excluir();

  TGradeMarcacao* GradeGuias() const { return gradeGuias_; }
  TGradeMarcacao* GradeTrabalhadores() const { return gradeTrabalhadores_; }
  QTabWidget* Abas() const { return abas_; }
  QCheckBox* SelecionarTodas() const { return todasGuias_; }
  QCheckBox* SelecionarTodos() const { return todosTrabalhadores_; }
  QPushButton* BotaoImprimir() const { return btnImprimir_; }
  QPushButton* BotaoLocalizar() const { return btnLocalizar_; }
  QPushButton* BotaoExcluir() const { return btnExcluir_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }
  // The guide whose workers are loaded.
  const std::string& GuiaCarregada() const { return guiaCarregada_; }
  // The stored guide of a list row.
  const TGuiaConsultada& Guia(int linha) const;

 protected:
  // Marks the guide of the bar code (its row becomes current); false when not listed.
  bool MarcarGuia(const std::string& codigo);
  void AtualizarBotoes();

  TConsultaGuias consulta_;
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  ModoConsultaGuias modo_;
  std::string identificador_;
  bool protocolo_ = true;
  std::vector<TGuiaConsultada> guias_;
  std::string guiaCarregada_;
  // What "&Imprimir" prints in: each list's last header click on a column the
  // report orders by ("Inscrição", "Razão Social"; "PIS/PASEP", "Nome",
  // "Admissão"), with its direction.
  TOrdemGuias ordemGuias_;
  TOrdemRecibos ordemTrabalhadores_;
  TArvore* arvore_ = nullptr;
  IVisaoArvore* visao_ = nullptr;
  TPedirChave pedirChave_;

  QTabWidget* abas_ = nullptr;
  TGradeMarcacao* gradeGuias_ = nullptr;
  TGradeMarcacao* gradeTrabalhadores_ = nullptr;
  QCheckBox* todasGuias_ = nullptr;
  QCheckBox* todosTrabalhadores_ = nullptr;
  QLabel* lblInscricao_ = nullptr;
  QLabel* lblRazaoSocial_ = nullptr;
  QPushButton* btnImprimir_ = nullptr;
  QPushButton* btnLocalizar_ = nullptr;
  QPushButton* btnExcluir_ = nullptr;
  QPushButton* btnFechar_ = nullptr;

 private:
  void ExibirInformacao(const std::string& codigo);
  // Finds a row whose column holds the text (exactly, or containing it).
  static int Procurar(const TGradeMarcacao& grade, int coluna, const QString& texto, bool contendo);
  void LocalizarPis(const std::string& pis);
  bool trocandoAba_ = false;
};

}  // namespace tuvo::gui
