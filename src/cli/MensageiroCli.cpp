/*
 * Renders each dialog as text and picks its answer without reading input. The --yes or --no
 * setting chooses a matching button only in dialogs with more than one button; otherwise, or when
 * no matching button exists, the effective default button answers.
 */
#include "MensageiroCli.h"

namespace tuvo::cli {

int TMensageiroCli::BotaoEscolhido(const ui::TPedidoMensagem& pedido, RespostaAutomatica resposta) {
  auto primeiroPresente = [&](std::initializer_list<int> indices) {
    for (int i : indices)
      if (ui::TemBotao(pedido.botoes, i)) return i;
    return -1;
  };
  int escolhido = -1;
  // A one-button dialog is no question and always takes its default. With --no, a Sim/Não dialog
  // answers Não, an OK/Cancelar dialog answers Cancelar, and a dialog with neither answers its
  // default.
  if (ui::QuantidadeBotoes(pedido.botoes) > 1) {
    if (resposta == RespostaAutomatica::Sim) escolhido = primeiroPresente({ui::BotaoSim, ui::BotaoOK});
    if (resposta == RespostaAutomatica::Nao) escolhido = primeiroPresente({ui::BotaoNao, ui::BotaoCancelar});
  }
  return escolhido >= 0 ? escolhido : ui::BotaoPadraoEfetivo(pedido);
}

RespostaAutomatica TMensageiroCli::RespostaDaOpcao(std::optional<bool> resposta) {
  return resposta.value_or(false) ? RespostaAutomatica::Sim : RespostaAutomatica::Nao;
}

int TMensageiroCli::Exibir(const ui::TPedidoMensagem& pedido) {
  // Only error dialogs go to the error stream, and their button and answer lines follow them
  // there.
  std::ostream& os = pedido.tipo == ui::TipoMensagem::Erro ? erros_ : saida_;
  const std::string titulo = pedido.titulo.empty() ? ui::TituloTipo(pedido.tipo) : pedido.titulo;
  os << "[" << titulo << "] " << pedido.texto << "\n";

  const int padrao = ui::BotaoPadraoEfetivo(pedido);
  const int escolhido = BotaoEscolhido(pedido, resposta_);
  if (ui::QuantidadeBotoes(pedido.botoes) > 0) {
    os << "  Botões:";
    // Buttons are listed in index order up to BotaoAjuda, whatever order the dialog declares.
    for (int i = 0; i <= ui::BotaoAjuda; ++i) {
      if (!ui::TemBotao(pedido.botoes, i)) continue;
      os << " [" << ui::LegendaSemAtalho(i) << (i == padrao ? "*" : "") << "]";
    }
    os << "\n";
  }
  if (ui::QuantidadeBotoes(pedido.botoes) > 1) os << "  Resposta: " << ui::LegendaSemAtalho(escolhido) << "\n";
  os.flush();
  return ui::ResultadoBotao(escolhido);
}

void TMensageiroCli::CaixaSistema(const std::string& texto, const std::string& titulo, ui::IconeSistema) {
  erros_ << "[" << titulo << "] " << texto << "\n";
  erros_.flush();
}

}  // namespace tuvo::cli
