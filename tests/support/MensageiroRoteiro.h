// A message port for tests: records every message shown and answers from a
// queue of scripted results (the dialog's default button when the queue is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/Mensageiro.h"

namespace tuvo::teste {

struct TCaixaRegistrada {
  std::string texto;
  std::string titulo;
  ui::IconeSistema icone = ui::IconeSistema::Erro;
};

class TMensageiroRoteiro : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem& pedido) override;
  void CaixaSistema(const std::string& texto, const std::string& titulo, ui::IconeSistema icone) override;

  // Queues the result the next dialog answers.
  void Responder(int resultado) { respostas_.push_back(resultado); }

  const std::vector<ui::TPedidoMensagem>& Mensagens() const { return mensagens_; }
  const ui::TPedidoMensagem& Ultima() const;
  const std::vector<TCaixaRegistrada>& Caixas() const { return caixas_; }
  void Limpar();

 private:
  std::vector<ui::TPedidoMensagem> mensagens_;
  std::vector<TCaixaRegistrada> caixas_;
  std::deque<int> respostas_;
};

// The codes of the messages shown, in order: each text up to its " - ".
std::vector<std::string> Codigos(const TMensageiroRoteiro& msg);

}  // namespace tuvo::teste
