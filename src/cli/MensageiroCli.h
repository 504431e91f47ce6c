// The message port of the command-line program: shows each dialog as text
// (errors on the error stream, the rest on the output stream) and answers
// questions from the --yes / --no setting or the dialog's default button. It
// never reads standard input.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/Mensageiro.h"

namespace tuvo::cli {

// How questions are answered.
enum class RespostaAutomatica {
  Padrao,  // the dialog's default button
  Sim,     // --yes: "&Sim" (or "OK") when the dialog has it
  Nao,     // --no: "&Não" (or "Cancelar") when the dialog has it
};

class TMensageiroCli : public ui::IMensageiro {
 public:
  TMensageiroCli(std::ostream& saida, std::ostream& erros, RespostaAutomatica resposta = RespostaAutomatica::Padrao)
      : saida_(saida), erros_(erros), resposta_(resposta) {}

  // Prints "[<caption>] <text>", a line with the buttons (the default one marked
  // with "*") and, for a question, the answer taken. Answers that button's result.
  int Exibir(const ui::TPedidoMensagem& pedido) override;
  // Prints "[<caption>] <text>" on the error stream.
  void CaixaSistema(const std::string& texto, const std::string& titulo, ui::IconeSistema icone) override;

  // The button a dialog is answered with under the given setting.
  static int BotaoEscolhido(const ui::TPedidoMensagem& pedido, RespostaAutomatica resposta);
  // The setting of the command line: --yes answers yes, --no or neither no
  // (a question is never answered yes by default).
  static RespostaAutomatica RespostaDaOpcao(std::optional<bool> resposta);

 private:
  std::ostream& saida_;
  std::ostream& erros_;
  RespostaAutomatica resposta_;
};

}  // namespace tuvo::cli
