/*
 * Implements the date edit: a masked line edit plus a tool button that builds a pop-up calendar
 * under the field the first time it is needed. Data() reads only the edit's text, so typing and
 * the calendar meet there: a chosen day is written back through DefinirData and announced with
 * DataAlterada, just like a typed change. An event filter keeps Escape inside the calendar, and
 * disabling the widget hides it.
 */
#include "EditData.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "Formatos.h"

namespace tuvo::gui {

TEditData::TEditData(QWidget* pai) : QWidget(pai) {
  edicao_ = new QLineEdit(this);
  edicao_->setObjectName(QStringLiteral("edtData"));
  // Digits permitted, not required: an incomplete date is typed and refused
  // by the screen, not by the field.
  edicao_->setInputMask(QStringLiteral("00/00/0000; "));
  edicao_->setMaximumWidth(110);
  botao_ = new QToolButton(this);
  botao_->setObjectName(QStringLiteral("btnCalendario"));
  botao_->setArrowType(Qt::DownArrow);
  botao_->setFocusPolicy(Qt::NoFocus);
  botao_->setToolTip(QString::fromUtf8("Calendário"));
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(1);
  l->addWidget(edicao_);
  l->addWidget(botao_);
  l->addStretch(1);
  // Focus given to the composite widget goes to the text field, so tab order and setFocus land
  // where typing happens.
  setFocusProxy(edicao_);
  connect(botao_, &QToolButton::clicked, this, [this] { AbrirCalendario(); });
  // textEdited fires only for the user's own typing, so DefinirData and Limpar never emit
  // DataAlterada by themselves.
  connect(edicao_, &QLineEdit::textEdited, this, [this] { emit DataAlterada(); });
}

bool TEditData::Vazio() const {
  // The mask's blanks and slashes are not digits, so "  /  /    " counts as empty.
  for (QChar c : edicao_->text())
    if (c.isDigit()) return false;
  return true;
}

bool TEditData::Completa() const {
  int digitos = 0;
  for (QChar c : edicao_->text())
    if (c.isDigit()) ++digitos;
  // Eight digits fill dd, mm and yyyy; "01/02/23  " has six and is not complete.
  return digitos == 8;
}

TDataHora TEditData::Data() const {
  if (Vazio()) return DataNula;
  // Any text with at least one digit reaches the reader; when the reader yields nothing, the
  // answer is DataInvalida rather than DataNula.
  const auto d = datas::LerDDMMAAAA(edicao_->text().toStdString());
  return d ? *d : DataInvalida;
}

void TEditData::DefinirData(TDataHora data) {
  if (data > DataNula)
    edicao_->setText(TFormatos::Data(data));
  else
    edicao_->clear();
}

void TEditData::Limpar() { edicao_->clear(); }

QCalendarWidget* TEditData::Calendario() {
  if (!calendario_) {
    popup_ = new QWidget(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("pnlCalendario"));
    calendario_ = new QCalendarWidget(popup_);
    calendario_->setObjectName(QStringLiteral("calData"));
    calendario_->setGridVisible(true);
    calendario_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* l = new QVBoxLayout(popup_);
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(calendario_);
    connect(calendario_, &QCalendarWidget::clicked, this, [this](const QDate& d) { AoEscolher(d); });
    connect(calendario_, &QCalendarWidget::activated, this, [this](const QDate& d) { AoEscolher(d); });
    // Escape belongs to the pop-up: it closes the calendar and nothing else
    // (not the form's Cancelar, whose Escape shortcut would reach it).
    popup_->installEventFilter(this);
    // The filter goes on the pop-up and on every widget inside it when the calendar is created,
    // because a key press goes to the focused child and not to the pop-up.
    for (QWidget* w : popup_->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  return calendario_;
}

bool TEditData::eventFilter(QObject* objeto, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if ((tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress) && popup_ && popup_->isVisible() &&
      static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
    // Taking the override keeps every Escape shortcut away; the key press
    // that follows closes the pop-up.
    evento->accept();
    if (tipo == QEvent::KeyPress) FecharCalendario();
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}

void TEditData::FecharCalendario() {
  if (!popup_ || !popup_->isVisible()) return;
  popup_->hide();
  edicao_->setFocus(Qt::PopupFocusReason);
}

void TEditData::AbrirCalendario() {
  if (!isEnabled()) return;
  QCalendarWidget* c = Calendario();
  const TDataHora atual = Data();
  // Only a value above zero is shown as the selected day; anything else opens the calendar on
  // today's date.
  const QDate d = atual > 0 ? TFormatos::ParaQDate(atual) : QDate::currentDate();
  c->setSelectedDate(d);
  c->setCurrentPage(d.year(), d.month());
  popup_->adjustSize();
  // The pop-up's top-left corner goes to the field's bottom-left corner in screen coordinates, so
  // it drops down just under the edit.
  popup_->move(edicao_->mapToGlobal(QPoint(0, edicao_->height())));
  popup_->show();
  c->setFocus(Qt::PopupFocusReason);
}

void TEditData::AoEscolher(const QDate& data) {
  if (popup_) popup_->hide();
  DefinirData(TFormatos::DeQDate(data));
  edicao_->setFocus(Qt::PopupFocusReason);
  // DefinirData changes the text in code, which raises no textEdited, so the change is announced
  // here.
  emit DataAlterada();
}

void TEditData::changeEvent(QEvent* evento) {
  // Disabling the widget while the calendar is open hides it, so no date can be picked into a
  // disabled field.
  if (evento->type() == QEvent::EnabledChange && !isEnabled() && popup_) popup_->hide();
  QWidget::changeEvent(evento);
}

}  // namespace tuvo::gui
