/*
 * Builds the landscape listing of the confirmed cadastral changes from one query that joins each
 * change to its employer and to the worker with the same PIS, keeps only rows confirmed with 'S'
 * and orders them by inscription, then worker name. Montar returns ErroBanco when the query throws
 * and SemDados when it brings no row. Otherwise it walks the rows once, adding a group heading
 * band each time the employer heading text changes, and one detail band per change.
 */
#include "reports/RelAlteracaoCadastral.h"

#include <string>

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

// Each column is its left edge, its width and its title; each starts where the previous one ends,
// so the five span 0 to 277.
constexpr TColunaListagem kColunas[] = {
    {0, 65, "EMPREGADO"},
    {65, 75, "CONTEÚDO ALTERADO"},
    {140, 60, "NOVO CONTEÚDO DO CAMPO"},
    {200, 25, "PIS/PASEP"},
    {225, 52, "CÓDIGO DO EMPREGADO NA TORVI"},
};

constexpr const char* kConsulta =
    "SELECT EMP.NO_RAZAO_SOCIAL, TRAB.NO_EMPREGADO AS DE_CONTEUDO_NOVO, AC.NU_TIPO_INSO_EMPRA, AC.NU_INSCRICAO, "
    "AC.NU_PIS, AC.NU_CATEGORIA, AC.DT_ADMISSAO_VINCULO, AC.NU_TIPO_ALTERACAO, AC.DE_CONTEUDO_ANTERIOR, "
    "AC.IC_CONFIRMACAO, CAST(AC.NU_EMPRESA_TORVI_ALT_CADASTRAL AS VARCHAR(20)) AS NU_EMPRESA_TORVI, "
    "CAST(AC.NU_EMPREGADO_TORVI_ALT_CDSTL AS VARCHAR(20)) AS NU_EMPREGADO_TORVI "
    "FROM ZQMTBG05_ALTERACAO_CADASTRAL AC "
    "JOIN ZQMTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = AC.NU_TIPO_INSO_EMPRA AND EMP.NU_INSCRICAO = "
    "AC.NU_INSCRICAO "
    "JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = AC.NU_PIS "
    "WHERE AC.IC_CONFIRMACAO = 'S' ORDER BY AC.NU_INSCRICAO, TRAB.NO_EMPREGADO";

}  // namespace

SituacaoRelatorio TRelAlteracaoCadastral::Montar(const TEmissao& emissao) {
  PResultado r;
  try {
    r = sessao_.AbrirConsulta(kConsulta);
  } catch (const EBancoDados&) {
    return SituacaoRelatorio::ErroBanco;
  }
  if (r->Vazio()) return SituacaoRelatorio::SemDados;
  relatorio_ = TRelPadraoPaisagem::Montar(Titulo, emissao);
  const double largura = relatorio_.LarguraUtil();
  std::string cabecalhoAtual;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const int tipo = r->Campo("NU_TIPO_INSO_EMPRA").AsInteger();
    // Any inscription type other than 1 is printed as type 2. The heading text also serves as the
    // group key. Rows of one employer are adjacent because the query orders by NU_INSCRICAO.
    const std::string cabecalho =
        "EMPRESA: " + F::Inscricao(tipo == 1 ? 1 : 2, std::to_string(r->Campo("NU_INSCRICAO").AsInt64()), true) +
        " - " + texto::Aparar(r->Campo("NO_RAZAO_SOCIAL").AsString());
    // cabecalhoAtual starts empty and every heading begins with "EMPRESA: ", so the first row
    // always opens a group.
    if (cabecalho != cabecalhoAtual) {
      TBanda& g = relatorio_.bandas.emplace_back(15.5, true);
      g.repeteNoTopo = true;
      g.Texto(0, 0.5, largura, 4.5, cabecalho, 8, Alinhamento::Esquerda, true);
      g.Texto(0, 5, largura, 4.5,
              "CÓDIGO DA EMPRESA NA TORVI: " + F::Digitos(r->Campo("NU_EMPRESA_TORVI").AsString(), 14), 8);
      g.Titulos(kColunas, 10.5, kTamanho);
      g.Linha(0, 15, largura);
      cabecalhoAtual = cabecalho;
    }
    // The query aliases the worker's registered name as DE_CONTEUDO_NOVO, so that one value fills
    // both the employee column and the new-content column.
    const std::string nome = r->Campo("DE_CONTEUDO_NOVO").AsString();
    const std::string valores[] = {
        nome,
        r->Campo("DE_CONTEUDO_ANTERIOR").AsString(),
        nome,
        U::FormatarPIS(std::to_string(r->Campo("NU_PIS").AsInt64())),
        F::Digitos(r->Campo("NU_EMPREGADO_TORVI").AsString(), 11),
    };
    TBanda& d = relatorio_.bandas.emplace_back(kAltura);
    d.Celulas(kColunas, valores, 0, kAltura, kTamanho);
    relatorio_.Compactar(d);
  }
  return SituacaoRelatorio::Pronto;
}

}  // namespace tuvo
