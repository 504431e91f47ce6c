// Where the program's delivered files are (the database's schema and reference
// data, the user's guide). An installed program keeps them in <prefix>/share/tuvo
// beside its bin folder (/usr/share/tuvo, or a package extracted anywhere); a
// program run from its build tree reads them from the source tree. An installed
// program never falls back to the source tree it was built from.
#pragma once

#include <filesystem>

namespace tuvo {

class TInstalacao {
 public:
  // The running program file (/proc/self/exe); empty when it cannot be read.
  static std::filesystem::path Executavel();

  // <folder of the executable>/../share/tuvo.
  static std::filesystem::path PastaCompartilhada(const std::filesystem::path& executavel);

  // Whether the executable lies in the build tree the program was compiled in.
  static bool NaArvoreCompilacao(const std::filesystem::path& executavel);

  // A delivered file or folder: `instalado` under the share folder when it
  // exists there; else, for an executable of the build tree, `fonte` under the
  // source tree; else the installed path all the same, so that the one who
  // reads it reports the missing file instead of reading another tree's.
  static std::filesystem::path Localizar(const std::filesystem::path& instalado, const std::filesystem::path& fonte,
                                         const std::filesystem::path& executavel);

  // The user's guide's first page (ajuda/index.html; docs/ajuda in the sources).
  static std::filesystem::path GuiaUsuario(const std::filesystem::path& executavel);
};

}  // namespace tuvo
