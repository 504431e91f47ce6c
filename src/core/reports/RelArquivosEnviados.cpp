/*
 * Lists one generated file, found by its identifier. Montar loads the file's protocol record and
 * rejects kinds other than 3, 9, 6 and 7. It then builds one query of the file's employers,
 * left-joined to their workers, optionally narrowed to the given inscriptions and ordered by
 * Ordenacao. Kind 6 goes to MontarReenvio, kind 7 to MontarSaldo, and kinds 3 and 9 to
 * MontarRescisorio. The rescission and balance builders print a heading at each change of
 * inscription with worker lines under it. The resend builder prints one line per employer with its
 * bar code and payment date.
 */
#include "reports/RelArquivosEnviados.h"

#include "base/Texto.h"
#include "domain/Responsavel.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "records/Protocolo.h"
#include "reports/FormatosRelatorio.h"
#include "reports/LinhaGuia.h"
#include "reports/RelPadrao.h"

namespace tuvo {

using U = TUtilitarios;
using F = TFormatosRelatorio;

namespace {

constexpr double kTamanho = 7;
constexpr double kAltura = 3.6;

// The worker columns of the rescission files; a balance request has the first four.
constexpr TColunaListagem kColunasTrabalhador[] = {
    {0, 90, "TRABALHADOR"}, {90, 30, "PIS/PASEP"}, {120, 25, "ADMISSÃO"}, {145, 15, "CAT"}, {160, 40, "MOVIMENTAÇÃO"}};

// A single-character category gets a leading zero, so "5" becomes "05". "12" and the empty string
// come back unchanged.
std::string Categoria(const std::string& categoria) {
  const std::string c = texto::Aparar(categoria);
  return c.size() == 1 ? "0" + c : c;
}

// Only a trimmed value longer than one character and made of digits alone is formatted. Anything
// else, such as "0" or a value with letters, prints blank.
std::string Pis(const std::string& pis) {
  const std::string p = texto::Aparar(pis);
  return p.size() > 1 && U::SoDigitos(p) ? U::FormatarPIS(p) : std::string();
}

// Each entry is the key accepted from callers, the enum value and the SQL term that TermoOrdem
// puts in the ORDER BY.
constexpr TChaveOrdem<OrdemEmpresasEnvio> kOrdensEmpresas[] = {
    {"inscription", OrdemEmpresasEnvio::Inscricao, "EMP.NU_TIPO_INSCRICAO_ENVIO, EMP.NU_INSCRICAO_ENVIO"},
    {"name", OrdemEmpresasEnvio::RazaoSocial, "EMP.NO_RAZAO_SOCIAL"},
    {"total", OrdemEmpresasEnvio::Total, "EMP.VR_TOTAL_RECOLHIDO"},
    {"barcode", OrdemEmpresasEnvio::CodigoBarras, "EMP.CO_BARRAS_ENVIO_EMPRESA"},
};

constexpr TChaveOrdem<OrdemTrabalhadoresEnvio> kOrdensTrabalhadores[] = {
    {"pis", OrdemTrabalhadoresEnvio::Pis, "TRAB.NU_PIS_ENVIO"},
    {"name", OrdemTrabalhadoresEnvio::Nome, "TRAB.NO_EMPREGADO"},
    {"admission", OrdemTrabalhadoresEnvio::Admissao, "TRAB.DT_ADMISSAO_ENVIO"},
    {"value", OrdemTrabalhadoresEnvio::Valor, "TRAB.VR_TOTAL_RECOLHIDO"},
};

// The ORDER BY of the listing. An employer's rows stay together whatever its
// key (the group heading is printed at each change of inscription), and the
// rows of one key always come in one order.
std::string Ordenacao(int tipo, const std::optional<TOrdemArquivoEnviado>& ordem) {
  // With no order given, a resend request sorts by inscription and employer send number. The other
  // kinds sort by inscription, worker name and PIS.
  if (!ordem)
    return tipo == 6 ? " ORDER BY EMP.NU_INSCRICAO_ENVIO, EMP.NU_ENVIO_EMPRESA"
                     : " ORDER BY EMP.NU_INSCRICAO_ENVIO, TRAB.NO_EMPREGADO, TRAB.NU_PIS_ENVIO";
  // Type and inscription follow the chosen employer term. Two employers with the same name or
  // total therefore never interleave their rows, and a heading is printed once per employer.
  std::string r = " ORDER BY " + TermoOrdem(kOrdensEmpresas, ordem->empresas) +
                  ", EMP.NU_TIPO_INSCRICAO_ENVIO, EMP.NU_INSCRICAO_ENVIO";
  // A resend request lists no workers, so any worker order is ignored.
  if (tipo == 6) return r + ", EMP.NU_ENVIO_EMPRESA";
  // PIS, admission and category break ties, so two rows with the same name or value always come
  // out in the same order.
  if (ordem->trabalhadores)
    return r + ", " + TermoOrdem(kOrdensTrabalhadores, *ordem->trabalhadores) +
           ", TRAB.NU_PIS_ENVIO, TRAB.DT_ADMISSAO_ENVIO, TRAB.NU_CATEGORIA_ENVIO";
  return r + ", TRAB.NO_EMPREGADO, TRAB.NU_PIS_ENVIO";
}

}  // namespace

std::span<const TChaveOrdem<OrdemEmpresasEnvio>> TRelArquivosEnviados::OrdensEmpresas() { return kOrdensEmpresas; }

std::span<const TChaveOrdem<OrdemTrabalhadoresEnvio>> TRelArquivosEnviados::OrdensTrabalhadores() {
  return kOrdensTrabalhadores;
}

// Dots are removed and the rest is cut into groups of eight, joined by dots. A 20-character
// protocol gives "AAAAAAAA.BBBBBBBB.CCCC". Characters past the 32nd are dropped, and an empty
// protocol gives an empty string.
std::string TRelArquivosEnviados::FormatarProtocolo(const std::string& protocolo) {
  const std::string p = U::SemPontos(texto::Aparar(protocolo));
  std::string r;
  for (size_t i = 0; i < p.size() && i < 32; i += 8) r += (r.empty() ? "" : ".") + p.substr(i, 8);
  return r;
}

// TLinhaGuia supplies the groups of the typed line. Output stops at the first empty group. A
// 12-character group is split before its last character, so "123456789012" becomes "12345678901
// 2"; other groups are copied as they are.
std::string TRelArquivosEnviados::FormatarCodigoBarras(const std::string& linha) {
  std::string r;
  for (const auto& g : TLinhaGuia(linha).Grupos()) {
    if (g.empty()) break;
    r += (r.empty() ? "" : " ") + (g.size() == 12 ? g.substr(0, 11) + " " + g.substr(11) : g);
  }
  return r;
}

SituacaoRelatorio TRelArquivosEnviados::Montar(const std::string& identificador, const std::vector<int64_t>& inscricoes,
                                               const std::optional<TOrdemArquivoEnviado>& ordem,
                                               const TEmissao& emissao) {
  TProtocolo arquivo(sessao_);
  arquivo.Identificador = texto::Aparar(identificador);
  // A failed load with no error code means the file is not registered (SemDados). A failed load
  // with a code means the database failed (ErroBanco).
  if (!arquivo.CarregarPorIdentificador())
    return arquivo.CodigoErro.empty() ? SituacaoRelatorio::SemDados : SituacaoRelatorio::ErroBanco;
  tipo_ = arquivo.TipoArquivo;
  // tipo_ keeps the loaded kind even when it is rejected here, so TipoArquivo reports it.
  if (tipo_ != 3 && tipo_ != 9 && tipo_ != 6 && tipo_ != 7) return SituacaoRelatorio::SemDados;
  // The LEFT JOIN keeps employers that have no worker rows, which arrive with NULL worker columns.
  // Only the identifier goes through SQLTexto; the kind is a number.
  std::string sql =
      "SELECT ARQ.CO_PROTOCOLO, ARQ.NU_IDENTIFICADOR_ARQUIVO, ARQ.DT_ENVIO_PROTOCOLO, EMP.NU_TIPO_INSCRICAO_ENVIO, "
      "CAST(EMP.NU_INSCRICAO_ENVIO AS VARCHAR(20)) AS NU_INSCRICAO_ENVIO, EMP.NO_RAZAO_SOCIAL, "
      "EMP.VR_TOTAL_RECOLHIDO, EMP.CO_BARRAS_ENVIO_EMPRESA, EMP.DT_RECOLHIMENTO_ENVIO_EMPRESA, "
      "TRAB.CO_MOVIMENTACAO, TRAB.NO_EMPREGADO, CAST(TRAB.NU_PIS_ENVIO AS VARCHAR(20)) AS NU_PIS_ENVIO, "
      "TRAB.DT_ADMISSAO_ENVIO, CAST(TRAB.NU_CATEGORIA_ENVIO AS VARCHAR(20)) AS NU_CATEGORIA_ENVIO, "
      "TRAB.DT_MOVIMENTACAO, TRAB.VR_TOTAL_RECOLHIDO AS VR_RECOLHIDO "
      "FROM ZQMTBG15_ENVIO_EMPRESA EMP "
      "JOIN ZQMTBG13_ARQUIVO ARQ ON ARQ.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO "
      "LEFT JOIN ZQMTBG16_ENVIO_EMPREGADO TRAB ON TRAB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO AND "
      "TRAB.NU_TIPO_INSCRICAO_ENVIO = EMP.NU_TIPO_INSCRICAO_ENVIO AND TRAB.NU_INSCRICAO_ENVIO = "
      "EMP.NU_INSCRICAO_ENVIO "
      "WHERE ARQ.NU_ARQUIVO = " +
      std::to_string(tipo_) + " AND ARQ.NU_IDENTIFICADOR_ARQUIVO = " + U::SQLTexto(arquivo.Identificador);
  // The inscriptions {1, 2} add " AND (EMP.NU_INSCRICAO_ENVIO = 1 OR EMP.NU_INSCRICAO_ENVIO = 2)".
  // An empty list adds no filter.
  if (!inscricoes.empty()) {
    std::string lista;
    for (int64_t i : inscricoes)
      lista += (lista.empty() ? "" : " OR ") + std::string("EMP.NU_INSCRICAO_ENVIO = ") + U::SQLInteiro64(i);
    sql += " AND (" + lista + ")";
  }
  sql += Ordenacao(tipo_, ordem);
  PResultado r;
  try {
    r = sessao_.AbrirConsulta(sql);
  } catch (const EBancoDados&) {
    return SituacaoRelatorio::ErroBanco;
  }
  if (r->Vazio()) return SituacaoRelatorio::SemDados;
  // An empty protocol makes MontarRescisorio use the "to be sent" title. Every builder prints only
  // the trimmed value.
  const std::string protocolo = texto::Aparar(arquivo.CodigoProtocolo);
  if (tipo_ == 6) {
    MontarReenvio(*r, arquivo.DataEnvio, emissao);
  } else if (tipo_ == 7) {
    MontarSaldo(*r, protocolo, arquivo.DataEnvio, emissao);
  } else {
    MontarRescisorio(*r, protocolo, arquivo.DataEnvio, emissao);
  }
  return SituacaoRelatorio::Pronto;
}

void TRelArquivosEnviados::MontarRescisorio(TResultado& r, const std::string& protocolo, TDataHora envio,
                                            const TEmissao& emissao) {
  relatorio_ = TRelPadraoPaisagem::Montar(protocolo.empty() ? TituloAEnviar : TituloEnviados, emissao);
  TRelPadrao::Linha(relatorio_, "DATA ENVIO: " + F::Data(envio), 8, false);
  TRelPadrao::Linha(relatorio_, "PROTOCOLO: " + FormatarProtocolo(protocolo), 8, false);
  const double largura = relatorio_.LarguraUtil();
  std::string atual;
  bool primeira = true;
  for (r.Primeiro(); !r.Fim(); r.Proximo()) {
    const std::string inscricao = r.Campo("NU_INSCRICAO_ENVIO").AsString();
    // primeira forces a heading for the first row even when its inscription text equals the
    // initial empty atual.
    if (primeira || inscricao != atual) {
      primeira = false;
      atual = inscricao;
      const int tipo = r.Campo("NU_TIPO_INSCRICAO_ENVIO").AsInteger();
      TBanda& g = relatorio_.bandas.emplace_back(11);
      g.repeteNoTopo = true;
      g.Texto(0, 1, 200, 4.5,
              "EMPRESA: " + F::Inscricao(tipo == 1 ? 1 : 2, inscricao, false) + " - " +
                  texto::Aparar(r.Campo("NO_RAZAO_SOCIAL").AsString()),
              8, Alinhamento::Esquerda, true);
      // The employer total sits right-aligned in the width left past the 200 mm of worker columns.
      g.Texto(200, 1, largura - 200, 4.5,
              "TOTAL RECOLHIDO " + U::FormatarValor(r.Campo("VR_TOTAL_RECOLHIDO").AsFloat()), 8, Alinhamento::Direita,
              true);
      g.Titulos(kColunasTrabalhador, 6, kTamanho);
      g.Linha(0, 10.5, largura);
    }
    // An employer row brought by the LEFT JOIN without a worker still gets its heading above, but
    // no detail line.
    if (r.Campo("NO_EMPREGADO").IsNull() && r.Campo("NU_PIS_ENVIO").IsNull()) continue;
    TBanda& d = relatorio_.bandas.emplace_back(kAltura);
    // Each cell is 1 mm narrower than its column, which leaves a gap before the next column.
    d.Texto(0, 0, 89, kAltura, r.Campo("NO_EMPREGADO").AsString(), kTamanho);
    d.Texto(90, 0, 29, kAltura, Pis(r.Campo("NU_PIS_ENVIO").AsString()), kTamanho);
    d.Texto(120, 0, 24, kAltura, F::Data(r.Campo("DT_ADMISSAO_ENVIO").AsData()), kTamanho);
    d.Texto(145, 0, 14, kAltura, Categoria(r.Campo("NU_CATEGORIA_ENVIO").AsString()), kTamanho);
    d.Texto(160, 0, 40, kAltura,
            F::Movimentacao(r.Campo("DT_MOVIMENTACAO").AsData(), r.Campo("CO_MOVIMENTACAO").AsString()), kTamanho);
    // The worker's value has no column title; it sits in the same right-hand strip as the
    // heading's total.
    d.Texto(200, 0, largura - 200, kAltura, U::FormatarValor(r.Campo("VR_RECOLHIDO").AsFloat()), kTamanho,
            Alinhamento::Direita);
    relatorio_.Compactar(d);
  }
}

void TRelArquivosEnviados::MontarSaldo(TResultado& r, const std::string& protocolo, TDataHora envio,
                                       const TEmissao& emissao) {
  relatorio_ = TRelPadraoPaisagem::Montar(TituloSaldo, emissao);
  TRelPadrao::Linha(relatorio_, "DATA ENVIO: " + F::Data(envio), 8, false);
  TRelPadrao::Linha(relatorio_, "PROTOCOLO: " + FormatarProtocolo(protocolo), 8, false);
  const double largura = relatorio_.LarguraUtil();
  std::string atual;
  bool primeira = true;
  for (r.Primeiro(); !r.Fim(); r.Proximo()) {
    const std::string inscricao = r.Campo("NU_INSCRICAO_ENVIO").AsString();
    if (primeira || inscricao != atual) {
      primeira = false;
      atual = inscricao;
      const int tipo = r.Campo("NU_TIPO_INSCRICAO_ENVIO").AsInteger();
      TBanda& g = relatorio_.bandas.emplace_back(11);
      g.repeteNoTopo = true;
      g.Texto(0, 1, largura, 4.5,
              "EMPRESA: " + F::Inscricao(tipo == 1 ? 1 : 2, inscricao, true) + " - " +
                  texto::Aparar(r.Campo("NO_RAZAO_SOCIAL").AsString()),
              8, Alinhamento::Esquerda, true);
      // A balance request shows only the first four columns: name, PIS, admission and category.
      g.Titulos(std::span(kColunasTrabalhador).first(4), 6, kTamanho);
      g.Linha(0, 10.5, largura);
    }
    if (r.Campo("NO_EMPREGADO").IsNull() && r.Campo("NU_PIS_ENVIO").IsNull()) continue;
    TBanda& d = relatorio_.bandas.emplace_back(kAltura);
    d.Texto(0, 0, 89, kAltura, r.Campo("NO_EMPREGADO").AsString(), kTamanho);
    d.Texto(90, 0, 29, kAltura, Pis(r.Campo("NU_PIS_ENVIO").AsString()), kTamanho);
    d.Texto(120, 0, 24, kAltura, F::Data(r.Campo("DT_ADMISSAO_ENVIO").AsData()), kTamanho);
    // The category here goes through F::Digitos with width 2 rather than the Categoria helper.
    d.Texto(145, 0, 14, kAltura, F::Digitos(r.Campo("NU_CATEGORIA_ENVIO").AsString(), 2), kTamanho);
    relatorio_.Compactar(d);
  }
}

void TRelArquivosEnviados::MontarReenvio(TResultado& r, TDataHora envio, const TEmissao& emissao) {
  relatorio_ = TRelPadraoPaisagem::Montar(TituloReenvio, emissao);
  TResponsavel responsavel(sessao_);
  // A failed load and a missing record are treated alike: the responsible line keeps its label
  // with nothing after it.
  const bool temResponsavel = responsavel.CarregarResponsavel() && responsavel.TemRegistro();
  TRelPadrao::Linha(relatorio_,
                    "RESPONSÁVEL: " + (temResponsavel ? F::Inscricao(responsavel.TipoInscricao == 1 ? 1 : 2,
                                                                     responsavel.Inscricao, true) +
                                                            " - " + texto::Aparar(responsavel.RazaoSocial)
                                                      : std::string()),
                    8, false);
  TRelPadrao::Linha(relatorio_, "DATA ENVIO: " + F::Data(envio), 8, false);
  // The column titles go into the page header, 1 mm below its current height. The header then
  // grows to cover them, and the rule is drawn 0.3 mm above its new bottom.
  TBanda& c = relatorio_.cabecalho;
  const double y = c.altura + 1;
  c.Texto(0, y, 40, 4, "INSCRIÇÃO", kTamanho, Alinhamento::Esquerda, true);
  c.Texto(40, y, 100, 4, "CÓDIGO DE BARRAS", kTamanho, Alinhamento::Esquerda, true);
  c.Texto(150, y, 40, 4, "DATA PAGAMENTO", kTamanho, Alinhamento::Esquerda, true);
  c.altura = y + 4.5;
  c.Linha(0, c.altura - 0.3, relatorio_.LarguraUtil());
  // Each key contains "|", so it is never empty, and the first row is always printed.
  std::string anterior;
  for (r.Primeiro(); !r.Fim(); r.Proximo()) {
    // One line per employer row, not one per worker the join brings.
    const std::string chave =
        r.Campo("NU_INSCRICAO_ENVIO").AsString() + "|" + r.Campo("CO_BARRAS_ENVIO_EMPRESA").AsString();
    // Only adjacent duplicates are skipped. The resend order (inscription, then employer send
    // number) keeps one employer's joined worker rows together.
    if (chave == anterior) continue;
    anterior = chave;
    const int tipo = r.Campo("NU_TIPO_INSCRICAO_ENVIO").AsInteger();
    TBanda& d = relatorio_.bandas.emplace_back(kAltura);
    d.Texto(0, 0, 39, kAltura, F::Inscricao(tipo == 1 ? 1 : 2, r.Campo("NU_INSCRICAO_ENVIO").AsString(), true),
            kTamanho);
    d.Texto(40, 0, 109, kAltura, FormatarCodigoBarras(r.Campo("CO_BARRAS_ENVIO_EMPRESA").AsString()), kTamanho);
    d.Texto(150, 0, 39, kAltura, F::Data(r.Campo("DT_RECOLHIMENTO_ENVIO_EMPRESA").AsData()), kTamanho);
    relatorio_.Compactar(d);
  }
}

}  // namespace tuvo
