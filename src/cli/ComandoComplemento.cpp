// complement add L --type 1|2|3 --competence MM/YYYY --remuneration V,
// complement delete L --type N --competence MM/YYYY, complement list L: the
// complementary data form's flow from the command line (L = the link key). The
// list prints TYPE<TAB>MM/YYYY<TAB>REMUNERATION<TAB>DEPOSIT with "." decimals
// (none: exit 2 with 430087 on the error stream);
// add and delete print the code the screen shows, as the other data-entry
// commands do.
#include <cstdio>
#include <iostream>

#include "Argumentos.h"
#include "CadastroCli.h"
#include "Cli.h"
#include "Tsv.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "domain/ListasCadastro.h"
#include "flows/FluxoComplemento.h"

namespace tuvo::cli {

namespace {

const char* const UsoComplemento =
    "Uso: tuvo-cli complement add TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA --type 1|2|3 --competence MM/AAAA "
    "--remuneration VALOR | complement delete L --type N --competence MM/AAAA | complement list L";

std::string Decimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

int ComandoComplement(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string acao = args.empty() ? std::string() : args[0];
  std::string erro;
  std::optional<TChaveVinculo> chave;
  if (args.size() >= 2) chave = LerVinculo(args[1], erro);
  if ((acao != "add" && acao != "delete" && acao != "list") || !chave) {
    if (!erro.empty()) std::cerr << erro << "\n";
    std::cerr << UsoComplemento << "\n";
    return SaidaErro;
  }
  args.erase(args.begin(), args.begin() + 2);
  std::optional<std::string> tipo, competencia, remuneracao;
  try {
    tipo = TirarOpcao(args, "--type");
    competencia = TirarOpcao(args, "--competence");
    remuneracao = TirarOpcao(args, "--remuneration");
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n" << UsoComplemento << "\n";
    return SaidaErro;
  }
  const bool lista = acao == "list";
  const bool completo =
      lista ? !tipo && !competencia && !remuneracao : tipo && competencia && (acao == "add") == remuneracao.has_value();
  const int numeroTipo = tipo && tipo->size() == 1 ? (*tipo)[0] - '0' : 0;
  if (!args.empty() || !completo || (!lista && (numeroTipo < 1 || numeroTipo > 3))) {
    if (!args.empty()) std::cerr << "argumento desconhecido: " << args.front() << "\n";
    std::cerr << UsoComplemento << "\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();
  if (!TListasCadastro::ExisteVinculo(sessao, *chave)) {
    std::cerr << "Vínculo não encontrado\n";
    return SaidaRecusado;
  }
  TFluxoComplemento fluxo(sessao, *global::Mensageiro);
  if (lista) {
    const TPainelComplementos p = fluxo.Carregar(*chave);
    size_t linhas = 0;
    for (size_t t = 0; t < p.linhas.size(); ++t)
      for (const auto& l : p.linhas[t]) {
        EscreverLinhaTsv(std::cout,
                         {std::to_string(t + 1), l.Competencia(), Decimal(l.remuneracao), Decimal(l.deposito)});
        ++linhas;
      }
    return linhas > 0 ? SaidaOk : NadaParaMostrar(TFluxoComplemento::Prefixo(1) + "0087");
  }
  // MM/YYYY: the month and the year as the dialog's two lists give them.
  const auto barra = competencia->find('/');
  const std::string mes = barra == std::string::npos ? *competencia : competencia->substr(0, barra);
  const std::string ano = barra == std::string::npos ? std::string() : competencia->substr(barra + 1);
  if (acao == "add") return SaidaFormulario(fluxo.Incluir(*chave, numeroTipo, mes, ano, *remuneracao));
  if (!TFormatacao::SoDigitos(mes) || !TFormatacao::SoDigitos(ano) || mes.empty() || ano.empty()) {
    std::cerr << "Competência inválida: " << *competencia << "\n" << UsoComplemento << "\n";
    return SaidaErro;
  }
  return SaidaFormulario(
      fluxo.Excluir(*chave, numeroTipo, TFormatacao::TextoParaInteiro(mes), TFormatacao::TextoParaInteiro(ano)));
}

}  // namespace tuvo::cli
