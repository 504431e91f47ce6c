// The company tree as the user sees it (tvCadastro): a read-only tree widget that
// is the tree model's view. It keeps children sorted by text, shows each node's
// state icon, keeps its selection visible without the focus and selects the node
// under the mouse before a right-click opens a pop-up menu. Changing one node
// costs the number of its siblings (and of the nodes below it when it is
// removed), never the whole tree.
#pragma once

#include <QTreeWidget>
#include <unordered_map>

#include "tree/VisaoArvore.h"

namespace tuvo::gui {

class TArvoreWidget : public QTreeWidget, public IVisaoArvore {
  Q_OBJECT

 public:
  explicit TArvoreWidget(QWidget* pai = nullptr);

  TNoArvore Adicionar(TNoArvore pai, const std::string& texto, const TChaveNo& chave, int icone) override;
  void Renomear(TNoArvore no, const std::string& texto) override;
  void Remover(TNoArvore no) override;
  void DefinirIcone(TNoArvore no, int icone) override;
  void DefinirChave(TNoArvore no, const TChaveNo& chave) override;
  void Expandir(TNoArvore no) override;
  void Selecionar(TNoArvore no) override;
  void Ordenar(TNoArvore no) override;
  void Limpar() override;
  void IniciarAtualizacao() override;
  void TerminarAtualizacao() override;

  bool Existe(TNoArvore no) const override;
  std::string Texto(TNoArvore no) const override;
  TChaveNo Chave(TNoArvore no) const override;
  int Icone(TNoArvore no) const override;
  bool Expandido(TNoArvore no) const override;
  TNoArvore Pai(TNoArvore no) const override;
  std::vector<TNoArvore> Filhos(TNoArvore no) const override;
  TNoArvore Selecionado() const override;
  const TContagemIcones& ContagemIcones() const override { return contagem_; }

  // The width the tree needs to show every name it shows whole (the items under
  // expanded nodes, with their indentation and icon), frame and scroll bar included.
  int LarguraNomes() const;
  // The names' column as wide as the names shown (at least the tree's width): a
  // name longer than the room is scrolled to, never cut. Run on a resize, an
  // expand or a collapse.
  void AjustarColuna();

  // The widget item of a node (null for none) and the node of an item.
  QTreeWidgetItem* Item(TNoArvore no) const;
  TNoArvore NoDoItem(const QTreeWidgetItem* item) const;

  // While a guard lives, selection changes raise no SelecaoAlterada (the tree's
  // change event is disconnected).
  class TBloqueioSelecao {
   public:
    explicit TBloqueioSelecao(TArvoreWidget& arvore) : arvore_(arvore) { ++arvore_.bloqueios_; }
    ~TBloqueioSelecao() { --arvore_.bloqueios_; }
    TBloqueioSelecao(const TBloqueioSelecao&) = delete;
    TBloqueioSelecao& operator=(const TBloqueioSelecao&) = delete;

   private:
    TArvoreWidget& arvore_;
  };

 signals:
  // The selected node changed (no node: the selection was lost).
  void SelecaoAlterada(tuvo::TNoArvore no);
  // A right-click asked for the pop-up menu of the (now selected) node.
  void MenuSolicitado(tuvo::TNoArvore no, const QPoint& posicaoGlobal);

 protected:
  void mousePressEvent(QMouseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;

 private:
  struct TDados {
    QTreeWidgetItem* item = nullptr;
    TChaveNo chave;
    int icone = 0;
    int nivel = 0;
  };

  QTreeWidgetItem* ItemExistente(TNoArvore no) const;
  // Where a text sorts among the parent's sorted children, the child at exceto
  // (when not negative) left out: before the first child whose text sorts after
  // it (or, with antesDosIguais, not before it).
  static int Lugar(const QTreeWidgetItem* pai, const TTextoNo& texto, int exceto, bool antesDosIguais);
  const TDados& Dados(TNoArvore no) const;
  void AoMudarItemAtual(QTreeWidgetItem* atual);

  std::unordered_map<uint64_t, TDados> nos_;
  TContagemIcones contagem_;
  uint64_t proximoId_ = 1;
  int atualizando_ = 0;
  int bloqueios_ = 0;
};

}  // namespace tuvo::gui

Q_DECLARE_METATYPE(tuvo::TNoArvore)
