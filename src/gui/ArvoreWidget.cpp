/*
 * Shows the tree model's nodes as a one-column Qt tree and maps each node id to its item, key,
 * icon and depth in nos_, keeping the icon tally in contagem_ in step with every add, remove and
 * icon change. Siblings are kept in text order by inserting at a binary-searched place (Lugar),
 * and by re-sorting only the renamed node's siblings when it leaves its place. Between
 * IniciarAtualizacao and TerminarAtualizacao, items are appended unsorted and the whole tree is
 * sorted once at the end. Column width follows the visible names on resize, expand and collapse.
 * Current-item changes become SelecaoAlterada unless a TBloqueioSelecao is alive.
 */
#include "ArvoreWidget.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Desenhos.h"

namespace tuvo::gui {

namespace {

// The item data role holding the node id; NoDoItem reads it back, so every item made by Adicionar
// carries one.
constexpr int PapelId = Qt::UserRole + 1;

// Items sort by the tree's text order (case and accents ignored). Each keeps the
// sort form of its text, worked out again only when the text changes.
class TItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;

  // The sort form is built lazily on first use and cached until setData below drops it.
  const TTextoNo& TextoOrdenado() const {
    if (!ordenado_) ordenado_ = TTextoNo(text(0).toStdString());
    return *ordenado_;
  }
  // setText goes through setData with DisplayRole, so any change of the column-0 text drops the
  // cached sort form before the next comparison.
  void setData(int coluna, int papel, const QVariant& valor) override {
    if (coluna == 0 && (papel == Qt::DisplayRole || papel == Qt::EditRole)) ordenado_.reset();
    QTreeWidgetItem::setData(coluna, papel, valor);
  }
  bool operator<(const QTreeWidgetItem& outro) const override;

 private:
  mutable std::optional<TTextoNo> ordenado_;
};

// As CompararTextoNo between a text and an item's text.
int Comparar(const TTextoNo& texto, const QTreeWidgetItem* item) {
  // Items made elsewhere than Adicionar are not TItem; their sort form is built on every
  // comparison instead of cached.
  if (const auto* i = dynamic_cast<const TItem*>(item)) return CompararTextoNo(texto, i->TextoOrdenado());
  return CompararTextoNo(texto, TTextoNo(item->text(0).toStdString()));
}

bool TItem::operator<(const QTreeWidgetItem& outro) const { return Comparar(TextoOrdenado(), &outro) < 0; }

// Breadth-first list of an item and all its descendants, root first; the loop walks by index
// because push_back may reallocate the vector.
std::vector<QTreeWidgetItem*> Subarvore(QTreeWidgetItem* raiz) {
  std::vector<QTreeWidgetItem*> r{raiz};
  for (size_t i = 0; i < r.size(); ++i)
    for (int k = 0; k < r[i]->childCount(); ++k) r.push_back(r[i]->child(k));
  return r;
}

}  // namespace

// An explicit stack walks top-level items and then the children of expanded items only, so
// collapsed branches add no width.
int TArvoreWidget::LarguraNomes() const {
  const QFontMetrics medidas = fontMetrics();
  const int margens = 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
  int largura = 0;
  // Only what shows: the children of expanded items.
  std::vector<std::pair<const QTreeWidgetItem*, int>> pendentes;
  // With root decoration the expand arrow takes one indentation step, so top-level items start at
  // level 1.
  for (int i = 0; i < topLevelItemCount(); ++i) pendentes.emplace_back(topLevelItem(i), rootIsDecorated() ? 1 : 0);
  while (!pendentes.empty()) {
    const auto [item, nivel] = pendentes.back();
    pendentes.pop_back();
    largura = std::max(largura,
                       nivel * indentation() + iconSize().width() + margens + medidas.horizontalAdvance(item->text(0)));
    if (item->isExpanded())
      for (int i = 0; i < item->childCount(); ++i) pendentes.emplace_back(item->child(i), nivel + 1);
  }
  // Each row's width is indentation times level plus icon, focus margins and text advance.
  // AjustarColuna subtracts the frame and scroll bar added here again.
  return largura + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// The column becomes max(viewport width, names width); with a 300-pixel viewport and 420 pixels of
// names it is 420, and the horizontal scroll bar reaches the rest.
void TArvoreWidget::AjustarColuna() {
  const int extras = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Without this, the single column would stretch to the viewport and ignore the width set next.
  header()->setStretchLastSection(false);
  setColumnWidth(0, std::max(viewport()->width(), LarguraNomes() - extras));
}

void TArvoreWidget::resizeEvent(QResizeEvent* evento) {
  // The base handler runs first so the viewport already has its new width when the column is
  // sized.
  QTreeWidget::resizeEvent(evento);
  AjustarColuna();
}

TArvoreWidget::TArvoreWidget(QWidget* pai) : QTreeWidget(pai) {
  setObjectName(QStringLiteral("tvCadastro"));
  setColumnCount(1);
  header()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);  // the order is kept by Adicionar/Renomear
  setUniformRowHeights(true);
  setIconSize(QSize(22, 22));
  setContextMenuPolicy(Qt::DefaultContextMenu);
  // The selection stays visible while another control has the focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
  // Expanding or collapsing changes which names are visible, so the column width is worked out
  // again.
  connect(this, &QTreeWidget::itemExpanded, this, [this] { AjustarColuna(); });
  connect(this, &QTreeWidget::itemCollapsed, this, [this] { AjustarColuna(); });
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* atual, QTreeWidgetItem*) { AoMudarItemAtual(atual); });
}

// Null atual (selection lost) emits an empty node.
void TArvoreWidget::AoMudarItemAtual(QTreeWidgetItem* atual) {
  if (bloqueios_ > 0) return;
  emit SelecaoAlterada(NoDoItem(atual));
}

// Throws std::out_of_range for an empty node or an id not in nos_; the other accessors use this as
// their validity check.
QTreeWidgetItem* TArvoreWidget::ItemExistente(TNoArvore no) const {
  auto it = nos_.find(no.id);
  if (!no || it == nos_.end()) throw std::out_of_range("Nó da árvore inexistente: " + std::to_string(no.id));
  return it->second.item;
}

// The call only validates; nos_.at cannot fail after it.
const TArvoreWidget::TDados& TArvoreWidget::Dados(TNoArvore no) const {
  ItemExistente(no);
  return nos_.at(no.id);
}

// Unlike ItemExistente, an unknown node gives null rather than throwing.
QTreeWidgetItem* TArvoreWidget::Item(TNoArvore no) const {
  auto it = nos_.find(no.id);
  return it == nos_.end() ? nullptr : it->second.item;
}

// Null item gives the empty node; otherwise the id stored under PapelId.
TNoArvore TArvoreWidget::NoDoItem(const QTreeWidgetItem* item) const {
  return item ? TNoArvore{item->data(0, PapelId).toULongLong()} : TNoArvore{};
}

TNoArvore TArvoreWidget::Adicionar(TNoArvore pai, const std::string& texto, const TChaveNo& chave, int icone) {
  QTreeWidgetItem* itemPai = pai ? ItemExistente(pai) : invisibleRootItem();
  // Top-level nodes have depth 0 and each child is one deeper than its parent; the depth is kept
  // so the icon tally can be undone on removal.
  const int nivel = pai ? nos_.at(pai.id).nivel + 1 : 0;
  auto* item = new TItem;
  // Ids only grow and are not reset by Limpar, so a removed node's id never names a new node.
  const TNoArvore novo{proximoId_++};
  item->setText(0, QString::fromStdString(texto));
  item->setData(0, PapelId, QVariant::fromValue<qulonglong>(novo.id));
  item->setIcon(0, TDesenhos::IconeArvore(icone));
  nos_[novo.id] = TDados{item, chave, icone, nivel};
  contagem_.Somar(nivel, icone);
  // In a batch the item is appended and TerminarAtualizacao sorts later; otherwise it goes after
  // any siblings with an equal text. For siblings "a","b","b","c", a new "b" lands at index 3.
  if (atualizando_ > 0)
    itemPai->addChild(item);
  else
    itemPai->insertChild(Lugar(itemPai, item->TextoOrdenado(), -1, false), item);
  return novo;
}

// Returns the insertion index among the children with exceto removed. For "a","b","b","c" and text
// "b": antesDosIguais true gives 1, false gives 3.
int TArvoreWidget::Lugar(const QTreeWidgetItem* pai, const TTextoNo& texto, int exceto, bool antesDosIguais) {
  // A binary search over the children as if the one at exceto were not there.
  auto filho = [&](int i) { return pai->child(exceto >= 0 && i >= exceto ? i + 1 : i); };
  int inicio = 0;
  // Skipping one child shortens the searched range by one; filho shifts indices at or after exceto
  // up by one.
  int fim = pai->childCount() - (exceto >= 0 ? 1 : 0);
  while (inicio < fim) {
    const int meio = (inicio + fim) / 2;
    const int c = Comparar(texto, filho(meio));
    // Equal texts move the search left only with antesDosIguais, which gives the lower or the
    // upper end of the equal run.
    if (c < 0 || (c == 0 && antesDosIguais))
      fim = meio;
    else
      inicio = meio + 1;
  }
  return inicio;
}

void TArvoreWidget::Renomear(TNoArvore no, const std::string& texto) {
  auto* item = static_cast<TItem*>(ItemExistente(no));
  item->setText(0, QString::fromStdString(texto));
  if (atualizando_ > 0) return;
  // The place a stable sort of the siblings would give it: after the siblings
  // whose text sorts before the new one, before those whose text sorts after it,
  // and among those with an equal text where it stood.
  QTreeWidgetItem* pai = item->parent() ? item->parent() : invisibleRootItem();
  const int onde = pai->indexOfChild(item);
  const TTextoNo& novo = item->TextoOrdenado();
  // The valid range is the equal run among the other siblings, from the lower to the upper bound,
  // and clamp keeps the current index when it is already inside it. For siblings "a","c","d",
  // renaming "c" (index 1) to "e" gives [2,2], so it moves; renaming it to "b" gives [1,1] and
  // nothing happens.
  const int lugar = std::clamp(onde, Lugar(pai, novo, onde, true), Lugar(pai, novo, onde, false));
  if (lugar == onde) return;
  // The stable sort moves it there keeping the selection and the expanded
  // nodes as they were.
  pai->sortChildren(0, Qt::AscendingOrder);
}

void TArvoreWidget::Remover(TNoArvore no) {
  QTreeWidgetItem* item = ItemExistente(no);
  const auto subarvore = Subarvore(item);
  QTreeWidgetItem* atual = currentItem();
  // The current item is cleared before deletion so the change is reported while the items still
  // exist; SelecaoAlterada then gets the empty node unless blocked.
  if (atual && std::find(subarvore.begin(), subarvore.end(), atual) != subarvore.end()) setCurrentItem(nullptr);
  // Every descendant's entry and icon tally go too, because deleting the item below also deletes
  // its children.
  for (QTreeWidgetItem* i : subarvore) {
    auto it = nos_.find(NoDoItem(i).id);
    contagem_.Subtrair(it->second.nivel, it->second.icone);
    nos_.erase(it);
  }
  delete item;
}

void TArvoreWidget::DefinirIcone(TNoArvore no, int icone) {
  ItemExistente(no)->setIcon(0, TDesenhos::IconeArvore(icone));
  TDados& d = nos_.at(no.id);
  // The tally moves from the old icon to the new one at the same depth, keeping the counts equal
  // to the icons shown.
  contagem_.Subtrair(d.nivel, d.icone);
  contagem_.Somar(d.nivel, icone);
  d.icone = icone;
}

void TArvoreWidget::DefinirChave(TNoArvore no, const TChaveNo& chave) {
  // Validates so an unknown node throws instead of operator[] making a new entry.
  ItemExistente(no);
  nos_[no.id].chave = chave;
}

void TArvoreWidget::Expandir(TNoArvore no) { ItemExistente(no)->setExpanded(true); }

void TArvoreWidget::Selecionar(TNoArvore no) {
  // An empty node clears the current item and the selection.
  QTreeWidgetItem* item = no ? ItemExistente(no) : nullptr;
  setCurrentItem(item);
  // Whoever answers the change of the current item may have removed the node
  // (a pending name change that moves the worker under its new name).
  if (item && Item(no) != item) return;
  if (item) {
    item->setSelected(true);
    scrollToItem(item);
  } else {
    clearSelection();
  }
}

void TArvoreWidget::Ordenar(TNoArvore no) {
  // An empty node sorts every level; otherwise the loop sorts the given node's subtree level by
  // level.
  if (!no) {
    sortItems(0, Qt::AscendingOrder);  // the whole tree, every level
    return;
  }
  // sortChildren sorts one level only.
  std::vector<QTreeWidgetItem*> pendentes{ItemExistente(no)};
  while (!pendentes.empty()) {
    QTreeWidgetItem* item = pendentes.back();
    pendentes.pop_back();
    item->sortChildren(0, Qt::AscendingOrder);
    for (int i = 0; i < item->childCount(); ++i) pendentes.push_back(item->child(i));
  }
}

void TArvoreWidget::Limpar() {
  // Clearing the current item first lets the selection change be reported before the items are
  // deleted.
  if (currentItem()) setCurrentItem(nullptr);
  nos_.clear();
  contagem_.Limpar();
  clear();
}

void TArvoreWidget::IniciarAtualizacao() {
  // Nested calls only count; the first one stops repainting.
  if (atualizando_++ == 0) setUpdatesEnabled(false);
}

void TArvoreWidget::TerminarAtualizacao() {
  // An unmatched call is ignored so the counter never goes negative.
  if (atualizando_ == 0) return;
  if (--atualizando_ == 0) {
    // The outermost end sorts every level once, since items added in the batch were appended
    // unsorted.
    sortItems(0, Qt::AscendingOrder);
    setUpdatesEnabled(true);
  }
}

// Reports false for unknown or empty nodes instead of throwing.
bool TArvoreWidget::Existe(TNoArvore no) const { return no && nos_.count(no.id) > 0; }
std::string TArvoreWidget::Texto(TNoArvore no) const { return ItemExistente(no)->text(0).toStdString(); }
TChaveNo TArvoreWidget::Chave(TNoArvore no) const { return Dados(no).chave; }
int TArvoreWidget::Icone(TNoArvore no) const { return Dados(no).icone; }
bool TArvoreWidget::Expandido(TNoArvore no) const { return ItemExistente(no)->isExpanded(); }

// A top-level item has no parent, so it yields the empty node.
TNoArvore TArvoreWidget::Pai(TNoArvore no) const { return NoDoItem(ItemExistente(no)->parent()); }

std::vector<TNoArvore> TArvoreWidget::Filhos(TNoArvore no) const {
  // The empty node lists the top-level nodes.
  const QTreeWidgetItem* item = no ? ItemExistente(no) : invisibleRootItem();
  std::vector<TNoArvore> r;
  r.reserve(static_cast<size_t>(item->childCount()));
  for (int i = 0; i < item->childCount(); ++i) r.push_back(NoDoItem(item->child(i)));
  return r;
}

TNoArvore TArvoreWidget::Selecionado() const { return NoDoItem(currentItem()); }

void TArvoreWidget::mousePressEvent(QMouseEvent* evento) {
  // A right press selects the item under the cursor and is not passed to the base class; the
  // following contextMenuEvent reads that selection. A press on empty space leaves the selection
  // as it was.
  if (evento->button() == Qt::RightButton) {
    if (QTreeWidgetItem* item = itemAt(evento->position().toPoint())) {
      setCurrentItem(item);
      item->setSelected(true);
    }
    evento->accept();
    return;
  }
  QTreeWidget::mousePressEvent(evento);
}

void TArvoreWidget::contextMenuEvent(QContextMenuEvent* evento) {
  const TNoArvore no = Selecionado();
  if (!no) return;
  QPoint onde = evento->globalPos();
  // For a menu key press the menu opens at the bottom-left of the current item, mapped from
  // viewport to screen coordinates.
  if (evento->reason() == QContextMenuEvent::Keyboard) {
    const QRect r = visualItemRect(currentItem());
    onde = viewport()->mapToGlobal(r.bottomLeft());
  }
  emit MenuSolicitado(no, onde);
}

}  // namespace tuvo::gui
