/*
 * Maps rows of ZQMTBG20_EMPRESA_HMLGO to TEmpresaHmlgo and ties each employer to its worker rows
 * in ZQMTBG21_EMPREGADO_HMLGO. The loads extend the SELECT set by Inicializar, and CarregarCampos
 * fills the fields from the current row. LocalizarLinha moves within a loaded result by file and
 * line. ExcluirLinha deletes the workers before their employer inside one TTransacaoNegocio.
 * Trabalhadores creates a TEmpregadoHmlgo on the same session, keyed by the current Identificador
 * and LinhaEmpresa, and Limpar drops it.
 */
#include "records/EmpresaHmlgo.h"

#include "base/Texto.h"
#include "domain/TransacaoNegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"
#include "records/EmpregadoHmlgo.h"
#include "records/Protocolo.h"

namespace tuvo {

using U = TUtilitarios;
namespace P = parametros;

namespace {

// There is one placeholder per column, and Incluir binds in this order, where the employer line
// precedes the guide identifier, unlike the SELECT list.
constexpr const char* kInclusao =
    "INSERT INTO ZQMTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, NU_IDENTIFICADOR_GUIA, "
    "NU_ESTABELECIMENTO, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_MENSAGEM, DE_MENSAGEM) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

}  // namespace

TEmpresaHmlgo::TEmpresaHmlgo(TIbxUtils& sessao) : TNegocio(sessao) { TEmpresaHmlgo::Inicializar(); }

TEmpresaHmlgo::~TEmpresaHmlgo() = default;

void TEmpresaHmlgo::Inicializar() {
  CodigoErro.clear();
  Identificador.clear();
  LinhaEmpresa = 0;
  IdentificadorGuia = Estabelecimento = Inscricao = 0;
  TipoInscricao = 0;
  RazaoSocial.clear();
  CodigoMensagem.clear();
  DescricaoMensagem.clear();
  // NO_RAZAO_SOCIAL is trimmed in SQL and aliased back to its own name, so CarregarCampos reads it
  // without calling Aparar; the EMP alias is used by the WHERE clauses below.
  SelectCampos =
      "SELECT EMP.NU_IDENTIFICADOR_ARQUIVO, EMP.NU_IDENTIFICADOR_GUIA, EMP.NU_ESTABELECIMENTO, "
      "EMP.NU_LINHA_ARQUIVO_EMPRESA, EMP.NU_TIPO_INSCRICAO_EMPRESA, EMP.NU_INSCRICAO_EMPRESA, "
      "TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, EMP.CO_MENSAGEM, EMP.DE_MENSAGEM ";
  SelectTabelas = "FROM ZQMTBG20_EMPRESA_HMLGO EMP ";
}

// After this, the next Trabalhadores call creates and loads a fresh object for whichever employer
// is current at that time.
void TEmpresaHmlgo::Limpar() { trabalhadores_.reset(); }

void TEmpresaHmlgo::CarregarCampos() {
  TNegocio::CarregarCampos();
  Identificador = texto::Aparar(Campo("NU_IDENTIFICADOR_ARQUIVO").AsString());
  LinhaEmpresa = Campo("NU_LINHA_ARQUIVO_EMPRESA").AsInteger();
  IdentificadorGuia = Campo("NU_IDENTIFICADOR_GUIA").AsInt64();
  Estabelecimento = Campo("NU_ESTABELECIMENTO").AsInt64();
  TipoInscricao = Campo("NU_TIPO_INSCRICAO_EMPRESA").AsInteger();
  Inscricao = Campo("NU_INSCRICAO_EMPRESA").AsInt64();
  RazaoSocial = Campo("NO_RAZAO_SOCIAL").AsString();
  CodigoMensagem = Campo("CO_MENSAGEM").AsString();
  DescricaoMensagem = Campo("DE_MENSAGEM").AsString();
}

bool TEmpresaHmlgo::Incluir() {
  CodigoErro.clear();
  // Every numeric column, the employer line included, goes through InteiroOuNulo, in kInclusao's
  // column order.
  return ProtegerBanco(
      [&] {
        Sessao().ExecutarParametros(
            kInclusao,
            {P::TextoExato(Identificador), P::InteiroOuNulo(LinhaEmpresa), P::InteiroOuNulo(IdentificadorGuia),
             P::InteiroOuNulo(Estabelecimento), P::InteiroOuNulo(TipoInscricao), P::InteiroOuNulo(Inscricao),
             P::TextoExato(RazaoSocial), P::TextoExato(CodigoMensagem), P::TextoExato(DescricaoMensagem)});
      },
      FalhaBanco::Relancar);
}

void TEmpresaHmlgo::CarregarPorIdentificador(const std::string& identificador) {
  CodigoErro.clear();
  // The identifier is trimmed and quoted through U::SQLTexto, and the rows come ordered by
  // employer line.
  CarregarSQL(SelectCompleto("WHERE EMP.NU_IDENTIFICADOR_ARQUIVO = " + U::SQLTexto(texto::Aparar(identificador)) +
                             " ORDER BY EMP.NU_LINHA_ARQUIVO_EMPRESA"),
              FalhaBanco::Relancar);
}

bool TEmpresaHmlgo::LocalizarLinha(const std::string& identificador, int linha) {
  if (!TemRegistro()) return false;
  // Both key columns are matched together, with the identifier trimmed as CarregarCampos trims it;
  // the comma expression runs CarregarCampos only after a match and still yields true.
  return Dados().Localizar({"NU_IDENTIFICADOR_ARQUIVO", "NU_LINHA_ARQUIVO_EMPRESA"},
                           {texto::Aparar(identificador), std::to_string(linha)}) &&
         (CarregarCampos(), true);
}

bool TEmpresaHmlgo::ExcluirLinha(int linha) {
  // The key comes from the current Identificador, not from an argument, so the employer must be
  // loaded or set first.
  const P::TParametro id = P::Chave(Identificador, TProtocolo::TamanhoIdentificador);
  int64_t linhas = 0;
  CodigoErro.clear();
  // An employer stored without a line (0) is matched by its NULL.
  const std::string condicao =
      linha == 0 ? " AND NU_LINHA_ARQUIVO_EMPRESA IS NULL" : " AND NU_LINHA_ARQUIVO_EMPRESA = ?";
  std::vector<P::TParametro> valores{id};
  if (linha != 0) valores.push_back(P::Inteiro(linha));
  ProtegerBanco(
      [&] {
        // No cascade: the employer's workers go with it.
        TTransacaoNegocio unidade(Sessao());
        // Workers go first, matched by the same file identifier and employer line columns.
        Sessao().ExecutarParametros(
            "DELETE FROM ZQMTBG21_EMPREGADO_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ?" + condicao, valores);
        // Only the employer delete's row count is kept, so workers deleted without a stored
        // employer still give false.
        linhas = Sessao().ExecutarParametros(
            "DELETE FROM ZQMTBG20_EMPRESA_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ?" + condicao, valores);
        // Confirmar is reached only after both deletes succeed; an exception skips it.
        unidade.Confirmar();
      },
      FalhaBanco::Relancar);
  return linhas > 0;
}

TEmpregadoHmlgo& TEmpresaHmlgo::Trabalhadores() {
  // Created once per object; with CarregaRelacionados false it stays unloaded. It keeps the
  // employer that was current at first access until Limpar resets it.
  if (!trabalhadores_) {
    trabalhadores_ = std::make_unique<TEmpregadoHmlgo>(Sessao());
    if (CarregaRelacionados) trabalhadores_->CarregarPorEmpresa(Identificador, LinhaEmpresa);
  }
  return *trabalhadores_;
}

}  // namespace tuvo
