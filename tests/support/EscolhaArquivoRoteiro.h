// A file-choice port for tests: records every request and answers from a queue
// of scripted choices, as a user typing them into the dialog would: a choice the
// request refuses is recorded with its refusal and the next one is tried; an
// empty queue (or a queued cancel) cancels.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/EscolhaArquivo.h"

namespace tuvo::teste {

class TEscolhaArquivoRoteiro : public ui::IEscolhaArquivo {
 public:
  std::optional<std::filesystem::path> Escolher(const ui::TPedidoArquivo& pedido) override;

  // Queues the path the user gives next.
  void Responder(const std::filesystem::path& caminho) { respostas_.emplace_back(caminho); }
  // Queues a cancel.
  void Cancelar() { respostas_.emplace_back(std::nullopt); }

  const std::vector<ui::TPedidoArquivo>& Pedidos() const { return pedidos_; }
  // The refusal texts shown, in order.
  const std::vector<std::string>& Recusas() const { return recusas_; }

 private:
  std::deque<std::optional<std::filesystem::path>> respostas_;
  std::vector<ui::TPedidoArquivo> pedidos_;
  std::vector<std::string> recusas_;
};

}  // namespace tuvo::teste
