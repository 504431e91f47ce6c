/*
 * Builds a code's catalogue text through TUtilitarios::MontarMensagem and flattens it to one line,
 * turning newlines, returns and tabs into blanks.
 */
#include "TextoCatalogo.h"

#include <algorithm>

#include "persistence/Utilitarios.h"

namespace tuvo {

std::string TTextoCatalogo::Linha(TIbxUtils& sessao, ui::IMensageiro& mensageiro, const std::string& codigo) {
  TUtilitarios u(sessao, mensageiro);
  std::string linha = u.MontarMensagem(codigo, ui::TipoMensagem::Informacao, {}, {}).first;
  std::replace_if(
      linha.begin(), linha.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  return linha;
}

}  // namespace tuvo
