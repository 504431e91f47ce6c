/*
 * Keeps the in-memory tree view as a map from handle id to node record. Each record holds its
 * parent, its folded text, key, icon, level, expanded flag and ordered child list, and the
 * top-level handles are kept in raizes_. Lookups go through No, which raises std::out_of_range for
 * an unknown handle, and Irmaos, which picks the sibling list a node belongs to. Outside a bulk
 * update, Adicionar and Renomear place a node by binary search among siblings that are already
 * sorted. Inside one they append or leave the node in place, and the outermost TerminarAtualizacao
 * sorts the whole tree. contagem_ is adjusted on every add, remove, icon change and clear.
 */
#include "tree/VisaoArvoreMemoria.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tuvo {

TVisaoArvoreMemoria::TNo& TVisaoArvoreMemoria::No(TNoArvore no) {
  auto it = nos_.find(no.id);
  if (it == nos_.end()) throw std::out_of_range("Nó da árvore inexistente: " + std::to_string(no.id));
  return it->second;
}

const TVisaoArvoreMemoria::TNo& TVisaoArvoreMemoria::No(TNoArvore no) const {
  auto it = nos_.find(no.id);
  if (it == nos_.end()) throw std::out_of_range("Nó da árvore inexistente: " + std::to_string(no.id));
  return it->second;
}

// No parent picks the top-level list; a parent handle that names no node raises through No before
// anything is changed.
std::vector<TNoArvore>& TVisaoArvoreMemoria::Irmaos(TNoArvore pai) { return pai ? No(pai).filhos : raizes_; }

// A stable sort keeps siblings with equal texts in their present order, matching Adicionar, which
// puts a new node after its equals.
void TVisaoArvoreMemoria::OrdenarLista(std::vector<TNoArvore>& lista, bool recursivo) {
  std::stable_sort(lista.begin(), lista.end(),
                   [this](TNoArvore a, TNoArvore b) { return CompararTextoNo(No(a).texto, No(b).texto) < 0; });
  if (recursivo)
    for (TNoArvore f : lista) OrdenarLista(No(f).filhos, true);
}

// With siblings "Ana", "Bia", "Bia", "Caio" and the text "Bia", lower_bound gives 1 and
// upper_bound gives 3; both need the list already sorted.
size_t TVisaoArvoreMemoria::Lugar(const std::vector<TNoArvore>& irmaos, const TTextoNo& texto,
                                  bool antesDosIguais) const {
  const auto it =
      antesDosIguais
          ? std::lower_bound(irmaos.begin(), irmaos.end(), texto,
                             [this](TNoArvore n, const TTextoNo& t) { return CompararTextoNo(No(n).texto, t) < 0; })
          : std::upper_bound(irmaos.begin(), irmaos.end(), texto,
                             [this](const TTextoNo& t, TNoArvore n) { return CompararTextoNo(t, No(n).texto) < 0; });
  return static_cast<size_t>(it - irmaos.begin());
}

// The event fires only on a real change, so selecting the selected node again, or clearing an
// empty selection, raises no event.
void TVisaoArvoreMemoria::MudarSelecao(TNoArvore no) {
  if (selecionado_ == no) return;
  selecionado_ = no;
  if (AoSelecionar) AoSelecionar(no);
}

TNoArvore TVisaoArvoreMemoria::Adicionar(TNoArvore pai, const std::string& texto, const TChaveNo& chave, int icone) {
  auto& irmaos = Irmaos(pai);  // raises for a parent that does not exist
  const int nivel = pai ? No(pai).nivel + 1 : 0;
  // Ids start at 1 and only grow, so the zero handle never names a node and the handle of a
  // removed node is never reused.
  const TNoArvore novo{proximoId_++};
  auto& no = nos_.emplace(novo.id, TNo{pai, TTextoNo(texto), chave, icone, nivel, false, {}}).first->second;
  contagem_.Somar(nivel, icone);
  // During a bulk update the node is appended unsorted and the final TerminarAtualizacao sorts it;
  // otherwise it goes after the siblings with an equal text.
  if (atualizando_ > 0)
    irmaos.push_back(novo);
  else
    irmaos.insert(irmaos.begin() + static_cast<std::ptrdiff_t>(Lugar(irmaos, no.texto, false)), novo);
  return novo;
}

void TVisaoArvoreMemoria::Renomear(TNoArvore no, const std::string& texto) {
  TNo& n = No(no);
  n.texto = TTextoNo(texto);
  // Inside a bulk update the node keeps its place; the final sort moves it.
  if (atualizando_ > 0) return;
  // The place a stable sort of the siblings would give it: after the siblings
  // whose text sorts before the new one, before those whose text sorts after it,
  // and among those with an equal text where it stood.
  auto& irmaos = Irmaos(n.pai);
  const auto onde = std::find(irmaos.begin(), irmaos.end(), no);
  const size_t antes = static_cast<size_t>(onde - irmaos.begin());
  irmaos.erase(onde);
  // Erasing the node first leaves the siblings sorted for the searches. For example, with "Ana",
  // "Bia", "Bia" left and the node renamed "Bia" from index 2, the bounds are 1 and 3, so it stays
  // at 2; renamed "Caio", both bounds are 3.
  const size_t lugar = std::clamp(antes, Lugar(irmaos, n.texto, true), Lugar(irmaos, n.texto, false));
  irmaos.insert(irmaos.begin() + static_cast<std::ptrdiff_t>(lugar), no);
}

void TVisaoArvoreMemoria::Remover(TNoArvore no) {
  // An unknown handle raises here, before any list or count is touched.
  const TNoArvore pai = No(no).pai;
  auto& irmaos = Irmaos(pai);
  irmaos.erase(std::find(irmaos.begin(), irmaos.end(), no));
  // The selection is cleared once, after the whole subtree is gone, so AoSelecionar runs when the
  // view no longer holds the removed nodes.
  bool perdeuSelecao = false;
  std::vector<TNoArvore> pilha{no};
  while (!pilha.empty()) {
    const TNoArvore n = pilha.back();
    pilha.pop_back();
    auto it = nos_.find(n.id);
    pilha.insert(pilha.end(), it->second.filhos.begin(), it->second.filhos.end());
    contagem_.Subtrair(it->second.nivel, it->second.icone);
    if (n == selecionado_) perdeuSelecao = true;
    nos_.erase(it);
  }
  if (perdeuSelecao) MudarSelecao(TNoArvore{});
}

void TVisaoArvoreMemoria::DefinirIcone(TNoArvore no, int icone) {
  TNo& n = No(no);
  // The count moves from the old icon to the new one at the node's level; setting the same icon
  // leaves the counts as they were.
  contagem_.Subtrair(n.nivel, n.icone);
  contagem_.Somar(n.nivel, icone);
  n.icone = icone;
}
void TVisaoArvoreMemoria::DefinirChave(TNoArvore no, const TChaveNo& chave) { No(no).chave = chave; }
void TVisaoArvoreMemoria::Expandir(TNoArvore no) { No(no).expandido = true; }

void TVisaoArvoreMemoria::Selecionar(TNoArvore no) {
  // The zero handle is accepted and clears the selection; any other unknown handle raises before
  // the selection changes.
  if (no) No(no);  // raises for a node that does not exist
  MudarSelecao(no);
}

void TVisaoArvoreMemoria::Ordenar(TNoArvore no) { OrdenarLista(Irmaos(no), true); }

void TVisaoArvoreMemoria::Limpar() {
  nos_.clear();
  raizes_.clear();
  contagem_.Limpar();
  // proximoId_ is not reset, so handles handed out before the clear never come back.
  MudarSelecao(TNoArvore{});
}

void TVisaoArvoreMemoria::IniciarAtualizacao() { ++atualizando_; }

void TVisaoArvoreMemoria::TerminarAtualizacao() {
  // Nested begin calls are counted; only the outermost end sorts, and an end without a matching
  // begin is ignored.
  if (atualizando_ == 0) return;
  if (--atualizando_ == 0) OrdenarLista(raizes_, true);
}

bool TVisaoArvoreMemoria::Existe(TNoArvore no) const { return no && nos_.count(no.id) > 0; }
std::string TVisaoArvoreMemoria::Texto(TNoArvore no) const { return No(no).texto.texto; }
TChaveNo TVisaoArvoreMemoria::Chave(TNoArvore no) const { return No(no).chave; }
int TVisaoArvoreMemoria::Icone(TNoArvore no) const { return No(no).icone; }
bool TVisaoArvoreMemoria::Expandido(TNoArvore no) const { return No(no).expandido; }
TNoArvore TVisaoArvoreMemoria::Pai(TNoArvore no) const { return No(no).pai; }

// Returns a copy, so the caller may change the tree while going through the list.
std::vector<TNoArvore> TVisaoArvoreMemoria::Filhos(TNoArvore no) const { return no ? No(no).filhos : raizes_; }

}  // namespace tuvo
