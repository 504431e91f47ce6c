// The key-entry dialogs ("Localizar ..."): they only collect one search key and
// hand it back as a tagged string (TChaveBusca) for the consultation screens to
// find in their grids. The base holds "Inscrição" (digits only) and "Nome";
// typing in one clears the other. "&Localizar" (the default button) is enabled
// while a field holds text, confirms and closes; "&Fechar" and Escape close
// without a key.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tuvo::gui {

class TfrmLocalizaPadrao : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmLocalizaPadrao(QWidget* pai = nullptr);

  // Shows the dialog modally (with the normal cursor); the key when it was
  // confirmed, else "".
  std::string Executar();
  // The tagged key of the fields for a confirmed dialog; "" otherwise.
  std::string Chave() const;
  bool Confirmado() const { return confirmado_; }

  QLineEdit* Inscricao() const { return edtInscricao_; }
  QLineEdit* Nome() const { return edtNome_; }
  QPushButton* BotaoLocalizar() const { return btnLocalizar_; }
  QPushButton* BotaoFechar() const { return btnFechar_; }

 protected:
  // The tagged key of the variant's fields.
  virtual std::string MontarChave() const = 0;
  // Whether Localizar may be pressed: some field holds text.
  virtual bool Preenchido() const;
  // Adds a captioned field below the others; plain fields count for Preenchido.
  void AdicionarCampo(const QString& legenda, QLineEdit* campo);
  // Shows or hides a field with its caption.
  void ExibirCampo(QLineEdit* campo, bool exibir);
  // A digits-only field of at most `tamanho` characters.
  QLineEdit* CampoDigitos(const char* nome, int tamanho);
  QLabel* Legenda(QLineEdit* campo) const;
  void AtualizarLocalizar();

 private:
  QGridLayout* grade_ = nullptr;
  std::vector<std::pair<QLabel*, QLineEdit*>> campos_;
  QLineEdit* edtInscricao_ = nullptr;
  QLineEdit* edtNome_ = nullptr;
  QPushButton* btnLocalizar_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
  bool confirmado_ = false;
};

}  // namespace tuvo::gui
