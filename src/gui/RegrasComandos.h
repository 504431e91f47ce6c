// The command-state rules of the main window: which commands and pop-up entries
// are visible and enabled for the tab shown and the node selected, and which tree
// pop-up menu a right-click opens. Pure computation over the tree view, so the
// rules can be checked without windows.
#pragma once

#include <array>

#include "Comandos.h"
#include "tree/IconeArvore.h"
#include "tree/VisaoArvore.h"

namespace tuvo::gui {

enum class Aba { Cadastro = 0, Movimento = 1 };

// The tree pop-up menu for the selection.
enum class MenuArvore { Nenhum, Responsavel, Empresa, Trabalhador, Marcar, Desmarcar };

// What the rules look at, read from the tree view.
struct TContextoComandos {
  Aba aba = Aba::Cadastro;
  bool temSelecao = false;
  int nivel = 0;
  EstadoNo estado = EstadoNo::Desconhecido;
  bool arvoreTemFechado = false;          // some node closed or guide processed
  bool arvoreTemParticipante = false;     // some node participating
  bool arvoreTemNaoParticipante = false;  // some node not participating
  int nosAbaixo = 0;                      // children of the selected node
  bool abaixoTemFechado = false;          // some child closed or guide processed

  static TContextoComandos Ler(const IVisaoArvore& arvore, TNoArvore selecionado, Aba aba);
};

struct TEstadoComando {
  bool visivel = true;
  bool habilitado = true;
};

class TEstadoComandos {
 public:
  TEstadoComando& operator[](Comando c) { return estados_[Indice(c)]; }
  const TEstadoComando& operator[](Comando c) const { return estados_[Indice(c)]; }

  MenuArvore menu = MenuArvore::Nenhum;

 private:
  std::array<TEstadoComando, QuantidadeComandos> estados_{};
};

class TRegrasComandos {
 public:
  // Every command the rules do not name stays visible and enabled.
  static TEstadoComandos Calcular(const TContextoComandos& contexto);
};

}  // namespace tuvo::gui
