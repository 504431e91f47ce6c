// Before a payroll file is loaded again: the stored links the file names that
// are closed (movement state 2) or have a processed guide (state 3). The load
// turns every link of the file back to "não participante" (state 0), so such a
// re-import is asked first (No by default); the guides already generated stay.
// After a yes the import runs as always.
#pragma once

#include <filesystem>
#include <string>

namespace tuvo {

class TIbxUtils;

namespace ui {
class IMensageiro;
}

class TReimportacaoFolha {
 public:
  // How many stored links in state 2 or 3 the file's worker records ("40")
  // name. The file is only looked at, a line at a time: a record too short or
  // whose key is not digits names no link (the import refuses it later), a
  // file that cannot be read or is beyond the import's size limit names none.
  static int VinculosQueVoltam(TIbxUtils& sessao, const std::filesystem::path& arquivo);

  // The question for `quantos` links, naming the count, the state they return
  // to and that their guides remain.
  static std::string Pergunta(int quantos);

  // Whether the import may go on: nothing would return, or the question was
  // answered yes (No is its default button).
  static bool Confirmar(TIbxUtils& sessao, ui::IMensageiro& mensageiro, const std::filesystem::path& arquivo);
};

}  // namespace tuvo
