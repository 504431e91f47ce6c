// Start-up of the desktop program, in its fixed order: Brazilian formats, the
// message port and the global error handler, the program folder (a per-user one
// is created on first start), the database opened with MELQ.ini, the working
// folders, the first-run wizard while no employer exists, then the main window.
// The windows are reached through two replaceable steps so that the order can be
// checked without showing them.
#pragma once

#include <QStringList>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tuvo::gui {

enum CodigoSaidaJanelas : int { SaidaNormal = 0, SaidaFalhaInicio = 1, SaidaArgumentos = 2 };

class TInicializacaoJanelas {
 public:
  struct TOpcoes {
    std::optional<std::filesystem::path> pasta;  // --dir DIR
    std::filesystem::path executavel;
  };
  // Reads "--dir DIR" / "--dir=DIR"; nullopt (after a message on stderr) for an
  // option the program does not know or a --dir without its value.
  static std::optional<TOpcoes> LerArgumentos(const QStringList& argumentos);

  // "--help" (or "-h") and "--version" among the arguments (the program's name
  // left out) are answered on `saida` before any window or display exists, and
  // the program ends with the answered code; nullopt when it is to start. The
  // manual page is written from this help.
  static std::optional<int> AtenderPedidoTexto(const std::vector<std::string>& argumentos, std::ostream& saida);

  // Shows the first-run wizard modally; by default TfrmEntrada.
  std::function<void()> ExibirAssistente;
  // Shows the main window until it closes; by default TfrmPrincipal.
  std::function<void()> ExibirPrincipal;

  TInicializacaoJanelas();

  // Runs start-up after the application object exists, up to the end of the
  // program's working life; answers the process exit code. The session is
  // released whatever happens.
  int Executar(const TOpcoes& opcoes);

  // Frees what is left of the process-wide objects after start-up ended (the
  // utilities object and the tree model are created with the open database).
  static void LiberarObjetosGlobais();
};

}  // namespace tuvo::gui
