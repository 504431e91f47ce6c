/*
 * Implements the scripted message port: each shown message is recorded before its result is taken
 * from the front of the answer queue, and system boxes are only recorded. Limpar empties the
 * messages, the boxes and any answers not yet used, so a test can script a fresh sequence.
 */
#include "support/MensageiroRoteiro.h"

#include <stdexcept>

namespace tuvo::teste {

int TMensageiroRoteiro::Exibir(const ui::TPedidoMensagem& pedido) {
  mensagens_.push_back(pedido);
  // With the queue empty the dialog's default result is answered, so a test scripts only the
  // answers it cares about.
  if (respostas_.empty()) return ui::ResultadoPadrao(pedido);
  const int r = respostas_.front();
  respostas_.pop_front();
  return r;
}

void TMensageiroRoteiro::CaixaSistema(const std::string& texto, const std::string& titulo, ui::IconeSistema icone) {
  caixas_.push_back({texto, titulo, icone});
}

const ui::TPedidoMensagem& TMensageiroRoteiro::Ultima() const {
  if (mensagens_.empty()) throw std::logic_error("Nenhuma mensagem exibida");
  return mensagens_.back();
}

void TMensageiroRoteiro::Limpar() {
  mensagens_.clear();
  caixas_.clear();
  respostas_.clear();
}

std::vector<std::string> Codigos(const TMensageiroRoteiro& msg) {
  std::vector<std::string> codigos;
  // A text with no " - " makes find return npos, so substr keeps the whole text as its code.
  for (const auto& m : msg.Mensagens()) codigos.push_back(m.texto.substr(0, m.texto.find(" - ")));
  return codigos;
}

}  // namespace tuvo::teste
