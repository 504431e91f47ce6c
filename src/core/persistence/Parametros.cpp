/*
 * Turns program values into statement parameter texts, with std::nullopt standing for NULL; blank
 * texts, zero numbers and values holding no day become NULL, and keys are checked against the
 * column's size and character set.
 */
#include "persistence/Parametros.h"

#include "base/Texto.h"
#include "persistence/Utilitarios.h"

namespace tuvo::parametros {

using U = TUtilitarios;

TParametro Texto(const std::string& texto) {
  if (U::EstaVazio(texto)) return std::nullopt;
  return texto;
}

TParametro TextoExato(const std::string& texto) { return texto; }

bool CabeNaColuna(const std::string& texto, size_t tamanhoColuna) {
  const std::string bytes = texto::Utf8ParaWin1252(texto);
  // Length is measured in Windows-1252 bytes, one per character; a character with no form there
  // does not come back equal after the round trip.
  return bytes.size() <= tamanhoColuna && texto::Win1252ParaUtf8(bytes) == texto;
}

TParametro Chave(const std::string& texto, size_t tamanhoColuna) {
  std::string t = texto::Aparar(texto);
  if (t.empty() || !CabeNaColuna(t, tamanhoColuna)) return std::nullopt;
  return t;
}

TParametro NumeroTexto(const std::string& texto) {
  std::string t = texto::Aparar(texto);
  if (t.empty()) return std::nullopt;
  return t;
}

TParametro Inteiro(int64_t valor) { return std::to_string(valor); }

TParametro InteiroOuNulo(int64_t valor) {
  // 0 means NULL here, so a real zero cannot be sent through this writer.
  if (valor == 0) return std::nullopt;
  return std::to_string(valor);
}

TParametro Valor(double valor) { return U::SQLValor(valor); }

TParametro NumeroOuNulo(double valor) {
  std::string t = U::SQLNumero(valor);
  // Matches the exact "Null" text SQLNumero writes for a value with no number.
  if (t == "Null") return std::nullopt;
  return t;
}

TParametro Data(TDataHora data) {
  // Written as !(data > 0) so that a NaN also gives NULL.
  if (!(data > 0)) return std::nullopt;
  return datas::Formatar("yyyy-mm-dd", data);
}

TParametro DataHora(TDataHora data) {
  if (!(data > 0)) return std::nullopt;
  return datas::Formatar("yyyy-mm-dd hh:nn:ss", data);
}

}  // namespace tuvo::parametros
