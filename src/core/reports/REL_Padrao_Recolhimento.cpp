/*
 * Lays out the collection receipts of a guide, one page-high band per worker. Montar loads the
 * guide by its bar code and then lays out its workers in one of three ways: streamed in SQL order,
 * loaded by key in a chosen order, or loaded by key in the keys' own order. A second Montar prints
 * one worker that is already loaded. AdicionarPagina builds each page from the guide's employer
 * and the worker's link, rescission and totals. Both Montar calls first clear CodigoErro and the
 * bands, so a report holds only one run.
 */
#include "reports/REL_Padrao_Recolhimento.h"

#include <array>

#include "base/Texto.h"
#include "base/Valores.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "records/GuiaTrabalhador.h"
#include "reports/FormatosRelatorio.h"
#include "reports/LinhaGuia.h"

namespace tuvo {

using U = TUtilitarios;
using F = TFormatosRelatorio;
using valores::CentavosInteiros;
using valores::SomarCentavos;

namespace {

// A4 portrait; margins 10 mm bottom and left, 7 mm top and right.
constexpr double kLargura = 193;
// The height, in mm, of the single band that makes each receipt page.
constexpr double kAlturaPagina = 280;

// Cents become reais only for printing: 123456 is formatted as 1234.56.
std::string Reais(int64_t centavos) { return U::FormatarValor(static_cast<double>(centavos) / 100.0); }

// A label and its value on one line. The label's width leaves at least a
// space's width (about 0.9 mm at 8 points) between the bold label and the value,
// so "Nome: ALINE" does not read "Nome:ALINE".
void Campo(TBanda& b, double x, double y, double largura, const std::string& rotulo, const std::string& valor,
           double larguraRotulo) {
  b.Texto(x, y, larguraRotulo, 4.5, rotulo, 8, Alinhamento::Esquerda, true);
  b.Texto(x + larguraRotulo, y, largura - larguraRotulo, 4.5, valor, 8);
}

// A 5 mm bold title with a rule under it; callers move down 7 mm past both.
void Secao(TBanda& b, double y, const std::string& titulo) {
  b.Texto(0, y, kLargura, 5, titulo, 9, Alinhamento::Esquerda, true);
  b.Linha(0, y + 5, kLargura);
}

// The command-line names of this report's orders and the fixed ORDER BY column of each.
constexpr TChaveOrdem<OrdemRecibos> kOrdens[] = {
    {"pis", OrdemRecibos::Pis, "NU_PIS_GUIA"},
    {"name", OrdemRecibos::Nome, "NO_EMPREGADO"},
    {"admission", OrdemRecibos::Admissao, "DT_ADMISSAO_GUIA"},
    {"category", OrdemRecibos::Categoria, "NU_CATEGORIA_GUIA"},
};

}  // namespace

TREL_Padrao_Recolhimento::TREL_Padrao_Recolhimento(TIbxUtils& sessao) : sessao_(sessao) {
  relatorio_.titulo = TituloComprovante;
  relatorio_.formato = FormatoPagina::A4;
  relatorio_.orientacao = Orientacao::Retrato;
  relatorio_.margens = {10, 7, 7, 10};
}

// Twenty amounts in cents, read row by row as the five printed rows times the four columns, so
// index l * 4 + c is row l, column c. Row 3 adds each fine to its matching contribution amount.
TREL_Padrao_Recolhimento::TValores TREL_Padrao_Recolhimento::Valores(TGuiaTrabalhador& registro) {
  const TRescisao& r = registro.Rescisao();
  TValores v;
  auto& c = v.centavos;
  c = {
      CentavosInteiros(r.VR_REMUNERACAO_ANTERIOR_RSCSO),
      CentavosInteiros(r.VR_REMUNERACAO_RESCISAO),
      CentavosInteiros(r.VR_AVISO_PREVIO),
      CentavosInteiros(registro.BaseMultaRescisoria),
      CentavosInteiros(r.VR_DEPOSITO_ANTERIOR_RESCISAO),
      CentavosInteiros(r.VR_DEPOSITO_RESCISAO),
      CentavosInteiros(r.VR_DEPOSITO_AVISO_PREVIO),
      CentavosInteiros(r.VR_DEPOSITO_MULTA_RESCISORIA),
      CentavosInteiros(r.VR_JAM_ANTERIOR_RESCISAO),
      CentavosInteiros(r.VR_JAM_RESCISAO),
      CentavosInteiros(r.VR_JAM_AVISO_PREVIO),
      CentavosInteiros(r.VR_JAM_MULTA_RESCISORIA),
      SomarCentavos(CentavosInteiros(r.VR_MULTA_ANTERIOR_RESCISAO), CentavosInteiros(r.VR_MULTA_CNTRO_ANTERIOR_RSCSO)),
      SomarCentavos(CentavosInteiros(r.VR_MULTA_RESCISAO), CentavosInteiros(r.VR_MULTA_CNTRO_RESCISAO)),
      SomarCentavos(CentavosInteiros(r.VR_MULTA_AVISO_PREVIO), CentavosInteiros(r.VR_MULTA_CNTRO_AVISO_PREVIO)),
      SomarCentavos(CentavosInteiros(r.VR_MULTA_MULTA_RESCISORIA), CentavosInteiros(r.VR_MULTA_CNTRO_MULTA_RESCISORIA)),
      CentavosInteiros(r.VR_CNTRO_ANTERIOR_RESCISAO),
      CentavosInteiros(r.VR_CNTRO_RESCISAO),
      CentavosInteiros(r.VR_CNTRO_AVISO_PREVIO),
      CentavosInteiros(r.VR_CNTRO_MULTA_RESCISORIA)};
  // The worker's value is the Depósito and JAM rows, indices 4 to 11.
  for (size_t i = 4; i < 12; ++i) v.totalTrabalhador = SomarCentavos(v.totalTrabalhador, c[i]);
  // The company's value is every row but the remuneration, indices 4 to 19.
  for (size_t i = 4; i < 20; ++i) v.totalEmpresa = SomarCentavos(v.totalEmpresa, c[i]);
  return v;
}

std::span<const TChaveOrdem<OrdemRecibos>> TREL_Padrao_Recolhimento::Ordens() { return kOrdens; }

SituacaoRelatorio TREL_Padrao_Recolhimento::Montar(const std::string& codigoBarras,
                                                   const std::optional<std::vector<TChaveVinculo>>& chaves,
                                                   const std::optional<TOrdemRecibos>& ordem, const TEmissao& emissao) {
  // Resolved before anything is cleared: ChaveDaOrdem throws ENegocio for an order outside the
  // list, and the last report stays as it was.
  const char* coluna = ordem ? ChaveDaOrdem(Ordens(), ordem->coluna).termo : "";
  CodigoErro.clear();
  relatorio_.bandas.clear();
  TGuiaEmpresa guia(sessao_);
  guia.CodigoBarras = codigoBarras;
  // A failed read gives ErroBanco with the guide's error code; no guide at all gives SemDados.
  if (!guia.CarregarPorCodigoBarras()) {
    CodigoErro = guia.CodigoErro;
    return SituacaoRelatorio::ErroBanco;
  }
  if (!guia.TemRegistro()) return SituacaoRelatorio::SemDados;
  TGuiaTrabalhador trabalhadores(sessao_);
  trabalhadores.CodigoBarras = guia.CodigoBarras;
  const bool decrescente = ordem && ordem->direcao == DirecaoOrdem::Decrescente;
  if (!chaves) {
    // Every worker of the guide, each page laid out as its row is read: the
    // receipts of 10,000 workers never hold the rows as well.
    if (!trabalhadores.PercorrerPorGuia(coluna, decrescente, [&] { AdicionarPagina(guia, trabalhadores, emissao); })) {
      CodigoErro = trabalhadores.CodigoErro;
      // Pages laid out before the failure are dropped, so no partial report is left.
      relatorio_.bandas.clear();
      return SituacaoRelatorio::ErroBanco;
    }
  } else if (!trabalhadores.CarregarPorGuia(chaves, coluna, decrescente)) {
    CodigoErro = trabalhadores.CodigoErro;
    return SituacaoRelatorio::ErroBanco;
  } else if (ordem) {
    // With an order, pages follow the loaded rows, not the order of the keys' list.
    for (trabalhadores.Primeiro(); !trabalhadores.Fim(); trabalhadores.Proximo())
      AdicionarPagina(guia, trabalhadores, emissao);
  } else {
    // The consultation's order: one page per listed key that the guide holds.
    for (const auto& chave : *chaves)
      for (trabalhadores.Primeiro(); !trabalhadores.Fim(); trabalhadores.Proximo()) {
        TVinculo& v = trabalhadores.Vinculo();
        // A key matches on PIS, category and admission date. The row's date is passed through
        // TChaveVinculo so that both sides compare in the key's form. The break gives at most one
        // page per key, and a key the guide lacks adds none.
        if (v.Pis == chave.Pis && v.Categoria == chave.Categoria &&
            TChaveVinculo(0, 0, v.Pis, v.Categoria, v.DataAdmissao).DataAdmissao() == chave.DataAdmissao()) {
          AdicionarPagina(guia, trabalhadores, emissao);
          break;
        }
      }
  }
  // When no worker matched, there are no bands, and the result is SemDados.
  return relatorio_.bandas.empty() ? SituacaoRelatorio::SemDados : SituacaoRelatorio::Pronto;
}

// Prints the one worker already read, against the guide its CodigoBarras names.
SituacaoRelatorio TREL_Padrao_Recolhimento::Montar(TGuiaTrabalhador& registro, const TEmissao& emissao) {
  CodigoErro.clear();
  relatorio_.bandas.clear();
  TGuiaEmpresa guia(sessao_);
  guia.CodigoBarras = registro.CodigoBarras;
  if (!guia.CarregarPorCodigoBarras()) {
    CodigoErro = guia.CodigoErro;
    return SituacaoRelatorio::ErroBanco;
  }
  if (!guia.TemRegistro()) return SituacaoRelatorio::SemDados;
  AdicionarPagina(guia, registro, emissao);
  return SituacaoRelatorio::Pronto;
}

void TREL_Padrao_Recolhimento::AdicionarPagina(TGuiaEmpresa& guia, TGuiaTrabalhador& registro,
                                               const TEmissao& emissao) {
  TEmpresa& e = guia.Empresa();
  const TTrabalhador& t = registro.Trabalhador();
  const TVinculo& v = registro.Vinculo();
  const TRescisao& r = registro.Rescisao();
  // A positive payment date makes the page a receipt with a payment section; otherwise it is a
  // statement without that section.
  const bool quitada = guia.DataQuitacao > 0;

  // With novaPagina set, each worker starts a page of its own.
  TBanda& b = relatorio_.bandas.emplace_back(kAlturaPagina, true);
  b.Adicionar(TElementoRelatorio::Logo(0, 0, 28, 12));
  b.Texto(31, 0, kLargura - 31, 6, quitada ? TituloComprovante : TituloDemonstrativo, 11, Alinhamento::Esquerda, true);
  b.Texto(31, 6.5, kLargura - 31, 4, "Identificador:  " + TLinhaGuia(guia.CodigoBarras).Identificador(), 8);
  b.Texto(31, 10.5, kLargura - 31, 4, "Versão do Aplicativo: " + emissao.versao, 7);

  // y runs down the band in mm: 7 below a section title, 5 per field line, and 9 or 10 before the
  // next section.
  double y = 18;
  Secao(b, y, "Dados do Empregador");
  y += 7;
  Campo(b, 0, y, 125, "Razão Social:", e.RazaoSocial, 24);
  // false: the inscription is not padded to 12 digits.
  Campo(b, 125, y, 68, "CNPJ/CEI:", F::Inscricao(e.TipoInscricao, e.Inscricao, false), 18);
  y += 5;
  b.Texto(0, y, 20, 4.5, "Endereço", 8, Alinhamento::Esquerda, true);
  Campo(b, 20, y, 173, "Logradouro:", e.Endereco().Logradouro, 21);
  y += 5;
  Campo(b, 0, y, 70, "Bairro:", e.Endereco().Bairro, 13);
  Campo(b, 70, y, 65, "Cidade:", e.Endereco().Localidade, 13);
  Campo(b, 135, y, 18, "UF:", e.Endereco().UF, 7);
  Campo(b, 153, y, 40, "CEP: ", U::FormatarCEP(e.Endereco().CEP), 9);
  y += 5;
  Campo(b, 0, y, 35, "FPAS: ", e.FPAS, 11);
  Campo(b, 35, y, 30, "Simples: ", std::to_string(e.Simples), 15);
  Campo(b, 65, y, 40, "CNAE:", e.CNAE, 11);
  // A tomador inscription of zero or less prints blank.
  Campo(b, 105, y, 88, "CNPJ/CEI Tomador de serviço: ",
        v.InscricaoTomador > 0 ? F::Inscricao(v.TipoInscricaoTomador, std::to_string(v.InscricaoTomador), false)
                               : std::string(),
        48);

  y += 9;
  Secao(b, y, "Dados do Trabalhador");
  y += 7;
  Campo(b, 0, y, 125, "Nome:", t.Nome, 12);
  Campo(b, 125, y, 68, "PIS/PASEP:", U::FormatarPIS(t.Pis), 19);
  y += 5;
  Campo(b, 0, y, 45, "Admissão:", F::Data(v.DataAdmissao), 18);
  // Category in two digits: 1 prints "01".
  Campo(b, 45, y, 35, "Categoria:", U::CompletarZeros(std::to_string(v.Categoria), 2), 18);
  Campo(b, 80, y, 58, "Data Nascimento:", F::Data(t.DataNascimento), 31);
  Campo(b, 138, y, 55, "Data Opcão:", F::Data(v.DataOpcao), 21);
  y += 5;
  const std::string ctps = texto::Aparar(t.Ctps);
  // Printed only for an all-digit, nonzero number of at most 18 digits; that length keeps
  // TextoParaInt64 within int64. "0000" prints blank.
  const bool temCtps = !ctps.empty() && U::SoDigitos(ctps) && ctps.size() <= 18 && U::TextoParaInt64(ctps) != 0;
  // "123" and "45" give "0000123/00045".
  Campo(b, 0, y, 55, "CTPS:", temCtps ? F::Digitos(ctps, 7) + "/" + F::Digitos(t.SerieCtps, 5) : std::string(), 11);
  Campo(b, 55, y, 60, "Movimentação:", F::Movimentacao(v.DataMovimentacao, v.CodigoMovimentacao), 26);
  Campo(b, 115, y, 28, "Aviso Prévio: ", std::to_string(v.AvisoPrevio), 22);
  Campo(b, 143, y, 50, "Dissídio/Acordo:", F::Data(r.DT_DISSIDIO), 27);

  y += 9;
  Secao(b, y, "Informações Financeiras");
  y += 7;
  static const std::array<const char*, 4> colunas = {"Mês Anterior a Rescisão", "Mês Rescisão",
                                                     "Aviso Prévio Indenizado", "Multa Rescisória"};
  static const std::array<const char*, 5> linhas = {"Remuneração/Saldo", "Depósito", "JAM", "Encargos",
                                                    "Contrib.Social"};
  constexpr double xValores = 37;
  // (193 - 37) / 4 = 39 mm per value column.
  constexpr double larguraColuna = (kLargura - xValores) / 4;
  for (size_t c = 0; c < 4; ++c)
    b.Texto(xValores + static_cast<double>(c) * larguraColuna, y, larguraColuna, 4.5, colunas[c], 7,
            Alinhamento::Direita, true);
  const TValores valores = Valores(registro);
  for (size_t l = 0; l < 5; ++l) {
    // Rows start 5 mm under the headings and are 5 mm apart.
    const double yl = y + 5 + static_cast<double>(l) * 5;
    b.Texto(0, yl, xValores, 4.5, linhas[l], 8, Alinhamento::Esquerda, true);
    for (size_t c = 0; c < 4; ++c)
      b.Texto(xValores + static_cast<double>(c) * larguraColuna, yl, larguraColuna, 4.5,
              Reais(valores.centavos[l * 4 + c]), 8, Alinhamento::Direita);
  }
  // Moves past the heading and the five rows (30 mm) plus 2 mm; the rule sits 1 mm above the
  // totals.
  y += 32;
  b.Linha(0, y - 1, kLargura);
  Campo(b, 0, y, 120, "Valor Trabalhador: ", Reais(valores.totalTrabalhador), 45);
  y += 5;
  Campo(b, 0, y, 120, "Valor Devido pela Empresa: ", Reais(valores.totalEmpresa), 45);
  y += 5;
  b.Texto(0, y, kLargura, 4.5, "Cabe ao trabalhador os valores de Depósito e JAM", 7);

  if (quitada) {
    y += 10;
    Secao(b, y, "Informações de Pagamento da Guia");
    y += 7;
    Campo(b, 0, y, 90, "Banco/Agência:", F::BancoAgencia(guia.Banco, guia.Agencia), 26);
    Campo(b, 90, y, 80, "Data de Quitação:", F::Data(guia.DataQuitacao), 30);
  }
  // The band is handed to the report only once it is complete. TBanda::CompactarCom packs a band
  // only when its elements match a model's in kind, geometry and order, so pages that take the
  // same branches can share one layout.
  relatorio_.Compactar(b);
}

}  // namespace tuvo
