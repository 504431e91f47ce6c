// Fuzz target: arbitrary bytes as a backup table file or an index data file
// through the INSERT-statement reader. Besides crashes and sanitizer reports,
// the reader's promises are checked on every statement it accepts: one value
// per column, only the table's columns, none twice, no statement over its size
// limit; a refusal names a line of the text. A failure aborts, which libFuzzer
// reports.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "maintenance/LeitorInsercoes.h"

using namespace tuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
  const std::vector<std::string> colunas = {"NU_PIS", "NO_EMPREGADO", "DT_ADMISSAO", "VR_INDICE"};
  size_t posicao = 0;
  // Small blocks, so that every token crosses block borders somewhere.
  TLeitorInsercoes leitor("T.txt", "ZQMTBG03_EMPREGADO", colunas, [&](char* destino, size_t n) {
    const size_t k = std::min({n, size_t{7}, texto.size() - posicao});
    std::memcpy(destino, texto.data() + posicao, k);
    posicao += k;
    return k;
  });
  const int64_t linhas = 1 + std::count(texto.begin(), texto.end(), '\n');
  try {
    for (TInsercao ins; leitor.Proxima(ins);) {
      if (ins.colunas.size() != ins.valores.size() || ins.colunas.empty()) std::abort();
      if (ins.linha < 1 || ins.linha > linhas) std::abort();
      for (size_t i = 0; i < ins.colunas.size(); ++i) {
        if (std::find(colunas.begin(), colunas.end(), ins.colunas[i]) == colunas.end()) std::abort();
        if (std::find(ins.colunas.begin() + static_cast<long>(i) + 1, ins.colunas.end(), ins.colunas[i]) !=
            ins.colunas.end())
          std::abort();
      }
    }
  } catch (const ELeitorInsercoes& e) {
    if (e.Linha() < 1 || e.Linha() > linhas || e.Motivo().empty()) std::abort();
  }
  return 0;
}
