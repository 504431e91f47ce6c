// One row of a table as the SQL statement that inserts it, the line format of the
// backup's table files and of the guides dump packed with the rescission file:
//   INSERT INTO T (C1, C2) VALUES (V1, V2);
// Every value is written by this one writer and by no process-wide format: NULL;
// texts in single quotes with inner quotes doubled; numbers with "." (decimals
// exactly as the engine holds them); dates 'mm/dd/yyyy', timestamps
// 'mm/dd/yyyy hh:mm:ss' with ".nnnn" (the engine's ten-thousandths of a second)
// when the fraction is not zero, times 'hh:mm:ss'. A line break inside a text
// stays inside its quotes: such a statement spans lines, and the statement
// reader (TLeitorInsercoes) takes it back byte for byte. The line is UTF-8 text;
// the file writer converts it to the files' code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "persistence/Resultado.h"

namespace tuvo {

class TLinhaInsercao {
 public:
  // The table and its columns, in the order of the values; each column's kind
  // says how its value is written.
  TLinhaInsercao(const std::string& tabela, std::vector<TColuna> colunas);

  // The statement for the current row of a set whose columns are these, in this
  // order.
  std::string Linha(const TResultado& linhas) const;
  // The statement for one row of values in the columns' order.
  std::string Linha(const std::vector<TValor>& valores) const;

  // One value as the statement writes it. A Decimal value may come as the
  // engine's exact decimal text (trailing zeros of the fraction are dropped:
  // "1234.500" is 1234.5), as an integer or as a double (its shortest exact
  // form); a text that is not a decimal number is written quoted.
  static std::string Valor(TipoColuna tipo, const TValor& valor);

  // A text in single quotes, inner quotes doubled; every other byte as it is.
  static std::string Texto(std::string_view texto);

 private:
  std::string inicio_;  // "INSERT INTO T (C1, C2) VALUES ("
  std::vector<TColuna> colunas_;
};

}  // namespace tuvo
