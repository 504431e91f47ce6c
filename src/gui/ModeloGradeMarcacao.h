// The rows of a mark grid: display texts per column (hidden columns included,
// which may carry sort keys or identifiers) and one value the window keeps
// with each row. A column may be drawn as an icon per value, with a hover hint
// per value; its text is then never shown but still sorts and finds rows.
// Column 0 of the model is the mark column; definition column i is model
// column i + 1. Sorting and moving rows reset the model, so no persistent
// index survives them: the grid saves and restores its own marks.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tuvo::gui {

enum class TipoOrdenacaoGrade { Texto, Numero, Data };

// What an icon column draws for one value: the icon (none: an empty cell) and
// the hint shown while the mouse rests on the cell (none: no hint).
struct TIconeValorGrade {
  QString valor;
  QIcon icone;
  QString dica;
};

struct TColunaGrade {
  TColunaGrade() = default;
  TColunaGrade(QString titulo_, int largura_, TipoOrdenacaoGrade tipo_ = TipoOrdenacaoGrade::Texto,
               bool oculta_ = false)
      : titulo(std::move(titulo_)), largura(largura_), oculta(oculta_), tipo(tipo_) {}

  QString titulo;
  int largura = 100;  // pixels
  Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
  bool oculta = false;
  // What a header click on this column sorts by: the definition columns named
  // (empty: the column itself), compared as this type. Numbers are read in the
  // displayed form ("1.234,56"), dates as "dd/mm/yyyy".
  std::vector<int> chaves;
  TipoOrdenacaoGrade tipo = TipoOrdenacaoGrade::Texto;
  // The ordering text the column gives a report ("NU_PIS_GUIA "); empty: a
  // header click sorts without changing the ordering text.
  QString ordenacao;
  // Not empty: the column is drawn as the icon of the cell's value, centred,
  // with the value's hint; a value without an entry draws nothing.
  std::vector<TIconeValorGrade> icones;
  // Hovering a cell shows its whole text as a hint (for texts wider than the column).
  bool dicaTexto = false;
  // The column takes whatever width the grid has left (a name between short
  // columns), so the others show whole without scrolling sideways.
  bool elastica = false;
};

struct TLinhaGrade {
  QStringList textos;  // one per definition column
  QVariant dado;
};

class TModeloGradeMarcacao : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TModeloGradeMarcacao(std::vector<TColunaGrade> colunas, QObject* pai = nullptr);

  const std::vector<TColunaGrade>& Colunas() const { return colunas_; }
  const std::vector<TLinhaGrade>& Linhas() const { return linhas_; }
  const TLinhaGrade& Linha(int i) const { return linhas_.at(static_cast<std::size_t>(i)); }

  void Preencher(std::vector<TLinhaGrade> linhas);
  // Removes the rows whose flag is set, keeping the others' order.
  std::vector<TLinhaGrade> Retirar(const std::vector<char>& retirar);
  void Acrescentar(std::vector<TLinhaGrade> linhas);
  // Stable sort by definition column `coluna`; `ordem` maps each new position
  // to its old one, for the caller's marks.
  void Ordenar(int coluna, Qt::SortOrder direcao, std::vector<int>* ordem = nullptr);

  int rowCount(const QModelIndex& pai = QModelIndex()) const override;
  int columnCount(const QModelIndex& pai = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indices) const override;
  Qt::DropActions supportedDropActions() const override;

 private:
  std::vector<TColunaGrade> colunas_;
  std::vector<TLinhaGrade> linhas_;
};

}  // namespace tuvo::gui
