// A movement closed through tuvo-cli, for the tests of the bank's answers to a
// rescission file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tuvo::teste {

struct TFechamentoAmostra {
  std::vector<std::string> rescisorio;  // the rescission file's lines
  int vinculos = 0;                     // links closed
  std::string erro;                     // the failed command and its output; empty on success
};

// Over the program folder: the sample index edition and payroll of March 2024
// imported, the movement opened, every link marked and closed into
// "GuiaTUVO.ZUT" of the folder; the rescission file read back from it.
TFechamentoAmostra FecharAmostra(const std::filesystem::path& pasta);

}  // namespace tuvo::teste
