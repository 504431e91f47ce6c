// The resend request screen ("Geração de Reenvio de Guias Processadas na
// TORVI"): the user types the guides already paid (inscription, payment date,
// the typed line in eight fields), each checked as it is added, and "&Salvar"
// writes, registers and packs the resend request. The list and its checks live
// in TSolicitacaoReenvio; the screen turns the fields into a guide and shows
// the answers with the prefix "SP".
#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QValidator;

namespace tuvo {
class TIbxUtils;
class TSolicitacaoReenvio;
namespace ui {
class IEscolhaArquivo;
class IMensageiro;
}  // namespace ui
}  // namespace tuvo

namespace tuvo::gui {

class TEditData;
class TGradeMarcacao;

class TfrmReenvioArqProcessado : public QDialog {
  Q_OBJECT

 public:
  TfrmReenvioArqProcessado(TIbxUtils& sessao, ui::IMensageiro& mensageiro, ui::IEscolhaArquivo& escolha,
                           QWidget* pai = nullptr);
  ~TfrmReenvioArqProcessado() override;

  // Opens the screen modally over the process-wide session.
  static void Exibir(QWidget* pai);

  // "&Incluir": the guide of the fields into the list, or the first failing
  // check shown as "SP" + code with the focus on its field.
  bool Incluir();
  // "&Salvar": "SP0088" for an empty list (no dialog); otherwise the save
  // dialog, then the request written; "SP0243" and "SP0485" on success.
  bool Salvar();

  QComboBox* TipoInscricao() const { return cbTipo_; }
  QLineEdit* Inscricao() const { return edtInscricao_; }
  TEditData* DataPagamento() const { return edtData_; }
  // The typed line's eight fields: 11 digits, 1 check digit, four times.
  QLineEdit* CampoBarras(int i) const { return barras_[static_cast<size_t>(i)]; }
  TGradeMarcacao* Grade() const { return grade_; }
  QPushButton* BotaoIncluir() const { return btnIncluir_; }
  QPushButton* BotaoSalvar() const { return btnSalvar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 private:
  void AoMudarTipo();
  void LimparCampos();
  void PreencherGrade();
  void MostrarErro(const std::string& codigo);

  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  std::unique_ptr<TSolicitacaoReenvio> solicitacao_;
  QComboBox* cbTipo_ = nullptr;
  QLineEdit* edtInscricao_ = nullptr;
  QValidator* digitosInscricao_ = nullptr;
  TEditData* edtData_ = nullptr;
  std::array<QLineEdit*, 8> barras_{};
  TGradeMarcacao* grade_ = nullptr;
  QPushButton* btnIncluir_ = nullptr;
  QPushButton* btnSalvar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace tuvo::gui
