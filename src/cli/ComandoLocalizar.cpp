// search company (--name T | --cnpj N | --cei N), search worker (--name T |
// --pis N): the main window's Localizar from the command line. The hits in the
// grid's order as TSV: TYPE<TAB>INSCRIPTION<TAB>NAME for companies (14-digit
// inscription), TYPE<TAB>INSCRIPTION<TAB>PIS<TAB>CATEGORY<TAB>DD/MM/YYYY<TAB>NAME
// for worker links. No hit: exit 2.
#include <iostream>
#include <utility>

#include "Argumentos.h"
#include "ArvoreCli.h"
#include "Cli.h"
#include "MensageiroCli.h"
#include "Tsv.h"
#include "app/Global.h"
#include "flows/FluxoLocalizar.h"

namespace tuvo::cli {

namespace {

const char* const UsoLocalizar =
    "Uso: tuvo-cli search company (--name TEXTO | --cnpj NUMERO | --cei NUMERO) | search worker (--name TEXTO | --pis "
    "NUMERO)";

}  // namespace

int ComandoSearch(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string alvo = args.empty() ? std::string() : args[0];
  if (alvo != "company" && alvo != "worker") {
    std::cerr << UsoLocalizar << "\n";
    return SaidaErro;
  }
  args.erase(args.begin());
  const bool empresa = alvo == "company";
  const std::vector<std::pair<std::string, ChaveLocalizar>> opcoes =
      empresa ? std::vector<std::pair<std::string, ChaveLocalizar>>{{"--name", ChaveLocalizar::Nome},
                                                                    {"--cnpj", ChaveLocalizar::Cnpj},
                                                                    {"--cei", ChaveLocalizar::Cei}}
              : std::vector<std::pair<std::string, ChaveLocalizar>>{{"--name", ChaveLocalizar::Nome},
                                                                    {"--pis", ChaveLocalizar::Pis}};
  std::optional<std::pair<ChaveLocalizar, std::string>> pedido;
  int quantos = 0;
  try {
    for (const auto& [nome, chave] : opcoes)
      if (auto v = TirarOpcao(args, nome)) {
        pedido = std::make_pair(chave, *v);
        ++quantos;
      }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n" << UsoLocalizar << "\n";
    return SaidaErro;
  }
  if (quantos != 1 || !args.empty()) {
    if (!args.empty()) std::cerr << "argumento desconhecido: " << args.front() << "\n";
    std::cerr << UsoLocalizar << "\n";
    return SaidaErro;
  }
  // A number as copied from a form or a guide, its mask dropped.
  if (pedido->first != ChaveLocalizar::Nome)
    pedido->second = Numero(pedido->first == ChaveLocalizar::Pis   ? "PIS"
                            : pedido->first == ChaveLocalizar::Cei ? "CEI"
                                                                   : "CNPJ",
                            pedido->second);
  if (!AbrirPrograma(o)) return SaidaErro;
  // The flow's "nothing found" dialog would land among the TSV lines: a search
  // that finds nothing says so in one line on the error stream instead.
  std::ostream descarte(nullptr);
  TMensageiroCli mensageiro(descarte, std::cerr);
  TFluxoLocalizar fluxo(global::SessaoAtual(), mensageiro);
  const auto achados =
      fluxo.Localizar(empresa ? AlvoLocalizar::Empresa : AlvoLocalizar::Trabalhador, pedido->first, pedido->second);
  for (const auto& a : achados) {
    const auto& c = a.chave;
    const std::string empresa = EscreverEmpresa(c.TipoInscricao, c.Inscricao);  // "TYPE,INSCRIPTION"
    std::vector<std::string> campos = {empresa.substr(0, 1), empresa.substr(2)};
    if (a.alvo == AlvoLocalizar::Trabalhador)
      campos.insert(campos.end(),
                    {c.PisTexto(), std::to_string(c.Categoria),
                     TChaveVinculo::DataInformada(c.DataAdmissao()) ? datas::Formatar("dd/mm/yyyy", c.DataAdmissao())
                                                                    : std::string()});
    campos.push_back(a.nome);
    EscreverLinhaTsv(std::cout, campos);
  }
  return achados.empty() ? NadaParaMostrar("990092") : SaidaOk;
}

}  // namespace tuvo::cli
