// What the responsible's and the company's forms share: the inscription (type
// with its mask, number with its zero-filling exit), the name, the address with
// the postal code's exit and the state list, the area code's exit and the
// telephone, read into and shown from the flows' field record. Each form lays
// the fields out in its own groups and adds its own.
#pragma once

#include <string>

#include "FramePadrao.h"
#include "flows/CamposEstabelecimento.h"

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QTabWidget;

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::gui {

class TFrameEstabelecimento : public TFramePadrao {
  Q_OBJECT

 public:
  TFrameEstabelecimento(const QString& nome, const QString& titulo, QWidget* pai = nullptr);
  ~TFrameEstabelecimento() override;

  // Fills the lists on first use (the state list; the company adds its own).
  virtual void CarregarListas(TIbxUtils& sessao);
  bool ListasCarregadas() const { return listasCarregadas_; }

  // The fields as keyed, and a row shown in them.
  virtual TCamposEstabelecimento Campos() const;
  virtual void MostrarCampos(const TCamposEstabelecimento& campos);
  // Puts the focus on the field of a flow's key ("inscription", "name", ...).
  void FocarCampo(const std::string& chave);

  // Only the digits of an edit (its mask's characters and blanks dropped).
  static std::string Digitos(const QLineEdit* campo);

  QComboBox* Tipo() const { return cbTipo_; }
  QLineEdit* Numero() const { return edtNumero_; }
  QLineEdit* RazaoSocial() const { return edtRazaoSocial_; }
  QLineEdit* Logradouro() const { return edtLogradouro_; }
  QLineEdit* Bairro() const { return edtBairro_; }
  QLineEdit* Cidade() const { return edtCidade_; }
  QLineEdit* CEP() const { return edtCEP_; }
  QComboBox* UF() const { return cbUF_; }
  QLineEdit* DDD() const { return edtDDD_; }
  QLineEdit* Telefone() const { return edtTelefone_; }
  // The form's single tab page ("Empresa", "Responsável"); disabled while
  // browsing, so the fields look and behave read-only until Alterar.
  QTabWidget* Paginas() const { return paginas_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void AoMudarNavegacao(bool navegando) override;

  // Puts the form's fields on its single tab page in the body (disabled until
  // the form edits).
  void AdicionarPagina(QWidget* pagina, const QString& titulo);
  // Enables the page for a form driven from outside browse mode (the start-up
  // wizard's inclusion).
  void HabilitarPagina(bool habilitar);

  // The groups of the shared fields, for the forms' layouts.
  QGroupBox* GrupoInscricao(QWidget* pai);
  // " Endereço "; with the telephone on its last row when comTelefone.
  QGroupBox* GrupoEndereco(QWidget* pai, bool comTelefone);
  // The area code and the number side by side.
  QHBoxLayout* LinhaTelefone();
  // Connects the exit rules and the auto-advance once the form is laid out.
  void Concluir();

  // The field of a key (nullptr when the form has none).
  virtual QWidget* CampoDaChave(const std::string& chave) const;
  // After the number exit's zero-filling, while editing.
  virtual void AposSairNumero() {}
  // Focus now and once the window is enabled again (a command may hold it).
  static void Focar(QWidget* campo);
  // Type change: a number keyed under the other type's mask is cleared.
  void AoMudarTipo();

  static QLineEdit* Texto(const char* nome, int tamanho, QWidget* pai);

  bool listasCarregadas_ = false;

 private:
  void AoSairNumero();
  void AoSairCEP();
  void AoSairDDD();

  int tipoMascara_ = 0;
  QTabWidget* paginas_ = nullptr;
  QComboBox* cbTipo_ = nullptr;
  QLineEdit* edtNumero_ = nullptr;
  QLineEdit* edtRazaoSocial_ = nullptr;
  QLineEdit* edtLogradouro_ = nullptr;
  QLineEdit* edtBairro_ = nullptr;
  QLineEdit* edtCidade_ = nullptr;
  QLineEdit* edtCEP_ = nullptr;
  QComboBox* cbUF_ = nullptr;
  QLineEdit* edtDDD_ = nullptr;
  QLineEdit* edtTelefone_ = nullptr;
};

}  // namespace tuvo::gui
