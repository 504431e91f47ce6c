// The global error handler: every error that no screen handles ends here. It
// appends an entry to "LogErro.log" in the program folder and shows the user a
// plain message box through the message port (the shells install theirs before
// anything can fail; without one the log entry is all); it never ends the process.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

namespace tuvo {

class TTratadorExcecao {
 public:
  static constexpr const char* TextoBanco = "Ocorreu um erro ao tentar acessar o banco de dados.";
  static constexpr const char* TextoGeral = "Ocorreu um erro.";

  // Handles the error: log entry, then the message box. Answers the user text shown.
  static std::string TratarExcecao(const std::exception& erro);
  // For an exception that is not a std::exception.
  static std::string TratarExcecaoDesconhecida();

  // The user text for an error: the database text, except for an error that is
  // not the engine's once the session is connected, and the text of "0521" for
  // one that comes from another copy of the program holding or changing the
  // same data (EBancoDados::Concorrencia).
  static std::string TextoUsuario(const std::exception* erro);
  static bool Concorrencia(const std::exception& erro);

  // Appends the log entry to the folder's "LogErro.log" in one write; a failure
  // (a link at the log's name included) is silent.
  static void GravarEntrada(const std::filesystem::path& pasta, const std::string& textoUsuario,
                            const std::string& mensagemTecnica, const std::string& tipo);

  // Readable name of the error's type.
  static std::string NomeTipo(const std::exception& erro);
};

}  // namespace tuvo
