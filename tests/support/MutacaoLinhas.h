// Seeded mutations of a valid interchange file for the bad-input tests: bytes
// flipped or zeroed, the file cut short, lines swapped, repeated, dropped,
// lengthened or shortened, fields overwritten, line breaks added.
#pragma once

#include <string>
#include <vector>

namespace tuvo {
class TAleatorio;
}

namespace tuvo::teste {

// One to three mutations of the lines; answers the file's content (lines joined
// by CR LF) and appends the mutations' names to the description.
std::string MutarLinhas(const std::vector<std::string>& base, TAleatorio& rnd, std::string& descricao);

}  // namespace tuvo::teste
