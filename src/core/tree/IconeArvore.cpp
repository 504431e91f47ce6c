/*
 * Translates between node states and tree icons: EstadoDoNo reads a state back from a level and an
 * icon, and the two Icone functions pick the icon for an employer or worker state number.
 */
#include "tree/IconeArvore.h"

namespace tuvo {

// An icon counts only at its own level: icon 9 at level 1 gives EmpresaParticipante, but at level
// 2 it gives Desconhecido.
EstadoNo EstadoDoNo(int nivel, int i) {
  switch (nivel) {
    case 0:
      return i == icone::Responsavel ? EstadoNo::Responsavel : EstadoNo::Desconhecido;
    case 1:
      if (i == icone::EmpresaNaoParticipante) return EstadoNo::EmpresaNaoParticipante;
      if (i == icone::EmpresaParticipante) return EstadoNo::EmpresaParticipante;
      if (i == icone::EmpresaFechada) return EstadoNo::EmpresaFechada;
      return EstadoNo::Desconhecido;
    case 2:
      if (i == icone::TrabalhadorNaoParticipante) return EstadoNo::TrabalhadorNaoParticipante;
      if (i == icone::TrabalhadorParticipante) return EstadoNo::TrabalhadorParticipante;
      if (i == icone::TrabalhadorFechado) return EstadoNo::TrabalhadorFechado;
      if (i == icone::TrabalhadorGuiaProcessada) return EstadoNo::TrabalhadorGuiaProcessada;
      return EstadoNo::Desconhecido;
    case 3:
      return i == icone::AlteracaoCadastral ? EstadoNo::AlteracaoPendente : EstadoNo::Desconhecido;
    default:
      return EstadoNo::Desconhecido;
  }
}

int IconeEmpresa(int estado) {
  switch (estado) {
    case 1:
      return icone::EmpresaParticipante;
    case 2:
      return icone::EmpresaFechada;
    // Any other state, negatives included, falls back to the not-participating employer icon.
    default:
      return icone::EmpresaNaoParticipante;
  }
}

int IconeTrabalhador(int estadoMovimento) {
  switch (estadoMovimento) {
    case 1:
      return icone::TrabalhadorParticipante;
    case 2:
      return icone::TrabalhadorFechado;
    case 3:
      return icone::TrabalhadorGuiaProcessada;
    // Movement states outside 1 to 3 get the not-participating worker icon.
    default:
      return icone::TrabalhadorNaoParticipante;
  }
}

}  // namespace tuvo
