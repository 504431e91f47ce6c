/*
 * Reads each domain table whole and joins its rows as text, each table headed by its name and row
 * count.
 */
#include "TabelasDominio.h"

#include <algorithm>
#include <vector>

#include "persistence/IbxUtils.h"

namespace tuvo::teste {

std::string AssinaturaDominio(TIbxUtils& s) {
  std::string tudo;
  for (const char* t : TabelasDominio) {
    auto r = s.AbrirConsulta(std::string("SELECT * FROM ") + t);
    std::vector<std::string> linhas;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
      std::string l;
      // NULL as "~" and a "|" after every value keep NULL apart from empty text.
      for (size_t i = 0; i < r->Colunas().size(); ++i) l += (r->Campo(i).IsNull() ? "~" : r->Campo(i).AsString()) + "|";
      linhas.push_back(std::move(l));
    }
    std::sort(linhas.begin(), linhas.end());
    tudo += std::string(t) + ":" + std::to_string(linhas.size()) + "\n";
    for (const auto& l : linhas) tudo += l + "\n";
  }
  return tudo;
}

}  // namespace tuvo::teste
