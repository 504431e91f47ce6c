/*
 * Builds a fixed-size about dialog: the logo on the left, a column of text labels on the right,
 * and one centred OK button that accepts. Every text label carries the object name lblLinha, and
 * Linhas reads the labels back by that name.
 */
#include "Sobre.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Desenhos.h"

namespace tuvo::gui {

// versao is appended after "Versão ". vigencia is shown unchanged on its own line.
TfrmSobre::TfrmSobre(const QString& versao, const QString& vigencia, QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmSobre"));
  setWindowTitle(QString::fromUtf8("Sobre o TUVO"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* logo = new QLabel(this);
  logo->setPixmap(TDesenhos::Logotipo(150));
  logo->setAlignment(Qt::AlignTop);

  // Every label gets the shared name. A highlighted label is bold at 1.3 times the point size, so
  // 10 pt becomes 13 pt.
  auto linha = [this](const QString& texto, bool destaque) {
    auto* l = new QLabel(texto, this);
    l->setObjectName(QStringLiteral("lblLinha"));
    if (destaque) {
      QFont f = l->font();
      f.setBold(true);
      f.setPointSizeF(f.pointSizeF() * 1.3);
      l->setFont(f);
    }
    return l;
  };
  auto* textos = new QVBoxLayout;
  textos->addWidget(linha(QString::fromUtf8("Sistema TUVO Eletrônica"), true));
  textos->addWidget(linha(QString::fromUtf8("Guia de Recolhimento"), false));
  textos->addWidget(linha(QString::fromUtf8("Rescisório do VELK"), false));
  textos->addSpacing(12);
  textos->addWidget(linha(QString::fromUtf8("Versão ") + versao, false));
  textos->addSpacing(12);
  textos->addWidget(linha(QString::fromUtf8("Tabela de Índices do VELK - Vigência:"), false));
  textos->addWidget(linha(vigencia, false));
  textos->addStretch(1);

  auto* corpo = new QHBoxLayout;
  corpo->setSpacing(20);
  corpo->addWidget(logo);
  corpo->addLayout(textos, 1);

  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  botoes->setCenterButtons(true);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(20, 20, 20, 12);
  raiz->addLayout(corpo);
  raiz->addWidget(botoes);
  // The dialog takes the size its contents need, and the user cannot resize it.
  raiz->setSizeConstraint(QLayout::SetFixedSize);
}

QStringList TfrmSobre::Linhas() const {
  QStringList r;
  // The labels are direct children created top to bottom, so the list follows the display order.
  // The logo label has no name and is left out.
  for (QLabel* l : findChildren<QLabel*>(QStringLiteral("lblLinha"))) r << l->text();
  return r;
}

}  // namespace tuvo::gui
