// Prepares the embedded database engine before its first use: a private engine
// folder whose configuration runs the engine in a mode that lets several processes
// of the program share one database file.
#pragma once

#include <filesystem>
#include <string>

namespace tuvo {

class TAmbienteMotor {
 public:
  // Builds (once per machine and user) the private engine folder and points the
  // engine at it. Must run before the first call into the client library; later
  // calls do nothing. Answers the folder in use (empty when left to the system).
  static std::filesystem::path Preparar();

 private:
  static std::filesystem::path Construir();
};

}  // namespace tuvo
