/*
 * Holds the rows of a mark grid as a Qt table model. The owning grid fills, removes, appends and
 * sorts rows, always through whole-model resets, and views read cell texts, icons and hints
 * through data(). Model column 0 carries no data here, and every other model column maps to the
 * definition column one lower. Sorting builds one comparison key per row and key column up front,
 * then stable-sorts an index permutation and hands it back so the caller can carry its marks
 * across. Drag and drop only offers a move of an empty payload tagged with the grid mime type.
 */
#include "ModeloGradeMarcacao.h"

#include <QCollator>
#include <QLocale>
#include <QMimeData>
#include <algorithm>
#include <numeric>

namespace tuvo::gui {

namespace {

// The mime type of rows dragged between partner grids; the rows themselves
// never travel, the receiving window moves the source grid's marks.
const QString kMimeLinhas = QStringLiteral("application/x-tuvo-linhas-grade");

// Reads a number in its displayed Brazilian form: dots are dropped as thousands separators and the
// comma becomes the decimal point, so "1.234,56" gives 1234.56. Text that still fails to parse, an
// empty cell included, counts as 0 and sorts among the zeros.
double LerNumero(const QString& texto) {
  QString t = texto.trimmed();
  t.remove(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0.0;
}

// "dd/mm/yyyy" as yyyymmdd; anything else sorts first.
double LerData(const QString& texto) {
  const QString t = texto.trimmed();
  // Anything that is not ten characters with slashes at positions 2 and 5 gives -1, below every
  // real date. Otherwise day d, month m and year y become y*10000 + m*100 + d, so numeric order is
  // calendar order.
  if (t.size() != 10 || t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/')) return -1;
  return t.mid(6, 4).toInt() * 10000.0 + t.mid(3, 2).toInt() * 100.0 + t.mid(0, 2).toInt();
}

}  // namespace

TModeloGradeMarcacao::TModeloGradeMarcacao(std::vector<TColunaGrade> colunas, QObject* pai)
    : QAbstractTableModel(pai), colunas_(std::move(colunas)) {}

// Replaces every row in one reset. The view drops any persistent index or selection it held, so
// the grid has to restore its own marks.
void TModeloGradeMarcacao::Preencher(std::vector<TLinhaGrade> linhas) {
  beginResetModel();
  linhas_ = std::move(linhas);
  endResetModel();
}

// Splits the rows in one pass. Flagged rows are returned in their old order and the rest stay in
// theirs. A flag vector shorter than the rows leaves the tail in place, and an empty one removes
// nothing.
std::vector<TLinhaGrade> TModeloGradeMarcacao::Retirar(const std::vector<char>& retirar) {
  std::vector<TLinhaGrade> saidas;
  std::vector<TLinhaGrade> ficam;
  ficam.reserve(linhas_.size());
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    if (i < retirar.size() && retirar[i])
      saidas.push_back(std::move(linhas_[i]));
    else
      ficam.push_back(std::move(linhas_[i]));
  }
  // One reset, after both lists are built, even when no row was flagged.
  beginResetModel();
  linhas_ = std::move(ficam);
  endResetModel();
  return saidas;
}

// Appends rows at the end in the given order. An empty list returns before any reset, so the view
// keeps its state.
void TModeloGradeMarcacao::Acrescentar(std::vector<TLinhaGrade> linhas) {
  if (linhas.empty()) return;
  beginResetModel();
  linhas_.reserve(linhas_.size() + linhas.size());
  for (auto& l : linhas) linhas_.push_back(std::move(l));
  endResetModel();
}

// An out-of-range column changes nothing and leaves *ordem untouched. Every key is compared as the
// clicked column's tipo, even when the key columns are defined with other types.
void TModeloGradeMarcacao::Ordenar(int coluna, Qt::SortOrder direcao, std::vector<int>* ordem) {
  if (coluna < 0 || coluna >= static_cast<int>(colunas_.size())) return;
  const TColunaGrade& def = colunas_[static_cast<std::size_t>(coluna)];
  // For example, chaves {2, 3} compare rows by definition column 2 first and by column 3 only on a
  // tie.
  std::vector<int> chaves = def.chaves.empty() ? std::vector<int>{coluna} : def.chaves;
  const std::size_t n = linhas_.size();

  // Keys computed once per row: collation keys for texts, numbers otherwise.
  std::vector<std::vector<QCollatorSortKey>> textos(chaves.size());
  std::vector<std::vector<double>> numeros(chaves.size());
  // Texts compare by Brazilian Portuguese collation without case, so "a" and "A" tie and accented
  // letters follow that locale's order.
  QCollator colacao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
  colacao.setCaseSensitivity(Qt::CaseInsensitive);
  for (std::size_t k = 0; k < chaves.size(); ++k) {
    const int c = chaves[k];
    if (def.tipo == TipoOrdenacaoGrade::Texto)
      textos[k].reserve(n);
    else
      numeros[k].reserve(n);
    for (const auto& l : linhas_) {
      // A row with fewer texts than the key column reads an empty text. That sorts first as text,
      // reads as 0 as a number and as -1 as a date.
      const QString t = c < l.textos.size() ? l.textos[c] : QString();
      if (def.tipo == TipoOrdenacaoGrade::Texto)
        textos[k].push_back(colacao.sortKey(t));
      else
        numeros[k].push_back(def.tipo == TipoOrdenacaoGrade::Numero ? LerNumero(t) : LerData(t));
    }
  }
  std::vector<int> pos(n);
  std::iota(pos.begin(), pos.end(), 0);
  // Compares key by key and decides at the first unequal one. Descending order only flips that
  // decision, so rows equal on every key return false in both directions and keep their relative
  // order under stable_sort.
  auto menor = [&](int a, int b) {
    for (std::size_t k = 0; k < chaves.size(); ++k) {
      int r = 0;
      if (def.tipo == TipoOrdenacaoGrade::Texto) {
        r = textos[k][static_cast<std::size_t>(a)].compare(textos[k][static_cast<std::size_t>(b)]);
      } else {
        const double x = numeros[k][static_cast<std::size_t>(a)];
        const double y = numeros[k][static_cast<std::size_t>(b)];
        r = x < y ? -1 : (y < x ? 1 : 0);
      }
      if (r != 0) return direcao == Qt::AscendingOrder ? r < 0 : r > 0;
    }
    return false;
  };
  // Afterwards pos maps each new position to the row's old index. For example, pos[0] == 3 means
  // the row that was at 3 now comes first.
  std::stable_sort(pos.begin(), pos.end(), menor);

  std::vector<TLinhaGrade> novas;
  novas.reserve(n);
  for (int p : pos) novas.push_back(std::move(linhas_[static_cast<std::size_t>(p)]));
  beginResetModel();
  linhas_ = std::move(novas);
  endResetModel();
  // The permutation is handed back only after the reset, so a caller reapplying its marks by it
  // already sees the rows in their new order.
  if (ordem) *ordem = std::move(pos);
}

int TModeloGradeMarcacao::rowCount(const QModelIndex& pai) const {
  // A flat table: only the invisible root has rows.
  return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloGradeMarcacao::columnCount(const QModelIndex& pai) const {
  // One extra column in front of the definitions, for the marks.
  return pai.isValid() ? 0 : static_cast<int>(colunas_.size()) + 1;
}

QVariant TModeloGradeMarcacao::data(const QModelIndex& indice, int papel) const {
  // Column 0 and rows past the end give no data.
  if (!indice.isValid() || indice.row() >= static_cast<int>(linhas_.size()) || indice.column() == 0) return {};
  const int c = indice.column() - 1;
  const TColunaGrade& def = colunas_[static_cast<std::size_t>(c)];
  const QStringList& t = linhas_[static_cast<std::size_t>(indice.row())].textos;
  const QString texto = c < t.size() ? t[c] : QString();
  // Icon columns answer only decoration and tooltip, so their text is never displayed. A value
  // with no entry in icones gives an empty cell without a hint.
  if (!def.icones.empty()) {
    const auto entrada =
        std::find_if(def.icones.begin(), def.icones.end(), [&](const TIconeValorGrade& i) { return i.valor == texto; });
    if (entrada == def.icones.end()) return {};
    if (papel == Qt::DecorationRole && !entrada->icone.isNull()) return entrada->icone;
    if (papel == Qt::ToolTipRole && !entrada->dica.isEmpty()) return entrada->dica;
    return {};
  }
  switch (papel) {
    case Qt::DisplayRole:
      return texto;
    case Qt::ToolTipRole:
      // A hint only when the column asks for it and the cell has text.
      return def.dicaTexto && !texto.isEmpty() ? QVariant(texto) : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(def.alinhamento);
    default:
      return {};
  }
}

QVariant TModeloGradeMarcacao::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  // Only horizontal display titles. Section 0 and out-of-range sections have none, and section s
  // shows the title of definition column s - 1.
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao <= 0 ||
      secao > static_cast<int>(colunas_.size()))
    return {};
  return colunas_[static_cast<std::size_t>(secao - 1)].titulo;
}

Qt::ItemFlags TModeloGradeMarcacao::flags(const QModelIndex& indice) const {
  // The invalid index, meaning the empty area of the view, is where drops are accepted. Cells can
  // be selected and dragged but not edited or dropped onto.
  if (!indice.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList TModeloGradeMarcacao::mimeTypes() const { return {kMimeLinhas}; }

QMimeData* TModeloGradeMarcacao::mimeData(const QModelIndexList&) const {
  // Ignores which indexes are dragged. The payload is empty, and only its type marks it as a grid
  // drag.
  auto* m = new QMimeData;
  m->setData(kMimeLinhas, QByteArray());
  return m;
}

// Drops are accepted only as moves.
Qt::DropActions TModeloGradeMarcacao::supportedDropActions() const { return Qt::MoveAction; }

}  // namespace tuvo::gui
