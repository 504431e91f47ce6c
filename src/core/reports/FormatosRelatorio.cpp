/*
 * Formatting helpers that trim the stored text first and hand it back unchanged whenever it is not
 * plainly digits, so odd data still prints.
 */
#include "reports/FormatosRelatorio.h"

#include "base/Texto.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

std::string TFormatosRelatorio::Inscricao(int tipo, const std::string& inscricao, bool doze) {
  const std::string t = texto::Aparar(inscricao);
  if (t.empty() || !U::SoDigitos(t)) return t;
  if (tipo == 1) return U::FormatarCNPJ(t);
  const size_t p = t.find_first_not_of('0');
  // Leading zeros go, but an all-zero inscription keeps one "0" before any padding; "00012345"
  // prints "12345".
  const std::string numero = p == std::string::npos ? std::string("0") : t.substr(p);
  return doze ? U::CompletarZeros(numero, 12) : numero;
}

std::string TFormatosRelatorio::Data(TDataHora data) { return U::FormatarDataOuVazio("dd/mm/yyyy", true, data); }

std::string TFormatosRelatorio::Movimentacao(TDataHora data, const std::string& codigo) {
  const std::string d = Data(data);
  const std::string c = texto::Aparar(codigo);
  // A code without a date prints nothing.
  if (d.empty()) return {};
  return c.empty() ? d : d + " - " + c;
}

std::string TFormatosRelatorio::BancoAgencia(const std::string& banco, const std::string& agencia) {
  const std::string b = texto::Aparar(banco);
  const std::string a = texto::Aparar(agencia);
  if (b.empty() || a.empty()) return {};
  // The last agency character is its check digit: "1234" becomes "123-4" and a one-character "5"
  // becomes "-5", before both are padded.
  const std::string agenciaDv = a.size() > 1 ? a.substr(0, a.size() - 1) + "-" + a.substr(a.size() - 1) : "-" + a;
  return U::Ajustar(b, '0', 3, true) + "/" + U::Ajustar(agenciaDv, '0', 6, true);
}

std::string TFormatosRelatorio::Digitos(const std::string& texto, int n) {
  const std::string t = texto::Aparar(texto);
  if (t.empty() || !U::SoDigitos(t)) return t;
  return U::CompletarZeros(t, n);
}

}  // namespace tuvo
