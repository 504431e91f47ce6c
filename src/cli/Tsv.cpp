/*
 * Builds each TSV line whole in a string, blanking tabs and line breaks inside fields, then writes
 * it in one insertion.
 */
#include "Tsv.h"

namespace tuvo::cli {

void EscreverLinhaTsv(std::ostream& saida, const std::vector<std::string>& campos) {
  std::string linha;
  for (size_t i = 0; i < campos.size(); ++i) {
    if (i > 0) linha += '\t';
    for (char c : campos[i]) linha += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
  }
  linha += '\n';
  saida << linha;
}

}  // namespace tuvo::cli
