/*
 * Builds JSON by storing each member or element as finished text and joining them inside braces or
 * brackets only in Escrever. Names and texts go through TextoJson, while Json and ItemJson take
 * their value verbatim, so the caller must pass valid JSON there.
 */
#include "EscritaJson.h"

#include "Json.h"

namespace tuvo::cli {

TEscritaJson TEscritaJson::Objeto() { return TEscritaJson(true); }
TEscritaJson TEscritaJson::Lista() { return TEscritaJson(false); }

TEscritaJson& TEscritaJson::Membro(const std::string& nome, const std::string& json) {
  membros_.push_back(TextoJson(nome) + ": " + json);
  return *this;
}

TEscritaJson& TEscritaJson::Texto(const std::string& nome, const std::string& valor) {
  return Membro(nome, TextoJson(valor));
}
TEscritaJson& TEscritaJson::Inteiro(const std::string& nome, int64_t valor) {
  return Membro(nome, std::to_string(valor));
}
TEscritaJson& TEscritaJson::Logico(const std::string& nome, bool valor) {
  return Membro(nome, valor ? "true" : "false");
}
TEscritaJson& TEscritaJson::Json(const std::string& nome, const std::string& json) { return Membro(nome, json); }

TEscritaJson& TEscritaJson::ItemTexto(const std::string& valor) { return ItemJson(TextoJson(valor)); }
TEscritaJson& TEscritaJson::ItemJson(const std::string& json) {
  membros_.push_back(json);
  return *this;
}

// An empty builder writes "{}" or "[]"; two text members give {"a": "x", "b": "y"}.
std::string TEscritaJson::Escrever() const {
  std::string s(1, objeto_ ? '{' : '[');
  for (size_t i = 0; i < membros_.size(); ++i) {
    if (i) s += ", ";
    s += membros_[i];
  }
  s += objeto_ ? '}' : ']';
  return s;
}

std::string ListaTextosJson(const std::vector<std::string>& textos) {
  TEscritaJson l = TEscritaJson::Lista();
  for (const auto& t : textos) l.ItemTexto(t);
  return l.Escrever();
}

}  // namespace tuvo::cli
