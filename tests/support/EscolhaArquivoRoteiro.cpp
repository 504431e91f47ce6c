/*
 * Answers a file request from the scripted queue. The request is recorded, and each queued path is
 * completed by the request and checked. A refused path is logged and the next one is tried, while
 * a queued cancel or an empty queue yields no path.
 */
#include "support/EscolhaArquivoRoteiro.h"

namespace tuvo::teste {

std::optional<std::filesystem::path> TEscolhaArquivoRoteiro::Escolher(const ui::TPedidoArquivo& pedido) {
  pedidos_.push_back(pedido);
  while (!respostas_.empty()) {
    const auto resposta = respostas_.front();
    respostas_.pop_front();
    if (!resposta) return std::nullopt;
    const std::filesystem::path caminho = pedido.Completar(*resposta);
    if (auto recusa = pedido.Recusa(caminho)) {
      recusas_.push_back(*recusa);
      continue;
    }
    return caminho;
  }
  return std::nullopt;
}

}  // namespace tuvo::teste
