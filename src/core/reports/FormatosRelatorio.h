// The value formats the printed reports share beyond the masks of
// TUtilitarios: inscriptions by type, dates that may be absent, the movement
// pair, the bank and agency of a settled guide. Each accepts anything stored
// (blanks, letters, too many digits) and prints it rather than fail.
#pragma once

#include <string>

#include "base/Datas.h"

namespace tuvo {

class TFormatosRelatorio {
 public:
  // Type 1: the CNPJ mask over the digits. Otherwise 12 digits with leading
  // zeros (doze) or the number as stored without its leading zeros. A blank
  // prints empty; a text with other characters than digits prints as stored.
  static std::string Inscricao(int tipo, const std::string& inscricao, bool doze);
  // "dd/mm/yyyy" of a positive date, empty otherwise.
  static std::string Data(TDataHora data);
  // Date " - " code when both exist, the date alone without code, nothing
  // without date.
  static std::string Movimentacao(TDataHora data, const std::string& codigo);
  // The bank left-filled with "0" to 3 characters (cut to 3), "/", and the
  // agency with "-" before its last character, left-filled with "0" to 6 (cut
  // to 6): "1", "1234" give "001/0123-4". Empty when either is blank.
  static std::string BancoAgencia(const std::string& banco, const std::string& agencia);
  // The text in at least n digits when it is an integer, as stored otherwise.
  static std::string Digitos(const std::string& texto, int n);
};

}  // namespace tuvo
