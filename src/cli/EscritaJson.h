// The one writer of the command line's JSON: an object or an array built member
// by member and written in one layout, members separated by ", ", a name and
// its value by ": ", no line breaks. Texts go through TextoJson.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tuvo::cli {

class TEscritaJson {
 public:
  static TEscritaJson Objeto();
  static TEscritaJson Lista();

  // A member of an object: a text (written as a JSON string), an integer, a
  // truth value, or a value already written as JSON (a number in its fixed
  // layout, null, a nested object or array).
  TEscritaJson& Texto(const std::string& nome, const std::string& valor);
  TEscritaJson& Inteiro(const std::string& nome, int64_t valor);
  TEscritaJson& Logico(const std::string& nome, bool valor);
  TEscritaJson& Json(const std::string& nome, const std::string& json);
  // An element of an array: a text, or a value already written as JSON.
  TEscritaJson& ItemTexto(const std::string& valor);
  TEscritaJson& ItemJson(const std::string& json);

  // The object or array, closed.
  std::string Escrever() const;

 private:
  explicit TEscritaJson(bool objeto) : objeto_(objeto) {}
  TEscritaJson& Membro(const std::string& nome, const std::string& json);

  bool objeto_;
  std::vector<std::string> membros_;
};

// An array of texts.
std::string ListaTextosJson(const std::vector<std::string>& textos);

}  // namespace tuvo::cli
