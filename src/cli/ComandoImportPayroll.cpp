// import-payroll FILE [--tsv]: the payroll import as the desktop program runs it
// (progress on standard error, Ctrl+C or a stop signal cancels and rolls back), its result
// handling through the command line's messages (--yes / --no answer the balance
// request question, No by default; a Yes writes the request to --request-out or
// "Arquivos/Solicitacao de Saldo/SolicitacaoIS.ZUT"), the post-import reset, and, when the file
// was refused, the stored inconsistencies as "inconsistencies --kind 1" prints
// them; with --pdf FILE a yes to the inconsistency report question (990209) also
// writes the listing as PDF. A file that names links already closed or with a
// processed guide (they would return to "não participante") is loaded only
// with --yes: without it the count is said on the error stream (exit 2) and
// nothing is read. Exit status 0 when the file was loaded, 2 when it was refused, 130 when
// cancelled, 1 on an error or when the PDF asked for could not be written.
#include <iostream>
#include <optional>
#include <stdexcept>

#include "Cli.h"
#include "EscolhaArquivoCli.h"
#include "ImpressaoInconsistencias.h"
#include "ProgressoCli.h"
#include "app/Global.h"
#include "files/ArqFolha.h"
#include "files/ExecucaoImportacao.h"
#include "files/SolicitacaoSaldoRecisorio.h"
#include "files/TarefaFolha.h"
#include "flows/MensagensCatalogo.h"
#include "flows/ReimportacaoFolha.h"
#include "ui/CodigosErro.h"

namespace tuvo::cli {

int ComandoImportPayroll(TOpcoes& o) {
  auto& args = o.argumentos;
  const bool tsv = TirarChave(args, "--tsv");
  const auto saidaSolicitacao = TirarOpcao(args, "--request-out");
  std::optional<std::string> pdf;
  try {
    pdf = TirarOpcao(args, "--pdf");
  } catch (const std::runtime_error&) {
    args.clear();
  }
  if (args.size() != 1) {
    std::cerr << "Uso: tuvo-cli import-payroll ARQUIVO [--tsv] [--yes|--no] [--request-out ARQUIVO.ZUT] [--pdf "
                 "ARQUIVO]\n";
    return SaidaErro;
  }
  const std::filesystem::path arquivo = std::filesystem::absolute(args[0]);
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();
  // Loading the file again turns its closed links (and those with a processed
  // guide) back into links not taking part: only with --yes.
  if (o.resposta != true)
    if (const int quantos = TReimportacaoFolha::VinculosQueVoltam(sessao, arquivo); quantos > 0) {
      std::cerr << "Importação não feita: " << quantos
                << (quantos == 1 ? " vínculo com movimento fechado ou guia processada voltaria"
                                 : " vínculos com movimento fechado ou guia processada voltariam")
                << " a \"não participante\" (as guias geradas permanecem); use --yes para importar.\n";
      return SaidaRecusado;
    }

  bool listou = false;
  auto listar = [&] {
    if (tsv)
      ImprimirInconsistenciasTsv(std::cout, sessao, 1);
    else
      ImprimirInconsistencias(std::cout, sessao, 1);
    listou = true;
  };

  TTarefaFolha tarefa(sessao, *global::Mensageiro, arquivo);
  // A yes to 990209 writes the listing as PDF when one was asked for.
  bool pdfFalhou = false;
  tarefa.ImprimirInconsistencias = [&] {
    if (pdf && !GravarInconsistenciasPdf(1, *pdf)) pdfFalhou = true;
    listar();
  };
  // A Yes to the balance request writes it for the imported links.
  tarefa.GerarSolicitacaoSaldo = [&](const TArrRegRegistro& registros) {
    const std::optional<std::filesystem::path> caminho =
        saidaSolicitacao ? std::filesystem::absolute(*saidaSolicitacao)
                         : global::PastaPrograma / "Arquivos" / "Solicitacao de Saldo" / "SolicitacaoIS.ZUT";
    TEscolhaArquivoCli escolha(std::cerr, caminho, o.resposta.value_or(false));
    TSolicitacaoSaldoRecisorio solicitacao(sessao, escolha);
    if (solicitacao.GerarSolicitacao(registros)) {
      std::cout << "Solicitação de saldo: " << solicitacao.Destino.string() << " (" << solicitacao.Identificador
                << ")\n";
    } else if (!solicitacao.CodigoErro.empty()) {
      TMensagensCatalogo(sessao, *global::Mensageiro)
          .ExibirMensagemSimples(solicitacao.PrefixoMensagem + solicitacao.CodigoErro, ContextoMensagem::Envelope);
    }
  };
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  const TResultadoImportacao r = TExecucaoImportacao::Executar(tarefa, progresso, sessao);

  if (r.erro) std::rethrow_exception(r.erro);
  // A load refused because another copy of the program held the same rows
  // recorded no inconsistency: its message is all there is.
  if (!r.sucesso && !r.cancelado && !listou && r.codigoErro != CodigoErroConcorrencia) listar();
  TArqFolha::RedefinirAposImportacao(sessao);
  return SaidaComArquivoPedido(CodigoSaidaExecucao(r), pdfFalhou);
}

}  // namespace tuvo::cli
