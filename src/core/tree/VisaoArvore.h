// The port through which the company tree model drives the tree the user sees:
// the desktop program implements it over its tree widget, tests and the command
// line over plain memory (TVisaoArvoreMemoria). The view keeps every parent's
// children sorted by text; nodes are named by handles that stay valid until the
// node is removed or the view cleared, and are never reused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "tree/ContagemIcones.h"

namespace tuvo {

// Handle of a node of a tree view. The default value names no node.
struct TNoArvore {
  uint64_t id = 0;

  explicit operator bool() const { return id != 0; }
  bool operator==(const TNoArvore&) const = default;
};

// Key data a node carries: what identifies the record shown by the node. The
// responsible and employer nodes carry the employer part of the key only (PIS 0);
// the node type is the one the tree model keeps: "R"/"A"/"E" for the responsible
// and the employers (the employer's IC_ESTADO_EMPRESA), "F" for a worker link,
// "C" for a cadastral change.
struct TChaveNo {
  std::string tipoNo;
  TChaveVinculo chave;

  bool operator==(const TChaveNo&) const = default;
};

class IVisaoArvore {
 public:
  virtual ~IVisaoArvore() = default;

  // ------------------------------------------------------------- changing

  // Adds a node under the parent (no parent: a top-level node) at the place its
  // text sorts to among its siblings (after siblings with an equal text).
  virtual TNoArvore Adicionar(TNoArvore pai, const std::string& texto, const TChaveNo& chave, int icone) = 0;
  // New text; the node moves to the place the new text sorts to.
  virtual void Renomear(TNoArvore no, const std::string& texto) = 0;
  // Removes the node with everything below it; its handles become invalid. A
  // removed selected node leaves no selection.
  virtual void Remover(TNoArvore no) = 0;
  virtual void DefinirIcone(TNoArvore no, int icone) = 0;
  virtual void DefinirChave(TNoArvore no, const TChaveNo& chave) = 0;
  virtual void Expandir(TNoArvore no) = 0;
  // Makes the node the selected one (the view's selection event follows); no
  // node clears the selection.
  virtual void Selecionar(TNoArvore no) = 0;
  // Sorts again, by text, the children of the node and everything below them
  // (no node: the whole tree).
  virtual void Ordenar(TNoArvore no) = 0;
  // Removes every node.
  virtual void Limpar() = 0;

  // Bulk changes (building the whole tree): the view may defer painting and
  // sorting work between these calls; the order is right again after the end.
  virtual void IniciarAtualizacao() {}
  virtual void TerminarAtualizacao() {}

  // ------------------------------------------------------------- reading
  // Reading a handle that names no node raises std::out_of_range.

  virtual bool Existe(TNoArvore no) const = 0;
  virtual std::string Texto(TNoArvore no) const = 0;
  virtual TChaveNo Chave(TNoArvore no) const = 0;
  virtual int Icone(TNoArvore no) const = 0;
  virtual bool Expandido(TNoArvore no) const = 0;
  // No node for a top-level node.
  virtual TNoArvore Pai(TNoArvore no) const = 0;
  // Children in the order shown (no node: the top-level nodes).
  virtual std::vector<TNoArvore> Filhos(TNoArvore no) const = 0;
  virtual TNoArvore Selecionado() const = 0;
  // How many nodes stand at each level with each icon, kept up to date by every
  // change: no walk over the tree.
  virtual const TContagemIcones& ContagemIcones() const = 0;

  // 0 for a top-level node, 1 for its children, and so on.
  int Nivel(TNoArvore no) const;
  // The first top-level node; no node for an empty view.
  TNoArvore Primeiro() const;
  // Every node, in the order shown (parents before their children).
  std::vector<TNoArvore> Todos() const;
  // Number of nodes.
  size_t Quantidade() const { return ContagemIcones().Total(); }
};

// The order of nodes among their siblings: by text, ignoring case and the accents
// of Portuguese letters; texts equal in that way by their bytes. Negative, zero
// or positive.
int CompararTextoNo(const std::string& a, const std::string& b);

// A node text with the form CompararTextoNo orders it by, worked out once: a
// view keeps it with the node so that searching and sorting siblings does not
// decode their texts again at every comparison.
struct TTextoNo {
  std::string texto;
  std::u32string dobrado;  // the code points in upper case, without accents

  TTextoNo() = default;
  explicit TTextoNo(std::string t);
};

// The same answer as CompararTextoNo over the two texts.
int CompararTextoNo(const TTextoNo& a, const TTextoNo& b);

}  // namespace tuvo

// Node handles as keys of unordered containers (record of a node, and so on).
template <>
struct std::hash<tuvo::TNoArvore> {
  size_t operator()(const tuvo::TNoArvore& no) const noexcept { return std::hash<uint64_t>{}(no.id); }
};
