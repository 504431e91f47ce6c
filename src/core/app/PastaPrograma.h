// Where the program folder is (MELQ.ini, BD/TUVO.FDB, "Arquivos", the logs) and
// how a new one is made: the --dir option or TUVO_HOME; else the executable's
// folder when it holds MELQ.ini; else $XDG_DATA_HOME/tuvo.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "persistence/Esquema.h"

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
  };
  // Makes a program folder: MELQ.ini with the defaults, the working folders and
  // the delivered database, each only when missing. A new database is handed to
  // `preparar` inside its loading transaction (the first run's samples come this
  // way, from outside the core). Raises on failure; a database that could not be
  // built leaves no file behind.
  static TResultadoCriacao Criar(const std::filesystem::path& pasta, const TEsquema::TCarga& preparar = {});

  static std::filesystem::path ArquivoIni(const std::filesystem::path& pasta) { return pasta / "MELQ.ini"; }
  static std::filesystem::path ArquivoBanco(const std::filesystem::path& pasta) { return pasta / "BD" / "TUVO.FDB"; }
};

}  // namespace tuvo
