// tree: prints the company tree, one node a line indented by level, with each
// node's key (in the form the other commands take) and its state.
#include <iostream>

#include "ArvoreCli.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"

namespace tuvo::cli {

namespace {

// Some states share a text: the employer and worker "não participante" and "participante" states
// print the same words, since the level already tells an employer from a worker. Desconhecido, and
// any value outside the listed states, reaches the final "?".
const char* TextoEstado(EstadoNo e) {
  switch (e) {
    case EstadoNo::Responsavel:
      return "responsável";
    case EstadoNo::EmpresaNaoParticipante:
      return "não participante";
    case EstadoNo::EmpresaParticipante:
      return "participante";
    case EstadoNo::EmpresaFechada:
      return "fechada";
    case EstadoNo::TrabalhadorNaoParticipante:
      return "não participante";
    case EstadoNo::TrabalhadorParticipante:
      return "participante";
    case EstadoNo::TrabalhadorFechado:
      return "fechado";
    case EstadoNo::TrabalhadorGuiaProcessada:
      return "guia processada";
    case EstadoNo::AlteracaoPendente:
      return "alteração cadastral pendente";
    case EstadoNo::Desconhecido:
      break;
  }
  return "?";
}

// Prints depth-first, each parent before its children. The indent is two blanks per level, so a
// root (level 0) has none and its grandchild has four.
void Imprimir(const IVisaoArvore& v, TNoArvore no, int nivel) {
  const TChaveNo c = v.Chave(no);
  // Levels 0 and 1 are written as an employer key (inscription type and inscription), and deeper
  // levels as a full link key.
  const std::string chave =
      nivel <= 1 ? EscreverEmpresa(c.chave.TipoInscricao, c.chave.Inscricao) : EscreverVinculo(c.chave);
  std::cout << std::string(static_cast<size_t>(nivel) * 2, ' ') << v.Texto(no) << " [" << chave << "] "
            << TextoEstado(EstadoDoNo(nivel, v.Icone(no))) << "\n";
  for (TNoArvore f : v.Filhos(no)) Imprimir(v, f, nivel + 1);
}

}  // namespace

int ComandoTree(TOpcoes& o) {
  if (!o.argumentos.empty()) {
    std::cerr << "Uso: tuvo-cli tree\n";
    return SaidaErro;
  }
  TVisaoArvoreMemoria visao;
  // AbrirArvore fills the view, and any exit code other than SaidaOk is returned as it is.
  if (const int saida = AbrirArvore(o, visao); saida != SaidaOk) return saida;
  // The empty key asks the view for the top-level nodes, and each one is printed at level 0.
  for (TNoArvore raiz : visao.Filhos({})) Imprimir(visao, raiz, 0);
  return SaidaOk;
}

}  // namespace tuvo::cli
