// The icon numbers of the company tree and the state each one stands for. The
// tree model gives every node the icon of its state; the main window reads the
// state back from the icon and the node's level.
#pragma once

namespace tuvo {

namespace icone {
inline constexpr int Responsavel = 0;
inline constexpr int EmpresaNaoParticipante = 1;
inline constexpr int TrabalhadorNaoParticipante = 3;
inline constexpr int EmpresaParticipante = 9;
inline constexpr int TrabalhadorParticipante = 11;
inline constexpr int AlteracaoCadastral = 16;
inline constexpr int TrabalhadorFechado = 23;
inline constexpr int EmpresaFechada = 24;
inline constexpr int TrabalhadorGuiaProcessada = 25;
}  // namespace icone

// What a node is, as the commands see it.
enum class EstadoNo {
  Responsavel,
  EmpresaNaoParticipante,
  EmpresaParticipante,
  EmpresaFechada,
  TrabalhadorNaoParticipante,
  TrabalhadorParticipante,
  TrabalhadorFechado,
  TrabalhadorGuiaProcessada,
  AlteracaoPendente,
  Desconhecido,  // an icon the level does not have
};

// Level 0 is the responsible, 1 an employer, 2 a worker link, 3 a pending
// cadastral change under a worker.
EstadoNo EstadoDoNo(int nivel, int icone);

// The icon of an employer node for the employer state (0 none marked, 1 some
// marked, 2 all closed) and of a worker node for the link's movement state (0 to 3).
int IconeEmpresa(int estado);
int IconeTrabalhador(int estadoMovimento);

inline bool Participante(EstadoNo e) {
  return e == EstadoNo::EmpresaParticipante || e == EstadoNo::TrabalhadorParticipante;
}
inline bool NaoParticipante(EstadoNo e) {
  return e == EstadoNo::EmpresaNaoParticipante || e == EstadoNo::TrabalhadorNaoParticipante;
}
// Closed or guide processed: the states a closing withdrawal takes back.
inline bool FechadoOuProcessado(EstadoNo e) {
  return e == EstadoNo::EmpresaFechada || e == EstadoNo::TrabalhadorFechado || e == EstadoNo::TrabalhadorGuiaProcessada;
}

}  // namespace tuvo
