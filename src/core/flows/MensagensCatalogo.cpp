/*
 * Each call here builds a TUtilitarios over the held session and message port and hands it every
 * argument unchanged, so windows and commands need only this object to show, compose or
 * version-stamp catalogue messages. Nothing is kept between calls beyond the two references, so
 * calls need no particular order.
 */
#include "flows/MensagensCatalogo.h"

#include "persistence/Utilitarios.h"

namespace tuvo {

int TMensagensCatalogo::ExibirMensagem(const std::string& codigo, ui::TipoMensagem tipo, int contextoAjuda,
                                       const std::string& texto, int botaoPadrao,
                                       const std::vector<std::string>& parametros, unsigned botoes) {
  // A utilities object is made for this call alone and dropped once it answers; the button it
  // reports comes back as is.
  return TUtilitarios(sessao_, mensageiro_)
      .ExibirMensagem(codigo, tipo, contextoAjuda, texto, botaoPadrao, parametros, botoes);
}

int TMensagensCatalogo::ExibirMensagem(const std::string& codigo, ContextoMensagem contexto, ui::TipoMensagem tipo,
                                       int contextoAjuda, const std::string& texto, int botaoPadrao,
                                       const std::vector<std::string>& parametros, unsigned botoes) {
  // Same forwarding with the message context passed through in the same position, so the context's
  // text can stand in for the code's.
  return TUtilitarios(sessao_, mensageiro_)
      .ExibirMensagem(codigo, contexto, tipo, contextoAjuda, texto, botaoPadrao, parametros, botoes);
}

int TMensagensCatalogo::ExibirMensagemSimples(const std::string& codigo, ui::TipoMensagem tipo, int contextoAjuda,
                                              const std::string& texto, int botaoPadrao, unsigned botoes) {
  return TUtilitarios(sessao_, mensageiro_)
      .ExibirMensagemSimples(codigo, tipo, contextoAjuda, texto, botaoPadrao, botoes);
}

int TMensagensCatalogo::ExibirMensagemSimples(const std::string& codigo, ContextoMensagem contexto,
                                              ui::TipoMensagem tipo, int contextoAjuda, const std::string& texto,
                                              int botaoPadrao, unsigned botoes) {
  return TUtilitarios(sessao_, mensageiro_)
      .ExibirMensagemSimples(codigo, contexto, tipo, contextoAjuda, texto, botaoPadrao, botoes);
}

std::pair<std::string, ui::TipoMensagem> TMensagensCatalogo::MontarMensagem(
    const std::string& codigo, ui::TipoMensagem tipo, const std::string& texto,
    const std::vector<std::string>& parametros) {
  // Only composes: nothing reaches the message port, so callers can append to the text before
  // showing it.
  return TUtilitarios(sessao_, mensageiro_).MontarMensagem(codigo, tipo, texto, parametros);
}

std::string TMensagensCatalogo::VersaoSistema(bool comData) {
  // Stateless apart from the session, so the version text is read afresh on every call.
  return TUtilitarios(sessao_, mensageiro_).VersaoSistema(comData);
}

}  // namespace tuvo
