/*
 * Tests standard output and error with isatty, and writes outside text escaped only when its
 * destination is a terminal.
 */
#include "TextoTerminal.h"

#include <unistd.h>

#include <iostream>

#include "base/EscapeControles.h"

namespace tuvo::cli {

// isatty answers 0 for a pipe, a file or a closed descriptor, so each of those counts as no
// terminal.
bool SaidaEhTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool ErroEhTerminal() { return isatty(STDERR_FILENO) == 1; }

void EscreverTextoExterno(std::ostream& saida, std::string_view texto, bool terminal) {
  if (terminal)
    saida << texto::EscaparControles(texto);
  else
    saida << texto;
}

void EscreverTextoExterno(std::string_view texto) {
  EscreverTextoExterno(std::cout, texto, SaidaEhTerminal());
  std::cout.flush();
}

}  // namespace tuvo::cli
