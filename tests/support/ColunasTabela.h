// The columns of a database table as the engine's catalogue lists them, for
// tests that write a value of each column's kind into every column.
#pragma once

#include <string>
#include <vector>

#include "persistence/IbxUtils.h"

namespace tuvo::teste {

struct TColunaTabela {
  std::string nome;
  int tipo = 0;     // RDB$FIELD_TYPE: 7 SMALLINT, 8 INTEGER, 16 BIGINT, 12 DATE, 35 TIMESTAMP, 14 CHAR, 37 VARCHAR
  int escala = 0;   // digits after the point (NUMERIC), 0 for an integer
  int tamanho = 0;  // characters of a text column
  bool obrigatoria = false;
};

// The table's columns in their order, computed and identity columns left out
// (the engine fills them).
std::vector<TColunaTabela> ColunasDaTabela(TIbxUtils& sessao, const std::string& tabela);

}  // namespace tuvo::teste
