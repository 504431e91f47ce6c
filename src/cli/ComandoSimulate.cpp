// simulate [--employer E | --link L] [--json]: computes the marked links of the
// scope as the simulation screen does. Without --json, prints the employer and
// worker rows as text; with it, one JSON object on the output stream (the
// messages go to the error stream). Exit status 2 when the run refused or
// flagged something (FE0108, FE0062, FE0372, FE0368, FE0238).
#include <cstdio>
#include <iostream>

#include "ArvoreCli.h"
#include "MensageiroCli.h"
#include "app/Global.h"
#include "calculation/Simulacao.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"

namespace tuvo::cli {

namespace {

using U = TUtilitarios;

std::string Json(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          r += b;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r + "\"";
}

std::string Valor(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string Data(TDataHora d) { return d > 0 ? datas::Formatar("dd/mm/yyyy", d) : std::string(); }

void ImprimirJson(const TSimulacao& s) {
  std::cout << "{\"employers\": [";
  for (size_t i = 0; i < s.Empresas.size(); ++i) {
    const auto& e = s.Empresas[i];
    std::cout << (i ? ", " : "") << "{\"type\": " << e.TipoInscricao
              << ", \"inscription\": " << Json(U::CompletarZeros(std::to_string(e.Inscricao), 14))
              << ", \"name\": " << Json(e.RazaoSocial) << ", \"total\": " << Valor(e.ValorRecolher) << "}";
  }
  std::cout << "], \"workers\": [";
  for (size_t i = 0; i < s.Trabalhadores.size(); ++i) {
    const auto& t = s.Trabalhadores[i];
    std::cout << (i ? ", " : "") << "{\"type\": " << t.Tipo_Inscricao
              << ", \"inscription\": " << Json(U::CompletarZeros(std::to_string(t.Nu_Inscricao), 14))
              << ", \"pis\": " << Json(t.Nu_pis) << ", \"category\": " << t.Nu_Categoria
              << ", \"admission\": " << Json(Data(t.Dt_admissao)) << ", \"name\": " << Json(t.NomeTrabalhador)
              << ", \"total\": " << Valor(t.Val_Tot_Rec) << "}";
  }
  std::cout << "], \"total\": " << Valor(s.Total()) << "}\n";
}

void ImprimirTexto(const TSimulacao& s) {
  for (const auto& e : s.Empresas) {
    std::cout << e.InscricaoFormatada() << "  " << e.RazaoSocial << "  " << Data(e.DataPrevistaPagamento) << "  "
              << U::FormatarValor(e.ValorRecolher) << "\n";
    for (const auto& t : s.TrabalhadoresDaEmpresa(e.Inscricao)) {
      if (t.Tipo_Inscricao != e.TipoInscricao) continue;
      std::cout << "    " << U::FormatarPIS(t.Nu_pis) << "  " << t.NomeTrabalhador << "  " << Data(t.Dt_admissao)
                << "  " << U::FormatarValor(t.Val_Tot_Rec) << "\n";
    }
  }
  std::cout << "Total: " << U::FormatarValor(s.Total()) << "\n";
}

}  // namespace

int ComandoSimulate(TOpcoes& o) {
  std::string erro;
  const bool json = TirarChave(o.argumentos, "--json");
  const auto escopo = LerEscopo(o.argumentos, false, erro);
  if (!escopo || !o.argumentos.empty()) {
    std::cerr << (erro.empty() ? "argumento desconhecido: " + o.argumentos.front() : erro) << "\n"
              << "Uso: tuvo-cli simulate [--employer TIPO,INSCRICAO | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA] "
                 "[--json]\n";
    return SaidaErro;
  }
  // With --json the output stream carries the object alone.
  TMensageiroCli mensageiroErros(std::cerr, std::cerr,
                                 !o.resposta   ? RespostaAutomatica::Padrao
                                 : *o.resposta ? RespostaAutomatica::Sim
                                               : RespostaAutomatica::Nao);
  ui::IMensageiro* anterior = global::Mensageiro;
  if (json) global::Mensageiro = &mensageiroErros;
  struct TRestaurar {
    ui::IMensageiro* anterior;
    ~TRestaurar() { global::Mensageiro = anterior; }
  } restaurar{anterior};

  TVisaoArvoreMemoria visao;
  if (!AbrirArvore(o, visao)) return SaidaErro;
  TArvore& arvore = ArvoreGlobal();
  const TNoArvore no = NoDoEscopo(arvore, *escopo);
  if (!no) return SaidaErro;
  TSimulacao simulacao(arvore, visao);
  const ResultadoSimulacao r = simulacao.Simular(no);
  if (json)
    ImprimirJson(simulacao);
  else if (!simulacao.Empresas.empty())
    ImprimirTexto(simulacao);
  return r == ResultadoSimulacao::Concluida ? SaidaOk : SaidaRecusado;
}

}  // namespace tuvo::cli
