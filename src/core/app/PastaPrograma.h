// Where the program folder is (MELQ.ini, BD/TUVO.FDB, "Arquivos", the logs) and
// how a new one is made: the --dir option or TUVO_HOME; else the executable's
// folder when it holds MELQ.ini; else $XDG_DATA_HOME/tuvo.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"

namespace tuvo {

class TPastaPrograma {
 public:
  // The folder to use. `opcao` is the --dir value, `executavel` the program file.
  static std::filesystem::path Resolver(const std::optional<std::filesystem::path>& opcao,
                                        const std::filesystem::path& executavel);

  // Whether the folder came from the per-user default (neither named nor beside
  // the executable): such a folder is created on first start.
  static bool EhPadraoDoUsuario(const std::optional<std::filesystem::path>& opcao,
                                const std::filesystem::path& executavel);

  // Working folders, in creation order, relative to the program folder.
  static const std::vector<std::string>& PastasTrabalho();

  struct TResultadoCriacao {
    bool criouIni = false;
    bool criouBanco = false;
    // Edition month of the sample index edition loaded into a new database.
    TDataHora edicaoExemplo = DataNula;
    // A sample payroll file was written (ArquivoAmostra).
    bool criouAmostra = false;
  };
  // Makes a program folder: MELQ.ini with the defaults, the working folders and
  // the delivered database, each only when missing. A new database gets a sample
  // index edition of the current month and, unless the file exists, a sample
  // payroll file whose payment date lies in that edition. Raises on failure; a
  // database that could not be built leaves no file behind.
  static TResultadoCriacao Criar(const std::filesystem::path& pasta);

  static std::filesystem::path ArquivoIni(const std::filesystem::path& pasta) { return pasta / "MELQ.ini"; }
  static std::filesystem::path ArquivoBanco(const std::filesystem::path& pasta) { return pasta / "BD" / "TUVO.FDB"; }
  // The payroll file a new user can import first: "Arquivos/TUVO.re".
  static std::filesystem::path ArquivoAmostra(const std::filesystem::path& pasta) {
    return pasta / "Arquivos" / "TUVO.re";
  }
};

}  // namespace tuvo
