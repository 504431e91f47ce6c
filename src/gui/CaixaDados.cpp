/*
 * Builds a titled group box with two read-only, unfocusable line edits for an inscription and a
 * company name, filled by Mostrar.
 */
#include "CaixaDados.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tuvo::gui {

TCaixaDados::TCaixaDados(const QString& titulo, QWidget* pai) : QGroupBox(titulo, pai) {
  edtInscricao_ = new QLineEdit(this);
  edtInscricao_->setObjectName(QStringLiteral("edtInscricao"));
  edtInscricao_->setMinimumWidth(150);
  edtRazaoSocial_ = new QLineEdit(this);
  edtRazaoSocial_->setObjectName(QStringLiteral("edtRazaoSocial"));
  for (QLineEdit* e : {edtInscricao_, edtRazaoSocial_}) {
    e->setReadOnly(true);
    // Without focus, tabbing skips the fields.
    e->setFocusPolicy(Qt::NoFocus);
  }
  auto* l = new QGridLayout(this);
  l->addWidget(new QLabel(QString::fromUtf8("Inscrição"), this), 0, 0);
  l->addWidget(new QLabel(QString::fromUtf8("Razão Social"), this), 0, 1);
  l->addWidget(edtInscricao_, 1, 0);
  l->addWidget(edtRazaoSocial_, 1, 1);
  // Only the name column stretches, so the inscription keeps its minimum width.
  l->setColumnStretch(1, 1);
}

void TCaixaDados::Mostrar(const QString& inscricao, const QString& razaoSocial) {
  edtInscricao_->setText(inscricao);
  edtRazaoSocial_->setText(razaoSocial);
}

}  // namespace tuvo::gui
