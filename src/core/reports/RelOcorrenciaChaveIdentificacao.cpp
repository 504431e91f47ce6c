/*
 * Lists the return of an identification-key file. One query joins the file's responsible, company
 * and worker rows, optionally narrowed to given lines, and orders them by the chosen keys. The
 * first row sets the title, the responsible heading and the file's message; the state read there
 * is used for every row. Each change of company line opens a company group. Worker rows that carry
 * a message code add a detail band when the state is "1" or "2". Bloco sizes every message block,
 * and QuebrarMotivos starts each "MOTIVO:" on its own line.
 */
#include "reports/RelOcorrenciaChaveIdentificacao.h"

#include <algorithm>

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
constexpr double kLinha = 3.3;

// Joins the numbers with ", " for an SQL IN list: {3, 7} gives "3, 7", and an empty vector gives
// an empty string.
std::string Lista(const std::vector<int>& v) {
  std::string r;
  for (int i : v) r += (r.empty() ? "" : ", ") + std::to_string(i);
  return r;
}

// A text block of the message: its lines at about 150 characters each.
void Bloco(TBanda& b, double y, double largura, const std::string& texto, int& linhas) {
  // Each newline-separated paragraph takes at least one line, plus one per 150 characters.
  // Paragraphs of 10 and 300 characters give 1 + 2 = 3 lines, or 9.9 mm. The count is written back
  // so the caller can place what follows the block.
  linhas = 0;
  for (const auto& p : texto::Dividir(texto, '\n'))
    linhas += std::max(1, static_cast<int>((texto::ComprimentoUtf8(p) + 149) / 150));
  b.Texto(0, y, largura, linhas * kLinha, texto, kTamanho).quebraLinhas = true;
}

std::string Inscricao(int tipo, const std::string& inscricao) {
  // Any type other than 1 is formatted as type 2.
  return F::Inscricao(tipo == 1 ? 1 : 2, inscricao, true);
}

// The company's identifier is the one its column shows (the guide's): the file
// identifier is the same on every row of a listing.
constexpr TChaveOrdem<OrdemEmpresasChave> kOrdensEmpresas[] = {
    {"inscription", OrdemEmpresasChave::Inscricao, "EMP.NU_INSCRICAO_EMPRESA"},
    {"name", OrdemEmpresasChave::RazaoSocial, "EMP.NO_RAZAO_SOCIAL"},
    {"identifier", OrdemEmpresasChave::Identificador, "EMP.NU_IDENTIFICADOR_GUIA"},
};

constexpr TChaveOrdem<OrdemTrabalhadoresChave> kOrdensTrabalhadores[] = {
    {"pis", OrdemTrabalhadoresChave::Pis, "TRAB.NU_PIS"},
    {"name", OrdemTrabalhadoresChave::Nome, "TRAB.NO_EMPREGADO"},
    {"admission", OrdemTrabalhadoresChave::Admissao, "TRAB.DT_ADMISSAO"},
    {"category", OrdemTrabalhadoresChave::Categoria, "TRAB.NU_CATEGORIA"},
};

// The ORDER BY: the file, the companies (a company's rows together, since a
// group starts at each change of company line), their workers.
std::string Ordenacao(const TOrdemOcorrenciaChave& ordem) {
  std::string r = " ORDER BY RESP.NU_IDENTIFICADOR_ARQUIVO, ";
  if (ordem.empresas) r += TermoOrdem(kOrdensEmpresas, *ordem.empresas) + ", ";
  // The company line always follows the chosen company key, so two companies with equal key values
  // still do not interleave.
  r += "EMP.NU_LINHA_ARQUIVO_EMPRESA, ";
  if (ordem.trabalhadores) r += TermoOrdem(kOrdensTrabalhadores, *ordem.trabalhadores) + ", ";
  // The worker line is the last tiebreak, which gives a fixed order within each company.
  return r + "TRAB.NU_LINHA_ARQUIVO_EMPREGADO";
}

}  // namespace

std::span<const TChaveOrdem<OrdemEmpresasChave>> TRelOcorrenciaChaveIdentificacao::OrdensEmpresas() {
  return kOrdensEmpresas;
}

std::span<const TChaveOrdem<OrdemTrabalhadoresChave>> TRelOcorrenciaChaveIdentificacao::OrdensTrabalhadores() {
  return kOrdensTrabalhadores;
}

std::string TRelOcorrenciaChaveIdentificacao::QuebrarMotivos(const std::string& mensagem) {
  std::string r;
  const std::string maiusculas = texto::Maiusculas(mensagem);
  size_t i = 0;
  while (i < mensagem.size()) {
    // The match is made on an uppercased copy, so "motivo:" is found too. Each occurrence becomes
    // a line break followed by "MOTIVO" without the colon. "Erro motivo: x" becomes "Erro \nMOTIVO
    // x".
    if (maiusculas.compare(i, 7, "MOTIVO:") == 0) {
      r += "\nMOTIVO";
      i += 7;
    } else {
      r += mensagem[i++];
    }
  }
  return r;
}

std::string TRelOcorrenciaChaveIdentificacao::FormatarChave(const std::string& chave) {
  const std::string c = texto::Aparar(chave);
  // A 22-character key gets the mask with a one-digit first group (1+11+8+2). Any other length
  // gets the two-digit mask (2+11+8+2).
  const std::string mascara = c.size() == 22 ? "0-00000000000-00000000-00" : "00-00000000000-00000000-00";
  std::string r;
  size_t i = 0;
  // Copies key characters into the '0' slots with hyphens between groups. "1234567890123456789012"
  // becomes "1-23456789012-34567890-12". A short key stops partway through the mask, and
  // characters beyond the mask are dropped.
  for (char m : mascara) {
    if (i >= c.size()) break;
    r += m == '0' ? c[i++] : m;
  }
  return r;
}

SituacaoRelatorio TRelOcorrenciaChaveIdentificacao::Montar(const std::string& identificador,
                                                           const std::vector<int>& linhasEmpresa,
                                                           const std::vector<int>& linhasTrabalhador,
                                                           const TOrdemOcorrenciaChave& ordem,
                                                           const TEmissao& emissao) {
  const std::string id = U::SQLTexto(texto::Aparar(identificador));
  std::string sql =
      "SELECT RESP.NU_IDENTIFICADOR_ARQUIVO, RESP.NU_TIPO_INSCRICAO_RESPONSA, RESP.NU_INSCRICAO_RESPONSAVEL, "
      "RESP.TS_RETORNO_ARQUIVO, RESP.CO_MENSAGEM, RESP.DE_MENSAGEM, RESP.IC_ESTADO_HMLGO, "
      "TRIM(RESP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL_RESP, EMP.NU_IDENTIFICADOR_GUIA, "
      "EMP.NU_TIPO_INSCRICAO_EMPRESA, EMP.NU_LINHA_ARQUIVO_EMPRESA, "
      "CAST(EMP.NU_INSCRICAO_EMPRESA AS VARCHAR(20)) AS NU_INSCRICAO_EMPRESA, EMP.NU_ESTABELECIMENTO, "
      "TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL_EMP, EMP.CO_MENSAGEM AS CO_MSG_EMP, EMP.DE_MENSAGEM AS "
      "DE_MSG_EMP, TRAB.NU_PIS, TRAB.DT_ADMISSAO, TRAB.SG_BASE_DADOS, TRAB.NU_CATEGORIA, TRAB.NO_EMPREGADO, "
      "TRAB.NU_EMPREGADO, TRAB.CO_SAQUE, TRAB.DT_VALIDADE_GUIA, TRAB.CO_HOMOLOGACAO_TORVI, TRAB.CO_MENSAGEM AS "
      "CO_MSG_TRAB, TRAB.DE_MENSAGEM AS DE_MSG_TRAB, TRAB.CO_MOVIMENTACAO, TRAB.DT_MOVIMENTACAO "
      "FROM ZQMTBG19_RESPONSAVEL_HMLGO RESP "
      "LEFT JOIN ZQMTBG20_EMPRESA_HMLGO EMP ON EMP.NU_IDENTIFICADOR_ARQUIVO = RESP.NU_IDENTIFICADOR_ARQUIVO "
      "LEFT JOIN ZQMTBG21_EMPREGADO_HMLGO TRAB ON TRAB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO AND "
      "TRAB.NU_LINHA_ARQUIVO_EMPRESA = EMP.NU_LINHA_ARQUIVO_EMPRESA WHERE ";
  // With both lists, the listing covers the given worker lines within the last company line only.
  // With company lines alone, it covers those companies. Otherwise, including worker lines given
  // without company lines, it covers the whole file.
  if (!linhasTrabalhador.empty() && !linhasEmpresa.empty())
    sql += "TRAB.NU_LINHA_ARQUIVO_EMPREGADO IN (" + Lista(linhasTrabalhador) +
           ") AND EMP.NU_LINHA_ARQUIVO_EMPRESA = " + std::to_string(linhasEmpresa.back()) +
           " AND RESP.NU_IDENTIFICADOR_ARQUIVO = " + id;
  else if (!linhasEmpresa.empty())
    sql += "EMP.NU_LINHA_ARQUIVO_EMPRESA IN (" + Lista(linhasEmpresa) + ") AND EMP.NU_IDENTIFICADOR_ARQUIVO = " + id;
  else
    sql += "RESP.NU_IDENTIFICADOR_ARQUIVO = " + id;
  sql += Ordenacao(ordem);
  PResultado r;
  try {
    r = sessao_.AbrirConsulta(sql);
  } catch (const EBancoDados&) {
    return SituacaoRelatorio::ErroBanco;
  }
  // An empty result returns SemDados and leaves relatorio_ unchanged.
  if (r->Vazio()) return SituacaoRelatorio::SemDados;
  r->Primeiro();
  const std::string estado = texto::Aparar(r->Campo("IC_ESTADO_HMLGO").AsString());
  // Only state "1" uses the accepted title; every other state uses the rejected one.
  const bool acatadas = estado == "1";
  relatorio_ = TRelPadraoPaisagem::Montar(acatadas ? TituloAcatadas : TituloRejeitadas, emissao);
  const double w = relatorio_.LarguraUtil();
  int linhas = 0;

  TBanda& abertura = relatorio_.bandas.emplace_back(0);
  abertura.Texto(0, 0.5, w, 4.5,
                 "RESPONSÁVEL: " +
                     Inscricao(r->Campo("NU_TIPO_INSCRICAO_RESPONSA").AsInteger(),
                               r->Campo("NU_INSCRICAO_RESPONSAVEL").AsString()) +
                     " - " + r->Campo("NO_RAZAO_SOCIAL_RESP").AsString(),
                 8, Alinhamento::Esquerda, true);
  Bloco(abertura, 5.5, w, QuebrarMotivos(r->Campo("DE_MENSAGEM").AsString()), linhas);
  // The opening band is sized after its message is measured: 2 lines give 6 + 6.6 + 1 = 13.6 mm.
  abertura.altura = 6 + linhas * kLinha + 1;

  bool primeira = true;
  std::string linhaAtual;
  for (; !r->Fim(); r->Proximo()) {
    // Rows where the left join found no company are skipped, so a file without companies shows
    // only the opening band.
    if (r->Campo("NU_LINHA_ARQUIVO_EMPRESA").IsNull()) continue;
    const std::string linhaEmpresa = r->Campo("NU_LINHA_ARQUIVO_EMPRESA").AsString();
    if (primeira || linhaEmpresa != linhaAtual) {
      // The second argument is set for every group after the first, except when the state is "0".
      TBanda& g = relatorio_.bandas.emplace_back(0, !primeira && estado != "0");
      primeira = false;
      linhaAtual = linhaEmpresa;
      g.Texto(0, 1, 70, 4.5,
              "CNPJ/CEI: " + Inscricao(r->Campo("NU_TIPO_INSCRICAO_EMPRESA").AsInteger(),
                                       r->Campo("NU_INSCRICAO_EMPRESA").AsString()),
              8, Alinhamento::Esquerda, true);
      g.Texto(70, 1, 40, 4.5, "CÓD ESTAB: " + r->Campo("NU_ESTABELECIMENTO").AsString(), 8);
      g.Texto(110, 1, 110, 4.5, "RAZAO SOCIAL EMPRESA: " + r->Campo("NO_RAZAO_SOCIAL_EMP").AsString(), 8);
      g.Texto(220, 1, w - 220, 4.5, "IDENTIFICADOR TUVO: " + r->Campo("NU_IDENTIFICADOR_GUIA").AsString(), 8);
      const std::string mensagem = QuebrarMotivos(r->Campo("DE_MSG_EMP").AsString());
      double y = 6;
      // The company's message block and the rule under it appear only when the message is not
      // blank.
      if (!texto::Aparar(mensagem).empty()) {
        Bloco(g, y, w, mensagem, linhas);
        y += linhas * kLinha + 0.5;
        g.Linha(0, y, w);
        y += 1;
      }
      // The error-code heading appears only when the file was not accepted.
      if (!acatadas) {
        g.Texto(0, y, w, 4, "CÓDIGO/MENSAGEM DE ERRO:", kTamanho, Alinhamento::Esquerda, true);
        y += 4;
      }
      g.altura = y + 0.5;
    }
    const std::string codigo = texto::Aparar(r->Campo("CO_MSG_TRAB").AsString());
    // A worker band needs a message code and state "1" or "2". Other states list company groups
    // only.
    if (codigo.empty() || (estado != "1" && estado != "2")) continue;
    TBanda& d = relatorio_.bandas.emplace_back(0);
    d.Texto(0, 0, 110, 4, "NOME DO TRABALHADOR: " + r->Campo("NO_EMPREGADO").AsString(), kTamanho);
    d.Texto(110, 0, 50, 4, "PIS /PASEP/NIT: " + U::FormatarPIS(r->Campo("NU_PIS").AsString()), kTamanho);
    d.Texto(160, 0, 50, 4, "CÓD. TRABALHADOR: " + r->Campo("NU_EMPREGADO").AsString(), kTamanho);
    d.Texto(210, 0, w - 210, 4, "DATA ADMISSÃO: " + F::Data(r->Campo("DT_ADMISSAO").AsData()), kTamanho);
    d.Texto(0, 4, 50, 4, "CÓD. CATEGORIA: " + F::Digitos(r->Campo("NU_CATEGORIA").AsString(), 2), kTamanho);
    d.Texto(50, 4, 40, 4, "COD. SAQUE: " + r->Campo("CO_SAQUE").AsString(), kTamanho);
    d.Texto(90, 4, 70, 4,
            "DATA/COD.MOVIM: " +
                F::Movimentacao(r->Campo("DT_MOVIMENTACAO").AsData(), r->Campo("CO_MOVIMENTACAO").AsString()),
            kTamanho);
    d.Texto(160, 4, 50, 4, "BASE DOMICILIO : " + r->Campo("SG_BASE_DADOS").AsString(), kTamanho);
    double y = 8;
    // Only accepted files show the formatted key and the expected payment date, which pushes the
    // message down 4 mm.
    if (estado == "1") {
      d.Texto(0, y, 110, 4, "CHAVE IDENTIFICAÇÃO: " + FormatarChave(r->Campo("CO_HOMOLOGACAO_TORVI").AsString()),
              kTamanho);
      d.Texto(110, y, 80, 4, "DATA PREV. PAGTO: " + F::Data(r->Campo("DT_VALIDADE_GUIA").AsData()), kTamanho);
      y += 4;
    }
    const std::string mensagem =
        estado == "1" ? r->Campo("DE_MSG_TRAB").AsString() : codigo + " / " + r->Campo("DE_MSG_TRAB").AsString();
    Bloco(d, y, w, QuebrarMotivos(mensagem), linhas);
    // An accepted row with a one-line message is 8 + 4 + 3.3 + 1.5 = 16.8 mm high.
    d.altura = y + linhas * kLinha + 1.5;
  }
  return SituacaoRelatorio::Pronto;
}

}  // namespace tuvo
