// inconsistencies [--kind N] [--tsv]: the stored inconsistencies of a file kind
// (1 payroll import, 2 balance load, 3 closing, 4 identification key, 5
// processed guides; 1 by default), readable or as tab-separated lines.
#include <iostream>

#include "Cli.h"
#include "ImpressaoInconsistencias.h"
#include "app/Global.h"
#include "base/Formatacao.h"

namespace tuvo::cli {

int ComandoInconsistencies(TOpcoes& o) {
  auto& args = o.argumentos;
  std::optional<std::string> tipo;
  bool tsv = false;
  try {
    tipo = TirarOpcao(args, "--kind");
    tsv = TirarChave(args, "--tsv");
  } catch (const std::runtime_error&) {
    args.push_back("--kind");
  }
  const int kind = tipo ? TFormatacao::TextoParaInteiro(*tipo) : 1;
  if (!args.empty() || kind < 1 || kind > 5) {
    std::cerr << "Uso: tuvo-cli inconsistencies [--kind 1..5] [--tsv]\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  const size_t quantas = tsv ? ImprimirInconsistenciasTsv(std::cout, global::SessaoAtual(), kind)
                             : ImprimirInconsistencias(std::cout, global::SessaoAtual(), kind);
  return quantas > 0 ? SaidaOk : NadaParaMostrar("990087");
}

}  // namespace tuvo::cli
