/*
 * Implements the read-only record frame: a frameless scroll area that holds a form layout of
 * caption rows, with a wrapped note label under it, hidden while empty. DefinirCampos stores
 * caption/value pairs and MostrarDados brings the form rows into line with them, reusing the rows
 * already built. Alterar and Excluir are disabled at construction, and PermiteEdicao returning
 * false keeps them disabled through every ModoNavegacao.
 */
#include "FrameRegistro.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tuvo::gui {

TFrameRegistro::TFrameRegistro(const QString& nome, const QString& titulo, QWidget* pai)
    : TFramePadrao(nome, titulo, pai) {
  auto* rolagem = new QScrollArea(this);
  rolagem->setWidgetResizable(true);
  rolagem->setFrameShape(QFrame::NoFrame);
  auto* conteudo = new QWidget(rolagem);
  formulario_ = new QFormLayout(conteudo);
  formulario_->setLabelAlignment(Qt::AlignRight);
  formulario_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  rolagem->setWidget(conteudo);
  Corpo()->addWidget(rolagem, 1);
  observacao_ = new QLabel(this);
  observacao_->setObjectName(QStringLiteral("lblObservacao"));
  observacao_->setWordWrap(true);
  observacao_->setEnabled(false);
  observacao_->hide();
  Corpo()->addWidget(observacao_);
  // ModoNavegacao has not run yet at construction, so the buttons are disabled here as well.
  BotaoAlterar()->setEnabled(false);
  BotaoExcluir()->setEnabled(false);
}

void TFrameRegistro::DefinirCampos(const TCamposRegistro& campos) {
  campos_.clear();
  // Each record field's rotulo and texto become a caption/value pair, in order.
  for (const auto& c : campos) campos_.push_back({QString::fromStdString(c.rotulo), QString::fromStdString(c.texto)});
}

QString TFrameRegistro::Valor(const QString& rotulo) const {
  // The first pair with the caption wins.
  for (const auto& c : campos_)
    if (c.rotulo == rotulo) return c.valor;
  return {};
}

void TFrameRegistro::DefinirObservacao(const QString& texto) {
  observacao_->setText(texto);
  // An empty note is hidden, so it takes no room under the fields.
  observacao_->setVisible(!texto.isEmpty());
}

void TFrameRegistro::MostrarDados() {
  // Reuse the rows already built; add or drop rows only when the count changes.
  while (formulario_->rowCount() > static_cast<int>(campos_.size()))
    formulario_->removeRow(formulario_->rowCount() - 1);
  // Rows are matched by position. With 5 rows built and 3 fields, two rows are removed from the
  // end; with 3 rows and 5 fields, two read-only rows are appended.
  for (size_t i = 0; i < campos_.size(); ++i) {
    const int linha = static_cast<int>(i);
    if (linha >= formulario_->rowCount()) {
      auto* campo = new QLineEdit;
      campo->setReadOnly(true);
      formulario_->addRow(new QLabel, campo);
    }
    auto* rotulo = qobject_cast<QLabel*>(formulario_->itemAt(linha, QFormLayout::LabelRole)->widget());
    auto* campo = qobject_cast<QLineEdit*>(formulario_->itemAt(linha, QFormLayout::FieldRole)->widget());
    rotulo->setText(campos_[i].rotulo + QStringLiteral(":"));
    // Edit names follow row positions (edt0, edt1, ...), so a row keeps its name when only the
    // values change.
    campo->setObjectName(QStringLiteral("edt") + QString::number(linha));
    campo->setText(campos_[i].valor);
    campo->setCursorPosition(0);
  }
}

}  // namespace tuvo::gui
