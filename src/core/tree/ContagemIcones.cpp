/*
 * Counts nodes per level and icon in an unsorted vector of groups with a running total. Lookups
 * scan linearly, a group is created with its first node and dropped when its last one goes.
 */
#include "tree/ContagemIcones.h"

#include <algorithm>
#include <stdexcept>

namespace tuvo {

void TContagemIcones::Somar(int nivel, int icone) {
  ++total_;
  for (TGrupo& g : grupos_)
    if (g.nivel == nivel && g.icone == icone) {
      ++g.quantidade;
      return;
    }
  grupos_.push_back(TGrupo{nivel, icone, 1});
}

void TContagemIcones::Subtrair(int nivel, int icone) {
  auto it = std::find_if(grupos_.begin(), grupos_.end(),
                         [&](const TGrupo& g) { return g.nivel == nivel && g.icone == icone; });
  // Throws before the total changes, so a failed removal leaves every count as it was.
  if (it == grupos_.end()) throw std::logic_error("Contagem de ícones sem o nó retirado");
  --total_;
  if (--it->quantidade == 0) grupos_.erase(it);
}

void TContagemIcones::Limpar() {
  grupos_.clear();
  total_ = 0;
}

size_t TContagemIcones::Quantidade(int nivel, int icone) const {
  for (const TGrupo& g : grupos_)
    if (g.nivel == nivel && g.icone == icone) return g.quantidade;
  return 0;
}

}  // namespace tuvo
