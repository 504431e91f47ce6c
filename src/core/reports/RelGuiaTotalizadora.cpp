/*
 * Lays out totalizing guides, one A4 page per guide holding a company copy and a bank copy.
 * Entries with the bar code, total and worker count come from EntradasDe, for given codes, or from
 * EntradasDoArquivo, for the guides of one file. Montar has TGuiaEmpresa deliver each guide, adds
 * its page and records its sort key. It then reorders the pages in memory to match the engine's
 * order and collects the lines that fail their check. CodigoErro is cleared at the start of each
 * of these calls and holds the guide reader's error after a failure.
 */
#include "reports/RelGuiaTotalizadora.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"
#include "reports/CodigoI2de5.h"
#include "reports/FormatosRelatorio.h"
#include "reports/LinhaGuia.h"

namespace tuvo {

using U = TUtilitarios;
using F = TFormatosRelatorio;

namespace {

// A4 portrait; margins 5 mm top, bottom and right, 10 mm left.
constexpr double kLargura = 195;
// Two copies of 143.5 mm fill 287 mm, the 297 mm A4 height minus the 5 mm top and bottom margins.
// The 195 mm width is 210 mm minus the 10 mm and 5 mm side margins.
constexpr double kAlturaVia = 143.5;

// A numbered box: its frame, its title in small print and its content.
void Caixa(TBanda& b, double x, double y, double largura, double altura, const std::string& titulo,
           const std::string& conteudo, Alinhamento alinhamento = Alinhamento::Esquerda) {
  // The title is printed in 6 pt at the top of the frame, and the content in 9 pt starting 4 mm
  // down.
  b.Retangulo(x, y, largura, altura);
  b.Texto(x + 1, y + 0.5, largura - 2, 3.2, titulo, 6);
  b.Texto(x + 1, y + 4, largura - 2, 5, conteudo, 9, alinhamento);
}

constexpr TChaveOrdem<OrdemGuias> kOrdens[] = {
    {"inscription", OrdemGuias::Inscricao, "NU_INSCRICAO_GUIA"},
    {"name", OrdemGuias::RazaoSocial, "NO_RAZAO_SOCIAL"},
    {"barcode", OrdemGuias::CodigoBarras, "CO_BARRAS"},
};

}  // namespace

std::span<const TChaveOrdem<OrdemGuias>> TRelGuiaTotalizadora::Ordens() { return kOrdens; }

TRelGuiaTotalizadora::TRelGuiaTotalizadora(TIbxUtils& sessao) : sessao_(sessao) {
  relatorio_.titulo = Titulo;
  relatorio_.formato = FormatoPagina::A4;
  relatorio_.orientacao = Orientacao::Retrato;
  relatorio_.margens = {10, 5, 5, 5};
}

// On failure this returns an empty vector with CodigoErro set. Callers must check CodigoErro to
// tell a failure from codes that match no guide.
std::vector<TEntradaGuia> TRelGuiaTotalizadora::EntradasDe(const std::vector<std::string>& codigos) {
  CodigoErro.clear();
  // Read as the layout reads the guides, so that both run one prepared
  // statement.
  TGuiaEmpresa guias(sessao_);
  std::vector<TEntradaGuia> r;
  if (!guias.PercorrerPorCodigosBarras(codigos, [&] {
        r.push_back({guias.CodigoBarras, guias.TotalRecolhido, guias.QuantidadeTrabalhadores});
      })) {
    CodigoErro = guias.CodigoErro;
    return {};
  }
  return r;
}

// The guides of the file are loaded first and only their bar codes are kept. EntradasDe then
// rereads them, and its own CodigoErro replaces this one.
std::vector<TEntradaGuia> TRelGuiaTotalizadora::EntradasDoArquivo(const std::string& identificador) {
  CodigoErro.clear();
  TGuiaEmpresa guias(sessao_);
  guias.IdentificadorArquivo = identificador;
  if (!guias.CarregarPorArquivo()) {
    CodigoErro = guias.CodigoErro;
    return {};
  }
  std::vector<std::string> codigos;
  for (guias.Primeiro(); !guias.Fim(); guias.Proximo()) codigos.push_back(guias.CodigoBarras);
  return EntradasDe(codigos);
}

namespace {

// A page's place in the order: its key as the engine would compare it (NULL
// first; numbers; texts in their stored Windows-1252 bytes) and its bar code.
struct TLugarGuia {
  // Only one of numero and texto is filled for a given order. The other keeps its default, so it
  // compares equal and never decides.
  bool nulo = false;
  int64_t numero = 0;
  std::string texto;
  std::string codigo;
  std::string invalida;  // the stored line, when it does not check
};

}  // namespace

SituacaoRelatorio TRelGuiaTotalizadora::Montar(const std::vector<TEntradaGuia>& entradas, const TOrdemGuias& ordem,
                                               const TEmissao& emissao) {
  const auto& chave = ChaveDaOrdem(Ordens(), ordem.coluna);
  CodigoErro.clear();
  // Bands and invalid lines are cleared so that a second Montar starts fresh. Band i must be the
  // page of lugares[i] for the reordering below.
  relatorio_.bandas.clear();
  invalidas_.clear();
  std::vector<std::string> codigos;
  std::unordered_map<std::string, const TEntradaGuia*> porCodigo;
  for (const auto& e : entradas) {
    codigos.push_back(e.codigoBarras);
    // The map key is the line form of each code. When two entries give the same line, emplace
    // keeps the first.
    porCodigo.emplace(TLinhaGuia(e.codigoBarras).Linha(), &e);
  }
  // Each guide is laid out as the engine delivers it, one prepared statement
  // run for each group of codes, and no row is kept; the pages are then put in
  // order here, as the engine orders them. One statement naming every code and
  // ordered by the engine costs a preparation that grows faster than the list
  // (1,000 guides: 0.17 s against 0.03 s, and twice the memory).
  TGuiaEmpresa guias(sessao_);
  std::vector<TLugarGuia> lugares;
  if (!guias.PercorrerPorCodigosBarras(codigos, [&] {
        // One place is appended per delivered guide, just as AdicionarPagina appends one band.
        // Their indices therefore stay aligned.
        TLugarGuia& l = lugares.emplace_back();
        l.codigo = texto::Utf8ParaWin1252(guias.CodigoBarras);
        const TCampo campo = guias.Campo(chave.termo);
        l.nulo = campo.IsNull();
        // A NULL inscription is stored as 0, but nulo already decides its position before the
        // number is compared.
        if (ordem.coluna == OrdemGuias::Inscricao)
          l.numero = l.nulo ? 0 : campo.AsInt64();
        else
          l.texto = texto::Utf8ParaWin1252(campo.AsString());
        const auto e = porCodigo.find(guias.CodigoBarras);
        // A delivered guide with no matching entry still gets a page, with a zero total and zero
        // workers.
        if (!AdicionarPagina(guias, e != porCodigo.end() ? *e->second : TEntradaGuia{guias.CodigoBarras, 0, 0},
                             emissao))
          l.invalida = TLinhaGuia(guias.CodigoBarras).Linha();
      })) {
    // Pages laid out before the failure are discarded, so no partial report is left.
    CodigoErro = guias.CodigoErro;
    relatorio_.bandas.clear();
    return SituacaoRelatorio::ErroBanco;
  }

  // The key in the asked direction (NULL first ascending, last descending), then
  // the bar code ascending.
  auto comparar = [](const TLugarGuia& a, const TLugarGuia& b) {
    // comparar returns -1, 0 or 1. A NULL key ranks before a non-NULL one; multiplied by sentido,
    // it ranks after in descending order.
    if (a.nulo != b.nulo) return a.nulo ? -1 : 1;
    if (a.numero != b.numero) return a.numero < b.numero ? -1 : 1;
    return U::CompararComoBanco(a.texto, b.texto);
  };
  // In descending order, a key that compares as -1 becomes 1 and goes after. For example, the
  // inscription 5 then lands before 3.
  const int sentido = ordem.direcao == DirecaoOrdem::Decrescente ? -1 : 1;
  std::vector<size_t> posicoes(lugares.size());
  std::iota(posicoes.begin(), posicoes.end(), 0);
  std::sort(posicoes.begin(), posicoes.end(), [&](size_t i, size_t j) {
    if (const int c = comparar(lugares[i], lugares[j]) * sentido; c != 0) return c < 0;
    // The bar code tie-break ignores sentido, so equal keys always come out in ascending code
    // order.
    return U::CompararComoBanco(lugares[i].codigo, lugares[j].codigo) < 0;
  });
  std::vector<TBanda> paginas;
  paginas.reserve(posicoes.size());
  for (const size_t i : posicoes) {
    // Each band is moved to its sorted position. Invalid lines are collected in that same final
    // page order.
    paginas.push_back(std::move(relatorio_.bandas[i]));
    if (!lugares[i].invalida.empty()) invalidas_.push_back(lugares[i].invalida);
  }
  relatorio_.bandas = std::move(paginas);
  // SemDados means the reader delivered no guide for the codes given.
  return relatorio_.bandas.empty() ? SituacaoRelatorio::SemDados : SituacaoRelatorio::Pronto;
}

// Adds one band holding both copies. It returns whether the typed line checks; an invalid guide
// still gets its page, but without bars.
bool TRelGuiaTotalizadora::AdicionarPagina(TGuiaEmpresa& guia, const TEntradaGuia& entrada, const TEmissao& emissao) {
  TEmpresa& e = guia.Empresa();
  const TLinhaGuia linha(guia.CodigoBarras);
  const bool confere = linha.Confere();

  // 2 × 143.5 = 287 mm, one whole page per band.
  TBanda& b = relatorio_.bandas.emplace_back(2 * kAlturaVia, true);
  for (int via = 0; via < 2; ++via) {
    const double y = via * kAlturaVia;
    const bool banco = via == 1;
    // A dashed rule 2 mm above the bank copy separates it from the company copy.
    if (banco) b.Adicionar(TElementoRelatorio::Linha(0, y - 2, kLargura)).tracejado = true;
    b.Adicionar(TElementoRelatorio::Logo(0, y, 28, 12));
    b.Texto(31, y, 120, 6, Titulo, 11, Alinhamento::Esquerda, true);
    b.Texto(31, y + 6, 120, 4, "Gerada em " + emissao.Data() + " " + emissao.Hora(), 7);
    b.Texto(31, y + 10, 120, 4, "Versão do Aplicativo: " + emissao.versao, 7);
    b.Texto(150, y, 45, 6, banco ? "Via Banco" : "Via Empresa", 10, Alinhamento::Direita, true);

    // The rows of boxes start 16 mm below the copy's top, under the logo and title block, and each
    // row is 10 mm high.
    double l = y + 16;
    Caixa(b, 0, l, 130, 10, "01 - Razão social/Nome", e.RazaoSocial);
    Caixa(b, 130, l, 65, 10, "02 - CNPJ/CEI", F::Inscricao(e.TipoInscricao, e.Inscricao, false));
    l += 10;
    Caixa(b, 0, l, 130, 10, "03 - Endereço (logradouro, nº, andar, apartamento)", e.Endereco().Logradouro);
    Caixa(b, 130, l, 65, 10, "04 - Contato/DDD/telefone", e.DDD + "-" + e.Telefone);
    l += 10;
    Caixa(b, 0, l, 35, 10, "05 - CEP", U::FormatarCEP(e.Endereco().CEP));
    Caixa(b, 35, l, 60, 10, "06 - Bairro/distrito", e.Endereco().Bairro);
    Caixa(b, 95, l, 75, 10, "07 - Município", e.Endereco().Localidade);
    Caixa(b, 170, l, 25, 10, "08 - UF", e.Endereco().UF);
    l += 10;
    Caixa(b, 0, l, 35, 10, "09 - FPAS", e.FPAS);
    Caixa(b, 35, l, 30, 10, "10 - Simples", std::to_string(e.Simples));
    Caixa(b, 65, l, 65, 10, "11- Identificador", linha.Identificador());
    Caixa(b, 130, l, 65, 10, "12- Total a Recolher", U::FormatarValor(entrada.total), Alinhamento::Direita);
    l += 10;
    Caixa(b, 0, l, 95, 14, "13- Data de Validade =", F::Data(guia.DataRecolhimento));
    b.Texto(1, l + 9.5, 93, 4, "Atenção: não receber após Validade", 7);
    Caixa(b, 95, l, 35, 14, "14 - Qtde Trabalhadores", std::to_string(entrada.trabalhadores), Alinhamento::Direita);
    // The authentication frame is 30 mm tall, so it covers the 14 mm row and continues down beside
    // the typed line and the bars.
    b.Retangulo(130, l, 65, 30);
    b.Texto(131, l + 0.5, 63, 3.2, "Autenticação mecânica", 6);

    // The typed line begins 2 mm below the 14 mm row of boxes.
    l += 16;
    b.Texto(0, l, 128, 4, "Código de Barras", 7);
    const auto grupos = linha.Grupos();
    for (size_t g = 0; g < 4; ++g)
      b.Texto(static_cast<double>(g) * 32, l + 4, 31, 5, grupos[g], 10, Alinhamento::Esquerda, true);
    // Only the bank copy gets bars or the invalid-code text; the company copy ends with the typed
    // line.
    if (!banco) continue;
    const double yBarras = l + 11;
    if (!confere) {
      b.Texto(0, yBarras + 4, 128, 6, TextoCodigoInvalido, 11, Alinhamento::Esquerda, true);
      continue;
    }
    TElementoRelatorio barras;
    barras.tipo = TipoElemento::Barras;
    // The optional is dereferenced only on this path, reached when the line checks.
    barras.modulos = *TCodigoI2de5::Codificar(linha.CodigoBarras());
    barras.modulo = Modulo;
    barras.x = 0;
    barras.y = yBarras;
    barras.altura = AlturaBarras;
    // The width is the module count plus two quiet zones, times the module width.
    barras.largura = (TCodigoI2de5::Modulos(barras.modulos) + 2 * barras.zonaSilencio) * Modulo;
    b.Adicionar(std::move(barras));
  }
  relatorio_.Compactar(b);
  return confere;
}

}  // namespace tuvo
