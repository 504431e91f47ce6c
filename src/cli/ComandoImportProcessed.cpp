// import-processed FILE [--tsv]: the processed-guides import as the desktop
// program runs it (progress on standard error, Ctrl+C or a stop signal cancels
// and rolls back). Exit status 0 when the guides were loaded (the links made
// processed are printed, one key a line); 2 when the file was refused or was a
// rejected-resend answer, with the stored inconsistencies of kind 5 printed as
// "inconsistencies --kind 5" prints them; 130 when cancelled, 1 on an error.
#include <iostream>

#include "ArvoreCli.h"
#include "Cli.h"
#include "ImpressaoInconsistencias.h"
#include "ProgressoCli.h"
#include "app/Global.h"
#include "files/ExecucaoImportacao.h"
#include "files/TarefaRetornoGuia.h"

namespace tuvo::cli {

int ComandoImportProcessed(TOpcoes& o) {
  auto& args = o.argumentos;
  const bool tsv = TirarChave(args, "--tsv");
  if (args.size() != 1) {
    std::cerr << "Uso: tuvo-cli import-processed ARQUIVO [--tsv] [--yes|--no]\n";
    return SaidaErro;
  }
  const std::filesystem::path arquivo = std::filesystem::absolute(args[0]);
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();

  bool listou = false;
  auto listar = [&] {
    if (tsv)
      ImprimirInconsistenciasTsv(std::cout, sessao, 5);
    else
      ImprimirInconsistencias(std::cout, sessao, 5);
    listou = true;
  };
  TTarefaRetornoGuia tarefa(sessao, *global::Mensageiro, arquivo);
  tarefa.PastaCopiaEntrada = global::PastaCopiaEntrada();
  tarefa.ImprimirInconsistencias = listar;
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, progresso, sessao);
  if (r.erro) std::rethrow_exception(r.erro);
  if (r.sucesso) {
    for (const TChaveVinculo& c : tarefa.Processados()) std::cout << EscreverVinculo(c) << "\n";
  } else if (!r.cancelado) {
    if (tarefa.ReenvioRejeitado())
      std::cerr << "Arquivo de reenvio rejeitado: as recusas foram gravadas como inconsistências.\n";
    if (!listou) listar();
  }
  return CodigoSaidaExecucao(r);
}

}  // namespace tuvo::cli
