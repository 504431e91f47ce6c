// The one TSV writer of the command line's listings.
#include <gtest/gtest.h>

#include <sstream>

#include "Tsv.h"

using namespace tuvo::cli;

namespace {

TEST(Tsv, JoinsTheFieldsAndKeepsTheColumnsOfAFieldWithTabsOrLineBreaks) {
  const struct {
    std::vector<std::string> campos;
    const char* linha;
  } casos[] = {
      {{"1", "98765432000198", "BETA COMERCIO", "320.50"}, "1\t98765432000198\tBETA COMERCIO\t320.50\n"},
      {{"", "", ""}, "\t\t\n"},
      {{"A\tB", "C\r\nD", " E "}, "A B\tC  D\t E \n"},
      {{"AÇÚCAR"}, "AÇÚCAR\n"},
      {{}, "\n"},
  };
  // A tab in a field becomes one space, and so do CR and LF each ("C\r\nD" gives "C  D"). Outer
  // spaces and accented bytes are kept, and no fields gives a bare newline.
  for (const auto& c : casos) {
    std::ostringstream saida;
    EscreverLinhaTsv(saida, c.campos);
    EXPECT_EQ(saida.str(), c.linha);
  }
}

}  // namespace
