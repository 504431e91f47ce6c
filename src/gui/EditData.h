// The program's date edit: a "dd/mm/yyyy" field that may be left empty, with a
// button that drops a calendar down under it. It answers DataNula for an empty
// field and DataInvalida for digits that are not a date, so the screen decides
// which message to show.
#pragma once

#include <QWidget>

#include "base/Datas.h"

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace tuvo::gui {

class TEditData : public QWidget {
  Q_OBJECT

 public:
  explicit TEditData(QWidget* pai = nullptr);

  // DataNula when no digit was typed, DataInvalida when the text is not a date.
  TDataHora Data() const;
  // Shows the date ("dd/mm/yyyy"); a date not after DataNula clears the field.
  void DefinirData(TDataHora data);
  void Limpar();
  // Whether no digit was typed.
  bool Vazio() const;
  // Whether every digit of "dd/mm/yyyy" was typed (a shorter year still
  // reads as a date, but the user is not done with it).
  bool Completa() const;

  QLineEdit* Edicao() const { return edicao_; }
  QToolButton* BotaoCalendario() const { return botao_; }
  // The drop-down calendar (created on first use).
  QCalendarWidget* Calendario();
  // Drops the calendar down on the date shown (today's when there is none).
  void AbrirCalendario();
  // Closes the calendar, the focus back in the field (Escape in the calendar).
  void FecharCalendario();
  QWidget* PainelCalendario() const { return popup_; }

 signals:
  // The user changed the date (typing or choosing it in the calendar).
  void DataAlterada();

 protected:
  void changeEvent(QEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void AoEscolher(const QDate& data);

  QLineEdit* edicao_ = nullptr;
  QToolButton* botao_ = nullptr;
  QWidget* popup_ = nullptr;
  QCalendarWidget* calendario_ = nullptr;
};

}  // namespace tuvo::gui
