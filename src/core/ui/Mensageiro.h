// The port through which business code shows messages to the user. The desktop
// program, the command line and the tests each provide one.
#pragma once

#include <string>

namespace tuvo::ui {

// Dialog kinds: the number is the kind code the business code passes.
enum class TipoMensagem : int { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3, Personalizada = 4 };

// Button indexes: bit n of a button set is button n; the index also names the
// default button.
enum Botao : int {
  BotaoSim = 0,
  BotaoNao = 1,
  BotaoOK = 2,
  BotaoCancelar = 3,
  BotaoAbortar = 4,
  BotaoRepetir = 5,
  BotaoIgnorar = 6,
  BotaoTodos = 7,
  BotaoNaoParaTodos = 8,
  BotaoSimParaTodos = 9,
  BotaoAjuda = 10,
};

// Button sets used by the program.
inline constexpr unsigned BotoesOK = 4;               // OK
inline constexpr unsigned BotoesSimNao = 3;           // Sim, Não
inline constexpr unsigned BotoesSimNaoCancelar = 11;  // Sim, Não, Cancelar

// Results a dialog closes with.
enum Resultado : int {
  ResultadoNenhum = 0,
  ResultadoOK = 1,
  ResultadoCancelar = 2,
  ResultadoAbortar = 3,
  ResultadoRepetir = 4,
  ResultadoIgnorar = 5,
  ResultadoSim = 6,
  ResultadoNao = 7,
  ResultadoTodos = 8,
  ResultadoNaoParaTodos = 9,
  ResultadoSimParaTodos = 10,
};

// Caption, result and presence of a button index (0..10).
const char* LegendaBotao(int indice);
int ResultadoBotao(int indice);  // ResultadoNenhum for the help button
inline bool TemBotao(unsigned botoes, int indice) { return (botoes >> indice) & 1u; }
// Dialog caption of a kind ("Atenção", "Erro", "Informação", "Confirma", the title).
const char* TituloTipo(TipoMensagem tipo);

inline constexpr const char* TituloAplicacao = "TUVO Eletrônica";

struct TPedidoMensagem {
  TipoMensagem tipo = TipoMensagem::Informacao;
  std::string titulo;  // caption of the kind
  std::string texto;   // finished text (code in front where it belongs)
  unsigned botoes = BotoesOK;
  int botaoPadrao = BotaoSim;
  int contextoAjuda = 0;  // help topic of the "&Help" button; 0 for none
};

// A yes/no question with its text (no code in front) and default button.
TPedidoMensagem PerguntaSimNao(const std::string& texto, int botaoPadrao);

// Number of buttons of a set (bits 0..10).
int QuantidadeBotoes(unsigned botoes);
// The button that is the default and has the focus: the requested index when
// that button is in the set, otherwise the first button of the set; -1 for an
// empty set.
int BotaoPadraoEfetivo(const TPedidoMensagem& pedido);
// The result the dialog answers when the default button is pressed (Enter).
int ResultadoPadrao(const TPedidoMensagem& pedido);
// A caption as shown without its accelerator marks ("Nã&o para Todos" -> "Não para Todos").
std::string LegendaSemAtalho(int indice);

enum class IconeSistema { Erro, Aviso, Informacao };

class IMensageiro {
 public:
  virtual ~IMensageiro() = default;
  // Shows the modal message dialog; answers the result of the button pressed.
  virtual int Exibir(const TPedidoMensagem& pedido) = 0;
  // A plain system message box with one OK button (start-up failures, the global
  // error handler).
  virtual void CaixaSistema(const std::string& texto, const std::string& titulo, IconeSistema icone) = 0;
};

}  // namespace tuvo::ui
