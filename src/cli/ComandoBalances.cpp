// balances list [--employer E]: the balance-load consultation's lists as TSV
// without header: TYPE<TAB>INSCRIPTION<TAB>NAME<TAB>BALANCE per company with
// loaded balances, or with an employer one line per account:
// PIS<TAB>NAME<TAB>ADMISSION<TAB>CATEGORY<TAB>INTEREST-DATE<TAB>BALANCE<TAB>BANK-NUMBER
// (amounts with "." and two decimals, dates DD/MM/YYYY). Nothing to list: exit 2
// with SR0178 on the error stream.
// balances delete (--employer E | --link L) [--yes]: the consultation's
// deletes; prints the code shown. Exit 0 for SR0068, 2 for a refusal (SR0231),
// a question not answered yes or a flagged outcome (SR0362, SR0381), 1 for a
// database error.
#include <iostream>

#include "Argumentos.h"
#include "ArvoreCli.h"
#include "Cli.h"
#include "Tsv.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "flows/FluxoSaldoCarregado.h"
#include "tree/VisaoArvoreMemoria.h"

namespace tuvo::cli {

namespace {

constexpr const char* kUsoSaldos =
    "Uso: tuvo-cli balances list [--employer TIPO,INSCRICAO] | balances delete (--employer TIPO,INSCRICAO | --link "
    "TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA) [--yes]";

std::string Data(TDataHora d) {
  return TChaveVinculo::DataInformada(d) ? datas::Formatar("dd/mm/yyyy", d) : std::string();
}

int SaidaExclusao(const TResultadoExclusaoSaldo& r) {
  std::cout << r.codigo << "\n";
  switch (r.desfecho) {
    case DesfechoExclusaoSaldo::Excluida:
      return SaidaOk;
    case DesfechoExclusaoSaldo::FalhaBanco:
      return SaidaErro;
    default:
      return SaidaRecusado;
  }
}

}  // namespace

int ComandoBalances(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string acao = args.empty() ? std::string() : args[0];
  if (acao != "list" && acao != "delete") {
    std::cerr << kUsoSaldos << "\n";
    return SaidaErro;
  }
  args.erase(args.begin());
  std::optional<std::string> empresa, vinculo;
  try {
    empresa = TirarOpcao(args, "--employer");
    vinculo = TirarOpcao(args, "--link");
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n" << kUsoSaldos << "\n";
    return SaidaErro;
  }
  const bool listar = acao == "list";
  if (!args.empty() || (listar && vinculo) || (!listar && empresa.has_value() == vinculo.has_value())) {
    std::cerr << kUsoSaldos << "\n";
    return SaidaErro;
  }
  std::string erro;
  std::optional<TChaveEmpresa> chaveEmpresa;
  std::optional<TChaveVinculo> chaveVinculo;
  if (empresa && !(chaveEmpresa = LerEmpresa(*empresa, erro))) {
    std::cerr << erro << "\n" << kUsoSaldos << "\n";
    return SaidaErro;
  }
  if (vinculo && !(chaveVinculo = LerVinculo(*vinculo, erro))) {
    std::cerr << erro << "\n" << kUsoSaldos << "\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  // The command line keeps no tree: the flow's tree is the unbuilt process model.
  TVisaoArvoreMemoria visao;
  TFluxoSaldoCarregado fluxo(ArvoreGlobal(), visao, global::SessaoAtual(), *global::Mensageiro);

  if (!listar)
    return SaidaExclusao(chaveVinculo ? fluxo.ExcluirVinculo(*chaveVinculo)
                                      : fluxo.ExcluirEmpresa(chaveEmpresa->TipoInscricao, chaveEmpresa->Inscricao));
  size_t linhas = 0;
  if (chaveEmpresa) {
    for (const auto& c : fluxo.CarregarPorEmpresa(chaveEmpresa->TipoInscricao, chaveEmpresa->Inscricao)) {
      EscreverLinhaTsv(std::cout, {c.chave.PisTexto(), c.nome, Data(c.chave.DataAdmissao()), c.chave.CategoriaTexto(),
                                   Data(c.creditoJuros), TFormatacao::ValorComPonto(c.saldo),
                                   TFormatacao::CompletarZeros(std::to_string(c.numeroTorvi), 11)});
      ++linhas;
    }
  } else {
    for (const auto& e : fluxo.CarregarComSaldo()) {
      EscreverLinhaTsv(std::cout, {std::to_string(e.tipoInscricao),
                                   TChaveVinculo::Empresa(e.tipoInscricao, e.inscricao).InscricaoTexto(), e.razaoSocial,
                                   TFormatacao::ValorComPonto(e.saldo)});
      ++linhas;
    }
  }
  return linhas > 0 ? SaidaOk : NadaParaMostrar(std::string(TFluxoSaldoCarregado::Prefixo) + "0178");
}

}  // namespace tuvo::cli
