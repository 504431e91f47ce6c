// The worker form (frmFuncionarios, "Cadastro de Trabalhador"): the worker,
// the link with the selected company and the link's rescission data on two
// pages ("Dados Cadas&trais", "Dados Fi&nanceiros"); the consigned-loan and
// vacancy pages exist but stay hidden and locked. The field rules run here
// (auto-advance, exit rules, enabling); the rule chain, the balance checks and
// Salvar / Excluir are the worker flow's, which the main window hands the form
// (message prefix "40").
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "FramePadrao.h"
#include "flows/FluxoTrabalhador.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::gui {

class TEditData;

class TfrmFuncionarios : public TFramePadrao {
  Q_OBJECT

 public:
  explicit TfrmFuncionarios(QWidget* pai = nullptr);
  ~TfrmFuncionarios() override;

  static constexpr const char* Prefixo = TFluxoTrabalhador::Prefixo;
  enum Pagina { Cadastrais = 0, Financeiros, Consignado, Vagas };

  // The worker lists, on first use; the consignee list again after the
  // institutions were updated (false when it could not be read).
  void CarregarListas(TIbxUtils& sessao);
  bool ListasCarregadas() const { return listasCarregadas_; }
  bool RecarregarConsignatarias(TIbxUtils& sessao);

  // The company the worker belongs to (the tree's current record): the label
  // of page 0 and the identification boxes of the other pages.
  void DefinirEmpresa(int tipo, int64_t inscricao, const std::string& nome);
  int TipoEmpresa() const { return tipoEmpresa_; }
  int64_t InscricaoEmpresa() const { return inscricaoEmpresa_; }
  // The stored link MostrarDados shows next, with what the balance-base rule
  // reads of it.
  void DefinirVinculo(const TCamposTrabalhador& campos, const TFluxoTrabalhador::TSaldoArmazenado& saldo);

  // The fields as keyed, and a record shown in them.
  TCamposTrabalhador Campos() const;
  void MostrarCampos(const TCamposTrabalhador& campos);
  // Page and focus of a flow's field key ("pis", "rem-previous", ...).
  void FocarCampo(const std::string& chave, int pagina);

  void MostrarDados() override;
  // Novo > Trabalhador: edit mode 0, empty fields, page 0, the focus on the PIS.
  void NovoTrabalhador();
  // Alterar: the key fields locked, the focus on the name (or the service
  // taker's type on page 1).
  void Alterar() override;
  // The save flow: "400414" first for an altered link whose accounts changed;
  // done, the form browses again; otherwise it keeps editing with the page
  // and focus of the flow's answer.
  void Salvar() override;
  void Cancelar() override;
  void Excluir() override;

  // What the main window gives the form.
  std::function<TResultadoFormulario(const TCamposTrabalhador&, ModoEdicao)> AoSalvar;
  std::function<TResultadoFormulario()> AoExcluir;
  std::function<TFluxoTrabalhador::CopiaPis(TCamposTrabalhador&)> AoSairPis;
  // The TORVI balance recomputed from the link's accounts.
  std::function<void(TCamposTrabalhador&)> AoRecalcularSaldo;
  // False when the user chose to pick the accounts again (400414).
  std::function<bool(const TCamposTrabalhador&)> AoConferirSaldo;
  // "...": the balance chosen among the link's accounts; nullopt leaves it.
  std::function<std::optional<double>()> AoEscolherSaldo;
  std::function<void()> AoOcorrenciaSaldo;
  // An error shown without the form's prefix (the empty consignee list).
  std::function<void(const std::string& codigo)> AoAvisar;

  // ------------------------------------------------------------- fields
  QTabWidget* Paginas() const { return paginas_; }
  QWidget* Campo(const std::string& chave) const;
  QLineEdit* Edicao(const std::string& chave) const;
  QComboBox* Lista(const std::string& chave) const;
  TEditData* Data(const std::string& chave) const;
  QLabel* RotuloEmpresa() const { return lblEmpresa_; }
  QToolButton* BotaoEscolhaSaldo() const { return btnSaldo_; }
  QPushButton* BotaoOcorrenciaSaldo() const { return btnOcorrencia_; }
  QComboBox* IndicadorConsignado() const { return cbConsignado_; }
  QComboBox* Consignatarias() const { return cbConsignataria_; }
  bool CopiadoDoCadastro() const { return copiado_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // A field of the form, named and found by its flow key.
  template <class W>
  W* NovoCampo(const char* chave, const char* nome, QWidget* pai);
  QLineEdit* NovoTexto(const char* chave, const char* nome, int tamanho, bool digitos, QWidget* pai);
  QLineEdit* NovoValor(const char* chave, const char* nome, QWidget* pai);
  void Montar();
  QWidget* PaginaCadastral();
  QWidget* PaginaFinanceira();
  QWidget* PaginaConsignado();
  QWidget* PaginaVagas();
  QGroupBox* Identificacao(QWidget* pai, QLabel*& empresa, QLabel*& trabalhador);
  void Conectar();
  void HabilitarPaginas(bool habilitar);
  void RegraChave();
  void AtualizarIdentificacao();

  // Field rules.
  void SairPis();
  void AoMudarCategoria(bool mudou);
  void AoSairAdmissao(QWidget* destino);
  void RegraAviso(bool listaFechada, bool saindoComTab);
  void RegraMesmoMes();
  void AoMudarMovimentacao(bool listaFechada);
  void RegraPensao(bool moverFoco);
  void RegraTipoTomador(bool listaFechada);
  void AoSairTomador();
  void RegraSaldoBase();
  void RecalcularSaldo();
  void RegrasDormentes();
  void AoMudarData();
  void EscolherSaldo();

  int CategoriaAtual() const;
  static void Escolher(QComboBox* lista, int indice);
  static void Focar(QWidget* campo);

  std::map<std::string, QWidget*> campos_;
  QTabWidget* paginas_ = nullptr;
  QLabel* lblEmpresa_ = nullptr;
  QLabel* lblEmpresa1_ = nullptr;
  QLabel* lblEmpresa2_ = nullptr;
  QLabel* lblEmpresa3_ = nullptr;
  QLabel* lblTrabalhador1_ = nullptr;
  QLabel* lblTrabalhador2_ = nullptr;
  QLabel* lblTrabalhador3_ = nullptr;
  QLabel* lblValorPensao_ = nullptr;
  QToolButton* btnSaldo_ = nullptr;
  QPushButton* btnOcorrencia_ = nullptr;
  QLabel* lblConsignado_ = nullptr;
  QComboBox* cbConsignado_ = nullptr;
  QComboBox* cbConsignataria_ = nullptr;
  QLabel* lblVaga_ = nullptr;
  QComboBox* cbVaga_ = nullptr;

  int tipoEmpresa_ = 0;
  int64_t inscricaoEmpresa_ = 0;
  TCamposTrabalhador carregado_;
  TFluxoTrabalhador::TSaldoArmazenado saldoArmazenado_;
  QString ctpsLembrada_, serieLembrada_;
  bool copiado_ = false;
  double limitePensao_ = 999999999999999.0;
  QString pensaoAceita_;
  bool movimentacaoFechada_ = false;
  bool tipoTomadorFechado_ = false;
  int tipoMascaraTomador_ = -1;
  bool listasCarregadas_ = false;
  bool mostrando_ = false;
};

}  // namespace tuvo::gui
