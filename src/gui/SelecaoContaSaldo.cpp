/*
 * Shows the companies it is given, one row each with inscription, name and balance, in a
 * single-choice grid. Selecionar copies the marked company into escolhida_ and accepts, so
 * Escolhida stays empty after "&Fechar" or when nothing was marked. Each row keeps its index into
 * empresas_, which maps a marked row back to its company whatever the sort order.
 */
#include "SelecaoContaSaldo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Formatos.h"
#include "GradeMarcacao.h"

namespace tuvo::gui {

TfrmSelecaoContaSaldo::TfrmSelecaoContaSaldo(std::vector<TEmpresaComSaldo> empresas, QWidget* pai)
    : QDialog(pai), empresas_(std::move(empresas)) {
  setObjectName(QStringLiteral("frmSelecaoContaSaldo"));
  setWindowTitle(QString::fromUtf8("Seleção de Conta Saldo"));
  // Removes the context-help button from the title bar.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  TColunaGrade inscricao{QString::fromUtf8("Inscrição"), 130};
  TColunaGrade nome{QString::fromUtf8("Razão Social"), 288};
  TColunaGrade saldo{QString::fromUtf8("Saldo Empresa"), 120};
  saldo.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
  // The balance column sorts by number, not as the formatted text.
  saldo.tipo = TipoOrdenacaoGrade::Numero;
  grade_ = new TGradeMarcacao({inscricao, nome, saldo}, this);
  grade_->setObjectName(QStringLiteral("grdEmpresas"));
  grade_->DefinirModo(TGradeMarcacao::Modo::Unica);
  std::vector<TLinhaGrade> linhas;
  for (size_t i = 0; i < empresas_.size(); ++i) {
    const auto& e = empresas_[i];
    linhas.push_back(
        {{QString::fromStdString(e.InscricaoTexto()), QString::fromStdString(e.razaoSocial), TFormatos::Valor(e.saldo)},
         static_cast<int>(i)});
  }
  grade_->Preencher(std::move(linhas));
  // A double-click also goes through Selecionar, so it too needs a marked row.
  connect(grade_, &QAbstractItemView::doubleClicked, this, [this] { Selecionar(); });

  btnSelecionar_ = new QPushButton(QString::fromUtf8("&Selecionar"), this);
  btnSelecionar_->setObjectName(QStringLiteral("btnSelecionar"));
  btnSelecionar_->setDefault(true);
  btnFechar_ = new QPushButton(QString::fromUtf8("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));
  btnFechar_->setAutoDefault(false);
  connect(btnSelecionar_, &QPushButton::clicked, this, [this] { Selecionar(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnSelecionar_);
  botoes->addWidget(btnFechar_);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(grade_);
  raiz->addLayout(botoes);
  resize(600, 300);
}

void TfrmSelecaoContaSaldo::Selecionar() {
  const auto marcadas = grade_->Marcadas();
  // With nothing marked the click does nothing and the dialog stays open.
  if (marcadas.empty()) return;
  // Single mode marks at most one row, so front() is the choice; its data is the index into
  // empresas_.
  escolhida_ = empresas_.at(static_cast<size_t>(grade_->Linha(marcadas.front()).dado.toInt()));
  accept();
}

}  // namespace tuvo::gui
