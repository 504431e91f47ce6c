/*
 * Builds the base data frame: a title bar painted in the highlight colour, a body layout where
 * subclasses put their fields, and a button bar whose two pairs take turns. ModoNavegacao switches
 * between browsing and editing. It clears the change flag, hooks the change watchers on the first
 * edit, locks or frees the main navigation, swaps the buttons and then calls AoMudarNavegacao. The
 * edit mode is one file-scope value that every frame shares. An automatic focus move installs an
 * application-wide event filter that lasts only until the next key or click, so a habitual Tab is
 * swallowed.
 */
#include "FramePadrao.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "EditData.h"
#include "Navegacao.h"
#include "app/Global.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {
// The one value behind Modo and DefinirModo: a frame that sets Inserindo changes what every other
// frame reads.
ModoEdicao modoEdicao = ModoEdicao::Visualizando;
}

ModoEdicao TFramePadrao::Modo() { return modoEdicao; }
void TFramePadrao::DefinirModo(ModoEdicao modo) { modoEdicao = modo; }

TFramePadrao::TFramePadrao(const QString& nome, const QString& titulo, QWidget* pai) : QWidget(pai) {
  setObjectName(nome);

  // An empty title falls back to a placeholder caption.
  titulo_ = new QLabel(titulo.isEmpty() ? QString::fromUtf8("Cadastro de ...") : titulo, this);
  titulo_->setObjectName(QStringLiteral("lblTitulo"));
  titulo_->setAutoFillBackground(true);
  // setAutoFillBackground above is what makes this Window colour paint behind the text.
  QPalette p = titulo_->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::WindowText, Qt::white);
  titulo_->setPalette(p);
  QFont fonte = titulo_->font();
  fonte.setBold(true);
  fonte.setPointSizeF(fonte.pointSizeF() * 1.15);
  titulo_->setFont(fonte);
  titulo_->setContentsMargins(8, 6, 8, 6);

  auto* areaCorpo = new QWidget(this);
  corpo_ = new QVBoxLayout(areaCorpo);
  corpo_->setContentsMargins(8, 8, 8, 8);

  btnAlterar_ = new QPushButton(QString::fromUtf8("Al&terar"), this);
  btnAlterar_->setObjectName(QStringLiteral("btnAlterar"));
  btnSalvar_ = new QPushButton(QString::fromUtf8("&Salvar"), this);
  btnSalvar_->setObjectName(QStringLiteral("btnSalvar"));
  btnExcluir_ = new QPushButton(QString::fromUtf8("Excl&uir"), this);
  btnExcluir_->setObjectName(QStringLiteral("btnExcluir"));
  btnCancelar_ = new QPushButton(QString::fromUtf8("&Cancelar"), this);
  btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
  // Auto-default is off, so Enter is left to keyPressEvent, which presses only BotaoPadrao.
  for (QPushButton* b : {btnAlterar_, btnSalvar_, btnExcluir_, btnCancelar_}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
  }
  // The frame starts out browsing: Salvar and Cancelar stay hidden and disabled until
  // ModoNavegacao(false).
  btnSalvar_->hide();
  btnSalvar_->setEnabled(false);
  btnCancelar_->hide();
  btnCancelar_->setEnabled(false);
  connect(btnAlterar_, &QPushButton::clicked, this, [this] { Alterar(); });
  connect(btnExcluir_, &QPushButton::clicked, this, [this] { Excluir(); });
  connect(btnSalvar_, &QPushButton::clicked, this, [this] { Salvar(); });
  connect(btnCancelar_, &QPushButton::clicked, this, [this] { Cancelar(); });
  // Cancelar is the frame's Cancel button: Escape presses it while it is shown,
  // after asking when something was typed (see Escape).
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // The shortcut fires only while the focus is inside this frame, so several frames in one window
  // do not share an Escape.
  esc->setContext(Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, this, [this] { Escape(); });

  // Salvar and Cancelar stand where Alterar and Excluir stand.
  barra_ = new QHBoxLayout;
  barra_->setContentsMargins(8, 4, 8, 8);
  barra_->addStretch(1);
  barra_->addWidget(btnAlterar_);
  barra_->addWidget(btnSalvar_);
  barra_->addWidget(btnExcluir_);
  barra_->addWidget(btnCancelar_);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);
  raiz->addWidget(titulo_);
  raiz->addWidget(areaCorpo, 1);
  raiz->addLayout(barra_);
}

void TFramePadrao::DefinirTitulo(const QString& titulo) { titulo_->setText(titulo); }
QString TFramePadrao::Titulo() const { return titulo_->text(); }

void TFramePadrao::LimparCampos() {
  // findChildren is recursive, so it also returns the edits inside drop-downs and spin boxes;
  // those are skipped below.
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    // The edit inside a drop-down or a number box belongs to that control.
    if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
    e->clear();
  }
  for (QComboBox* c : findChildren<QComboBox*>()) {
    // Index -1 leaves no entry chosen; an editable list keeps its typed text, which clearEditText
    // removes.
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->clearEditText();
  }
  for (QSpinBox* s : findChildren<QSpinBox*>()) s->setValue(0);
  for (QDoubleSpinBox* s : findChildren<QDoubleSpinBox*>()) s->setValue(0);
  // A date edit has no empty state here; it is reset to its minimum date.
  for (QDateEdit* d : findChildren<QDateEdit*>()) d->setDate(d->minimumDate());
  for (QPlainTextEdit* t : findChildren<QPlainTextEdit*>()) t->clear();
}

void TFramePadrao::Escape() {
  // A pop-up of the form (a calendar, an open list) closes alone.
  if (QWidget* popup = QApplication::activePopupWidget(); popup && isAncestorOf(popup)) {
    popup->close();
    return;
  }
  // Outside edit mode Cancelar is hidden, so Escape does nothing.
  if (!btnCancelar_->isVisible() || !btnCancelar_->isEnabled()) return;
  // A stray Escape must not throw away what was typed.
  if (alterado_ && global::Mensageiro &&
      global::Mensageiro->Exibir(ui::PerguntaSimNao("Descartar os dados digitados?", ui::BotaoNao)) != ui::ResultadoSim)
    return;
  // The button is clicked, not Cancelar called directly, so every connection to clicked runs,
  // including the subclass override.
  btnCancelar_->click();
}

void TFramePadrao::AcompanharDigitacao() {
  // The connections are made once; later edit sessions reuse them, and ModoNavegacao resets
  // alterado_ each time.
  if (acompanhando_) return;
  acompanhando_ = true;
  // Only what the user does counts: typing, choosing in a list, ticking a box,
  // picking a date; not the form filling its own fields.
  const auto marcar = [this] {
    // textEdited and activated fire only on user action, not on setText or setCurrentIndex, so the
    // form filling itself never marks a change.
    if (!navegando_) alterado_ = true;
  };
  for (QLineEdit* e : findChildren<QLineEdit*>()) connect(e, &QLineEdit::textEdited, this, marcar);
  for (QComboBox* c : findChildren<QComboBox*>()) connect(c, qOverload<int>(&QComboBox::activated), this, marcar);
  for (QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->isCheckable()) connect(b, &QAbstractButton::clicked, this, marcar);
  for (TEditData* d : findChildren<TEditData*>()) connect(d, &TEditData::DataAlterada, this, marcar);
}

void TFramePadrao::ModoNavegacao(bool navegando) {
  navegando_ = navegando;
  // Each switch starts with no change recorded, so Escape asks only about typing done in this
  // session.
  alterado_ = false;
  if (!navegando) AcompanharDigitacao();
  if (navegacao_) navegacao_->HabilitarNavegacao(navegando, true);
  const bool edita = PermiteEdicao();
  btnAlterar_->setVisible(navegando);
  // Alterar and Excluir are enabled only while browsing and only when PermiteEdicao allows, so a
  // read-only frame keeps them off.
  btnAlterar_->setEnabled(navegando && edita);
  btnExcluir_->setVisible(navegando);
  btnExcluir_->setEnabled(navegando && edita);
  btnSalvar_->setVisible(!navegando);
  btnSalvar_->setEnabled(!navegando);
  btnCancelar_->setVisible(!navegando);
  btnCancelar_->setEnabled(!navegando);
  // The default button is hidden while editing, and keyPressEvent also requires it to be visible,
  // so Enter cannot press it mid-edit.
  if (QPushButton* padrao = BotaoPadrao()) padrao->setVisible(navegando);
  AoMudarNavegacao(navegando);
}

void TFramePadrao::keyPressEvent(QKeyEvent* evento) {
  // Both the main Return key and the keypad Enter count.
  const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
  QPushButton* padrao = enter ? BotaoPadrao() : nullptr;
  if (padrao && padrao->isVisible() && padrao->isEnabled()) {
    padrao->click();
    evento->accept();
    return;
  }
  // Without a usable default button the key goes to QWidget's handler, which passes it on to the
  // parent.
  QWidget::keyPressEvent(evento);
}

void TFramePadrao::Alterar() {
  // An insertion keeps its Inserindo mode and starts from empty fields; any other mode becomes
  // Alterando over the record shown.
  if (Modo() != ModoEdicao::Inserindo)
    DefinirModo(ModoEdicao::Alterando);
  else
    LimparCampos();
  ModoNavegacao(false);
}

void TFramePadrao::Salvar() {
  DefinirModo(ModoEdicao::Visualizando);
  ModoNavegacao(true);
}

void TFramePadrao::Cancelar() {
  DefinirModo(ModoEdicao::Visualizando);
  ModoNavegacao(true);
  // After going back to browsing, the navigation shows its selected record again, so the discarded
  // edits leave the screen.
  if (navegacao_) navegacao_->ExibirCadastroSelecionado();
}

void TFramePadrao::AplicarFiltro(QLineEdit* campo, Filtro filtro) {
  // Each pattern also accepts the empty text. Letras allows only unaccented ASCII letters and
  // spaces, and LetrasDigitos adds 0-9. The validator is parented to the field.
  const char* padrao = filtro == Filtro::Digitos ? "[0-9]*" : filtro == Filtro::Letras ? "[A-Za-z ]*" : "[A-Za-z0-9 ]*";
  campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(padrao)), campo));
}

void TFramePadrao::AjustarAoDigitar(QLineEdit* campo, std::string (*ajuste)(const std::string&)) {
  campo->setToolTip(QString::fromUtf8("Somente letras sem acento, números e espaços"));
  // textEdited is not emitted by setText, so rewriting the text inside the handler does not
  // trigger it again.
  QObject::connect(campo, &QLineEdit::textEdited, campo, [campo, ajuste](const QString& texto) {
    const QString ajustado = QString::fromStdString(ajuste(texto.toStdString()));
    if (ajustado == texto) return;
    // The cursor goes after as many characters as the adjusted text left of it has: a rule that
    // drops one character before the cursor moves it back by one.
    const auto antes = QString::fromStdString(ajuste(texto.left(campo->cursorPosition()).toStdString())).size();
    campo->setText(ajustado);
    campo->setCursorPosition(static_cast<int>(antes));
  });
}

void TFramePadrao::PreencherLista(QComboBox* lista, const std::vector<std::string>& itens) {
  lista->clear();
  for (const auto& texto : itens) lista->addItem(QString::fromStdString(texto));
  lista->setCurrentIndex(-1);
  // An entry longer than the field (a movement code's description) shows whole
  // as the field's hint; the open list shows every entry whole.
  if (!lista->property("dicaEntrada").toBool()) {
    lista->setProperty("dicaEntrada", true);
    QObject::connect(lista, &QComboBox::currentTextChanged, lista, [lista](const QString& t) { lista->setToolTip(t); });
  }
}

void TFramePadrao::AtivarAvancoAutomatico() {
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
    // 32767 is QLineEdit's default maximum length, meaning no limit was set; such fields and
    // masked ones never advance here.
    if (e->maxLength() >= 32767 || !e->inputMask().isEmpty()) continue;
    connect(e, &QLineEdit::textEdited, this, [this, e](const QString& texto) {
      // Typing the last allowed character moves on, e.g. the second digit of a field with maximum
      // length 2.
      if (e->hasFocus() && texto.length() >= e->maxLength()) AvancarFoco();
    });
  }
  for (QComboBox* c : findChildren<QComboBox*>())
    connect(c, qOverload<int>(&QComboBox::activated), this, [this, c](int indice) {
      if (indice >= 0 && c->hasFocus()) AvancarFoco();
    });
}

void TFramePadrao::AvancarFoco() {
  // focusNextChild follows the Tab order; if the focus then lies outside this frame, nothing is
  // watched.
  focusNextChild();
  QWidget* alcancado = QApplication::focusWidget();
  if (!alcancado || !isAncestorOf(alcancado)) return;
  // The filter is installed only when no advance is pending; a second advance just replaces the
  // target.
  if (!avancadoPara_) qApp->installEventFilter(this);
  avancadoPara_ = alcancado;
}

bool TFramePadrao::eventFilter(QObject* objeto, QEvent* evento) {
  if (avancadoPara_ && objeto->isWidgetType()) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress || tipo == QEvent::MouseButtonPress) {
      const auto* tecla = tipo == QEvent::KeyPress ? static_cast<QKeyEvent*>(evento) : nullptr;
      // Only an unmodified Tab pressed on the field just reached is eaten. Shift+Tab, other keys
      // and clicks go through.
      const bool absorver =
          tecla && objeto == avancadoPara_ && tecla->key() == Qt::Key_Tab && tecla->modifiers() == Qt::NoModifier;
      // The first key press or mouse press anywhere ends the watch and removes the application
      // filter.
      avancadoPara_ = nullptr;
      qApp->removeEventFilter(this);
      if (absorver) return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

}  // namespace tuvo::gui
