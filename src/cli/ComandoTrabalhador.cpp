// worker add E K=V..., worker update L K=V..., worker delete L: the worker form's
// flow from the command line (E = TYPE,INSCRIPTION, L = the link key). An update
// starts from the stored link (keys not given keep their values); the TORVI
// balance is recomputed from the link's accounts as the form does. The output
// and exit statuses are those of the other data-entry commands.
#include <iostream>

#include "Argumentos.h"
#include "ArvoreCli.h"
#include "CadastroCli.h"
#include "app/Global.h"
#include "flows/FluxoTrabalhador.h"

namespace tuvo::cli {

namespace {

const char* const UsoTrabalhador =
    "Uso: tuvo-cli worker add TIPO,INSCRICAO CHAVE=VALOR... | worker update TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA "
    "CHAVE=VALOR... | worker delete TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA (pis category name sex education cpf cbo "
    "ctps serie birth admission option movement movement-date notice notice-date hours withdrawal ddd phone "
    "dissidio-date dissidio-value rem-previous rem-rescission rem-notice alimony alimony-value employer-balance "
    "agency bank account taker-type taker-inscription)";

}  // namespace

int ComandoWorker(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string acao = args.empty() ? std::string() : args[0];
  if ((acao != "add" && acao != "update" && acao != "delete") || args.size() < 2) {
    std::cerr << UsoTrabalhador << "\n";
    return SaidaErro;
  }
  std::string erro;
  std::optional<TChaveEmpresa> empresa;
  std::optional<TChaveVinculo> vinculo;
  if (acao == "add")
    empresa = LerEmpresa(args[1], erro);
  else
    vinculo = LerVinculo(args[1], erro);
  if (!empresa && !vinculo) {
    std::cerr << erro << "\n" << UsoTrabalhador << "\n";
    return SaidaErro;
  }
  args.erase(args.begin(), args.begin() + 2);
  TValoresChave valores;
  if (!LerValoresChave(args, NomesChaves(ChavesTrabalhador()), valores, UsoTrabalhador)) return SaidaErro;
  if (acao == "delete" && !valores.empty()) {
    std::cerr << "argumento desconhecido: " << args.front() << "\n" << UsoTrabalhador << "\n";
    return SaidaErro;
  }

  TVisaoArvoreMemoria visao;
  if (const int s = AbrirArvore(o, visao); s != SaidaOk) return s;
  TFluxoTrabalhador fluxo(ArvoreGlobal(), visao, global::SessaoAtual(), *global::Mensageiro);
  if (acao == "delete") {
    if (!fluxo.Carregar(*vinculo)) {
      std::cerr << "Vínculo não encontrado: " << EscreverVinculo(*vinculo) << "\n";
      return SaidaRecusado;
    }
    return SaidaFormulario(fluxo.Excluir(*vinculo));
  }

  TCamposTrabalhador campos;
  const int tipo = empresa ? empresa->TipoInscricao : vinculo->TipoInscricao;
  const int64_t inscricao = empresa ? empresa->Inscricao : vinculo->Inscricao;
  if (vinculo) {
    const auto armazenado = fluxo.Carregar(*vinculo);
    if (!armazenado) {
      std::cerr << "Vínculo não encontrado: " << EscreverVinculo(*vinculo) << "\n";
      return SaidaRecusado;
    }
    campos = *armazenado;
  }
  const TCamposTrabalhador antes = campos;
  for (const auto& [chave, valor] : valores) *campos.Campo(chave) = valor;
  // The link's key cannot change once stored (the form disables its fields).
  if (vinculo &&
      (campos.pis != antes.pis || campos.categoria != antes.categoria || campos.admissao != antes.admissao)) {
    std::cerr << "O PIS, a categoria e a data de admissão de um vínculo não podem ser alterados.\n";
    return SaidaErro;
  }
  fluxo.RecalcularSaldo(campos, tipo, inscricao);
  return SaidaFormulario(
      fluxo.Salvar(campos, vinculo ? ModoEdicao::Alterando : ModoEdicao::Inserindo, tipo, inscricao));
}

}  // namespace tuvo::cli
