// How many nodes of a tree view stand at each level with each icon. The views
// keep it as nodes come, go and change icons, so that what the whole tree holds
// (any closed node, any participating one) is known without walking it.
#pragma once

#include <cstddef>
#include <vector>

namespace tuvo {

class TContagemIcones {
 public:
  struct TGrupo {
    int nivel = 0;
    int icone = 0;
    size_t quantidade = 0;
  };

  void Somar(int nivel, int icone);
  // One node fewer in the group (which must hold one).
  void Subtrair(int nivel, int icone);
  void Limpar();

  size_t Quantidade(int nivel, int icone) const;
  size_t Total() const { return total_; }
  // The groups holding at least one node, in no particular order (a tree has
  // a handful of them).
  const std::vector<TGrupo>& Grupos() const { return grupos_; }

 private:
  std::vector<TGrupo> grupos_;
  size_t total_ = 0;
};

}  // namespace tuvo
