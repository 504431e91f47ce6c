/*
 * Runs the combined company/worker search. The radio key and the target combo set the text's
 * limits and validator, and Localizar passes target, key and text to TFluxoLocalizar. The hits
 * fill both achados_ and the grid, row for row. The grid's columns follow the target, and any
 * target change empties both. Resultado reads the current row back from achados_, so the grid and
 * that vector must keep the same length and order.
 */
#include "Localizar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CursorEspera.h"
#include "LargurasColunas.h"
#include "TextoQt.h"
#include "base/Datas.h"
#include "base/Formatacao.h"

namespace tuvo::gui {

namespace {

// The inscription as the grid shows it: a CNPJ zero-filled and formatted, a CEI
// as stored.
QString Inscricao(const TChaveVinculo& c) {
  // Type 1 is a CNPJ, so the number is zero-filled to 14 digits first: 191 becomes
  // "00000000000191" before formatting. Any other type shows the plain number.
  if (c.TipoInscricao == 1)
    return Q(TFormatacao::FormatarCNPJ(TFormatacao::CompletarZeros(std::to_string(c.Inscricao), 14)));
  return QString::number(c.Inscricao);
}

}  // namespace

TfrmLocalizar::TfrmLocalizar(TIbxUtils& sessao, ui::IMensageiro& mensageiro, QWidget* pai)
    : QDialog(pai), fluxo_(sessao, mensageiro) {
  setObjectName(QStringLiteral("frmLocalizar"));
  setWindowTitle(Q("Localizar Empresa/Trabalhador"));

  auto* grupo = new QGroupBox(Q(" Chave de Pesquisa "), this);
  auto* gl = new QHBoxLayout(grupo);
  chaves_ = new QButtonGroup(this);
  const std::pair<const char*, ChaveLocalizar> opcoes[] = {{"Nome", ChaveLocalizar::Nome},
                                                           {"CNPJ", ChaveLocalizar::Cnpj},
                                                           {"CEI", ChaveLocalizar::Cei},
                                                           {"PIS/PASEP", ChaveLocalizar::Pis}};
  for (const auto& [texto, chave] : opcoes) {
    auto* r = new QRadioButton(Q(texto), grupo);
    // Each button's id is its enum value, which lets ChaveAtual cast checkedId straight back.
    chaves_->addButton(r, static_cast<int>(chave));
    gl->addWidget(r);
  }
  // Checking one button at the start keeps checkedId from returning -1. idClicked fires only on
  // clicks, so this does not run AoMudarChave.
  Chave(ChaveLocalizar::Nome)->setChecked(true);

  cbProcurar_ = new QComboBox(this);
  cbProcurar_->setObjectName(QStringLiteral("cbProcurar"));
  cbProcurar_->addItems({Q("Empresa"), Q("Trabalhador")});
  edtConteudo_ = new QLineEdit(this);
  edtConteudo_->setObjectName(QStringLiteral("edtConteudo"));
  edtConteudo_->setMaxLength(115);

  grade_ = new QTableWidget(this);
  grade_->setObjectName(QStringLiteral("grdResultado"));
  grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade_->setSelectionMode(QAbstractItemView::SingleSelection);
  grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade_->verticalHeader()->hide();

  btnLocalizar_ = new QPushButton(Q("&Localizar"), this);
  btnLocalizar_->setObjectName(QStringLiteral("btnLocalizar"));
  btnLocalizar_->setEnabled(false);
  btnFechar_ = new QPushButton(Q("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));

  auto* campos = new QGridLayout;
  campos->addWidget(new QLabel(Q("Procurar Por:"), this), 0, 0);
  campos->addWidget(cbProcurar_, 0, 1);
  campos->addWidget(new QLabel(Q("Conteúdo:"), this), 1, 0);
  campos->addWidget(edtConteudo_, 1, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnLocalizar_);
  botoes->addWidget(btnFechar_);
  auto* l = new QVBoxLayout(this);
  l->addWidget(grupo);
  l->addLayout(campos);
  l->addWidget(grade_, 1);
  l->addLayout(botoes);
  resize(560, 380);

  connect(chaves_, &QButtonGroup::idClicked, this, [this](int) { AoMudarChave(); });
  // Index 1 is Trabalhador and 0 is Empresa; AlvoAtual relies on this order of items.
  connect(cbProcurar_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { AoMudarAlvo(); });
  connect(edtConteudo_, &QLineEdit::textChanged, this,
          [this](const QString& t) { btnLocalizar_->setEnabled(!t.isEmpty()); });
  connect(btnLocalizar_, &QPushButton::clicked, this, [this] { Localizar(); });
  // Fechar accepts, like a double-click on a row, so the caller can take Resultado after either.
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::accept);
  connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
  // Builds the company columns and sets the limit for the initial Nome key before the dialog is
  // shown.
  AoMudarAlvo();
}

QRadioButton* TfrmLocalizar::Chave(ChaveLocalizar chave) const {
  return qobject_cast<QRadioButton*>(chaves_->button(static_cast<int>(chave)));
}

ChaveLocalizar TfrmLocalizar::ChaveAtual() const { return static_cast<ChaveLocalizar>(chaves_->checkedId()); }

AlvoLocalizar TfrmLocalizar::AlvoAtual() const {
  return cbProcurar_->currentIndex() == 1 ? AlvoLocalizar::Trabalhador : AlvoLocalizar::Empresa;
}

void TfrmLocalizar::DefinirPadrao(QPushButton* botao) {
  btnLocalizar_->setDefault(botao == btnLocalizar_);
  btnFechar_->setDefault(botao == btnFechar_);
}

void TfrmLocalizar::AoMudarChave() {
  const ChaveLocalizar chave = ChaveAtual();
  static const QRegularExpression digitos(QStringLiteral("[0-9]*"));
  if (chave == ChaveLocalizar::Nome) {
    cbProcurar_->setEnabled(true);
    edtConteudo_->setValidator(nullptr);
    edtConteudo_->setMaxLength(AlvoAtual() == AlvoLocalizar::Empresa ? 115 : 70);
  } else {
    // A numeric key forces its target: PIS picks a worker, CNPJ or CEI a company. A changed index
    // sets off AoMudarAlvo, which empties the grid.
    cbProcurar_->setCurrentIndex(chave == ChaveLocalizar::Pis ? 1 : 0);
    cbProcurar_->setEnabled(false);
    edtConteudo_->setValidator(new QRegularExpressionValidator(digitos, edtConteudo_));
    // Limits: CNPJ 14 digits, CEI 12, PIS 11.
    edtConteudo_->setMaxLength(chave == ChaveLocalizar::Cnpj ? 14 : chave == ChaveLocalizar::Cei ? 12 : 11);
  }
  // Clearing the text also disables Localizar through textChanged.
  edtConteudo_->clear();
  edtConteudo_->setFocus(Qt::OtherFocusReason);
}

void TfrmLocalizar::AoMudarAlvo() {
  const bool empresa = AlvoAtual() == AlvoLocalizar::Empresa;
  // Hits and rows are dropped together, so Resultado never pairs a row with a hit of the other
  // target.
  achados_.clear();
  grade_->clear();
  grade_->setRowCount(0);
  if (empresa) {
    grade_->setColumnCount(2);
    grade_->setHorizontalHeaderLabels({Q("Razão Social"), Q("Inscrição")});
  } else {
    grade_->setColumnCount(3);
    grade_->setHorizontalHeaderLabels({Q("Nome"), Q("PIS/PASEP"), Q("Data Admissão")});
  }
  AjustarColunas();
  // Only the name key depends on the target; the numeric keys keep the limits AoMudarChave set.
  if (ChaveAtual() == ChaveLocalizar::Nome) edtConteudo_->setMaxLength(empresa ? 115 : 70);
  edtConteudo_->setFocus(Qt::OtherFocusReason);
  DefinirPadrao(btnLocalizar_);
}

void TfrmLocalizar::Localizar() {
  // The outer wait cursor covers the whole search and the grid fill.
  TCursorEspera espera;
  achados_.clear();
  grade_->setRowCount(0);
  {
    TCursorEspera normal(Qt::ArrowCursor);  // the messages are answered with the arrow
    achados_ = fluxo_.Localizar(AlvoAtual(), ChaveAtual(), edtConteudo_->text().toStdString());
  }
  // With no hits the grid stays empty, and the focus and default button are left as they were.
  if (achados_.empty()) return;
  grade_->setRowCount(static_cast<int>(achados_.size()));
  for (size_t i = 0; i < achados_.size(); ++i) {
    const TAchado& a = achados_[i];
    const int linha = static_cast<int>(i);
    grade_->setItem(linha, 0, new QTableWidgetItem(Q(a.nome)));
    if (a.alvo == AlvoLocalizar::Empresa) {
      grade_->setItem(linha, 1, new QTableWidgetItem(Inscricao(a.chave)));
    } else {
      grade_->setItem(linha, 1, new QTableWidgetItem(Q(TFormatacao::FormatarPIS(a.chave.PisTexto()))));
      // A worker row shows the admission date as dd/mm/yyyy only when DataInformada accepts it;
      // otherwise the cell is blank.
      const TDataHora admissao = a.chave.DataAdmissao();
      grade_->setItem(
          linha, 2,
          new QTableWidgetItem(TChaveVinculo::DataInformada(admissao) ? Q(datas::Formatar("dd/mm/yyyy", admissao))
                                                                      : QString()));
    }
  }
  AjustarColunas();
  // Selecting the first row makes it the default result. Fechar then becomes the default button,
  // so Enter closes with that hit.
  grade_->setCurrentCell(0, 0);
  grade_->setFocus(Qt::OtherFocusReason);
  DefinirPadrao(btnFechar_);
}

void TfrmLocalizar::AjustarColunas() {
  // The name takes the room left; the inscription, the PIS and the date show whole.
  if (AlvoAtual() == AlvoLocalizar::Empresa)
    TLargurasColunas::AoConteudo(grade_, {0, 125}, 0);
  else
    TLargurasColunas::AoConteudo(grade_, {0, 136, 88}, 0);
}

std::optional<TAchado> TfrmLocalizar::Resultado() const {
  const int linha = grade_->currentRow();
  if (achados_.empty()) return std::nullopt;
  // A row outside the hits, such as -1 when none is current, falls back to the first hit: with
  // three hits and row -1, hit 0 is returned.
  return achados_[static_cast<size_t>(linha >= 0 && linha < static_cast<int>(achados_.size()) ? linha : 0)];
}

}  // namespace tuvo::gui
