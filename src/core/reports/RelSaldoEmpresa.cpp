/*
 * Lists one company's worker balance accounts on A4 landscape. Montar loads the company for its
 * name and loads its accounts in the chosen order. It writes the company lines and the column
 * titles into the page header, then adds one band of seven cells per account.
 */
#include "reports/RelSaldoEmpresa.h"

#include <string>

#include "base/Texto.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Empresa.h"
#include "persistence/Utilitarios.h"
#include "reports/FormatosRelatorio.h"
#include "reports/RelPadrao.h"

namespace tuvo {

using U = TUtilitarios;
using F = TFormatosRelatorio;

namespace {

constexpr double kTamanho = 7;
constexpr double kAltura = 3.6;

// Seven columns, each with its left edge and width in mm; the last ends at 277 mm.
constexpr TColunaListagem kColunas[] = {
    {0, 80, "NOME TRABALHADOR", Alinhamento::Esquerda},
    {80, 26, "PIS/PASEP", Alinhamento::Esquerda},
    {106, 20, "ADMISSÃO", Alinhamento::Esquerda},
    {126, 20, "CATEGORIA", Alinhamento::Esquerda},
    {146, 46, "CÓDIGO TRABALHADOR TORVI", Alinhamento::Esquerda},
    {192, 50, "SALDO PARA FINS RESCISÓRIOS", Alinhamento::Direita},
    {244, 33, "CRED. JUROS", Alinhamento::Esquerda},
};

constexpr TChaveOrdem<OrdemSaldos> kOrdens[] = {
    {"pis", OrdemSaldos::Pis, "CTAEPR.NU_PIS"},
    {"name", OrdemSaldos::Nome, "CTAEPR.NO_EMPREGADO"},
    {"admission", OrdemSaldos::Admissao, "CTAEPR.DT_ADMISSAO_VINCULO"},
    {"balance", OrdemSaldos::Saldo, "CTAEPR.VR_SALDO_RESCISORIO"},
};

}  // namespace

std::span<const TChaveOrdem<OrdemSaldos>> TRelSaldoEmpresa::Ordens() { return kOrdens; }

SituacaoRelatorio TRelSaldoEmpresa::Montar(int tipoInscricao, int64_t inscricao, const TOrdemSaldos& ordem,
                                           const TEmissao& emissao) {
  // The chosen order comes first, then PIS and the worker's number at the bank, so accounts with
  // equal keys come out in a fixed order.
  const std::string termo = TermoOrdem(Ordens(), ordem) + ", CTAEPR.NU_PIS, CTAEPR.NU_EMPREGADO_TORVI";
  TEmpresa empresa(sessao_);
  if (!empresa.Carregar(tipoInscricao, inscricao)) return SituacaoRelatorio::ErroBanco;
  TContaSaldoTrabalhador contas(sessao_);
  contas.CarregaRelacionados = false;
  contas.NU_TIPO_INSO_EMPRA = tipoInscricao;
  contas.NU_INSCRICAO = inscricao;
  if (!contas.CarregarPorEmpresa(termo)) return SituacaoRelatorio::ErroBanco;
  // A successful load with no rows is SemDados, kept apart from a failed load, which is ErroBanco.
  if (!contas.TemRegistro()) return SituacaoRelatorio::SemDados;

  relatorio_ = TRelPadraoPaisagem::Montar(Titulo, emissao);
  const double largura = relatorio_.LarguraUtil();
  TRelPadrao::Linha(relatorio_,
                    "EMPRESA: " + F::Inscricao(tipoInscricao == 1 ? 1 : 2, std::to_string(inscricao), true) + " - " +
                        texto::Aparar(empresa.RazaoSocial));
  // The company's number at the bank is read from the loaded accounts, padded to 14 digits and set
  // in regular weight.
  TRelPadrao::Linha(
      relatorio_, "CÓDIGO EMPRESA TORVI: " + U::CompletarZeros(std::to_string(contas.NU_EMPRESA_TORVI), 14), 8, false);
  TBanda& c = relatorio_.cabecalho;
  // The titles sit 1 mm under the last header line. The header is then extended by the 4.5 mm
  // title row and underlined 0.3 mm above its new bottom.
  const double y = c.altura + 1;
  c.Titulos(kColunas, y, kTamanho);
  c.altura = y + 4.5;
  c.Linha(0, c.altura - 0.3, largura);

  for (contas.Primeiro(); !contas.Fim(); contas.Proximo()) {
    const std::string valores[] = {
        contas.NO_EMPREGADO,
        U::FormatarPIS(std::to_string(contas.NU_PIS)),
        F::Data(contas.DT_ADMISSAO_VINCULO),
        U::CompletarZeros(std::to_string(contas.NU_CATEGORIA), 2),
        U::CompletarZeros(std::to_string(contas.NU_EMPREGADO_TORVI), 11),
        U::FormatarValor(contas.VR_SALDO_RESCISORIO),
        F::Data(contas.DT_CREDITO_JUROS),
    };
    TBanda& d = relatorio_.bandas.emplace_back(kAltura);
    d.Celulas(kColunas, valores, 0, kAltura, kTamanho);
    relatorio_.Compactar(d);
  }
  return SituacaoRelatorio::Pronto;
}

}  // namespace tuvo
