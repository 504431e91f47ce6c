/*
 * Maps rows of ZQMTBG21_EMPREGADO_HMLGO to the public fields of TEmpregadoHmlgo and writes them
 * back. Inicializar resets the fields and sets the SELECT pieces that the loads extend with their
 * own WHERE clauses. CarregarCampos copies the current row into the fields after the base class
 * has read it. Incluir binds the fields in the insert's column order, and LocalizarLinha moves
 * within the result of an earlier CarregarPorEmpresa.
 */
#include "records/EmpregadoHmlgo.h"

#include "base/Texto.h"
#include "persistence/IbxUtils.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;
namespace P = parametros;

namespace {

// There is one placeholder per column, and Incluir must bind in this order, where
// NU_ESTABELECIMENTO precedes NU_LINHA_ARQUIVO_EMPRESA, the reverse of the SELECT list.
constexpr const char* kInclusao =
    "INSERT INTO ZQMTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_IDENTIFICADOR_GUIA, NU_ESTABELECIMENTO, "
    "NU_LINHA_ARQUIVO_EMPRESA, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NU_EMPREGADO, NU_LINHA_ARQUIVO_EMPREGADO, "
    "NO_EMPREGADO, CO_SAQUE, DT_VALIDADE_GUIA, CO_HOMOLOGACAO_TORVI, SG_BASE_DADOS, CO_MENSAGEM, DE_MENSAGEM, "
    "CO_MOVIMENTACAO, DT_MOVIMENTACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

}  // namespace

// The qualified call runs this class's own Inicializar, so the fields and SELECT pieces are set
// before any load.
TEmpregadoHmlgo::TEmpregadoHmlgo(TIbxUtils& sessao) : TNegocio(sessao) { TEmpregadoHmlgo::Inicializar(); }

TEmpregadoHmlgo::~TEmpregadoHmlgo() = default;

// Sets every field to its empty value (0, DataNula or an empty string) and rebuilds the SELECT;
// the TRAB alias is what the WHERE clauses of CarregarPorEmpresa and CarregarPorPis refer to.
void TEmpregadoHmlgo::Inicializar() {
  CodigoErro.clear();
  Identificador.clear();
  IdentificadorGuia = Estabelecimento = Pis = CodigoEmpregado = 0;
  LinhaEmpresa = LinhaEmpregado = Categoria = 0;
  DataAdmissao = DataValidadeGuia = DataMovimentacao = DataNula;
  Nome.clear();
  CodigoSaque.clear();
  ChaveIdentificacao.clear();
  BaseDados.clear();
  CodigoMensagem.clear();
  DescricaoMensagem.clear();
  CodigoMovimentacao.clear();
  SelectCampos =
      "SELECT TRAB.NU_IDENTIFICADOR_ARQUIVO, TRAB.NU_IDENTIFICADOR_GUIA, TRAB.NU_LINHA_ARQUIVO_EMPRESA, "
      "TRAB.NU_ESTABELECIMENTO, TRAB.NU_PIS, TRAB.DT_ADMISSAO, TRAB.NU_CATEGORIA, TRAB.NU_EMPREGADO, "
      "TRAB.NU_LINHA_ARQUIVO_EMPREGADO, TRAB.NO_EMPREGADO, TRAB.CO_SAQUE, TRAB.DT_VALIDADE_GUIA, "
      "TRAB.CO_HOMOLOGACAO_TORVI, TRAB.SG_BASE_DADOS, TRAB.CO_MENSAGEM, TRAB.DE_MENSAGEM, TRAB.CO_MOVIMENTACAO, "
      "TRAB.DT_MOVIMENTACAO ";
  SelectTabelas = "FROM ZQMTBG21_EMPREGADO_HMLGO TRAB ";
}

// Reads the base fields first, then each column by name; only the file identifier passes through
// texto::Aparar.
void TEmpregadoHmlgo::CarregarCampos() {
  TNegocio::CarregarCampos();
  Identificador = texto::Aparar(Campo("NU_IDENTIFICADOR_ARQUIVO").AsString());
  IdentificadorGuia = Campo("NU_IDENTIFICADOR_GUIA").AsInt64();
  Estabelecimento = Campo("NU_ESTABELECIMENTO").AsInt64();
  LinhaEmpresa = Campo("NU_LINHA_ARQUIVO_EMPRESA").AsInteger();
  Pis = Campo("NU_PIS").AsInt64();
  DataAdmissao = Campo("DT_ADMISSAO").AsData();
  Categoria = Campo("NU_CATEGORIA").AsInteger();
  CodigoEmpregado = Campo("NU_EMPREGADO").AsInt64();
  LinhaEmpregado = Campo("NU_LINHA_ARQUIVO_EMPREGADO").AsInteger();
  Nome = Campo("NO_EMPREGADO").AsString();
  CodigoSaque = Campo("CO_SAQUE").AsString();
  DataValidadeGuia = Campo("DT_VALIDADE_GUIA").AsData();
  ChaveIdentificacao = Campo("CO_HOMOLOGACAO_TORVI").AsString();
  BaseDados = Campo("SG_BASE_DADOS").AsString();
  CodigoMensagem = Campo("CO_MENSAGEM").AsString();
  DescricaoMensagem = Campo("DE_MENSAGEM").AsString();
  CodigoMovimentacao = Campo("CO_MOVIMENTACAO").AsString();
  DataMovimentacao = Campo("DT_MOVIMENTACAO").AsData();
}

// No FalhaBanco mode is passed here, unlike TEmpresaHmlgo::Incluir, so ProtegerBanco's default
// handling decides the result.
bool TEmpregadoHmlgo::Incluir() {
  CodigoErro.clear();
  return ProtegerBanco([&] {
    Sessao().ExecutarParametros(
        kInclusao, {P::TextoExato(Identificador), P::InteiroOuNulo(IdentificadorGuia), P::Inteiro(Estabelecimento),
                    P::InteiroOuNulo(LinhaEmpresa), P::InteiroOuNulo(Pis), P::Data(DataAdmissao),
                    P::InteiroOuNulo(Categoria), P::InteiroOuNulo(CodigoEmpregado), P::InteiroOuNulo(LinhaEmpregado),
                    P::TextoExato(Nome), P::TextoExato(CodigoSaque), P::Data(DataValidadeGuia),
                    P::TextoExato(ChaveIdentificacao), P::TextoExato(BaseDados), P::TextoExato(CodigoMensagem),
                    P::TextoExato(DescricaoMensagem), P::TextoExato(CodigoMovimentacao), P::Data(DataMovimentacao)});
  });
}

void TEmpregadoHmlgo::CarregarPorEmpresa(const std::string& identificador, int linhaEmpresa) {
  CodigoErro.clear();
  const std::string linha = linhaEmpresa == 0 ? "IS NULL" : "= " + std::to_string(linhaEmpresa);
  // Rows come ordered by worker line, with the identifier trimmed and quoted through U::SQLTexto.
  CarregarSQL(
      SelectCompleto("WHERE TRAB.NU_IDENTIFICADOR_ARQUIVO = " + U::SQLTexto(texto::Aparar(identificador)) +
                     " AND TRAB.NU_LINHA_ARQUIVO_EMPRESA " + linha + " ORDER BY TRAB.NU_LINHA_ARQUIVO_EMPREGADO"),
      FalhaBanco::Relancar);
}

bool TEmpregadoHmlgo::LocalizarLinha(int linha) {
  // Returns false before searching when the line is negative or nothing is loaded; Localizar
  // compares the column with the line's decimal text.
  if (linha < 0 || !TemRegistro()) return false;
  return Localizar("NU_LINHA_ARQUIVO_EMPREGADO", std::to_string(linha));
}

bool TEmpregadoHmlgo::CarregarPorPis(const std::string& pis) {
  CodigoErro.clear();
  // The PIS goes through U::TextoParaInt64 and std::to_string, so only a decimal integer reaches
  // the SQL and never the caller's text; the result is true only when the load succeeded and
  // returned a row.
  return CarregarSQL(SelectCompleto("WHERE TRAB.NU_PIS = " + std::to_string(U::TextoParaInt64(pis)))) && TemRegistro();
}

}  // namespace tuvo
