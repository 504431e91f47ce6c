// guides list [--mode processed|payable|all] [--file ID] | guides workers BARCODE
// | guides delete BARCODE...: the guide consultation. Lists are TSV without a
// header, amounts with "." and two decimals, dates DD/MM/YYYY:
//   list:    BARCODE, TYPE, INSCRIPTION (14 digits), NAME, DUE, TOTAL, S|N (S: settled),
//            by type, inscription and name (the unprocessed guides are those of
//            files the bank acknowledged, as the filter dialog lists them);
//   workers: PIS, NAME, ADMISSION, CATEGORY, TOTAL, by name.
// "delete" asks ZU0430 (--yes) and prints ZU0068 when the guides are gone; a
// question not answered yes says so on the error stream. Exit 2 when nothing is
// found, a guide is unknown (ZU0092) or the question is not answered yes; 1 for
// a database failure.
#include <iostream>

#include "Argumentos.h"
#include "ArvoreCli.h"
#include "CadastroCli.h"
#include "Cli.h"
#include "Tsv.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "base/Formatacao.h"
#include "domain/ChaveVinculo.h"
#include "flows/ConsultaGuias.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

namespace tuvo::cli {

namespace {

const char* const UsoGuides =
    "Uso: tuvo-cli guides list [--mode processed|payable|all] [--file IDENTIFICADOR] | guides workers "
    "CODIGO_BARRAS | guides delete CODIGO_BARRAS...";

std::string Data(TDataHora d) { return d > 0 ? datas::Formatar("dd/mm/yyyy", d) : std::string(); }

std::optional<ModoConsultaGuias> LerModo(const std::string& texto) {
  if (texto == "processed") return ModoConsultaGuias::Processadas;
  if (texto == "payable") return ModoConsultaGuias::Informativas;
  if (texto == "all") return ModoConsultaGuias::Todas;
  return std::nullopt;
}

int Listar(TConsultaGuias& consulta, ModoConsultaGuias modo, const std::string& arquivo) {
  const auto guias = consulta.Guias(modo, arquivo);
  if (!guias) {
    std::cerr << "Falha ao ler as guias.\n";
    return SaidaErro;
  }
  for (const auto& g : *guias)
    EscreverLinhaTsv(std::cout, {g.CodigoBarras, std::to_string(g.TipoInscricao),
                                 TChaveVinculo::Empresa(g.TipoInscricao, g.Inscricao).InscricaoTexto(), g.RazaoSocial,
                                 Data(g.Vencimento), TFormatacao::ValorComPonto(g.Total), g.Quitada ? "S" : "N"});
  if (guias->empty()) return NadaParaMostrar(std::string(TConsultaGuias::Prefixo) + "0087");
  return SaidaOk;
}

int ListarTrabalhadores(TConsultaGuias& consulta, const std::string& codigo) {
  const auto trabalhadores = consulta.Trabalhadores(codigo);
  if (!trabalhadores) {
    std::cerr << "Falha ao ler os trabalhadores da guia.\n";
    return SaidaErro;
  }
  for (const auto& t : *trabalhadores)
    EscreverLinhaTsv(std::cout, {TFormatacao::CompletarZeros(std::to_string(t.Pis), 11), t.Nome, Data(t.Admissao),
                                 std::to_string(t.Categoria), TFormatacao::ValorComPonto(t.Total)});
  if (trabalhadores->empty()) return NadaParaMostrar(std::string(TConsultaGuias::Prefixo) + "0092");
  return SaidaOk;
}

}  // namespace

int ComandoGuides(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string acao = args.empty() ? std::string() : args[0];
  if (acao != "list" && acao != "workers" && acao != "delete") {
    std::cerr << UsoGuides << "\n";
    return SaidaErro;
  }
  args.erase(args.begin());
  std::optional<ModoConsultaGuias> modo = ModoConsultaGuias::Todas;
  std::string arquivo;
  if (acao == "list") {
    if (const auto m = TirarOpcao(args, "--mode")) modo = LerModo(*m);
    arquivo = TirarOpcao(args, "--file").value_or("");
  }
  const bool argumentosValidos = acao == "list" ? args.empty() : acao == "workers" ? args.size() == 1 : !args.empty();
  if (!modo || !argumentosValidos) {
    std::cerr << UsoGuides << "\n";
    return SaidaErro;
  }
  // Bar codes as printed on the guide, in groups with blanks, dots or hyphens.
  if (acao != "list")
    for (auto& codigo : args) codigo = Numero("código de barras", codigo);

  if (acao == "delete") {
    // The tree follows the reset links, as in the desktop program.
    TVisaoArvoreMemoria visao;
    if (const int s = AbrirArvore(o, visao); s != SaidaOk) return s;
    TConsultaGuias consulta(global::SessaoAtual(), *global::Mensageiro);
    const TResultadoFormulario r = consulta.Excluir(args, &ArvoreGlobal(), &visao);
    if (r.desfecho == DesfechoFormulario::NaoConfirmado) return ExclusaoNaoConfirmada(r.codigo);
    if (r.desfecho != DesfechoFormulario::Feito) return SaidaFormulario(r);
    std::cout << TConsultaGuias::Prefixo << "0068\n";
    return SaidaOk;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  TConsultaGuias consulta(global::SessaoAtual(), *global::Mensageiro);
  return acao == "list" ? Listar(consulta, *modo, arquivo) : ListarTrabalhadores(consulta, args[0]);
}

}  // namespace tuvo::cli
