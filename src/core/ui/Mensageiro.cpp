/*
 * Maps the button indexes of Botao to captions and dialog results, works out which button is the
 * default, and builds yes/no questions. Both tables follow Botao's order, 0 to 10, and an index
 * outside that range gives "" or ResultadoNenhum.
 */
#include "ui/Mensageiro.h"

namespace tuvo::ui {

const char* LegendaBotao(int indice) {
  static const char* legendas[] = {"&Sim",     "&Não",     "OK",     "Cancelar",        "&Abortar",
                                   "&Repetir", "&Ignorar", "&Todos", "Nã&o para Todos", "&Sim para Todos",
                                   "&Help"};
  return indice >= 0 && indice <= 10 ? legendas[indice] : "";
}

int ResultadoBotao(int indice) {
  // The help button, index 10, has no result of its own.
  static const int resultados[] = {ResultadoSim,          ResultadoNao,          ResultadoOK,      ResultadoCancelar,
                                   ResultadoAbortar,      ResultadoRepetir,      ResultadoIgnorar, ResultadoTodos,
                                   ResultadoNaoParaTodos, ResultadoSimParaTodos, ResultadoNenhum};
  return indice >= 0 && indice <= 10 ? resultados[indice] : ResultadoNenhum;
}

const char* TituloTipo(TipoMensagem tipo) {
  switch (tipo) {
    case TipoMensagem::Aviso:
      return "Atenção";
    case TipoMensagem::Erro:
      return "Erro";
    case TipoMensagem::Informacao:
      return "Informação";
    case TipoMensagem::Confirmacao:
      return "Confirma";
    case TipoMensagem::Personalizada:
      return TituloAplicacao;
  }
  // Reached only for a value outside the named kinds, such as an unknown kind code cast to
  // TipoMensagem.
  return TituloAplicacao;
}

int QuantidadeBotoes(unsigned botoes) {
  int n = 0;
  // Bits above 10 are not counted. BotoesSimNaoCancelar, 11, has bits 0, 1 and 3, so it gives 3.
  for (int i = 0; i <= BotaoAjuda; ++i) n += TemBotao(botoes, i) ? 1 : 0;
  return n;
}

int BotaoPadraoEfetivo(const TPedidoMensagem& pedido) {
  // With BotoesOK (4, bit 2) and the default BotaoSim, Sim is not in the set, so the first set
  // bit, 2, is chosen and ResultadoPadrao answers ResultadoOK.
  if (pedido.botaoPadrao >= 0 && pedido.botaoPadrao <= BotaoAjuda && TemBotao(pedido.botoes, pedido.botaoPadrao))
    return pedido.botaoPadrao;
  for (int i = 0; i <= BotaoAjuda; ++i)
    if (TemBotao(pedido.botoes, i)) return i;
  return -1;
}

int ResultadoPadrao(const TPedidoMensagem& pedido) { return ResultadoBotao(BotaoPadraoEfetivo(pedido)); }

std::string LegendaSemAtalho(int indice) {
  std::string r;
  for (const char* p = LegendaBotao(indice); *p; ++p)
    if (*p != '&') r += *p;
  return r;
}

TPedidoMensagem PerguntaSimNao(const std::string& texto, int botaoPadrao) {
  TPedidoMensagem pedido;
  pedido.tipo = TipoMensagem::Confirmacao;
  pedido.titulo = TituloTipo(pedido.tipo);
  pedido.texto = texto;
  pedido.botoes = BotoesSimNao;
  pedido.botaoPadrao = botaoPadrao;
  return pedido;
}

}  // namespace tuvo::ui
