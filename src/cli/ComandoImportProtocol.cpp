// import-protocol FILE [--trust-store DIR]: the bank's signed protocol receipt
// stored on its generated file's record. Prints
// "IDENTIFIER<TAB>PROTOCOL<TAB>dd/mm/yyyy", then "LINE<TAB>TYPE<TAB>INSCRIPTION"
// for each employer guide of the file by bar code; exit status 0. A refused
// receipt shows FE0385, FE0491, FE0486 or FE0487 on standard error, exit status
// 2 (a receipt larger than its limit is FE0385 with its own text); 1 on an
// error. The signer must chain to the machine's trust store or to a
// certificate of DIR, or else of the program folder's PASTA_CERTIFICADOS.
#include <algorithm>
#include <iostream>

#include "Cli.h"
#include "Tsv.h"
#include "app/Global.h"
#include "domain/Empresa.h"
#include "files/ImportacaoProtocolo.h"
#include "flows/MensagensCatalogo.h"
#include "records/GuiaEmpresa.h"

namespace fs = std::filesystem;

namespace tuvo::cli {

int ComandoImportProtocol(TOpcoes& o) {
  auto& args = o.argumentos;
  const auto pastaConfianca = TirarOpcao(args, "--trust-store");
  if (args.size() != 1) {
    std::cerr << "Uso: tuvo-cli import-protocol ARQUIVO [--trust-store PASTA]\n";
    return SaidaErro;
  }
  const fs::path arquivo = fs::absolute(args[0]);
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();
  TImportacaoProtocolo importacao(sessao, global::PastaPrograma);
  const std::string codigo =
      importacao.Importar(arquivo, pastaConfianca ? fs::absolute(*pastaConfianca) : global::PastaCertificados);
  if (!codigo.empty()) {
    TMensagensCatalogo(sessao, *global::Mensageiro)
        .ExibirMensagemSimples(
            "FE" + codigo, codigo == "0491" ? ContextoMensagem::AssinaturaRecibo : ContextoMensagem::RegraNegocio,
            ui::TipoMensagem::Erro, 0,
            importacao.TextoRecusa.empty() ? std::string() : "FE" + codigo + " - " + importacao.TextoRecusa);
    return codigo == CodigoErroBanco ? SaidaErro : SaidaRecusado;
  }
  EscreverLinhaTsv(std::cout,
                   {importacao.Identificador, importacao.Protocolo, datas::Formatar("dd/mm/yyyy", importacao.Data)});
  TGuiaEmpresa guias(sessao);
  guias.IdentificadorArquivo = importacao.Identificador;
  std::vector<std::string> linhas;
  if (guias.CarregarPorArquivo())
    for (guias.Primeiro(); !guias.Fim(); guias.Proximo())
      linhas.push_back(guias.CodigoBarras + "\t" + std::to_string(guias.Empresa().TipoInscricao) + "\t" +
                       guias.Empresa().Inscricao);
  std::sort(linhas.begin(), linhas.end());
  for (const auto& l : linhas) std::cout << l << "\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
