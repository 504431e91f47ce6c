/*
 * Implements the marking grid: a QTableView over a TModeloGradeMarcacao in which view column 0 is
 * the mark column and view column c shows definition column c-1. Marks are never stored
 * separately; they are read from and written to the selection model. MarcarLinhas turns a mark
 * vector into row ranges and replaces the selection in one step, and each path that changes marks
 * ends with AtualizarCaixa so the select-all box stays in step. Sorting carries marks and the
 * current row through the permutation the model returns, and Preencher and Acrescentar reapply the
 * remembered sort column. Drops are accepted only from the partner grid and are reported, not
 * carried out.
 */
#include "GradeMarcacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

namespace tuvo::gui {

namespace {

// Width of the mark column, set once in the constructor; AjustarColunas only walks definition
// columns and never resizes column 0.
constexpr int kLarguraMarca = 22;

// Draws the mark column: a ticked box on marked (selected) rows.
class TDelegadoMarca : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base paint draws background and selection first; a 13-pixel check box is then centred in
  // the cell, ticked exactly when the row is selected, so the tick mirrors the selection rather
  // than any model data.
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    QStyledItemDelegate::paint(pintor, opcao, indice);
    QStyleOptionButton caixa;
    const int lado = 13;
    caixa.rect = QRect(opcao.rect.center().x() - lado / 2, opcao.rect.center().y() - lado / 2, lado, lado);
    caixa.state =
        QStyle::State_Enabled | ((opcao.state & QStyle::State_Selected) ? QStyle::State_On : QStyle::State_Off);
    // With no widget in the option, the application style draws the box.
    const QWidget* w = opcao.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    estilo->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, pintor, w);
  }
};

// Draws an icon column: the cell's icon centred, never a text.
class TDelegadoIcone : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The cell is drawn with its icon and text stripped, so the style paints only background and
  // selection; the icon is then painted centred, at the decoration size but never larger than the
  // cell, in Selected mode on selected rows.
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, indice);
    const QIcon icone = o.icon;
    o.icon = QIcon();
    o.features &= ~QStyleOptionViewItem::HasDecoration;
    o.text.clear();
    const QWidget* w = opcao.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, pintor, w);
    // A value with no icon leaves the cell blank.
    if (icone.isNull()) return;
    QRect r(QPoint(0, 0), o.decorationSize.boundedTo(opcao.rect.size()));
    r.moveCenter(opcao.rect.center());
    icone.paint(pintor, r, Qt::AlignCenter, (opcao.state & QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal);
  }
};

}  // namespace

// The model is created as a child of the view. Definition column i maps to view column i+1 for
// width, hiding, stretching and the icon delegate. Tab key navigation is off so Tab leaves the
// grid. The selection lambda syncs the box and reports every mark change, whether made by the user
// or by code.
TGradeMarcacao::TGradeMarcacao(std::vector<TColunaGrade> colunas, QWidget* pai)
    : QTableView(pai), modelo_(new TModeloGradeMarcacao(std::move(colunas), this)) {
  setModel(modelo_);
  setItemDelegateForColumn(0, new TDelegadoMarca(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setAlternatingRowColors(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of one font line plus 4 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  setColumnWidth(0, kLarguraMarca);
  const auto& defs = modelo_->Colunas();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const int c = static_cast<int>(i) + 1;
    setColumnWidth(c, defs[i].largura);
    setColumnHidden(c, defs[i].oculta);
    if (defs[i].elastica) horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    if (!defs[i].icones.empty()) setItemDelegateForColumn(c, new TDelegadoIcone(this));
  }
  // The defined widths set above may only be widened from here on.
  AjustarColunas();
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGradeMarcacao::AoClicarCabecalho);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    AtualizarCaixa();
    emit marcasMudaram();
  });
}

void TGradeMarcacao::AjustarColunas() {
  const auto& defs = modelo_->Colunas();
  QHeaderView* cabecalho = horizontalHeader();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    // Elastic columns are sized by their stretch mode, and icon columns show no text to measure,
    // so both are skipped.
    const int c = static_cast<int>(i) + 1;
    // A hidden column keeps the width it will show with again.
    if (defs[i].oculta || isColumnHidden(c) || defs[i].elastica || !defs[i].icones.empty()) continue;
    // Never narrower than it is: the defined width, or a narrower one a window chose.
    const int largura = std::max(cabecalho->sectionSizeHint(c), sizeHintForColumn(c));
    // Example: heading hint 80 and widest text 120 on a 100-wide column give 120; the same hints
    // on a 150-wide column leave it at 150.
    if (largura > columnWidth(c)) setColumnWidth(c, largura);
  }
}

// Only the selection mode changes; the marks already set stay.
void TGradeMarcacao::DefinirModo(Modo modo) {
  switch (modo) {
    case Modo::Extendida:
      setSelectionMode(QAbstractItemView::ExtendedSelection);
      break;
    case Modo::Alternada:
      setSelectionMode(QAbstractItemView::MultiSelection);
      break;
    case Modo::Unica:
      setSelectionMode(QAbstractItemView::SingleSelection);
      break;
  }
}

// Sorting happens before marking so row 0 is the first row in the remembered order; an empty list
// leaves nothing marked and the box unticked.
void TGradeMarcacao::Preencher(std::vector<TLinhaGrade> linhas) {
  modelo_->Preencher(std::move(linhas));
  if (colunaOrdenada_ >= 0) modelo_->Ordenar(colunaOrdenada_, direcao_);
  AjustarColunas();
  if (Quantidade() > 0)
    MarcarSomente(0);
  else
    AtualizarCaixa();
}

// One entry per row in sorted order, filled from the selection ranges clamped to
// 0..Quantidade()-1; a row covered by several ranges is marked once.
std::vector<char> TGradeMarcacao::Marcas() const {
  std::vector<char> marcas(static_cast<std::size_t>(Quantidade()), 0);
  for (const QItemSelectionRange& r : selectionModel()->selection()) {
    for (int i = std::max(r.top(), 0); i <= r.bottom() && i < Quantidade(); ++i)
      marcas[static_cast<std::size_t>(i)] = 1;
  }
  return marcas;
}

std::vector<int> TGradeMarcacao::Marcadas() const {
  std::vector<int> linhas;
  const auto marcas = Marcas();
  for (std::size_t i = 0; i < marcas.size(); ++i)
    if (marcas[i]) linhas.push_back(static_cast<int>(i));
  return linhas;
}

// An empty grid counts as not all marked, so the box is never ticked over zero rows.
bool TGradeMarcacao::TodasMarcadas() const {
  if (Quantidade() == 0) return false;
  const auto marcas = Marcas();
  return std::all_of(marcas.begin(), marcas.end(), [](char m) { return m != 0; });
}

// Each run of consecutive marks becomes one range over all columns, e.g. marks 1,1,0,1 give rows
// 0–1 and row 3. The current index is moved with NoUpdate so it does not touch the selection, then
// ClearAndSelect replaces the whole selection at once. An out-of-range atual leaves the current
// row where it was.
void TGradeMarcacao::MarcarLinhas(const std::vector<char>& marcas, int atual) {
  const int ultimaColuna = modelo_->columnCount() - 1;
  QItemSelection selecao;
  const int n = static_cast<int>(marcas.size());
  for (int i = 0; i < n;) {
    if (!marcas[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && marcas[static_cast<std::size_t>(j + 1)]) ++j;
    selecao.select(modelo_->index(i, 0), modelo_->index(j, ultimaColuna));
    i = j + 1;
  }
  if (atual >= 0 && atual < Quantidade()) {
    // The current index sits on view column 1, the first definition column.
    selectionModel()->setCurrentIndex(modelo_->index(atual, 1), QItemSelectionModel::NoUpdate);
    scrollTo(modelo_->index(atual, 1));
  }
  selectionModel()->select(selecao, QItemSelectionModel::ClearAndSelect);
  AtualizarCaixa();
}

// The current row stays current, or row 0 when there is none.
void TGradeMarcacao::MarcarTodas() {
  if (Quantidade() == 0) return;
  MarcarLinhas(std::vector<char>(static_cast<std::size_t>(Quantidade()), 1), std::max(LinhaAtual(), 0));
}

// An out-of-range row clears every mark and leaves the current row unchanged.
void TGradeMarcacao::MarcarSomente(int linha) {
  std::vector<char> marcas(static_cast<std::size_t>(Quantidade()), 0);
  if (linha >= 0 && linha < Quantidade()) marcas[static_cast<std::size_t>(linha)] = 1;
  MarcarLinhas(marcas, linha);
}

// The selection connection refreshes the box and emits marcasMudaram.
void TGradeMarcacao::Desmarcar() { selectionModel()->clearSelection(); }

int TGradeMarcacao::LinhaAtual() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

// The position of the first marked row is kept; after removal the row now there is marked, or the
// last row if the removal reached the end. Example: five rows with 1 and 2 marked leave three, and
// row 1 (formerly row 3) is marked. With no marks nothing changes and an empty list is returned.
std::vector<TLinhaGrade> TGradeMarcacao::RetirarMarcadas() {
  const auto marcas = Marcas();
  const auto primeira = std::find(marcas.begin(), marcas.end(), char{1});
  if (primeira == marcas.end()) return {};
  const int inicio = static_cast<int>(primeira - marcas.begin());
  auto saidas = modelo_->Retirar(marcas);
  if (Quantidade() > 0)
    MarcarSomente(std::min(inicio, Quantidade() - 1));
  else
    AtualizarCaixa();
  return saidas;
}

std::vector<TLinhaGrade> TGradeMarcacao::RetirarTodas() {
  auto saidas = modelo_->Retirar(std::vector<char>(static_cast<std::size_t>(Quantidade()), 1));
  AtualizarCaixa();
  return saidas;
}

// New rows land at index antes; after sorting, ordem[i] is the old index at new position i, so the
// position holding old index antes is where the first added row went. Example: three rows plus
// two, the first new one (old index 3) sorted to the top, give ordem[0] == 3 and row 0 marked.
void TGradeMarcacao::Acrescentar(std::vector<TLinhaGrade> linhas) {
  if (linhas.empty()) return;
  const int antes = Quantidade();
  modelo_->Acrescentar(std::move(linhas));
  int primeira = antes;
  if (colunaOrdenada_ >= 0) {
    std::vector<int> ordem;
    modelo_->Ordenar(colunaOrdenada_, direcao_, &ordem);
    primeira = static_cast<int>(std::find(ordem.begin(), ordem.end(), antes) - ordem.begin());
  }
  AjustarColunas();
  MarcarSomente(primeira);
}

// An out-of-range definition column does nothing. Each new position i takes the mark of old row
// ordem[i], and the current row follows its record. The header indicator uses coluna+1 because of
// the mark column. ordenacaoMudou is emitted only when the column defines an ordering text;
// ordenada always is.
void TGradeMarcacao::Ordenar(int coluna, Qt::SortOrder direcao) {
  const auto& defs = modelo_->Colunas();
  if (coluna < 0 || coluna >= static_cast<int>(defs.size())) return;
  const auto marcas = Marcas();
  const int atual = LinhaAtual();
  std::vector<int> ordem;
  modelo_->Ordenar(coluna, direcao, &ordem);
  std::vector<char> novas(marcas.size(), 0);
  int novaAtual = -1;
  for (std::size_t i = 0; i < ordem.size(); ++i) {
    novas[i] = marcas[static_cast<std::size_t>(ordem[i])];
    if (ordem[i] == atual) novaAtual = static_cast<int>(i);
  }
  colunaOrdenada_ = coluna;
  direcao_ = direcao;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(coluna + 1, direcao);
  AjustarColunas();  // the headings with the arrow's room
  MarcarLinhas(novas, novaAtual);
  const QString& texto = defs[static_cast<std::size_t>(coluna)].ordenacao;
  if (!texto.isEmpty()) {
    // The direction word is appended directly, so any separator has to be part of the column's
    // text.
    ordenacao_ = sufixoDirecao_
                     ? texto + (direcao == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC"))
                     : texto;
    emit ordenacaoMudou(ordenacao_);
  }
  emit ordenada(coluna, direcao);
}

// A click on the column sorted ascending turns it descending; any other click, including one on
// the column sorted descending, sorts ascending.
void TGradeMarcacao::AoClicarCabecalho(int secao) {
  if (secao <= 0) return;  // the mark column does not sort
  const int coluna = secao - 1;
  const Qt::SortOrder direcao =
      (coluna == colunaOrdenada_ && direcao_ == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
  Ordenar(coluna, direcao);
}

// clicked fires on user clicks, not on setChecked, so the ticking done by AtualizarCaixa does not
// come back here. Unticking keeps row 0 marked; on an empty grid it clears everything.
void TGradeMarcacao::LigarSelecionarTodos(QCheckBox* caixa) {
  caixa_ = caixa;
  connect(caixa, &QCheckBox::clicked, this, [this](bool marcada) {
    if (marcada)
      MarcarTodas();
    else
      MarcarSomente(0);
    emit marcasMudaram();
  });
  AtualizarCaixa();
}

void TGradeMarcacao::AtualizarCaixa() {
  if (!caixa_) return;
  // The blocker keeps the box from emitting while its state is set from the marks.
  const QSignalBlocker bloqueio(caixa_);
  caixa_->setChecked(TodasMarcadas());
}

// A null partner turns dragging and dropping off.
void TGradeMarcacao::DefinirParceira(TGradeMarcacao* parceira) {
  parceira_ = parceira;
  setDragEnabled(parceira != nullptr);
  setAcceptDrops(parceira != nullptr);
  setDragDropMode(parceira ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// Space without modifiers marks the current row alone in single mode, and otherwise toggles only
// the current row's mark. It is consumed even when there is no current row; every other key goes
// to the table view.
void TGradeMarcacao::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Space && evento->modifiers() == Qt::NoModifier) {
    const int atual = LinhaAtual();
    if (atual >= 0) {
      if (selectionMode() == QAbstractItemView::SingleSelection) {
        MarcarSomente(atual);
      } else {
        selectionModel()->select(modelo_->index(atual, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
      }
    }
    evento->accept();
    return;
  }
  QTableView::keyPressEvent(evento);
}

void TGradeMarcacao::focusInEvent(QFocusEvent* evento) {
  QTableView::focusInEvent(evento);
  // Focus regained by the window returning to the front or by a popup closing is not reported.
  if (evento->reason() != Qt::ActiveWindowFocusReason && evento->reason() != Qt::PopupFocusReason) emit focada();
}

// Drags are accepted only when they come from the partner grid; with no partner every drag is
// refused.
void TGradeMarcacao::dragEnterEvent(QDragEnterEvent* evento) {
  if (parceira_ && evento->source() == parceira_)
    evento->acceptProposedAction();
  else
    evento->ignore();
}

// The check is repeated on each move so the cursor shows the refusal while hovering.
void TGradeMarcacao::dragMoveEvent(QDragMoveEvent* evento) {
  if (parceira_ && evento->source() == parceira_)
    evento->acceptProposedAction();
  else
    evento->ignore();
}

void TGradeMarcacao::dropEvent(QDropEvent* evento) {
  if (!parceira_ || evento->source() != parceira_) {
    evento->ignore();
    return;
  }
  // Copy, so that the source view does not try to remove the rows itself:
  // the window moves them between the two models.
  evento->setDropAction(Qt::CopyAction);
  evento->accept();
  // Nothing in this grid's model changes here; the signal only names the source grid.
  emit soltasDe(parceira_);
}

}  // namespace tuvo::gui
