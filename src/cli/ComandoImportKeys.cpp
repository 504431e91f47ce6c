// import-keys FILE [--tsv]: the identification-key occurrence import as the
// desktop program runs it (progress on standard error, Ctrl+C or a stop signal
// cancels and rolls back). Exit status 0 when the file was stored (its
// identifier printed), 2 when it was refused ("990385" on standard error and the
// stored inconsistencies as "inconsistencies --kind 4" prints them), 130 when
// cancelled, 1 on an error.
#include <iostream>

#include "Cli.h"
#include "ImpressaoInconsistencias.h"
#include "ProgressoCli.h"
#include "app/Global.h"
#include "files/ExecucaoImportacao.h"
#include "files/TarefaChaveIdentificacao.h"

namespace tuvo::cli {

int ComandoImportKeys(TOpcoes& o) {
  auto& args = o.argumentos;
  const bool tsv = TirarChave(args, "--tsv");
  if (args.size() != 1) {
    std::cerr << "Uso: tuvo-cli import-keys ARQUIVO [--tsv]\n";
    return SaidaErro;
  }
  const std::filesystem::path arquivo = std::filesystem::absolute(args[0]);
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();

  TTarefaChaveIdentificacao tarefa(sessao, *global::Mensageiro, arquivo);
  tarefa.PastaCopiaEntrada = global::PastaCopiaEntrada();
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, progresso, sessao);
  if (r.erro) std::rethrow_exception(r.erro);
  if (r.sucesso) {
    std::cout << tarefa.Identificador() << "\n";
  } else if (!r.cancelado) {
    if (tsv)
      ImprimirInconsistenciasTsv(std::cout, sessao, 4);
    else
      ImprimirInconsistencias(std::cout, sessao, 4);
  }
  return CodigoSaidaExecucao(r);
}

}  // namespace tuvo::cli
