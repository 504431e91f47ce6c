// The consultation windows' list: a sortable grid with a leading mark column
// whose marks are the selected rows. A header click sorts by the column (again:
// the other way) and, when the column names one, replaces the ordering text a
// report is printed with. A select-all box bound to the grid is ticked exactly
// when every row is marked; ticking it marks every row, unticking it leaves the
// first row marked. Space toggles the current row; Tab leaves the grid; Enter
// reaches the window's default button. Rows may be dragged to a partner grid,
// which reports the drop; the window moves them. Taking the focus is reported,
// so that a window can follow which grid of a pair the user works in. An icon
// column draws the icon of each cell's value centred, and any cell with a hint
// shows it when the mouse rests on it.
#pragma once

#include <QTableView>
#include <vector>

#include "ModeloGradeMarcacao.h"

class QCheckBox;

namespace tuvo::gui {

class TGradeMarcacao : public QTableView {
  Q_OBJECT

 public:
  enum class Modo {
    Extendida,  // a click marks the row alone; Ctrl/Shift extend
    Alternada,  // a click toggles the row's mark
    Unica       // one row at most
  };

  explicit TGradeMarcacao(std::vector<TColunaGrade> colunas, QWidget* pai = nullptr);

  TModeloGradeMarcacao& Modelo() { return *modelo_; }
  const TModeloGradeMarcacao& Modelo() const { return *modelo_; }
  int Quantidade() const { return static_cast<int>(modelo_->Linhas().size()); }
  const TLinhaGrade& Linha(int i) const { return modelo_->Linha(i); }

  void DefinirModo(Modo modo);
  // Replaces the rows, sorted by the current sort column when there is one;
  // the first row is marked and current.
  void Preencher(std::vector<TLinhaGrade> linhas);

  // Marks, as sorted row numbers.
  std::vector<int> Marcadas() const;
  std::vector<char> Marcas() const;
  bool TodasMarcadas() const;
  void MarcarTodas();
  void MarcarSomente(int linha);
  void Desmarcar();
  int LinhaAtual() const;

  // Takes the marked (or all) rows out; the next row after the first taken
  // becomes current and marked.
  std::vector<TLinhaGrade> RetirarMarcadas();
  std::vector<TLinhaGrade> RetirarTodas();
  // Adds rows, re-sorted by the current sort column; the first added row
  // becomes current and marked.
  void Acrescentar(std::vector<TLinhaGrade> linhas);

  // Sorting by definition column `coluna`, as a header click does.
  void Ordenar(int coluna, Qt::SortOrder direcao);
  int ColunaOrdenada() const { return colunaOrdenada_; }
  const QString& Ordenacao() const { return ordenacao_; }
  void DefinirOrdenacao(const QString& texto) { ordenacao_ = texto; }
  // Whether the ordering text ends in "ASC"/"DESC" (default) or is the
  // column's text alone.
  void DefinirSufixoDirecao(bool sufixo) { sufixoDirecao_ = sufixo; }

  // Widens each column to its heading (with room for the sort arrow once the
  // grid is sorted) and to the texts shown, never narrowing one (a window may
  // narrow a column on purpose); an elastic column takes what is left. Run
  // whenever the rows or the order change.
  void AjustarColunas();

  void LigarSelecionarTodos(QCheckBox* caixa);
  void DefinirParceira(TGradeMarcacao* parceira);

 signals:
  void marcasMudaram();
  void ordenada(int coluna, Qt::SortOrder direcao);
  void ordenacaoMudou(const QString& texto);
  // Rows of `origem` (the partner grid) were dropped here.
  void soltasDe(TGradeMarcacao* origem);
  // The user moved into the grid (Tab, a click, a shortcut or the program);
  // not the window coming back to the front or a popup closing.
  void focada();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void dragEnterEvent(QDragEnterEvent* evento) override;
  void dragMoveEvent(QDragMoveEvent* evento) override;
  void dropEvent(QDropEvent* evento) override;

 private:
  void AoClicarCabecalho(int secao);
  void MarcarLinhas(const std::vector<char>& marcas, int atual);
  void AtualizarCaixa();

  TModeloGradeMarcacao* modelo_ = nullptr;
  QCheckBox* caixa_ = nullptr;
  TGradeMarcacao* parceira_ = nullptr;
  int colunaOrdenada_ = -1;
  Qt::SortOrder direcao_ = Qt::AscendingOrder;
  QString ordenacao_;
  bool sufixoDirecao_ = true;
};

}  // namespace tuvo::gui
