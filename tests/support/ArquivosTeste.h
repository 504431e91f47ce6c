// Files the tests write: one definition for every test file, so that files
// compiled together in one batch share it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace tuvo::teste {

// Writes `conteudo` as the whole file, byte for byte.
inline void Gravar(const std::filesystem::path& arquivo, const std::string& conteudo) {
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << conteudo;
}

}  // namespace tuvo::teste
