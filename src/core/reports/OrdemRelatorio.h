// The order a report prints its rows in: a column key from the report's own
// fixed list and a direction. Each report keeps the list of its keys with the
// ORDER BY column(s) of each, so no caller's text ever reaches the SQL; the
// names of the keys ("name", "pis:desc") are what the command line accepts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "persistence/ENegocio.h"

namespace tuvo {

enum class DirecaoOrdem { Crescente, Decrescente };

template <typename Coluna>
struct TOrdemRelatorio {
  Coluna coluna{};  // a report's first key is its default
  DirecaoOrdem direcao = DirecaoOrdem::Crescente;
  bool operator==(const TOrdemRelatorio&) const = default;
};

// One key of a report's list: its name on the command line and the ORDER BY
// column(s) it stands for. With several columns the direction follows the last.
template <typename Coluna>
struct TChaveOrdem {
  const char* nome;
  Coluna coluna;
  const char* termo;
};

// The entry of the key (the key's type names the list); ENegocio for a value
// outside the list.
template <typename Coluna>
const TChaveOrdem<Coluna>& ChaveDaOrdem(std::type_identity_t<std::span<const TChaveOrdem<Coluna>>> chaves,
                                        Coluna coluna) {
  for (const auto& c : chaves)
    if (c.coluna == coluna) return c;
  throw ENegocio("Ordenação fora da lista do relatório: " + std::to_string(static_cast<int>(coluna)));
}

// "TERMO ASC" or "TERMO DESC".
template <typename Coluna>
std::string TermoOrdem(std::type_identity_t<std::span<const TChaveOrdem<Coluna>>> chaves,
                       const TOrdemRelatorio<Coluna>& ordem) {
  return std::string(ChaveDaOrdem(chaves, ordem.coluna).termo) +
         (ordem.direcao == DirecaoOrdem::Decrescente ? " DESC" : " ASC");
}

// "NOME", "NOME:asc" or "NOME:desc"; nothing for a name or a direction that
// is not in the list.
template <typename Coluna>
std::optional<TOrdemRelatorio<Coluna>> LerOrdem(std::span<const TChaveOrdem<Coluna>> chaves, std::string_view texto) {
  DirecaoOrdem direcao = DirecaoOrdem::Crescente;
  if (const auto p = texto.find(':'); p != std::string_view::npos) {
    const std::string_view d = texto.substr(p + 1);
    if (d == "desc")
      direcao = DirecaoOrdem::Decrescente;
    else if (d != "asc")
      return std::nullopt;
    texto = texto.substr(0, p);
  }
  for (const auto& c : chaves)
    if (texto == c.nome) return TOrdemRelatorio<Coluna>{c.coluna, direcao};
  return std::nullopt;
}

// "a|b|c": the names of the list, for a usage text.
template <typename Coluna>
std::string NomesOrdem(std::span<const TChaveOrdem<Coluna>> chaves) {
  std::string r;
  for (const auto& c : chaves) r += (r.empty() ? "" : "|") + std::string(c.nome);
  return r;
}

}  // namespace tuvo
