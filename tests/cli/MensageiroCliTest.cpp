// The command line's message port: where each kind of message is printed, how
// it looks, and which button answers a question under --yes, --no or neither.
#include <gtest/gtest.h>

#include <sstream>

#include "MensageiroCli.h"

using namespace tuvo;
using cli::RespostaAutomatica;
using cli::TMensageiroCli;

namespace {

// Builds a message request whose title comes from TituloTipo. botoes is a bit set, one bit per
// button, as the (1u << ...) cases show.
ui::TPedidoMensagem Pedido(ui::TipoMensagem tipo, const std::string& texto, unsigned botoes, int padrao) {
  ui::TPedidoMensagem p;
  p.tipo = tipo;
  p.titulo = ui::TituloTipo(tipo);
  p.texto = texto;
  p.botoes = botoes;
  p.botaoPadrao = padrao;
  return p;
}

}  // namespace

// An error goes to the error stream only. It prints its title in brackets, the text, and a buttons
// line where the default is starred. BotaoSim is not in BotoesOK, so OK is starred and returned.
TEST(MensageiroCli, AnErrorGoesToTheErrorStream) {
  std::ostringstream saida, erros;
  TMensageiroCli m(saida, erros);
  const int r = m.Exibir(Pedido(ui::TipoMensagem::Erro, "FE0224 - Data inválida", ui::BotoesOK, ui::BotaoSim));
  EXPECT_EQ(r, ui::ResultadoOK);
  EXPECT_EQ(erros.str(), "[Erro] FE0224 - Data inválida\n  Botões: [OK*]\n");
  EXPECT_EQ(saida.str(), "");
}

TEST(MensageiroCli, OtherKindsGoToTheStandardOutput) {
  const std::pair<ui::TipoMensagem, std::string> casos[] = {
      {ui::TipoMensagem::Aviso, "[Atenção] texto\n"},
      {ui::TipoMensagem::Informacao, "[Informação] texto\n"},
      {ui::TipoMensagem::Personalizada, "[TUVO Eletrônica] texto\n"},
  };
  // Each case gets fresh streams and a fresh messenger, so no output carries over between kinds.
  for (const auto& [tipo, linha] : casos) {
    std::ostringstream saida, erros;
    TMensageiroCli m(saida, erros);
    m.Exibir(Pedido(tipo, "texto", ui::BotoesOK, ui::BotaoOK));
    EXPECT_EQ(saida.str(), linha + "  Botões: [OK*]\n");
    EXPECT_EQ(erros.str(), "");
  }
}

// With Padrao the request's default button answers. Sim takes the set's yes button, or else OK or
// Repetir. Nao takes the no button, or else Cancelar, as the OK plus Cancelar case shows.
TEST(MensageiroCli, AQuestionIsAnsweredByTheSettingOrByTheDefault) {
  struct Caso {
    unsigned botoes;
    int padrao;
    RespostaAutomatica resposta;
    int resultado;
  };
  const Caso casos[] = {
      {ui::BotoesSimNao, ui::BotaoNao, RespostaAutomatica::Padrao, ui::ResultadoNao},
      {ui::BotoesSimNao, ui::BotaoSim, RespostaAutomatica::Padrao, ui::ResultadoSim},
      {ui::BotoesSimNao, ui::BotaoNao, RespostaAutomatica::Sim, ui::ResultadoSim},
      {ui::BotoesSimNao, ui::BotaoSim, RespostaAutomatica::Nao, ui::ResultadoNao},
      {ui::BotoesSimNaoCancelar, ui::BotaoCancelar, RespostaAutomatica::Padrao, ui::ResultadoCancelar},
      {ui::BotoesSimNaoCancelar, ui::BotaoCancelar, RespostaAutomatica::Sim, ui::ResultadoSim},
      {ui::BotoesSimNaoCancelar, ui::BotaoCancelar, RespostaAutomatica::Nao, ui::ResultadoNao},
      {(1u << ui::BotaoOK) | (1u << ui::BotaoCancelar), ui::BotaoOK, RespostaAutomatica::Nao, ui::ResultadoCancelar},
      {(1u << ui::BotaoOK) | (1u << ui::BotaoCancelar), ui::BotaoCancelar, RespostaAutomatica::Sim, ui::ResultadoOK},
      {(1u << ui::BotaoAbortar) | (1u << ui::BotaoRepetir), ui::BotaoRepetir, RespostaAutomatica::Sim,
       ui::ResultadoRepetir},
      // A default that is not in the set falls on the first button of the set.
      {ui::BotoesOK, ui::BotaoSim, RespostaAutomatica::Nao, ui::ResultadoOK},
  };
  for (const auto& c : casos) {
    std::ostringstream saida, erros;
    // The third constructor argument fixes how every question is answered; the other tests leave
    // it out.
    TMensageiroCli m(saida, erros, c.resposta);
    EXPECT_EQ(m.Exibir(Pedido(ui::TipoMensagem::Confirmacao, "Confirma?", c.botoes, c.padrao)), c.resultado)
        << c.botoes << "/" << c.padrao << "/" << static_cast<int>(c.resposta);
  }
}

// A question also prints the chosen answer on a third, indented line, on the standard output.
TEST(MensageiroCli, AQuestionShowsButtonsDefaultAndAnswer) {
  std::ostringstream saida, erros;
  TMensageiroCli m(saida, erros);
  m.Exibir(Pedido(ui::TipoMensagem::Confirmacao, "Deseja excluir?", ui::BotoesSimNaoCancelar, ui::BotaoNao));
  EXPECT_EQ(saida.str(),
            "[Confirma] Deseja excluir?\n"
            "  Botões: [Sim] [Não*] [Cancelar]\n"
            "  Resposta: Não\n");
}

// The system box prints only its caption in brackets and the text, with no buttons line, on the
// error stream.
TEST(MensageiroCli, TheSystemBoxGoesToTheErrorStream) {
  std::ostringstream saida, erros;
  TMensageiroCli m(saida, erros);
  m.CaixaSistema("Arquivo MELQ.ini não existente.", "TUVO Eletrônica - Arquivo não encontrado", ui::IconeSistema::Erro);
  EXPECT_EQ(erros.str(), "[TUVO Eletrônica - Arquivo não encontrado] Arquivo MELQ.ini não existente.\n");
  EXPECT_EQ(saida.str(), "");
}

// Only an explicit true gives Sim; both an absent option and false give Nao.
TEST(MensageiroCli, QuestionsAreAnsweredNoUnlessYesIsGiven) {
  EXPECT_EQ(TMensageiroCli::RespostaDaOpcao(std::nullopt), RespostaAutomatica::Nao);
  EXPECT_EQ(TMensageiroCli::RespostaDaOpcao(true), RespostaAutomatica::Sim);
  EXPECT_EQ(TMensageiroCli::RespostaDaOpcao(false), RespostaAutomatica::Nao);
}
