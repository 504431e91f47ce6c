/*
 * Lays out a load's inconsistency listing on a landscape page. Montar hands MontarDe a walker that
 * streams the stored rows of one file kind. MontarDe builds the page header on the first row,
 * opens a company group each time the employer inscription changes, and adds one detail band per
 * row. Row values live in the TInconsistencia object, which the walker refreshes before each
 * callback. The closing subclass reuses MontarDe with its own walker and a given responsible
 * label. relatorio_ is replaced only when at least one row was laid out and no database error
 * occurred.
 */
#include "reports/RelInconsistencia.h"

#include <algorithm>
#include <utility>

#include "base/Texto.h"
#include "domain/EdicaoIndices.h"
#include "domain/Inconsistencia.h"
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
constexpr double kLinha = 3.3;  // mm per printed line at 7 points

// Columns of the landscape page (277 mm): x, width, heading. Each heading is
// printed whole at 7 points bold ("LINHA DO ERRO" takes 22.1 mm); the values
// fit their cells (a formatted PIS takes 19.7 mm, a date 14.2 mm).
constexpr TColunaListagem kRegistro{0, 15, "REGISTRO"};
constexpr TColunaListagem kConteudo{15, 45, "CONTEÚDO DO CAMPO"};
constexpr TColunaListagem kLinhaErro{61, 23, "LINHA DO ERRO"};
constexpr TColunaListagem kDescricao{85, 98, "CÓDIGO - DESCRIÇÃO DO ERRO"};
constexpr TColunaListagem kTrabalhador{184, 45, "TRABALHADOR"};
constexpr TColunaListagem kPis{229, 22, "PIS/PASEP"};
constexpr TColunaListagem kAdmissao{251, 17, "ADMISSÃO"};
constexpr TColunaListagem kCategoria{268, 9, "CAT"};

// Lines the description takes at about 64 characters a line, at most four.
int LinhasDescricao(const std::string& texto) {
  // Rounds the character count up to whole 64-character lines. For example, 130 characters gives
  // (130+63)/64 = 3. An empty text gives 0, which is raised to 1; 300 characters gives 5, which is
  // capped at 4.
  const size_t n = texto::ComprimentoUtf8(texto);
  return std::clamp(static_cast<int>((n + 63) / 64), 1, 4);
}

// An inscription of the listing's rows: CNPJ for type "1", 12 digits for "2",
// as stored for any other (cnpjOutros: CNPJ also for any other).
std::string InscricaoLinha(const std::string& tipo, const std::string& inscricao, bool cnpjOutros) {
  const std::string t = texto::Aparar(tipo);
  // With cnpjOutros set, every type except "2" is formatted as a CNPJ; type " 3 " becomes a CNPJ.
  // Without it, that type falls through and prints trimmed as stored.
  if (t == "1" || (cnpjOutros && t != "2")) return F::Inscricao(1, inscricao, true);
  if (t == "2") return F::Inscricao(2, inscricao, true);
  return texto::Aparar(inscricao);
}

}  // namespace

TRelInconsistencia::TRelInconsistencia(TIbxUtils& sessao) : sessao_(sessao) {}

TRelInconsistencia::~TRelInconsistencia() = default;

std::string TRelInconsistencia::TextoTipoArquivo(int tipoArquivo) {
  switch (tipoArquivo) {
    case 1:
      return "FOLHA DE PAGAMENTO";
    case 2:
      return "ARQUIVO SALDO RESCISÓRIO";
    case 4:
      return "ARQUIVO GUIAS PARA RECOLHIMENTO";
    case 5:
      return "ARQUIVO GUIAS PROCESSADAS";
    default:
      return {};
  }
}

std::string TRelInconsistencia::DescricaoErro(int numero, const std::string& texto, const std::string& conteudo,
                                              bool fechamento, const TProrata& prorata) {
  std::string descricao = texto;
  // Message 201 differs by listing: the closing appends the long range directly, while the load
  // replaces only the first "&" with the short range.
  if (numero == 201) {
    if (fechamento) {
      descricao += prorata.faixaLonga;
    } else {
      const size_t p = descricao.find('&');
      if (p != std::string::npos)
        descricao.replace(p, 1, prorata.faixaCurta);
      else
        descricao += " " + prorata.faixaCurta;
    }
  } else if (numero == 372 && !fechamento) {
    const std::string c = texto::Aparar(conteudo);
    // Takes the trimmed content's first two characters as the month and up to four more as the
    // year. "122023" gives "12/2023", "12" gives "12/", and an empty content gives just "/".
    const std::string mesAno = c.substr(0, std::min<size_t>(c.size(), 2)) + "/" + (c.size() > 2 ? c.substr(2, 4) : "");
    descricao = U::SubstituirVarios(descricao, "&", {mesAno, F::Data(prorata.dataEdital)}, false);
  }
  return std::to_string(numero) + " - " + descricao;
}

std::string TRelInconsistencia::CabecalhoEmpresa(const std::string& tipo, const std::string& inscricao,
                                                 const std::string& nome) {
  // A blank inscription yields an empty heading, and the caller then adds a zero-height group
  // band.
  if (texto::Aparar(inscricao).empty()) return {};
  // Passes cnpjOutros as true, so company headings show a CNPJ for any type but "2". The load's
  // responsible label passes false.
  std::string r = "EMPRESA: " + InscricaoLinha(tipo, inscricao, true);
  if (!texto::Aparar(nome).empty()) r += " - " + texto::Aparar(nome);
  return r;
}

SituacaoRelatorio TRelInconsistencia::Montar(int tipoArquivo, const TEmissao& emissao) {
  TInconsistencia lista(sessao_);
  // Read row by row: a load of 50,000 inconsistencies is laid out without
  // holding its rows.
  return MontarDe(
      lista, [&](const std::function<void()>& linha) { lista.PercorrerListagem(std::to_string(tipoArquivo), linha); },
      false, Titulo, TextoTipoArquivo(tipoArquivo), {}, emissao);
}

SituacaoRelatorio TRelInconsistencia::MontarDe(TInconsistencia& lista, const TPercorrer& percorrer, bool fechamento,
                                               const std::string& titulo, const std::string& textoTipo,
                                               const std::string& responsavel, const TEmissao& emissao) {
  // The pro-rata ranges are read before any layout, so a database error here returns ErroBanco
  // with nothing built.
  TProrata prorata;
  try {
    prorata.faixaCurta = TEdicaoIndices::FaixaProrata(sessao_, true);
    prorata.faixaLonga = TEdicaoIndices::FaixaProrata(sessao_, false);
  } catch (const EBancoDados&) {
    return SituacaoRelatorio::ErroBanco;
  }
  prorata.dataEdital = sessao_.Datas().EditalProrata;

  // Built in a local object so that an error or an empty walk leaves the previous relatorio_
  // unchanged.
  TRelatorio relatorio;
  // The page header, when the first row is known (the loads take the
  // responsible from it).
  auto cabecalho = [&] {
    // Runs from inside the first row's callback, because for the loads the responsible's type,
    // inscription and name are read from that current row.
    relatorio = TRelPadraoPaisagem::Montar(titulo, emissao);
    TRelPadrao::Linha(relatorio, textoTipo);
    const std::string rotulo =
        fechamento
            ? responsavel
            : "RESPONSÁVEL: " + InscricaoLinha(lista.TipoInscricaoResponsavel, lista.InscricaoResponsavel, false) +
                  " - " + texto::Aparar(lista.RazaoSocialResponsavel);
    TRelPadrao::Linha(relatorio, rotulo);
    TBanda& c = relatorio.cabecalho;
    // Column titles go 1 mm below whatever height the standard header and the two text lines left.
    // The band then grows by 4.5 mm, and its rule sits 0.3 mm above the new bottom.
    const double yTitulos = c.altura + 1;
    for (const TColunaListagem& col :
         {kRegistro, kConteudo, kLinhaErro, kDescricao, kTrabalhador, kPis, kAdmissao, kCategoria}) {
      // The closing listing has no record or error-line columns, so their headings are skipped.
      // The cells are also left unfilled further down.
      if (fechamento && (col.titulo == kRegistro.titulo || col.titulo == kLinhaErro.titulo)) continue;
      c.Texto(col.x, yTitulos, col.largura, 4, col.titulo, kTamanho, Alinhamento::Esquerda, true);
    }
    c.altura = yTitulos + 4.5;
    c.Linha(0, c.altura - 0.3, relatorio.LarguraUtil());
  };

  std::string empresaAtual;
  bool primeira = true;
  auto linha = [&] {
    if (primeira) cabecalho();
    const std::string inscricao = texto::Aparar(lista.InscricaoEmpresa);
    // The comparison uses the trimmed inscription of the previous row only. A company whose rows
    // come back after another company's rows therefore gets a second group.
    if (primeira || inscricao != empresaAtual) {
      const std::string cabecalhoEmpresa =
          CabecalhoEmpresa(lista.TipoInscricaoEmpresa, lista.InscricaoEmpresa, lista.RazaoSocialEmpresa);
      TBanda& grupo = relatorio.bandas.emplace_back(cabecalhoEmpresa.empty() ? 0 : 6);
      grupo.repeteNoTopo = true;
      if (!cabecalhoEmpresa.empty())
        grupo.Texto(0, 1, relatorio.LarguraUtil(), 4.5, cabecalhoEmpresa, 8, Alinhamento::Esquerda, true);
      empresaAtual = inscricao;
      primeira = false;
    }
    const std::string descricao =
        DescricaoErro(lista.NumeroMensagem, lista.DescricaoMensagem, lista.Conteudo, fechamento, prorata);
    const int linhas = LinhasDescricao(descricao);
    // The band height follows the description's line count: 2 lines give 2 × 3.3 + 0.7 = 7.3 mm.
    TBanda& d = relatorio.bandas.emplace_back(linhas * kLinha + 0.7);
    auto celula = [&](const TColunaListagem& col, const std::string& valor) {
      // Each cell is one line high and 1 mm narrower than its column, which leaves a gap before
      // the next column.
      d.Texto(col.x, 0.2, col.largura - 1, kLinha, valor, kTamanho);
    };
    const std::string conteudo = texto::ApararDireita(lista.Conteudo);
    if (!fechamento) {
      celula(kRegistro, lista.CodigoRegistro);
      celula(kLinhaErro, texto::CompletarZeros(lista.LinhaErro, 5));
    }
    // Content that trims to "30/12/1899" prints as "00000000". Any other content prints
    // right-trimmed.
    celula(kConteudo, texto::Aparar(conteudo) == "30/12/1899" ? "00000000" : conteudo);
    d.Texto(kDescricao.x, 0.2, kDescricao.largura - 1, linhas * kLinha, descricao, kTamanho).quebraLinhas = true;
    celula(kTrabalhador, lista.NomeEmpregado);
    const std::string pis = texto::Aparar(lista.Pis);
    // A blank PIS or "0" prints empty. An all-digit value is formatted; anything else prints as
    // stored.
    celula(kPis, pis.empty() || pis == "0" ? std::string() : (U::SoDigitos(pis) ? U::FormatarPIS(pis) : pis));
    celula(kAdmissao, lista.DataAdmissao);
    celula(kCategoria, lista.Categoria);
    relatorio.Compactar(d);
  };
  try {
    percorrer(linha);
  } catch (const EBancoDados&) {
    return SituacaoRelatorio::ErroBanco;
  }
  // If primeira is still true, the walker never called back, so nothing was stored for the
  // listing.
  if (primeira) return SituacaoRelatorio::SemDados;
  relatorio_ = std::move(relatorio);
  return SituacaoRelatorio::Pronto;
}

}  // namespace tuvo
