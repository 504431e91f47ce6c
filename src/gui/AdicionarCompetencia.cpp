/*
 * A modal dialog that collects a month, a year and a remuneration and has TFluxoComplemento check
 * them for one link and type. Salvar hands the three texts to ValidarCompetencia. On failure the
 * field the result names takes the focus; on success the competence "MM/YYYY" and the remuneration
 * text are kept and the dialog is accepted. reject, reached from Cancelar or Escape, clears the
 * fields and both kept values, so Competencia is empty after any close but an accepted one. The
 * dialog itself stores nothing.
 */
#include "AdicionarCompetencia.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "TextoQt.h"
#include "base/Formatacao.h"
#include "flows/CamposTrabalhador.h"
#include "flows/FluxoComplemento.h"

namespace tuvo::gui {

TfrmAdicionarCompetencia::TfrmAdicionarCompetencia(TFluxoComplemento& fluxo, const TChaveVinculo& chave, int tipo,
                                                   TDataHora hoje, QWidget* pai)
    : QDialog(pai), fluxo_(fluxo), chave_(chave), tipo_(tipo) {
  setObjectName(QStringLiteral("frmAdicionarCompetencia"));
  setWindowTitle(Q("Adicionar Competência"));

  cbMes_ = new QComboBox(this);
  cbMes_->setObjectName(QStringLiteral("cbMes"));
  // Months are zero-padded, so 3 is listed as "03" and joins the year as "03/2020".
  for (int m = 1; m <= 12; ++m) cbMes_->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
  cbAno_ = new QComboBox(this);
  cbAno_->setObjectName(QStringLiteral("cbAno"));
  const int anoAtual = datas::DecodificarData(hoje).ano;
  // The list runs from 1967 to the year of hoje; a year earlier than 1967 would leave it empty.
  for (int a = 1967; a <= anoAtual; ++a) cbAno_->addItem(QString::number(a));
  edtRemuneracao_ = new QLineEdit(this);
  edtRemuneracao_->setObjectName(QStringLiteral("edtRemuneracao"));
  edtRemuneracao_->setAlignment(Qt::AlignRight);
  // The validator admits only digits, dots and commas, in any order; it does not check the shape
  // of the number.
  edtRemuneracao_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edtRemuneracao_));

  auto* grupo = new QGroupBox(Q(" Competência "), this);
  auto* g = new QGridLayout(grupo);
  auto* rotuloMes = new QLabel(Q("Mês de Competência"), grupo);
  rotuloMes->setBuddy(cbMes_);
  auto* rotuloRemuneracao = new QLabel(Q("Remuneração"), grupo);
  rotuloRemuneracao->setBuddy(edtRemuneracao_);
  g->addWidget(rotuloMes, 0, 0);
  g->addWidget(cbMes_, 1, 0);
  g->addWidget(new QLabel(QStringLiteral("/"), grupo), 1, 1);
  g->addWidget(cbAno_, 1, 2);
  g->addWidget(rotuloRemuneracao, 0, 3);
  g->addWidget(edtRemuneracao_, 1, 3);

  btnSalvar_ = new QPushButton(Q("&Salvar"), this);
  btnSalvar_->setObjectName(QStringLiteral("btnSalvar"));
  btnSalvar_->setDefault(true);
  btnCancelar_ = new QPushButton(Q("&Cancelar"), this);
  btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
  btnCancelar_->setAutoDefault(false);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnSalvar_);
  botoes->addWidget(btnCancelar_);
  auto* l = new QVBoxLayout(this);
  l->addWidget(grupo);
  l->addLayout(botoes);
  setTabOrder(cbMes_, cbAno_);
  setTabOrder(cbAno_, edtRemuneracao_);
  setTabOrder(edtRemuneracao_, btnSalvar_);
  setTabOrder(btnSalvar_, btnCancelar_);
  // Both combos start with no item chosen, so MesEscolhido and AnoEscolhido answer empty until the
  // user picks one.
  LimparCampos();

  connect(edtRemuneracao_, &QLineEdit::textEdited, this, [this](const QString& texto) {
    // Once the typed value passes a tenth of ValorMaximo (9999999.999), another digit would pass
    // the maximum, so the focus jumps to Salvar; typing 10000000, for example, moves it.
    if (TCamposTrabalhador::Valor(texto.toStdString()) > ValorMaximo / 10) btnSalvar_->setFocus(Qt::TabFocusReason);
  });
  // Leaving the field shows the amount as "1.234,56".
  connect(edtRemuneracao_, &QLineEdit::editingFinished, this, [this] {
    const QString texto = edtRemuneracao_->text();
    // An empty field stays empty rather than becoming a formatted zero.
    if (!texto.isEmpty())
      edtRemuneracao_->setText(
          QString::fromStdString(TFormatacao::FormatarValor(TCamposTrabalhador::Valor(texto.toStdString()))));
  });
  connect(btnSalvar_, &QPushButton::clicked, this, [this] { Salvar(); });
  connect(btnCancelar_, &QPushButton::clicked, this, [this] { Cancelar(); });
}

QString TfrmAdicionarCompetencia::MesEscolhido() const {
  // Index -1, which LimparCampos sets, means nothing chosen and gives an empty string.
  return cbMes_->currentIndex() < 0 ? QString() : cbMes_->currentText();
}

QString TfrmAdicionarCompetencia::AnoEscolhido() const {
  return cbAno_->currentIndex() < 0 ? QString() : cbAno_->currentText();
}

void TfrmAdicionarCompetencia::LimparCampos() {
  cbMes_->setCurrentIndex(-1);
  cbAno_->setCurrentIndex(-1);
  edtRemuneracao_->clear();
}

void TfrmAdicionarCompetencia::Salvar() {
  const QString mes = MesEscolhido(), ano = AnoEscolhido();
  const TResultadoFormulario r = fluxo_.ValidarCompetencia(chave_, tipo_, mes.toStdString(), ano.toStdString(),
                                                           edtRemuneracao_->text().toStdString());
  if (!r.Feito()) {
    // The result's campo names the failing field: "year" focuses the year, "remuneration" the
    // amount, and any other value falls back to the month combo.
    QWidget* campo = r.campo == "year"           ? static_cast<QWidget*>(cbAno_)
                     : r.campo == "remuneration" ? static_cast<QWidget*>(edtRemuneracao_)
                                                 : static_cast<QWidget*>(cbMes_);
    campo->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Month "07" and year "2021", for example, give "07/2021".
  competencia_ = mes + QLatin1Char('/') + ano;
  // The remuneration is kept as the text shown, such as "1.234,56" after formatting, not as a
  // number.
  remuneracao_ = edtRemuneracao_->text();
  accept();
}

void TfrmAdicionarCompetencia::Cancelar() { reject(); }

void TfrmAdicionarCompetencia::reject() {
  // Clearing here covers both Cancelar and Escape, since both end in reject.
  LimparCampos();
  competencia_.clear();
  remuneracao_.clear();
  QDialog::reject();
}

}  // namespace tuvo::gui
