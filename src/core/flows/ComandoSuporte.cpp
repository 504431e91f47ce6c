#include "flows/ComandoSuporte.h"

#include <stdexcept>
#include <vector>

#include "base/Texto.h"
#include "persistence/ComandoSQL.h"
#include "persistence/IbxUtils.h"

namespace tuvo {

namespace {

bool Identificador(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The statement read as the engine reads it: its first word, and where each
// ";" outside quotes and comments stands.
struct TLeitura {
  std::string primeiraPalavra;  // upper case; empty when none
  size_t fimUltimoToken = 0;    // one past the last byte that is not blank, comment or ";"
  std::vector<size_t> separadores;
};

TLeitura Ler(std::string_view sql) {
  TLeitura r;
  size_t i = 0;
  const size_t n = sql.size();
  while (i < n) {
    const char c = sql[i];
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {  // to the end of the line
      while (i < n && sql[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const size_t fim = sql.find("*/", i + 2);
      i = fim == std::string_view::npos ? n : fim + 2;
      continue;
    }
    if (static_cast<unsigned char>(c) <= ' ') {
      ++i;
      continue;
    }
    if (c == ';') {
      r.separadores.push_back(i++);
      continue;
    }
    if (c == '\'' || c == '"') {  // a doubled quote stays inside
      size_t j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      i = j < n ? j + 1 : n;
      r.fimUltimoToken = i;
      continue;
    }
    const size_t inicio = i;
    if (Identificador(c)) {
      while (i < n && Identificador(sql[i])) ++i;
      // Only a word that opens the text names the statement; a symbol there
      // leaves it nameless.
      if (r.fimUltimoToken == 0) r.primeiraPalavra = texto::Maiusculas(sql.substr(inicio, i - inicio));
    } else {
      ++i;
    }
    r.fimUltimoToken = i;
  }
  return r;
}

bool EhConsulta(const TLeitura& l) { return l.primeiraPalavra == "SELECT" || l.primeiraPalavra == "WITH"; }

// The text without a final ";" (and what follows it: blanks and comments).
std::string SemSeparadorFinal(std::string_view sql, const TLeitura& l) {
  if (!l.separadores.empty() && l.separadores.back() >= l.fimUltimoToken)
    return std::string(sql.substr(0, l.separadores.back()));
  return std::string(sql);
}

}  // namespace

std::optional<std::string> TComandoSuporte::RecusaLeitura(std::string_view sql) {
  const TLeitura l = Ler(sql);
  if (l.fimUltimoToken == 0) return "o comando está vazio";
  for (size_t i = 0; i < l.separadores.size(); ++i)
    if (l.separadores[i] < l.fimUltimoToken || i + 1 < l.separadores.size()) return "há mais de um comando";
  if (!EhConsulta(l)) return "o comando não é um SELECT";
  return std::nullopt;
}

TResultadoSuporte TComandoSuporte::Executar(TIbxUtils& sessao, std::string_view sql, bool escrever) {
  const TLeitura l = Ler(sql);
  const std::string texto = SemSeparadorFinal(sql, l);
  TResultadoSuporte r;
  if (!escrever) {
    if (auto motivo = RecusaLeitura(sql)) throw std::invalid_argument(*motivo);
    TComandoSQL leitura(sessao, /*somenteLeitura=*/true);
    r.linhas = sessao.AbrirConsulta(texto, leitura);
    return r;
  }
  if (EhConsulta(l))
    r.linhas = sessao.AbrirConsulta(texto);
  else
    r.alteradas = sessao.ExecutarSQL(texto);
  return r;
}

}  // namespace tuvo
