// Writing the command line's TSV outputs: one line of fields separated by tabs,
// no header, each listing through the same writer.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tuvo::cli {

// The fields joined by tabs and the line ended with "\n"; a tab or line break
// inside a field (a name keyed with one, a stored text) is written as a blank,
// so every line keeps its columns. Nothing else of a field changes.
void EscreverLinhaTsv(std::ostream& saida, const std::vector<std::string>& campos);

}  // namespace tuvo::cli
