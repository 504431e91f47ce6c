// backup [FILE] and restore FILE --yes [--no-revalidate]: the database's backup
// archive written and restored as the desktop program does it, in the
// background run (progress on standard error; Ctrl+C cancels: no archive, or
// every table as it was).
//
// backup: FILE defaults to "Backup/TUVO_db_<yyyymmddhhnn>.zip" in the program
// folder (the database server's time), mode 0600. An existing FILE is replaced
// only with --yes (else exit 2); a link or a folder there is refused (exit 2).
// Standard output: the archive's absolute path, then
// "TABLE<TAB>rows" per table in the backup's order, then the message 990252.
//
// restore: without --yes nothing is read (exit 2). The question 990477 (backup
// of another version: validate the links again?) is answered Yes unless
// --no-revalidate. Standard output: "TABLE<TAB>rows" per table, then 990255, or
// the question 990478 and the closing inconsistencies as "inconsistencies
// --kind 3" prints them. Exit 0 when the data was replaced; 2 when refused
// (990104 or 990479, and "Detalhe: ..." on standard error), every table
// unchanged; 1 on an error; 130 when cancelled.
#include <iostream>

#include "Cli.h"
#include "ImpressaoInconsistencias.h"
#include "MensageiroCli.h"
#include "ProgressoCli.h"
#include "app/Global.h"
#include "files/ExecucaoImportacao.h"
#include "flows/MensagensCatalogo.h"
#include "maintenance/TarefaBackup.h"
#include "maintenance/TarefaRestauracao.h"
#include "ui/CodigosErro.h"

namespace fs = std::filesystem;

namespace tuvo::cli {

namespace {

void ImprimirContagens(const TBackup& backup) {
  for (const auto& [tabela, linhas] : backup.Contagens()) std::cout << tabela << '\t' << linhas << '\n';
  std::cout.flush();
}

}  // namespace

int ComandoBackup(TOpcoes& o) {
  auto& args = o.argumentos;
  if (args.size() > 1) {
    std::cerr << "Uso: tuvo-cli backup [ARQUIVO] [--yes]\n";
    return SaidaErro;
  }
  std::optional<fs::path> destino;
  if (!args.empty()) destino = fs::absolute(args[0]);
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();

  if (!destino) {
    const fs::path pasta = global::PastaPrograma / "Backup";
    std::error_code ec;
    fs::create_directories(pasta, ec);
    if (!fs::is_directory(pasta)) {
      TMensagensCatalogo(sessao, *global::Mensageiro).ExibirMensagemSimples("990137", ui::TipoMensagem::Erro);
      return SaidaErro;
    }
    destino = fs::absolute(pasta / TBackup::NomePadrao(sessao));
  }
  if (const int rc = RecusarSaidas({destino}, o.resposta == true); rc != SaidaOk) return rc;

  TTarefaBackup tarefa(sessao, *global::Mensageiro, *destino);
  tarefa.MostrarContagens = [&] {
    std::cout << destino->string() << '\n';
    ImprimirContagens(tarefa.Backup());
  };
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, progresso, sessao);
  if (r.erro) std::rethrow_exception(r.erro);
  if (r.sucesso) return SaidaOk;
  if (r.cancelado) return SaidaCancelado;
  for (const auto& e : tarefa.Backup().Erros()) std::cerr << "Detalhe: " << e << '\n';
  return SaidaErro;
}

int ComandoRestore(TOpcoes& o) {
  auto& args = o.argumentos;
  const bool semRevalidar = TirarChave(args, "--no-revalidate");
  if (args.size() != 1) {
    std::cerr << "Uso: tuvo-cli restore ARQUIVO --yes [--no-revalidate]\n";
    return SaidaErro;
  }
  if (o.resposta != true) {
    std::cerr << "A restauração substitui todos os dados do sistema pelos do backup: confirme com --yes.\n";
    return SaidaRecusado;
  }
  const fs::path arquivo = fs::absolute(args[0]);
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();

  // 990477 is answered Yes unless --no-revalidate (990478 follows it: it comes
  // only after a revalidation).
  TMensageiroCli mensageiro(std::cout, std::cerr, semRevalidar ? RespostaAutomatica::Nao : RespostaAutomatica::Sim);
  TTarefaRestauracao tarefa(sessao, mensageiro, arquivo);
  if (!fs::is_regular_file(arquivo)) {
    TMensagensCatalogo(sessao, mensageiro).ExibirMensagemSimples("990251", ui::TipoMensagem::Erro);
    return SaidaRecusado;
  }
  if (!tarefa.Abrir()) {
    std::cerr << "Detalhe: " << tarefa.Detalhe() << '\n';
    return SaidaRecusado;
  }
  tarefa.MostrarContagens = [&] { ImprimirContagens(tarefa.Backup()); };
  tarefa.MostrarInconsistencias = [&] { ImprimirInconsistencias(std::cout, sessao, 3); };
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, progresso, sessao);
  if (r.erro) std::rethrow_exception(r.erro);
  if (r.sucesso) return SaidaOk;
  if (r.cancelado) return SaidaCancelado;
  // Another copy of the program in the way: its message says all (the detail
  // is in LogErro.log).
  if (tarefa.CodigoErro() != CodigoErroConcorrencia) std::cerr << "Detalhe: " << tarefa.Detalhe() << '\n';
  return SaidaRecusado;
}

}  // namespace tuvo::cli
