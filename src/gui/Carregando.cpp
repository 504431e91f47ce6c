/*
 * Builds a modal-style dialog with the program icon and one message label that callers set and
 * read back.
 */
#include "Carregando.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Desenhos.h"

namespace tuvo::gui {

TfrmCarregando::TfrmCarregando(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmCarregando"));
  setWindowTitle(QString::fromUtf8("Carregando Dados ..."));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* logo = new QLabel(this);
  logo->setPixmap(TDesenhos::IconePrograma().pixmap(32, 32));
  mensagem_ = new QLabel(this);
  mensagem_->setObjectName(QStringLiteral("lblMensagem"));
  mensagem_->setMinimumWidth(260);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(16, 16, 16, 16);
  l->setSpacing(12);
  l->addWidget(logo);
  // The stretch factor gives the label all the extra width; its 260-pixel minimum keeps short
  // windows from cutting messages.
  l->addWidget(mensagem_, 1);
}

void TfrmCarregando::DefinirMensagem(const QString& texto) { mensagem_->setText(texto); }
QString TfrmCarregando::Mensagem() const { return mensagem_->text(); }

}  // namespace tuvo::gui
