// The company form (frmEmpresas, "Cadastro de Empresa"): the shared
// inscription, name, address and telephone fields with the company's activity
// codes (CNAE, FPAS, SIMPLES). Its commands run the company flows the main
// window gives it over its tree (message prefix "10"): the number exit's
// existing-inscription check, Salvar and Excluir.
#pragma once

#include <functional>
#include <string>

#include "FrameEstabelecimento.h"
#include "flows/FluxoEmpresa.h"

class QComboBox;
class QPushButton;

namespace tuvo::gui {

class TfrmEmpresas : public TFrameEstabelecimento {
  Q_OBJECT

 public:
  explicit TfrmEmpresas(QWidget* pai = nullptr);
  ~TfrmEmpresas() override;

  static constexpr const char* Prefixo = TFluxoEmpresa::Prefixo;

  // The state list and the company's lists (CNAE, FPAS, SIMPLES), on first use.
  void CarregarListas(TIbxUtils& sessao) override;

  TCamposEstabelecimento Campos() const override;
  void MostrarCampos(const TCamposEstabelecimento& campos) override;

  // A new company: edit mode 0, empty fields, the focus on the type.
  void NovaEmpresa();
  // Alterar: the key cannot change (type and number disabled), the focus on the name.
  void Alterar() override;
  // The save flow; done, the form browses again with type and number enabled;
  // otherwise it keeps editing with the focus on the field the flow names.
  void Salvar() override;
  void Excluir() override;
  void Cancelar() override;

  // What the main window gives the form: the existing-inscription check (which
  // may copy the responsible's row into the fields and make the mode
  // inserting), the save and the delete of the company shown.
  std::function<TResultadoFormulario(TCamposEstabelecimento&, ModoEdicao&)> AoVerificarInscricao;
  std::function<TResultadoFormulario(const TCamposEstabelecimento&, ModoEdicao)> AoSalvar;
  std::function<TResultadoFormulario(int tipo, int64_t inscricao)> AoExcluir;

  QComboBox* CNAE() const { return cbCNAE_; }
  QComboBox* FPAS() const { return cbFPAS_; }
  QComboBox* Simples() const { return cbSimples_; }
  QPushButton* BotaoNovoTrabalhador() const { return btnNovoTrabalhador_; }
  QPushButton* BotaoPadrao() const override { return btnNovoTrabalhador_; }

 protected:
  QWidget* CampoDaChave(const std::string& chave) const override;
  void AposSairNumero() override;

 private:
  QComboBox* cbCNAE_ = nullptr;
  QComboBox* cbFPAS_ = nullptr;
  QComboBox* cbSimples_ = nullptr;
  QPushButton* btnNovoTrabalhador_ = nullptr;
};

}  // namespace tuvo::gui
