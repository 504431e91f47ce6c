// simulate [--employer E | --link L] [--json]: computes the marked links of the
// scope as the simulation screen does. Without --json, prints the employer and
// worker rows as text; with it, one JSON object on the output stream (the
// messages go to the error stream). Exit status 2 when the run refused or
// flagged something (FE0108, FE0062, FE0372, FE0368, FE0238).
#include <iostream>

#include "ArvoreCli.h"
#include "EscritaJson.h"
#include "Json.h"
#include "MensageiroCli.h"
#include "ProgressoCli.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "flows/FluxoSimulacao.h"
#include "tree/Arvore.h"

namespace tuvo::cli {

namespace {

using U = TFormatacao;

// Amounts in JSON: "." and two decimals, as every command writes them.
std::string Valor(double v) { return U::ValorComPonto(v); }

void ImprimirJson(const TSimulacao& s) {
  TEscritaJson empresas = TEscritaJson::Lista();
  for (const auto& e : s.Empresas)
    empresas.ItemJson(TEscritaJson::Objeto()
                          .Inteiro("type", e.TipoInscricao)
                          .Texto("inscription", U::CompletarZeros(std::to_string(e.Inscricao), 14))
                          .Texto("name", e.RazaoSocial)
                          .Json("total", Valor(e.ValorRecolher))
                          .Escrever());
  TEscritaJson trabalhadores = TEscritaJson::Lista();
  for (const auto& t : s.Trabalhadores)
    trabalhadores.ItemJson(TEscritaJson::Objeto()
                               .Inteiro("type", t.Tipo_Inscricao)
                               .Texto("inscription", U::CompletarZeros(std::to_string(t.Nu_Inscricao), 14))
                               .Texto("pis", t.Nu_pis)
                               .Inteiro("category", t.Nu_Categoria)
                               .Texto("admission", DataTexto(t.Dt_admissao))
                               .Texto("name", t.NomeTrabalhador)
                               .Json("total", Valor(t.Val_Tot_Rec))
                               .Escrever());
  std::cout << TEscritaJson::Objeto()
                   .Json("employers", empresas.Escrever())
                   .Json("workers", trabalhadores.Escrever())
                   .Json("total", Valor(s.Total()))
                   .Escrever()
            << "\n";
}

void ImprimirTexto(const TSimulacao& s) {
  for (const auto& e : s.Empresas) {
    std::cout << e.InscricaoFormatada() << "  " << e.RazaoSocial << "  " << DataTexto(e.DataPrevistaPagamento) << "  "
              << U::FormatarValor(e.ValorRecolher) << "\n";
    for (const auto& t : s.TrabalhadoresDaEmpresa(e.Inscricao)) {
      if (t.Tipo_Inscricao != e.TipoInscricao) continue;
      std::cout << "    " << U::FormatarPIS(t.Nu_pis) << "  " << t.NomeTrabalhador << "  " << DataTexto(t.Dt_admissao)
                << "  " << U::FormatarValor(t.Val_Tot_Rec) << "\n";
    }
  }
  std::cout << "Total: " << U::FormatarValor(s.Total()) << "\n";
}

}  // namespace

int ComandoSimulate(TOpcoes& o) {
  const bool json = TirarChave(o.argumentos, "--json");
  const auto escopo = LerEscopoDoComando(
      o, false,
      "Uso: tuvo-cli simulate [--employer TIPO,INSCRICAO | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA] [--json]");
  if (!escopo) return SaidaErro;
  // With --json the output stream carries the object alone.
  TMensageiroCli mensageiroErros(std::cerr, std::cerr, TMensageiroCli::RespostaDaOpcao(o.resposta));
  ui::IMensageiro* anterior = global::Mensageiro;
  if (json) global::Mensageiro = &mensageiroErros;
  struct TRestaurar {
    ui::IMensageiro* anterior;
    ~TRestaurar() { global::Mensageiro = anterior; }
  } restaurar{anterior};

  TVisaoArvoreMemoria visao;
  int saida = SaidaOk;
  const TNoArvore no = AbrirNoDoEscopo(o, visao, *escopo, saida);
  if (!no) return saida;
  TFluxoSimulacao fluxo(ArvoreGlobal(), visao, global::SessaoAtual(), *global::Mensageiro);
  // Progress on the error stream; Ctrl+C or a stop signal cancels, nothing kept.
  TProgressoCli progresso(std::cerr, TProgressoCli::ErroEhTerminal());
  fluxo.Progresso = &progresso;
  const ResultadoSimulacao r = fluxo.Simular(no);
  if (r == ResultadoSimulacao::Cancelada) return SaidaCancelado;
  const TSimulacao& simulacao = fluxo.Simulacao();
  if (json)
    ImprimirJson(simulacao);
  else if (!simulacao.Empresas.empty())
    ImprimirTexto(simulacao);
  return r == ResultadoSimulacao::Concluida ? SaidaOk : SaidaRecusado;
}

}  // namespace tuvo::cli
