// The support command: an SQL statement typed by support staff and run on the
// program folder's database outside every rule of the system. Without leave to
// write it runs only a single SELECT, in a read-only transaction of its own;
// with it (the command line's --write --yes) any one statement, in the session's
// transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/Resultado.h"

namespace tuvo {

class TIbxUtils;

// What a support statement gave: the rows of a query, or the number of rows a
// change touched (-1 when the engine cannot tell).
struct TResultadoSuporte {
  PResultado linhas;
  int64_t alteradas = -1;
};

class TComandoSuporte {
 public:
  // Why `sql` is not a single SELECT: empty, more than one statement (a ";"
  // with anything but blanks or comments after it), or a first word other than
  // SELECT or WITH (blanks and comments before it skipped; quotes and comments
  // never end a statement). Nothing when it is one.
  static std::optional<std::string> RecusaLeitura(std::string_view sql);

  // Runs `sql` (one final ";" dropped). Without `escrever`: a statement
  // RecusaLeitura refuses raises std::invalid_argument with its reason and runs
  // nothing; a SELECT runs in a read-only transaction of its own, where every
  // change is refused by the engine. With `escrever`: a SELECT or WITH query
  // answers its rows, anything else runs in the session's transaction and
  // answers the rows it changed. Database errors raise.
  static TResultadoSuporte Executar(TIbxUtils& sessao, std::string_view sql, bool escrever);
};

}  // namespace tuvo
