#include "Declaracao.h"

#include <QCheckBox>
#include <QTimer>
#include <QVBoxLayout>

#include "CursorEspera.h"

namespace tuvo::gui {

TfrmDeclaracao::TfrmDeclaracao(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmDeclaracao"));
  setWindowTitle(QStringLiteral("Importante"));
  setFixedSize(570, 120);
  caixa_ = new QCheckBox(
      QStringLiteral("Declaro que foi efetuada a anotação da data de rescisão na CTPS do(s) trabalhador(es)."), this);
  caixa_->setObjectName(QStringLiteral("chkDeclaracao"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caixa_);
  // The box is looked at every 100 ms; once ticked, the dialog closes.
  relogio_ = new QTimer(this);
  relogio_->setInterval(100);
  connect(relogio_, &QTimer::timeout, this, [this] {
    if (caixa_->isChecked()) {
      declarado_ = true;
      relogio_->stop();
      accept();
    }
  });
  relogio_->start();
}

bool TfrmDeclaracao::Perguntar(QWidget* pai) {
  // The closing shows the hourglass; the user must tick the box with the arrow.
  TCursorEspera normal(Qt::ArrowCursor);
  TfrmDeclaracao d(pai);
  if (pai) d.move(pai->geometry().center() - d.rect().center());
  d.exec();
  return d.Declarado();
}

}  // namespace tuvo::gui
