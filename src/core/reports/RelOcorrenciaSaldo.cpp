/*
 * Builds the balance-file occurrence listing from one query over the loaded worker accounts,
 * joined to their company, the company account situation, the worker register and the link. Montar
 * runs the query and groups the rows by company into TEmpresaOcorrencia values. Ocorrencias turns
 * each account's situations into message codes, and the catalogue turns those codes into texts.
 * Montar then lays out a header band per company and a band per worker. The query's ordering by
 * company is what lets the grouping compare each row only with the previous one.
 */
#include "reports/RelOcorrenciaSaldo.h"

#include <map>

#include "base/Texto.h"
#include "domain/Responsavel.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "reports/FormatosRelatorio.h"
#include "reports/RelPadrao.h"

namespace tuvo {

using U = TUtilitarios;
using F = TFormatosRelatorio;

namespace {

constexpr double kTamanho = 7;
constexpr double kLinha = 3.6;

// Returns only accounts that can carry an occurrence and skips links whose movement state is 2 or
// 3. Montar appends the optional link condition and the ORDER BY after the closing parenthesis.
constexpr const char* kConsulta =
    "SELECT SaldoTrab.NU_TIPO_INSO_EMPRA, CAST(SaldoTrab.NU_INSCRICAO AS VARCHAR(20)) AS NU_INSCRICAO, "
    "CAST(SaldoTrab.NU_EMPRESA_TORVI AS VARCHAR(20)) AS NU_EMPRESA_TORVI, SaldoTrab.NU_SITUACAO_CONTA_EMPRESA, "
    "Emp.NO_RAZAO_SOCIAL, SitEmp.DE_SITUACAO_CONTA_EMPRESA, SaldoTrab.NO_EMPREGADO AS NomeSaldo, SaldoTrab.NU_PIS, "
    "CAST(SaldoTrab.NU_EMPREGADO_TORVI AS VARCHAR(20)) AS NU_EMPREGADO_TORVI, SaldoTrab.NU_SITUACAO_PIS, "
    "SaldoTrab.NU_SITUACAO_CONTA_EMPREGADO, Trab.NO_EMPREGADO AS NomeCad "
    "FROM ZQMTBG02_EMPRESA Emp "
    "LEFT OUTER JOIN ZQMTBG10_CONTA_EMPREGADO_VELK SaldoTrab ON SaldoTrab.NU_TIPO_INSO_EMPRA = Emp.NU_TIPO_INSO_EMPRA "
    "AND SaldoTrab.NU_INSCRICAO = Emp.NU_INSCRICAO "
    "JOIN ZQMTBT19_TPO_STCO_CONTA_EMPRESA SitEmp ON SitEmp.NU_SITUACAO_CONTA_EMPRESA = "
    "SaldoTrab.NU_SITUACAO_CONTA_EMPRESA "
    "LEFT OUTER JOIN ZQMTBG03_EMPREGADO Trab ON Trab.NU_PIS = SaldoTrab.NU_PIS "
    "JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = SaldoTrab.NU_TIPO_INSO_EMPRA AND "
    "VINC.NU_INSCRICAO = SaldoTrab.NU_INSCRICAO AND VINC.NU_PIS = SaldoTrab.NU_PIS AND VINC.NU_CATEGORIA = "
    "SaldoTrab.NU_CATEGORIA AND VINC.DT_ADMISSAO_VINCULO IS NOT DISTINCT FROM SaldoTrab.DT_ADMISSAO_VINCULO "
    "WHERE VINC.IC_ESTADO_MOVIMENTO NOT IN (2, 3) AND ("
    "(SaldoTrab.NU_SITUACAO_CONTA_EMPRESA = 0 AND SaldoTrab.NU_SITUACAO_PIS = 1 AND SaldoTrab.NO_EMPREGADO <> "
    "Trab.NO_EMPREGADO) OR (SaldoTrab.NU_SITUACAO_PIS = 2 AND SaldoTrab.NO_EMPREGADO = Trab.NO_EMPREGADO) OR "
    "SaldoTrab.NU_SITUACAO_CONTA_EMPREGADO IN (1, 2, 3) OR SaldoTrab.NU_SITUACAO_CONTA_EMPRESA > 0)";

// One worker line: the formatted PIS, the name as in the balance file, the number at the bank
// (blank when none) and one catalogue text per code.
struct TLinhaOcorrencia {
  std::string pis;
  std::string nome;
  std::string numero;
  std::vector<std::string> ocorrencias;
};

struct TEmpresaOcorrencia {
  std::string cabecalho;
  std::string numero;
  std::string ocorrencia;
  std::vector<TLinhaOcorrencia> linhas;
};

}  // namespace

std::vector<std::string> TRelOcorrenciaSaldo::Ocorrencias(int situacaoPis, int situacaoConta,
                                                          const std::string& nomeSaldo,
                                                          const std::string& nomeCadastro) {
  std::vector<std::string> r;
  const bool iguais = texto::Maiusculas(nomeSaldo) == texto::Maiusculas(nomeCadastro);
  if (situacaoPis == 1 && !iguais)
    r.push_back("0233");
  else if (situacaoPis == 2 && iguais)
    r.push_back("0234");
  // Situation 1 gives "0235", 2 gives "0236" and 3 gives "0237"; any other value adds nothing, so
  // an account may yield zero, one or two codes.
  if (situacaoConta >= 1 && situacaoConta <= 3) r.push_back("023" + std::to_string(4 + situacaoConta));
  return r;
}

SituacaoRelatorio TRelOcorrenciaSaldo::Montar(const std::optional<TChaveVinculo>& vinculo, const TEmissao& emissao) {
  std::string sql = kConsulta;
  if (vinculo) sql += " AND " + vinculo->Condicao("SaldoTrab.");
  // Rows of one company must be adjacent, because the grouping below starts a new company whenever
  // the type/inscription key differs from the previous row's.
  sql += " ORDER BY SaldoTrab.NU_TIPO_INSO_EMPRA, SaldoTrab.NU_INSCRICAO";
  PResultado r;
  TResponsavel responsavel(sessao_);
  try {
    r = sessao_.AbrirConsulta(sql);
  } catch (const EBancoDados&) {
    return SituacaoRelatorio::ErroBanco;
  }
  // An empty result answers SemDados before the responsible party is loaded; a failed load of that
  // party counts as a database error.
  if (r->Vazio()) return SituacaoRelatorio::SemDados;
  if (!responsavel.CarregarResponsavel()) return SituacaoRelatorio::ErroBanco;

  // The message texts, once each.
  TUtilitarios utilitarios(sessao_);
  std::map<std::string, std::string> textos;
  // Looks each code up in the catalogue only once: the first use stores "code - text", and later
  // uses answer the stored string. std::map keeps the returned reference valid while other codes
  // are added.
  auto texto = [&](const std::string& codigo) -> const std::string& {
    auto p = textos.find(codigo);
    if (p == textos.end())
      p = textos
              .emplace(codigo,
                       codigo + " - " + utilitarios.MontarMensagem(codigo, ui::TipoMensagem::Informacao, {}, {}).first)
              .first;
    return p->second;
  };

  std::vector<TEmpresaOcorrencia> empresas;
  std::string chaveAtual;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const int tipo = r->Campo("NU_TIPO_INSO_EMPRA").AsInteger();
    const std::string inscricao = r->Campo("NU_INSCRICAO").AsString();
    // Creates a company entry on the first row and whenever the key changes, e.g. from "1/123" to
    // "2/456".
    if (empresas.empty() || std::to_string(tipo) + "/" + inscricao != chaveAtual) {
      chaveAtual = std::to_string(tipo) + "/" + inscricao;
      TEmpresaOcorrencia e;
      e.cabecalho = "EMPRESA: " + F::Inscricao(tipo == 1 ? 1 : 2, inscricao, true) + " - " +
                    texto::Aparar(r->Campo("NO_RAZAO_SOCIAL").AsString());
      e.numero = F::Digitos(r->Campo("NU_EMPRESA_TORVI").AsString(), 14);
      // A company situation of 0 leaves its occurrence line empty.
      if (r->Campo("NU_SITUACAO_CONTA_EMPRESA").AsInteger() != 0)
        e.ocorrencia = "OCORRENCIA: " + texto::Aparar(r->Campo("DE_SITUACAO_CONTA_EMPRESA").AsString());
      empresas.push_back(std::move(e));
    }
    const std::string nomeSaldo = r->Campo("NomeSaldo").AsString();
    TLinhaOcorrencia l;
    for (const auto& c :
         Ocorrencias(r->Campo("NU_SITUACAO_PIS").AsInteger(), r->Campo("NU_SITUACAO_CONTA_EMPREGADO").AsInteger(),
                     nomeSaldo, r->Campo("NomeCad").AsString()))
      l.ocorrencias.push_back(texto(c));
    // Accounts with no worker code are left out, so a company returned only for its own situation
    // keeps its header but has no lines.
    if (l.ocorrencias.empty()) continue;
    l.pis = U::FormatarPIS(std::to_string(r->Campo("NU_PIS").AsInt64()));
    l.nome = nomeSaldo;
    const std::string numero = r->Campo("NU_EMPREGADO_TORVI").AsString();
    // A number that is empty or "0" prints blank; any other is padded to 11 digits.
    l.numero = numero.empty() || numero == "0" ? std::string() : F::Digitos(numero, 11);
    empresas.back().linhas.push_back(std::move(l));
  }

  relatorio_ = TRelPadrao::Montar(Titulo, emissao);
  const double largura = relatorio_.LarguraUtil();
  TRelPadrao::Linha(relatorio_,
                    "RESPONSÁVEL: " + (responsavel.TemRegistro() ? F::Inscricao(responsavel.TipoInscricao == 1 ? 1 : 2,
                                                                                responsavel.Inscricao, true) +
                                                                       " - " + texto::Aparar(responsavel.RazaoSocial)
                                                                 : std::string()));
  for (const auto& e : empresas) {
    const bool colunas = !e.linhas.empty();
    // A company with worker lines needs 20 mm, for its three text lines plus the column headings
    // and rule; without lines, 15 mm holds only the texts.
    TBanda& g = relatorio_.bandas.emplace_back(colunas ? 20 : 15, true);
    g.repeteNoTopo = true;
    g.Texto(0, 0.5, largura, 4.5, e.cabecalho, 8, Alinhamento::Esquerda, true);
    g.Texto(0, 5, largura, 4.5, "CÓDIGO DA EMPRESA NA TORVI: " + e.numero, 8);
    g.Texto(0, 9.5, largura, 4.5, e.ocorrencia, 8);
    if (colunas) {
      // Each heading whole at 7 points bold ("CÓDIGO DO TRABALHADOR NA TORVI"
      // takes 52.1 mm); a formatted PIS takes 19.7 mm.
      g.Texto(0, 15, 22, 4, "PIS/PASEP", kTamanho, Alinhamento::Esquerda, true);
      g.Texto(22, 15, 60, 4, "NOME", kTamanho, Alinhamento::Esquerda, true);
      g.Texto(82, 15, 53, 4, "CÓDIGO DO TRABALHADOR NA TORVI", kTamanho, Alinhamento::Esquerda, true);
      g.Texto(135, 15, largura - 135, 4, "OCORRÊNCIA", kTamanho, Alinhamento::Esquerda, true);
      g.Linha(0, 19.5, largura);
    }
    for (const auto& l : e.linhas) {
      // Each occurrence gets a wrapped slot of two text lines (7.2 mm), plus 0.6 mm of spacing:
      // two occurrences make 2 × 7.2 + 0.6 = 15 mm.
      TBanda& d = relatorio_.bandas.emplace_back(kLinha * 2 * static_cast<double>(l.ocorrencias.size()) + 0.6);
      d.Texto(0, 0, 21, kLinha, l.pis, kTamanho);
      d.Texto(22, 0, 59, kLinha, l.nome, kTamanho);
      d.Texto(82, 0, 40, kLinha, l.numero, kTamanho);
      double y = 0;
      for (const auto& o : l.ocorrencias) {
        d.Texto(135, y, largura - 135, kLinha * 2, o, kTamanho).quebraLinhas = true;
        y += kLinha * 2;
      }
    }
  }
  return SituacaoRelatorio::Pronto;
}

}  // namespace tuvo
