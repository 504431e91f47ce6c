// movement open DDMMYYYY (or DD/MM/YYYY): opens the collection movement with that
// payment date, after the checks of the opening screen.
// movement close --out FILE [--declare] [--yes|--no] [--json]: closes it: the
// marked links validated again, the rescission file written to FILE, the links
// closed. --yes answers the confirmation, --declare ticks the declaration;
// without both nothing is generated. Exit 0 closed, 2 refused or failed, 1 an
// error, 130 cancelled (nothing kept).
#include <iostream>

#include "ArvoreCli.h"
#include "EscritaJson.h"
#include "ImpressaoInconsistencias.h"
#include "Json.h"
#include "MensageiroCli.h"
#include "ProgressoCli.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "calculation/AberturaMovimento.h"
#include "domain/Inconsistencia.h"
#include "flows/FluxoFechamento.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"
#include "ui/CodigosErro.h"

namespace tuvo::cli {

namespace {

using U = TFormatacao;

std::string Centavos(int64_t c) {
  return std::to_string(c / 100) + "." + U::CompletarZeros(std::to_string(c % 100), 2);
}

void ImprimirFechamento(const TFluxoFechamento& f, TIbxUtils& sessao) {
  int64_t total = 0;
  for (const auto& g : f.Guias) total += g.centavos;
  TEscritaJson guias = TEscritaJson::Lista();
  for (const auto& g : f.Guias)
    guias.ItemJson(TEscritaJson::Objeto()
                       .Inteiro("type", g.tipoInscricao)
                       .Texto("inscription", U::CompletarZeros(std::to_string(g.inscricao), 14))
                       .Texto("line", g.linha)
                       .Json("total", Centavos(g.centavos))
                       .Escrever());
  std::cout << TEscritaJson::Objeto()
                   .Texto("identifier", f.Identificador)
                   .Texto("file", std::filesystem::absolute(f.Arquivo).string())
                   .Inteiro("employers", f.Empresas)
                   .Inteiro("links", f.Vinculos)
                   .Json("total", Centavos(total))
                   .Json("guides", guias.Escrever())
                   .Json("inconsistencies", InconsistenciasJson(sessao, ArquivoFechamento))
                   .Escrever()
            << "\n";
}

int Fechar(TOpcoes& o) {
  auto& args = o.argumentos;
  const bool json = TirarChave(args, "--json");
  const bool declarar = TirarChave(args, "--declare");
  if (args.size() != 1 || !o.arquivo) {
    std::cerr << "Uso: tuvo-cli movement close --out ARQUIVO [--declare] [--yes|--no] [--json]\n";
    return SaidaErro;
  }
  TVisaoArvoreMemoria visao;
  if (const int aberta = AbrirArvore(o, visao); aberta != SaidaOk) return aberta;
  TIbxUtils& sessao = global::SessaoAtual();
  TArvore& arvore = ArvoreGlobal();
  TFluxoFechamento fluxo(arvore, visao, sessao, *global::Mensageiro, *global::EscolhaArquivo);
  fluxo.Declarar = [declarar] { return declarar; };
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  fluxo.Progresso = &progresso;
  const ResultadoFechamento r = fluxo.Fechar();
  if (r == ResultadoFechamento::Cancelado) return SaidaCancelado;
  if (r == ResultadoFechamento::Fechado) {
    if (json)
      ImprimirFechamento(fluxo, sessao);
    else
      std::cout << "Arquivo gerado: " << std::filesystem::absolute(fluxo.Arquivo).string()
                << "\nIdentificador: " << fluxo.Identificador << "\n";
    return SaidaOk;
  }
  std::string codigo = fluxo.Codigo;
  if (r == ResultadoFechamento::SemArquivo && codigo.empty()) codigo = "ARQUIVO";
  if (json) {
    std::cout << TEscritaJson::Objeto()
                     .Texto("error", codigo)
                     .Json("inconsistencies", InconsistenciasJson(sessao, ArquivoFechamento))
                     .Escrever()
              << "\n";
  } else {
    ImprimirInconsistenciasTsv(std::cout, sessao, ArquivoFechamento);
  }
  // A database failure is an error; every other failure a refusal (another
  // copy of the program changing the movement, FE0521, included).
  return codigo == std::string("FE") + CodigoErroBanco ? SaidaErro : SaidaRecusado;
}

}  // namespace

int ComandoMovement(TOpcoes& o) {
  if (!o.argumentos.empty() && o.argumentos[0] == "close") return Fechar(o);
  const auto& args = o.argumentos;
  if (args.size() != 2 || args[0] != "open") {
    std::cerr << "Uso: tuvo-cli movement open DDMMAAAA | movement close --out ARQUIVO [--declare] [--json]\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  // The digits of the text, day first; a text that is not a date is refused by
  // the opening's own check (FE0063).
  const TDataHora data = TFormatacao::TextoParaData(args[1], OrdemData::DiaMesAno);
  TAberturaMovimento abertura(global::SessaoAtual(), *global::Mensageiro);
  const ResultadoAbertura r = abertura.SalvarDataPagamento(data);
  // A refusal was shown; a database failure ("0144") is an error.
  if (r == ResultadoAbertura::FalhaBanco) return SaidaErro;
  if (r != ResultadoAbertura::Gravada) return SaidaRecusado;
  std::cout << "Movimento aberto: data de recolhimento "
            << TFormatacao::DataParaTexto(global::DatasMovimento().Pagamento) << "\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
