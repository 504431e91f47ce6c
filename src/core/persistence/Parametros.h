// Values of the parameters of a prepared statement (TIbxUtils::ExecutarParametros):
// texts the engine converts to the column kinds, or no value for NULL. Each
// writer answers the same value the SQL value writers of TUtilitarios put into a
// statement's text, without the quotes: a value never becomes part of the
// statement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Datas.h"

namespace tuvo::parametros {

using TParametro = std::optional<std::string>;

// The text; NULL when it is blank after trimming (as SQLTexto writes "Null").
// Texts are UTF-8; a file's Windows-1252 bytes are converted first.
TParametro Texto(const std::string& texto);
// The text as it is, the empty text included.
TParametro TextoExato(const std::string& texto);
// Whether a value of a text column of `tamanhoColuna` characters could equal
// the text: no longer than the column, and every character with a form in the
// database's character set (Windows-1252). The engine refuses a parameter that
// is not; compared with a key, such a text names no stored row.
bool CabeNaColuna(const std::string& texto, size_t tamanhoColuna);
// A key typed or read from outside (a file identifier, a bar code), trimmed,
// for an equality with a text key column of `tamanhoColuna` characters. A key
// no value of the column could equal (CabeNaColuna), or a blank one, is NULL:
// it equals no stored row, where the engine would refuse the statement. Only
// for "=" conditions.
TParametro Chave(const std::string& texto, size_t tamanhoColuna);
// A number held as text (DDD, CEP, bank code...), trimmed; NULL when blank. A
// text that is not a number makes the engine refuse the statement.
TParametro NumeroTexto(const std::string& texto);
// The digits of the integer.
TParametro Inteiro(int64_t valor);
// The digits; NULL for 0 (as SQLInteiro).
TParametro InteiroOuNulo(int64_t valor);
// Two decimals with "." (as SQLValor).
TParametro Valor(double valor);
// General decimal text; NULL for 0 (as SQLNumero).
TParametro NumeroOuNulo(double valor);
// "yyyy-mm-dd"; NULL when the value holds no day (not after 30/12/1899: DataNula,
// DataInvalida, 0).
TParametro Data(TDataHora data);
// "yyyy-mm-dd hh:nn:ss"; NULL when the value holds no day.
TParametro DataHora(TDataHora data);

}  // namespace tuvo::parametros
