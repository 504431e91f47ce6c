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

std::vector<TNoArvore>& TVisaoArvoreMemoria::Irmaos(TNoArvore pai) { return pai ? No(pai).filhos : raizes_; }

void TVisaoArvoreMemoria::OrdenarLista(std::vector<TNoArvore>& lista, bool recursivo) {
  std::stable_sort(lista.begin(), lista.end(),
                   [this](TNoArvore a, TNoArvore b) { return CompararTextoNo(No(a).texto, No(b).texto) < 0; });
  if (recursivo)
    for (TNoArvore f : lista) OrdenarLista(No(f).filhos, true);
}

void TVisaoArvoreMemoria::MudarSelecao(TNoArvore no) {
  if (selecionado_ == no) return;
  selecionado_ = no;
  if (AoSelecionar) AoSelecionar(no);
}

TNoArvore TVisaoArvoreMemoria::Adicionar(TNoArvore pai, const std::string& texto, const TChaveNo& chave, int icone) {
  auto& irmaos = Irmaos(pai);  // raises for a parent that does not exist
  const TNoArvore novo{proximoId_++};
  nos_.emplace(novo.id, TNo{pai, texto, chave, icone, false, {}});
  if (atualizando_ > 0) {
    irmaos.push_back(novo);
  } else {
    auto pos = std::upper_bound(irmaos.begin(), irmaos.end(), texto, [this](const std::string& t, TNoArvore n) {
      return CompararTextoNo(t, No(n).texto) < 0;
    });
    irmaos.insert(pos, novo);
  }
  return novo;
}

void TVisaoArvoreMemoria::Renomear(TNoArvore no, const std::string& texto) {
  No(no).texto = texto;
  if (atualizando_ == 0) OrdenarLista(Irmaos(No(no).pai), false);
}

void TVisaoArvoreMemoria::Remover(TNoArvore no) {
  const TNoArvore pai = No(no).pai;
  auto& irmaos = Irmaos(pai);
  irmaos.erase(std::remove(irmaos.begin(), irmaos.end(), no), irmaos.end());
  bool perdeuSelecao = false;
  std::vector<TNoArvore> pilha{no};
  while (!pilha.empty()) {
    const TNoArvore n = pilha.back();
    pilha.pop_back();
    auto it = nos_.find(n.id);
    pilha.insert(pilha.end(), it->second.filhos.begin(), it->second.filhos.end());
    if (n == selecionado_) perdeuSelecao = true;
    nos_.erase(it);
  }
  if (perdeuSelecao) MudarSelecao(TNoArvore{});
}

void TVisaoArvoreMemoria::DefinirIcone(TNoArvore no, int icone) { No(no).icone = icone; }
void TVisaoArvoreMemoria::DefinirChave(TNoArvore no, const TChaveNo& chave) { No(no).chave = chave; }
void TVisaoArvoreMemoria::Expandir(TNoArvore no) { No(no).expandido = true; }

void TVisaoArvoreMemoria::Selecionar(TNoArvore no) {
  if (no) No(no);  // raises for a node that does not exist
  MudarSelecao(no);
}

void TVisaoArvoreMemoria::Ordenar(TNoArvore no) { OrdenarLista(Irmaos(no), true); }

void TVisaoArvoreMemoria::Limpar() {
  nos_.clear();
  raizes_.clear();
  MudarSelecao(TNoArvore{});
}

void TVisaoArvoreMemoria::IniciarAtualizacao() { ++atualizando_; }

void TVisaoArvoreMemoria::TerminarAtualizacao() {
  if (atualizando_ == 0) return;
  if (--atualizando_ == 0) OrdenarLista(raizes_, true);
}

bool TVisaoArvoreMemoria::Existe(TNoArvore no) const { return no && nos_.count(no.id) > 0; }
std::string TVisaoArvoreMemoria::Texto(TNoArvore no) const { return No(no).texto; }
TChaveNo TVisaoArvoreMemoria::Chave(TNoArvore no) const { return No(no).chave; }
int TVisaoArvoreMemoria::Icone(TNoArvore no) const { return No(no).icone; }
bool TVisaoArvoreMemoria::Expandido(TNoArvore no) const { return No(no).expandido; }
TNoArvore TVisaoArvoreMemoria::Pai(TNoArvore no) const { return No(no).pai; }

std::vector<TNoArvore> TVisaoArvoreMemoria::Filhos(TNoArvore no) const { return no ? No(no).filhos : raizes_; }

}  // namespace tuvo
