/*
 * Builds the worker listing from one query over companies, links and workers, streamed row by row.
 * Montar checks the choices and assembles the SQL with the company filter and the ORDER BY from
 * Ordenacao. It then lays out each row as it arrives: a company header band when the
 * type/inscription key changes, then a band of ten cells. The result replaces the stored report
 * only when at least one row was laid out.
 */
#include "reports/RelTrabalhadores.h"

#include <utility>

#include "base/Texto.h"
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
constexpr double kAltura = 3.6;

// Ten columns, each with its left edge and width in mm, ending at 277 mm.
constexpr TColunaListagem kColunas[] = {
    {0, 58, "NOME TRABALHADOR"}, {58, 24, "PIS/PASEP"},     {82, 24, "CART  TRAB"}, {106, 18, "ADMISSÃO"},
    {124, 19, "CATEGORIA"},      {143, 20, "DATA OPÇÃO"},   {163, 19, "DATA NASC"}, {182, 28, "MOVIMENTAÇÃO"},
    {210, 35, "TOMADOR"},        {245, 32, "AVISO PRÉVIO"},
};

}  // namespace

TRelTrabalhadores::TRelTrabalhadores(TIbxUtils& sessao, std::vector<int64_t> inscricoes, bool todas)
    : sessao_(sessao), inscricoes_(std::move(inscricoes)), todas_(todas) {}

std::string TRelTrabalhadores::Ordenacao(OrdemTrabalhadores ordem, OrdemEmpresas ordemEmpresas) {
  // Company columns always come first, so each company's rows stay adjacent for the grouping in
  // Montar. For example, Nome with RazaoSocial gives "EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA,
  // EMP.NU_INSCRICAO, NO_EMPREGADO".
  std::string r = ordemEmpresas == OrdemEmpresas::RazaoSocial
                      ? "EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO"
                      : "EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO";
  switch (ordem) {
    case OrdemTrabalhadores::Pis:
      return r + ", PIS_EMPREGADO";
    case OrdemTrabalhadores::Nome:
      return r + ", NO_EMPREGADO";
    case OrdemTrabalhadores::Admissao:
      return r + ", DT_ADMISSAO";
    case OrdemTrabalhadores::Categoria:
      return r + ", CATEGORIA";
  }
  // Reached only for a value outside the enumeration, which then orders by company alone.
  return r;
}

SituacaoRelatorio TRelTrabalhadores::Montar(std::optional<OrdemTrabalhadores> ordem, OrdemEmpresas ordemEmpresas,
                                            const TEmissao& emissao) {
  // No ordering, or no company chosen without "all", answers SemDados before any query runs, and
  // the stored report is left as it was.
  if (!ordem) return SituacaoRelatorio::SemDados;
  if (!todas_ && inscricoes_.empty()) return SituacaoRelatorio::SemDados;
  std::string sql =
      "SELECT DISTINCT EMP.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, CAST(EMP.NU_INSCRICAO AS VARCHAR(20)) AS "
      "NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL, CAST(TRAB.NU_PIS AS VARCHAR(20)) AS PIS_EMPREGADO, TRAB.NO_EMPREGADO, "
      "TRAB.NU_CTPS AS NU_CTPS_EMPREGADO, TRAB.NU_SERIE_CTPS AS NU_SERIE_CTPS_EMPREGADO, TRAB.DT_NASCIMENTO AS "
      "DT_NASCIMENTO_EMPREGADO, VINC.NU_CATEGORIA AS CATEGORIA, VINC.NU_TIPO_INSO_TMDR AS "
      "NU_TIPO_INSO_TMDR_VINCULO, VINC.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, VINC.CO_MOVIMENTACAO AS "
      "CO_MOVIMENTACAO_VINCULO, VINC.DT_OPCAO AS DT_OPCAO_VINCULO, VINC.NU_INSCRICAO_TMDR AS "
      "NU_INSCRICAO_TMDR_VINCULO, VINC.IC_AVISO_PREVIO, VINC.DT_MOVIMENTACAO_VINCULO, EMP.NU_TIPO_INSO_EMPRA, "
      "EMP.NU_INSCRICAO AS NU_INSCRICAO_EMP "
      "FROM ZQMTBG02_EMPRESA EMP "
      "INNER JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND "
      "VINC.NU_INSCRICAO = EMP.NU_INSCRICAO "
      "RIGHT OUTER JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
      "WHERE EMP.NU_INSCRICAO IS NOT NULL";
  if (!todas_) {
    // The engine takes at most 1,500 values in one IN list.
    std::string lista;
    // Splits the inscriptions into IN lists of 1,000 joined by OR: 3 values give "EMP.NU_INSCRICAO
    // IN (1, 2, 3)", and 1,001 values give a second list holding the last one. The closing "))"
    // ends the last list and the outer group.
    for (size_t i = 0; i < inscricoes_.size(); ++i) {
      if (i % 1000 == 0)
        lista += std::string(i ? ") OR " : "") + "EMP.NU_INSCRICAO IN (";
      else
        lista += ", ";
      lista += U::SQLInteiro64(inscricoes_[i]);
    }
    sql += " AND (" + lista + "))";
  }
  sql += " ORDER BY " + Ordenacao(*ordem, ordemEmpresas);

  // Built in a local variable so that an error or an empty result leaves relatorio_ untouched.
  TRelatorio relatorio = TRelPadraoPaisagem::Montar(Titulo, emissao);
  TRelPadrao::Linha(relatorio, "RELAÇÃO DOS TRABALHADORES CONSTANTES NA BASE");
  const double largura = relatorio.LarguraUtil();
  std::string empresa;
  bool algumaLinha = false;
  // Each row is laid out as the engine delivers it and dropped: a listing of
  // 100,000 links holds its lines, never the rows as well.
  TResultado atual;
  auto linha = [&](const TResultado* r) {
    const int tipo = r->Campo("TP_INSCRICAO").AsInteger();
    const std::string inscricao = r->Campo("NU_INSCRICAO").AsString();
    const std::string chave = std::to_string(tipo) + "/" + inscricao;
    // A new company header band starts when the key differs from the previous row's. The first row
    // always differs, because empresa starts empty and every key contains "/".
    if (chave != empresa) {
      TBanda& g = relatorio.bandas.emplace_back(11, true);
      g.repeteNoTopo = true;
      g.Texto(0, 0.5, largura, 4.5,
              "EMPRESA: " + F::Inscricao(tipo, inscricao, false) + " - " +
                  texto::Aparar(r->Campo("NO_RAZAO_SOCIAL").AsString()),
              8, Alinhamento::Esquerda, true);
      g.Titulos(kColunas, 6, kTamanho);
      g.Linha(0, 10.5, largura);
      empresa = chave;
    }
    TBanda& d = relatorio.bandas.emplace_back(kAltura);
    const int categoria = r->Campo("CATEGORIA").AsInteger();
    const std::string ctps = texto::Aparar(r->Campo("NU_CTPS_EMPREGADO").AsString());
    const int64_t tomador = r->Campo("NU_INSCRICAO_TMDR_VINCULO").AsInt64();
    // The CTPS prints blank for category 5 or an empty CTPS; otherwise its number is padded to 7
    // digits and its series to 5. The taker's inscription prints only when it is positive.
    const std::string valores[] = {
        r->Campo("NO_EMPREGADO").AsString(),
        U::FormatarPIS(r->Campo("PIS_EMPREGADO").AsString()),
        categoria == 5 || ctps.empty()
            ? std::string()
            : F::Digitos(ctps, 7) + "/" + F::Digitos(r->Campo("NU_SERIE_CTPS_EMPREGADO").AsString(), 5),
        F::Data(r->Campo("DT_ADMISSAO").AsData()),
        U::CompletarZeros(std::to_string(categoria), 2),
        F::Data(r->Campo("DT_OPCAO_VINCULO").AsData()),
        F::Data(r->Campo("DT_NASCIMENTO_EMPREGADO").AsData()),
        F::Movimentacao(r->Campo("DT_MOVIMENTACAO_VINCULO").AsData(), r->Campo("CO_MOVIMENTACAO_VINCULO").AsString()),
        tomador > 0 ? F::Inscricao(r->Campo("NU_TIPO_INSO_TMDR_VINCULO").AsInteger(), std::to_string(tomador), false)
                    : std::string(),
        r->Campo("IC_AVISO_PREVIO").AsString(),
    };
    d.Celulas(kColunas, valores, 0, kAltura, kTamanho);
    relatorio.Compactar(d);
  };
  try {
    // The first callback takes the column list and builds the reused result. Each row then
    // replaces that result's single row, is positioned on and laid out.
    sessao_.Percorrer(
        sql, nullptr, false, [&](const std::vector<TColuna>& colunas) { atual = TResultado(colunas); },
        [&](std::vector<TValor>& valores) {
          atual.Esvaziar();
          atual.AcrescentarLinha(std::move(valores));
          atual.Primeiro();
          linha(&atual);
          algumaLinha = true;
        });
  } catch (const EBancoDados&) {
    return SituacaoRelatorio::ErroBanco;
  }
  if (!algumaLinha) return SituacaoRelatorio::SemDados;
  relatorio_ = std::move(relatorio);
  return SituacaoRelatorio::Pronto;
}

}  // namespace tuvo
