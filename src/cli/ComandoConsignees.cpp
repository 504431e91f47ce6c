// consignees update: the consignee institutions updated from the bank's server
// as "confServer.txt" in the program folder names it. Each stage's status on
// standard error; standard output "incluidas<TAB>N" and "alteradas<TAB>M", then
// the message 0078: exit 0. A file or database refusal (0506, the table as it
// was), or a download refused by its limits (0507: a body beyond 8 MiB, too
// many redirections or one to a scheme not allowed): exit 2. No connection
// (0505), any other failed download (0507) or list refill (0504): exit 1. The
// detail follows on standard error. The download goes to a private working
// folder that goes with the run.
#include <iostream>

#include "Cli.h"
#include "app/Global.h"
#include "base/PastaTrabalho.h"
#include "flows/MensagensCatalogo.h"
#include "maintenance/AtualizacaoConsignataria.h"

namespace tuvo::cli {

int ComandoConsignees(TOpcoes& o) {
  if (o.argumentos.size() != 1 || o.argumentos[0] != "update") {
    std::cerr << "Uso: tuvo-cli consignees update\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();
  TPastaTrabalho trabalho;
  TAtualizacaoConsignataria atualizacao(sessao, global::PastaPrograma, trabalho.Caminho());
  atualizacao.Acompanhar = [](int progresso, const std::string& status) {
    if (!status.empty()) std::cerr << progresso << "% " << status << "\n";
  };
  TMensagensCatalogo u(sessao, *global::Mensageiro);
  if (!atualizacao.Atualizar()) {
    u.ExibirMensagemSimples(atualizacao.CodigoErro(), ui::TipoMensagem::Erro);
    std::cerr << "Detalhe: " << atualizacao.Detalhe() << "\n";
    return atualizacao.CodigoErro() == "0506" || atualizacao.Recusado() ? SaidaRecusado : SaidaErro;
  }
  std::cout << "incluidas\t" << atualizacao.Incluidas() << "\nalteradas\t" << atualizacao.Alteradas() << "\n";
  std::cout.flush();
  u.ExibirMensagemSimples("0078", ui::TipoMensagem::Informacao);
  return SaidaOk;
}

}  // namespace tuvo::cli
