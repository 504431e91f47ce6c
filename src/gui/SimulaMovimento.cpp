/*
 * Shows a finished TSimulacao in two tabs. The employer tab lists every employer row, sortable by
 * column, with sort keys stored on the cells. The worker tab lists the worker rows whose
 * inscription, and type unless it is 0, match the employer picked. Picking is done by a
 * double-click or by switching tabs, and both go through ExibirTrabalhadores. A click on a worker
 * header reorders simulacao_ itself and then refills the grid, so linhas_ always matches the grid
 * row for row. Detalhes depends on that match when it hands the keys and a row index to the detail
 * screen.
 */
#include "SimulaMovimento.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DetalhesRecolEmp.h"
#include "Formatos.h"
#include "TextoQt.h"
#include "base/Formatacao.h"

namespace tuvo::gui {

namespace {

// An item that sorts by the number it carries instead of its text: the
// inscription, the date and the amount are not ordered by how they read.
class TItemNumerico : public QTableWidgetItem {
 public:
  // The key is kept in Qt::UserRole. The text is only what is displayed.
  TItemNumerico(const QString& texto, double chave) : QTableWidgetItem(texto) { setData(Qt::UserRole, chave); }
  // Used by the grid's sorting. Keys are compared as numbers, so an inscription of 9 sorts before
  // 10 whatever the formatted text looks like. An item without a key reads as 0.
  bool operator<(const QTableWidgetItem& outro) const override {
    return data(Qt::UserRole).toDouble() < outro.data(Qt::UserRole).toDouble();
  }
};

// A read-only grid with one column per title. The whole row is selected, one row at a time. There
// are no row headers, and the last column stretches to the grid's width.
QTableWidget* NovaGrade(const char* nome, const QStringList& titulos, QWidget* pai) {
  auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
  g->setObjectName(QString::fromLatin1(nome));
  g->setHorizontalHeaderLabels(titulos);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setHighlightSections(false);
  g->horizontalHeader()->setStretchLastSection(true);
  g->setAlternatingRowColors(true);
  return g;
}

// The field each worker column orders by (the columns in their order).
const TSimulacao::Ordem Campos[] = {TSimulacao::Ordem::Pis, TSimulacao::Ordem::Nome, TSimulacao::Ordem::Admissao,
                                    TSimulacao::Ordem::Valor};

}  // namespace

// Keeps references to simulacao and sessao, so both must outlive the dialog. The grids are built
// and the signals connected before any row is filled.
TfrmSimulaMovimento::TfrmSimulaMovimento(TSimulacao& simulacao, TIbxUtils& sessao, QWidget* pai)
    : QDialog(pai), simulacao_(simulacao), sessao_(sessao) {
  setObjectName(QStringLiteral("frmSimulaMovimento"));
  setWindowTitle(Q("Simulação de Cálculo TUVO"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  resize(760, 440);

  abas_ = new QTabWidget(this);
  abas_->setObjectName(QStringLiteral("pcSimulacao"));

  auto* paginaEmpresa = new QWidget(abas_);
  paginaEmpresa->setObjectName(QStringLiteral("tsEmpresa"));
  strgrdEmpresa_ = NovaGrade(
      "strgrdEmpresa", {Q("Inscrição"), Q("Razão Social"), Q("Data Prevista Pgto"), Q("Valor a Recolher"), Q("Tipo")},
      paginaEmpresa);
  // Hidden but still filled, because ExibirTrabalhadores reads the type from this column to filter
  // the workers.
  strgrdEmpresa_->setColumnHidden(EmpTipo, true);
  // Opens by inscription, ascending, and says so (a header left as it comes
  // sorts descending).
  strgrdEmpresa_->horizontalHeader()->setSortIndicator(EmpInscricao, Qt::AscendingOrder);
  strgrdEmpresa_->setSortingEnabled(true);
  auto* le = new QVBoxLayout(paginaEmpresa);
  le->addWidget(strgrdEmpresa_);
  abas_->addTab(paginaEmpresa, Q("Empresa"));

  auto* paginaTrabalhador = new QWidget(abas_);
  paginaTrabalhador->setObjectName(QStringLiteral("tsTrabalhador"));
  lblInscricao_ = new QLabel(paginaTrabalhador);
  lblInscricao_->setObjectName(QStringLiteral("lblInscricao"));
  lblRazaoSocial_ = new QLabel(paginaTrabalhador);
  lblRazaoSocial_->setObjectName(QStringLiteral("lblRazaoSocial"));
  for (QLabel* l : {lblInscricao_, lblRazaoSocial_}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  auto* cabecalho = new QFormLayout;
  cabecalho->addRow(Q("Inscrição:"), lblInscricao_);
  cabecalho->addRow(Q("Razão Social:"), lblRazaoSocial_);
  strgrdTrabalhador_ =
      NovaGrade("strgrdTrabalhador", {Q("PIS/PASEP"), Q("Nome"), Q("Admissão"), Q("Valor")}, paginaTrabalhador);
  // Sorting is not enabled on this grid. Header clicks reach OrdenarPor through sectionClicked,
  // and the order is applied to simulacao_, not to the view.
  strgrdTrabalhador_->horizontalHeader()->setSectionsClickable(true);
  // No arrow until a column is chosen: the workers come in the tree's order.
  strgrdTrabalhador_->horizontalHeader()->setSortIndicatorShown(false);
  auto* lt = new QVBoxLayout(paginaTrabalhador);
  lt->addLayout(cabecalho);
  lt->addWidget(strgrdTrabalhador_);
  abas_->addTab(paginaTrabalhador, Q("Trabalhador"));

  btnDetalhes_ = new QPushButton(Q("&Detalhes"), this);
  btnDetalhes_->setObjectName(QStringLiteral("btnDetalhes"));
  btnDetalhes_->setAutoDefault(false);
  btnFechar_ = new QPushButton(Q("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnDetalhes_);
  botoes->addWidget(btnFechar_);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(abas_, 1);
  raiz->addLayout(botoes);

  connect(strgrdEmpresa_, &QTableWidget::cellDoubleClicked, this,
          [this](int linha, int) { ExibirTrabalhadores(linha); });
  // Entering the worker tab reloads it from the employer grid's current row. A row of -1 is
  // ignored, which leaves the last list in place. Detalhes stays enabled only on the worker tab,
  // and only while it has rows.
  connect(abas_, &QTabWidget::currentChanged, this, [this](int aba) {
    if (aba == 1) ExibirTrabalhadores(strgrdEmpresa_->currentRow());
    btnDetalhes_->setEnabled(aba == 1 && strgrdTrabalhador_->rowCount() > 0);
  });
  connect(strgrdTrabalhador_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int coluna) { OrdenarPor(coluna); });
  // A double-click anywhere on a worker row does the same as the Detalhes button.
  connect(strgrdTrabalhador_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Detalhes(); });
  connect(btnDetalhes_, &QPushButton::clicked, this, [this] { Detalhes(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::accept);

  // After filling, Detalhes is disabled because the dialog opens on the employer tab.
  PreencherEmpresas();
  btnDetalhes_->setEnabled(false);
}

void TfrmSimulaMovimento::PreencherEmpresas() {
  // Sorting stays off while the rows are filled. With sorting on, setting a cell in the sort
  // column could move that row at once, and the following setItem calls for the same index would
  // land on another row.
  strgrdEmpresa_->setSortingEnabled(false);
  strgrdEmpresa_->setRowCount(static_cast<int>(simulacao_.Empresas.size()));
  int linha = 0;
  for (const TLinhaEmpresaSimulacao& e : simulacao_.Empresas) {
    strgrdEmpresa_->setItem(linha, EmpInscricao,
                            new TItemNumerico(Q(e.InscricaoFormatada()), static_cast<double>(e.Inscricao)));
    strgrdEmpresa_->setItem(linha, EmpRazaoSocial, new QTableWidgetItem(Q(e.RazaoSocial)));
    strgrdEmpresa_->setItem(linha, EmpDataPrevista,
                            new TItemNumerico(TFormatos::Data(e.DataPrevistaPagamento), e.DataPrevistaPagamento));
    auto* valor = new TItemNumerico(TFormatos::Valor(e.ValorRecolher), e.ValorRecolher);
    valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strgrdEmpresa_->setItem(linha, EmpValor, valor);
    strgrdEmpresa_->setItem(linha, EmpTipo, new QTableWidgetItem(QString::number(e.TipoInscricao)));
    ++linha;
  }
  // Turning sorting back on sorts the rows at once by the current indicator, which opens as
  // inscription ascending.
  strgrdEmpresa_->setSortingEnabled(true);
  strgrdEmpresa_->resizeColumnsToContents();
  // Selecting row 0 also makes it current. Opening the worker tab without a click therefore shows
  // the employer in the first displayed row.
  if (strgrdEmpresa_->rowCount() > 0) strgrdEmpresa_->selectRow(0);
}

// linhaEmpresa is a row of the grid as currently sorted, so the cells are read back from that
// displayed row.
void TfrmSimulaMovimento::ExibirTrabalhadores(int linhaEmpresa) {
  // Covers -1, which is what an employer grid with no current row gives.
  if (linhaEmpresa < 0 || linhaEmpresa >= strgrdEmpresa_->rowCount()) return;
  strgrdEmpresa_->selectRow(linhaEmpresa);
  // The inscription comes from the numeric key, not from the formatted text in the label.
  inscricaoAtual_ =
      static_cast<int64_t>(strgrdEmpresa_->item(linhaEmpresa, EmpInscricao)->data(Qt::UserRole).toDouble());
  // A type of 0 makes PreencherTrabalhadores accept workers of any type for this inscription.
  tipoAtual_ = strgrdEmpresa_->item(linhaEmpresa, EmpTipo)->text().toInt();
  lblInscricao_->setText(strgrdEmpresa_->item(linhaEmpresa, EmpInscricao)->text());
  lblRazaoSocial_->setText(strgrdEmpresa_->item(linhaEmpresa, EmpRazaoSocial)->text());
  PreencherTrabalhadores();
  // Coming from the employer tab, this switch fires currentChanged, which calls this method again
  // for the same row and refills once more. The check skips the switch when the worker tab is
  // already shown.
  if (abas_->currentIndex() != 1) abas_->setCurrentIndex(1);
  btnDetalhes_->setEnabled(strgrdTrabalhador_->rowCount() > 0);
}

// Rebuilds linhas_ in simulacao_'s current worker order, which OrdenarPor may have changed. Grid
// row i is always linhas_[i]. For inscription 123 with type 2, only workers with Nu_Inscricao 123
// and Tipo_Inscricao 2 are kept. With type 0, every worker of 123 is kept.
void TfrmSimulaMovimento::PreencherTrabalhadores() {
  linhas_.clear();
  for (const TLinhaTrabalhadorSimulacao& t : simulacao_.Trabalhadores)
    if (t.Nu_Inscricao == inscricaoAtual_ && (tipoAtual_ == 0 || t.Tipo_Inscricao == tipoAtual_)) linhas_.push_back(t);
  // Resizing the row count and then setting every cell replaces the previous employer's rows
  // entirely.
  strgrdTrabalhador_->setRowCount(static_cast<int>(linhas_.size()));
  int linha = 0;
  for (const TLinhaTrabalhadorSimulacao& t : linhas_) {
    strgrdTrabalhador_->setItem(linha, TrabPis, new QTableWidgetItem(Q(TFormatacao::FormatarPIS(t.Nu_pis))));
    strgrdTrabalhador_->setItem(linha, TrabNome, new QTableWidgetItem(Q(t.NomeTrabalhador)));
    strgrdTrabalhador_->setItem(linha, TrabAdmissao, new QTableWidgetItem(TFormatos::Data(t.Dt_admissao)));
    auto* valor = new QTableWidgetItem(TFormatos::Valor(t.Val_Tot_Rec));
    valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strgrdTrabalhador_->setItem(linha, TrabValor, valor);
    ++linha;
  }
  strgrdTrabalhador_->resizeColumnsToContents();
  strgrdTrabalhador_->horizontalHeader()->setStretchLastSection(true);
  // Selecting the first row gives Detalhes a current row to open.
  if (!linhas_.empty()) strgrdTrabalhador_->selectRow(0);
}

void TfrmSimulaMovimento::OrdenarPor(int coluna) {
  // Any other section index is ignored, which also keeps the Campos lookup in bounds.
  if (coluna < TrabPis || coluna > TrabValor) return;
  const TSimulacao::Ordem campo = Campos[coluna];
  // The same column again turns the order round.
  const bool descendente = ordem_ && ordem_->first == campo && !ordem_->second;
  ordem_ = std::make_pair(campo, descendente);
  // The order is held in simulacao_ and in ordem_. Picking another employer therefore lists its
  // workers in the same order.
  simulacao_.OrdenarTrabalhadores(campo, descendente);
  // The arrow is only drawn. The rows themselves are reordered by the refill that follows.
  strgrdTrabalhador_->horizontalHeader()->setSortIndicator(coluna,
                                                           descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
  strgrdTrabalhador_->horizontalHeader()->setSortIndicatorShown(true);
  PreencherTrabalhadores();
}

// One key per linhas_ row, in displayed order. std::stoll throws if Nu_pis does not parse as a
// number.
std::vector<TChaveVinculo> TfrmSimulaMovimento::ChavesTrabalhadores() const {
  std::vector<TChaveVinculo> chaves;
  for (const TLinhaTrabalhadorSimulacao& t : linhas_)
    chaves.push_back(
        TChaveVinculo{t.Tipo_Inscricao, t.Nu_Inscricao, std::stoll(t.Nu_pis), t.Nu_Categoria, t.Dt_admissao});
  return chaves;
}

// Does nothing off the worker tab or without a valid current row. Otherwise it opens the detail
// screen modally with every displayed key and the index of the current row.
void TfrmSimulaMovimento::Detalhes() {
  const int linha = strgrdTrabalhador_->currentRow();
  if (abas_->currentIndex() != 1 || linha < 0 || linha >= static_cast<int>(linhas_.size())) return;
  TfrmDetalhesRecolEmp detalhes(sessao_, ChavesTrabalhadores(), static_cast<size_t>(linha), this);
  detalhes.exec();
}

}  // namespace tuvo::gui
