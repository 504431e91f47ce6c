// Writing text that came from outside (a receipt's signed content, an
// envelope's seal and entry names) to standard output: on a terminal its
// control characters are escaped so that the text cannot drive the terminal;
// into a pipe or a file it goes byte for byte, for the program that reads it.
#pragma once

#include <ostream>
#include <string_view>

namespace tuvo::cli {

// Whether standard output is a terminal.
bool SaidaEhTerminal();
// Whether standard error is a terminal.
bool ErroEhTerminal();

// The text into `saida`: escaped (texto::EscaparControles: every control
// character but tab and newline as "\xHH") when `terminal`, as it is otherwise.
void EscreverTextoExterno(std::ostream& saida, std::string_view texto, bool terminal);
// The same to standard output, escaped when it is a terminal.
void EscreverTextoExterno(std::string_view texto);

}  // namespace tuvo::cli
