// The responsible form (frmResponsavel, "Cadastro de Responsável"): the fields
// of the responsible party over a TResponsavel it owns - inscription, name,
// address and contact - with their input masks, typing filters and exit rules,
// ObterDados with the responsible's rule chain (message prefix "00"), Salvar
// through the save flow the main window gives it, and the insert the first-run
// wizard uses.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "FrameEstabelecimento.h"
#include "flows/FluxoResponsavel.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tuvo {
class TIbxUtils;
class TResponsavel;
}  // namespace tuvo

namespace tuvo::gui {

class TfrmResponsavel : public TFrameEstabelecimento {
  Q_OBJECT

 public:
  explicit TfrmResponsavel(QWidget* pai = nullptr);
  ~TfrmResponsavel() override;

  // Message prefix of the form.
  static constexpr const char* Prefixo = TFluxoResponsavel::Prefixo;

  // The entity the form loads and saves (the form owns it).
  void DefinirEntidade(std::unique_ptr<TResponsavel> entidade);
  TResponsavel* Entidade() const { return entidade_.get(); }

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

  TCamposEstabelecimento Campos() const override;
  void MostrarCampos(const TCamposEstabelecimento& campos) override;

  // The save the main window runs for the form (the responsible's flow over its
  // tree); none: Salvar only goes back to browsing.
  std::function<TResultadoFormulario(const TCamposEstabelecimento&)> AoSalvar;
  // Alterar with the focus on the type (the responsible's key may change).
  void Alterar() override;
  // The save flow; done, the form browses again; otherwise it keeps editing
  // with the focus on the field the flow names.
  void Salvar() override;

  // "&Nova Empresa": the company form's new company, which the main window runs.
  std::function<void()> AoNovaEmpresa;
  QPushButton* BotaoNovaEmpresa() const { return btnNovaEmpresa_; }
  QPushButton* BotaoPadrao() const override { return btnNovaEmpresa_; }

  QLineEdit* Contato() const { return edtContato_; }
  QLineEdit* Email() const { return edtEmail_; }

 protected:
  QWidget* CampoDaChave(const std::string& chave) const override;
  // A row of the employer table with the key keyed (a company on file) fills
  // the form.
  void AposSairNumero() override;

 private:
  std::unique_ptr<TResponsavel> entidade_;
  QLineEdit* edtContato_ = nullptr;
  QLineEdit* edtEmail_ = nullptr;
  QPushButton* btnNovaEmpresa_ = nullptr;
};

}  // namespace tuvo::gui
