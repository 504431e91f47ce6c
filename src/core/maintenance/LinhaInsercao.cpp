/*
 * Renders table rows as INSERT statement text. The constructor fixes the "INSERT INTO T (…) VALUES
 * (" prefix once. Each Linha appends one value per column through Valor and closes with ");".
 * Valor chooses the format from the column kind and the type the variant holds, using the helpers
 * below for integers, shortest doubles, exact decimal text, day-count timestamps and quoted text.
 */
#include "maintenance/LinhaInsercao.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/Datas.h"

namespace tuvo {

namespace {

std::string Inteiro(int64_t v) {
  char buf[24];
  // to_chars does not depend on the locale. A 64-bit integer takes at most 20 characters, so the
  // buffer of 24 is enough.
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The shortest text that reads back as the same double, "." as separator.
std::string Real(double v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// "-?digits(.digits)?" with the fraction's trailing zeros (and a bare ".")
// dropped; nothing when the text is not such a number.
std::optional<std::string> DecimalExato(std::string_view s) {
  // E.g. "1234.500" gives "1234.5", "7." gives "7", and "+1", ".5" or "1e5" give nothing. Leading
  // zeros are kept.
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const size_t inicioDigitos = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == inicioDigitos) return std::nullopt;
  std::string r(s.substr(0, i));
  if (i == s.size()) return r;
  if (s[i] != '.') return std::nullopt;
  const size_t inicioFracao = ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i != s.size()) return std::nullopt;
  std::string_view fracao = s.substr(inicioFracao);
  while (!fracao.empty() && fracao.back() == '0') fracao.remove_suffix(1);
  if (!fracao.empty()) (r += '.') += fracao;
  // Reached only when a "." was present, so "-0.000" becomes "0".
  if (r == "-0") r = "0";
  return r;
}

std::string Numero(const TValor& valor) {
  if (auto i = std::get_if<int64_t>(&valor)) return Inteiro(*i);
  if (auto d = std::get_if<double>(&valor)) return Real(*d);
  const auto& s = std::get<std::string>(valor);
  if (auto r = DecimalExato(s)) return *r;
  // A text that is not a plain decimal is written quoted, e.g. "1e5" becomes '1e5'.
  return TLinhaInsercao::Texto(s);
}

// "mm/dd/yyyy hh:nn:ss", with ".nnnn" when the value holds ten-thousandths of a
// second (the engine's precision, recovered by rounding the day count).
std::string DataHora(double valor) {
  constexpr int64_t porDia = 864000000;  // ten-thousandths of a second in a day
  // Rounds to the nearest ten-thousandth of a day's seconds, so 23:59:59.99996 carries into the
  // next day.
  const auto total = static_cast<int64_t>(std::llround(valor * static_cast<double>(porDia)));
  int64_t dia = total / porDia, resto = total % porDia;
  // Floors toward the earlier day for negative values: -0.25 gives total -216000000, which becomes
  // day -1 with 648000000 left over, i.e. 18:00:00.
  if (resto < 0) resto += porDia, --dia;
  const int64_t segundos = resto / 10000, fracao = resto % 10000;
  char hora[32];
  std::snprintf(hora, sizeof hora, " %02d:%02d:%02d", static_cast<int>(segundos / 3600),
                static_cast<int>(segundos / 60 % 60), static_cast<int>(segundos % 60));
  std::string r = datas::Formatar("mm/dd/yyyy", static_cast<double>(dia)) + hora;
  if (fracao) {
    char f[8];
    std::snprintf(f, sizeof f, ".%04d", static_cast<int>(fracao));
    r += f;
  }
  return r;
}

std::string DataEntreAspas(const char* formato, const TValor& valor) {
  if (auto d = std::get_if<double>(&valor)) return "'" + datas::Formatar(formato, *d) + "'";
  if (auto i = std::get_if<int64_t>(&valor)) return "'" + datas::Formatar(formato, static_cast<double>(*i)) + "'";
  // A text value is quoted as it is, never reformatted as a date.
  return TLinhaInsercao::Texto(std::get<std::string>(valor));
}

}  // namespace

TLinhaInsercao::TLinhaInsercao(const std::string& tabela, std::vector<TColuna> colunas) : colunas_(std::move(colunas)) {
  inicio_ = "INSERT INTO " + tabela + " (";
  // Column names are joined exactly as given, unquoted.
  for (size_t i = 0; i < colunas_.size(); ++i) inicio_ += (i ? ", " : "") + colunas_[i].nome;
  inicio_ += ") VALUES (";
}

std::string TLinhaInsercao::Linha(const TResultado& linhas) const {
  std::string r = inicio_;
  for (size_t i = 0; i < colunas_.size(); ++i) {
    if (i) r += ", ";
    // Fields are read by position, so the result set's columns must be in the same order as
    // colunas_.
    r += Valor(colunas_[i].tipo, linhas.Campo(i).Valor());
  }
  r += ");";
  return r;
}

std::string TLinhaInsercao::Linha(const std::vector<TValor>& valores) const {
  std::string r = inicio_;
  for (size_t i = 0; i < colunas_.size(); ++i) {
    if (i) r += ", ";
    // at() throws std::out_of_range when fewer values than columns are given; extra values are
    // ignored.
    r += Valor(colunas_[i].tipo, valores.at(i));
  }
  r += ");";
  return r;
}

std::string TLinhaInsercao::Valor(TipoColuna tipo, const TValor& valor) {
  // NULL for every kind, before the kind is looked at.
  if (std::holds_alternative<std::monostate>(valor)) return "NULL";
  switch (tipo) {
    case TipoColuna::Inteiro:
    case TipoColuna::Decimal:
    case TipoColuna::Real:
      return Numero(valor);
    case TipoColuna::Data:
      return DataEntreAspas("mm/dd/yyyy", valor);
    case TipoColuna::DataHora:
      // Only a double goes through DataHora, which keeps the ten-thousandths; any other held type
      // uses the whole-second format.
      if (auto d = std::get_if<double>(&valor)) return "'" + DataHora(*d) + "'";
      return DataEntreAspas("mm/dd/yyyy hh:nn:ss", valor);
    case TipoColuna::Hora:
      return DataEntreAspas("hh:nn:ss", valor);
    case TipoColuna::Booleano:
      // Only an integer becomes TRUE or FALSE; any other type falls through to quoted text.
      if (auto i = std::get_if<int64_t>(&valor)) return *i ? "TRUE" : "FALSE";
      break;
    case TipoColuna::Texto:
      break;
  }
  if (auto s = std::get_if<std::string>(&valor)) return Texto(*s);
  // E.g. the integer 5 in a text column is written '5'.
  return Texto(Numero(valor));
}

std::string TLinhaInsercao::Texto(std::string_view texto) {
  std::string r;
  r.reserve(texto.size() + 2);
  r += '\'';
  for (char c : texto) {
    r += c;
    // E.g. O'Brien becomes 'O''Brien', which TLeitorInsercoes::Texto reads back unchanged.
    if (c == '\'') r += '\'';
  }
  r += '\'';
  return r;
}

}  // namespace tuvo
