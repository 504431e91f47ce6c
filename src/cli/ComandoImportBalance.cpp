// import-balance FILE [--tsv]: the balance load as the desktop program runs it
// (progress on standard error, Ctrl+C or a stop signal cancels and rolls back).
// The accounts of links taking part in a movement wait for the confirmation:
// each such link is printed ("LINK<TAB>state"), and --yes stores every queued
// account of them (--no, the default, stores none). Exit status 0 when the run
// ended successful (the bank's file is then deleted); 2 otherwise, with the
// stored inconsistencies of kind 2; 130 when cancelled, 1 on an error.
#include <iostream>

#include "ArvoreCli.h"
#include "Cli.h"
#include "ImpressaoInconsistencias.h"
#include "ProgressoCli.h"
#include "app/Global.h"
#include "files/ExecucaoImportacao.h"
#include "flows/ConfirmacaoSaldo.h"
#include "flows/TarefaCargaSaldo.h"

namespace tuvo::cli {

int ComandoImportBalance(TOpcoes& o) {
  auto& args = o.argumentos;
  const bool tsv = TirarChave(args, "--tsv");
  if (args.size() != 1) {
    std::cerr << "Uso: tuvo-cli import-balance ARQUIVO [--tsv] [--yes|--no]\n";
    return SaidaErro;
  }
  const std::filesystem::path arquivo = std::filesystem::absolute(args[0]);
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();

  TTarefaCargaSaldo tarefa(sessao, *global::Mensageiro, arquivo);
  const bool confirmar = o.resposta.value_or(false);
  tarefa.EscolherVinculos = [&](const std::vector<TContaCarregada>& fila) -> std::optional<std::vector<TChaveVinculo>> {
    const auto vinculos = TConfirmacaoSaldo::Vinculos(fila);
    for (const TChaveVinculo& c : vinculos) {
      int estado = 0;
      for (const auto& conta : fila)
        if (conta.chave == c) estado = conta.estadoMovimento;
      std::cout << EscreverVinculo(c) << "\t" << estado << "\n";
    }
    if (!confirmar) return std::nullopt;
    return vinculos;
  };
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, progresso, sessao);
  if (r.erro) std::rethrow_exception(r.erro);
  if (r.cancelado) return SaidaCancelado;
  if (tarefa.Sucesso()) return SaidaOk;
  if (tsv)
    ImprimirInconsistenciasTsv(std::cout, sessao, 2);
  else
    ImprimirInconsistencias(std::cout, sessao, 2);
  return SaidaRecusado;
}

}  // namespace tuvo::cli
