// The base of the main window's data frames: a title bar, the frame's fields and
// a button bar with Alterar / Excluir while browsing and Salvar / Cancelar while
// editing (in the same places). It carries the shared edit mode and the browse
// mode that locks the main navigation while a record is being edited.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "flows/ResultadoFormulario.h"

class QComboBox;
class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;
class QLineEdit;
class QKeyEvent;

namespace tuvo::gui {

class INavegacao;

// The shared edit mode of the main window and its frames (the flows' own).
using ModoEdicao = tuvo::ModoEdicao;

class TFramePadrao : public QWidget {
  Q_OBJECT

 public:
  TFramePadrao(const QString& nome, const QString& titulo, QWidget* pai = nullptr);

  // The process-wide edit mode (one for all frames).
  static ModoEdicao Modo();
  static void DefinirModo(ModoEdicao modo);

  void DefinirNavegacao(INavegacao* navegacao) { navegacao_ = navegacao; }
  void DefinirTitulo(const QString& titulo);
  QString Titulo() const;

  // Copies the frame's entity into its fields.
  virtual void MostrarDados() {}
  // Copies the fields into the entity and validates them.
  virtual bool ObterDados() { return true; }
  // Clears every field: edits empty, lists without selection, numbers 0.
  virtual void LimparCampos();

  // Browse mode on: main navigation enabled, Alterar and Excluir shown; off: the
  // navigation locked and Salvar and Cancelar shown in their places.
  void ModoNavegacao(bool navegando);
  bool Navegando() const { return navegando_; }

  // The base parts of the buttons: Alterar enters edit mode (clearing the fields
  // first when inserting); Salvar (after the frame's own saving) and Cancelar go
  // back to browsing, Cancelar reloading the record.
  virtual void Alterar();
  virtual void Salvar();
  virtual void Cancelar();
  virtual void Excluir() {}
  // Whether the frame can edit at all; a frame that cannot keeps Alterar and
  // Excluir disabled whatever the browse mode.
  virtual bool PermiteEdicao() const { return true; }

  QPushButton* BotaoAlterar() const { return btnAlterar_; }
  QPushButton* BotaoExcluir() const { return btnExcluir_; }
  QPushButton* BotaoSalvar() const { return btnSalvar_; }
  QPushButton* BotaoCancelar() const { return btnCancelar_; }

  // Escape while editing: closes the form's open pop-up if there is one;
  // otherwise presses Cancelar, asking first ("Descartar os dados digitados?",
  // default Não) when the user typed or chose something since editing began.
  void Escape();
  // Whether the user changed a field since the form entered edit mode.
  bool Alterado() const { return alterado_; }

  // The frame's default button ("&Nova Empresa", "&Novo Trabalhador"): shown
  // only while browsing, and pressed by Enter while shown and enabled. Enter
  // never presses Salvar.
  virtual QPushButton* BotaoPadrao() const { return nullptr; }

  // Where subclasses put their fields, and their own buttons (before the four
  // inherited ones).
  QVBoxLayout* Corpo() const { return corpo_; }
  QHBoxLayout* BarraBotoes() const { return barra_; }

  // Typing filters a field may carry.
  enum class Filtro { Digitos, Letras, LetrasDigitos };
  static void AplicarFiltro(QLineEdit* campo, Filtro filtro);
  // Shows what is typed into a field of unaccented letters as its rule takes it
  // (the flow's adjustment: upper case, accents dropped...), the cursor kept
  // after the same characters, with a tooltip saying what the field takes.
  static void AjustarAoDigitar(QLineEdit* campo, std::string (*ajuste)(const std::string&));
  // Fills a drop-down list with the entries, none chosen; the chosen entry is
  // also the list's hint, for one longer than the field.
  static void PreencherLista(QComboBox* lista, const std::vector<std::string>& itens);
  // Moves the focus on when an edit field fills up to its maximum length or a
  // drop-down closes with a choice, for every such field of the frame (masked
  // fields move on by their own rule).
  void AtivarAvancoAutomatico();
  // Moves the focus to the next field in Tab order because a field filled up.
  // A Tab the user presses right after, out of habit, before any other key or
  // click, is taken as already done: it does not skip the field reached.
  void AvancarFoco();

 protected:
  INavegacao* Navegacao() const { return navegacao_; }
  // Enter presses the default button (see BotaoPadrao); otherwise it goes on to
  // the window that holds the frame.
  void keyPressEvent(QKeyEvent* evento) override;
  // Called at the end of every ModoNavegacao, for a frame that locks its fields
  // while browsing.
  virtual void AoMudarNavegacao(bool navegando) { (void)navegando; }
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // Watches the fields for the user's own changes (once, on the first edit).
  void AcompanharDigitacao();

  INavegacao* navegacao_ = nullptr;
  QLabel* titulo_ = nullptr;
  QVBoxLayout* corpo_ = nullptr;
  QHBoxLayout* barra_ = nullptr;
  QPushButton* btnAlterar_ = nullptr;
  QPushButton* btnExcluir_ = nullptr;
  QPushButton* btnSalvar_ = nullptr;
  QPushButton* btnCancelar_ = nullptr;
  bool navegando_ = true;
  bool acompanhando_ = false;
  bool alterado_ = false;
  // The field an automatic move reached, while the user's next Tab is absorbed.
  QPointer<QWidget> avancadoPara_;
};

}  // namespace tuvo::gui
