// The responsible form (frmResponsavel, "Cadastro de Responsável"): the fields
// of the responsible party over a TResponsavel it owns - inscription, name,
// address and contact - with their input masks, typing filters and exit rules,
// ObterDados with the entity's rules in the form's order (message prefix "00"),
// and the insert the first-run wizard uses. The main window's editing of the
// responsible (Alterar, Salvar, Nova Empresa) builds on this form.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "FramePadrao.h"
#include "flows/FluxoResponsavel.h"

class QComboBox;
class QLineEdit;

namespace tuvo {
class TIbxUtils;
class TResponsavel;
}  // namespace tuvo

namespace tuvo::gui {

class TfrmResponsavel : public TFramePadrao {
  Q_OBJECT

 public:
  explicit TfrmResponsavel(QWidget* pai = nullptr);
  ~TfrmResponsavel() override;

  // Message prefix of the form.
  static constexpr const char* Prefixo = TFluxoResponsavel::Prefixo;

  // The entity the form loads and saves (the form owns it).
  void DefinirEntidade(std::unique_ptr<TResponsavel> entidade);
  TResponsavel* Entidade() const { return entidade_.get(); }

  // Fills the state list ("SELECT SG_UF FROM ZQMTBT08_UNIDADE_FEDERACAO ORDER BY 1").
  void CarregarListas(TIbxUtils& sessao);
  bool ListasCarregadas() const { return listasCarregadas_; }

  // Edit mode 0 with empty fields and the focus on the type.
  void PrepararInclusao();

  void MostrarDados() override;
  // Copies the fields into the entity and runs its rules in the form's order;
  // the first failure is shown as "00" + code (error) and its field gets the
  // focus.
  bool ObterDados() override;
  // The wizard's insert: the responsible saved as one unit; "000078" on
  // success; on failure the entity's message text in a plain message box.
  bool IncluirResponsavel();

  // The fields as keyed, and a row shown in them.
  TCamposEstabelecimento Campos() const;
  void MostrarCampos(const TCamposEstabelecimento& campos);
  // Puts the focus on the field of a flow's key ("inscription", "name", ...).
  void FocarCampo(const std::string& chave);

  // The save the main window runs for the form (the responsible's flow over its
  // tree); none: Salvar only goes back to browsing.
  std::function<TResultadoFormulario(const TCamposEstabelecimento&)> AoSalvar;
  // Alterar with the focus on the type (the responsible's key may change).
  void Alterar() override;
  // The save flow; done, the form browses again; otherwise it keeps editing
  // with the focus on the field the flow names.
  void Salvar() override;

  QComboBox* Tipo() const { return cbTipo_; }
  QLineEdit* Numero() const { return edtNumero_; }
  QLineEdit* RazaoSocial() const { return edtRazaoSocial_; }
  QLineEdit* Logradouro() const { return edtLogradouro_; }
  QLineEdit* Bairro() const { return edtBairro_; }
  QLineEdit* Cidade() const { return edtCidade_; }
  QLineEdit* CEP() const { return edtCEP_; }
  QComboBox* UF() const { return cbUF_; }
  QLineEdit* Contato() const { return edtContato_; }
  QLineEdit* DDD() const { return edtDDD_; }
  QLineEdit* Telefone() const { return edtTelefone_; }
  QLineEdit* Email() const { return edtEmail_; }

  // Only the digits of an edit (its mask's characters and blanks dropped).
  static std::string Digitos(const QLineEdit* campo);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // Type change: a number keyed under the other type's mask is cleared.
  void AoMudarTipo();
  void AoSairNumero();
  void AoSairCEP();
  void AoSairDDD();
  void Focar(QWidget* campo);

  std::unique_ptr<TResponsavel> entidade_;
  bool listasCarregadas_ = false;
  int tipoMascara_ = 0;

  QComboBox* cbTipo_ = nullptr;
  QLineEdit* edtNumero_ = nullptr;
  QLineEdit* edtRazaoSocial_ = nullptr;
  QLineEdit* edtLogradouro_ = nullptr;
  QLineEdit* edtBairro_ = nullptr;
  QLineEdit* edtCidade_ = nullptr;
  QLineEdit* edtCEP_ = nullptr;
  QComboBox* cbUF_ = nullptr;
  QLineEdit* edtContato_ = nullptr;
  QLineEdit* edtDDD_ = nullptr;
  QLineEdit* edtTelefone_ = nullptr;
  QLineEdit* edtEmail_ = nullptr;
};

}  // namespace tuvo::gui
