// Prepares the embedded database engine before its first use: a private engine
// folder whose configuration runs the engine in a mode that lets several processes
// of the program share one database file. The folder is this user's alone: made
// 0700, and used only when it is a real folder of this user that nobody else may
// write (TPastaPrivada); otherwise the program refuses to start the engine.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tuvo {

// The engine's settings folder cannot be trusted or made; the text says why.
class EAmbienteMotor : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TAmbienteMotor {
 public:
  // Builds (once per machine and user) the private engine folder and points the
  // engine at it. Must run before the first call into the client library; later
  // calls do nothing. Answers the folder in use (empty when the engine is not
  // where expected and is left to the system). Raises EAmbienteMotor when the
  // folder (or one of its parents the program makes) cannot be trusted; the
  // next call tries again.
  static std::filesystem::path Preparar();

  // Where the folder goes and which part of that path is the program's own:
  // $XDG_CACHE_HOME/tuvo, else $HOME/.cache/tuvo, else "tuvo-<uid>" in the
  // system's temporary folder.
  struct TLocal {
    std::filesystem::path propria;  // the program's own top folder
    std::filesystem::path pasta;    // the engine folder, inside it
  };
  static TLocal Local();

  // Makes sure the engine folder of `local` holds the configuration over the
  // engine installed in `sistema`, building it when missing or incomplete.
  // Answers the folder (empty when `sistema` has no engine). Raises
  // EAmbienteMotor.
  static std::filesystem::path Construir(const TLocal& local, const std::filesystem::path& sistema);
};

}  // namespace tuvo
