/*
 * Reads and writes the pending registration changes of employment links
 * (ZQMTBG05_ALTERACAO_CADASTRAL), holding every key column as text. Every number reaches SQL
 * through SQLNumeroTexto, as its digits or NULL. Confirmar applies the user's decision on a name
 * change: it either adopts the given name or confirms the bank record carrying that name. Both
 * branches run as one business transaction. The worker record is built on demand and released by
 * Limpar.
 */
#include "domain/AlteracaoCadastral.h"

#include "base/Texto.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// A number held as text: its digits, never the text as typed, so that a stray
// character (a file field, a screen) cannot leave the literal; NULL for a text
// that is blank or not a whole number (an insert then fails on the NOT NULL key,
// a condition matches nothing).
std::string SQLNumeroTexto(const std::string& valor) {
  const std::string t = texto::Aparar(valor);
  // " 123 " gives "123", while "12a" and a blank text give NULL.
  if (t.empty() || !U::SoDigitos(t)) return "NULL";
  return t;
}

// "<coluna> = n", or IS NULL for a blank text (a row written without the value).
std::string Igual(const std::string& coluna, const std::string& valor) {
  // A non-blank text that is not a number gives "= NULL", which matches no row.
  if (texto::Aparar(valor).empty()) return coluna + " IS NULL";
  return coluna + " = " + SQLNumeroTexto(valor);
}

// Trimmed and upper-cased with accents, so "  joão " and "JOÃO" compare equal.
std::string NomeComparavel(const std::string& nome) { return texto::MaiusculasAcentos(texto::Aparar(nome)); }

}  // namespace

// The qualified calls run this class's own Inicializar and Limpar.
TAlteracaoCadastral::TAlteracaoCadastral(TIbxUtils& sessao) : TNegocio(sessao) { TAlteracaoCadastral::Inicializar(); }

TAlteracaoCadastral::~TAlteracaoCadastral() { TAlteracaoCadastral::Limpar(); }

void TAlteracaoCadastral::LimparCampos() {
  Confirmacao.clear();
  Pis.clear();
  ConteudoAnterior.clear();
  Inscricao.clear();
  TipoAlteracao.clear();
  Categoria.clear();
  TipoInscricao.clear();
  DataAdmissao = DataNula;
  EmpregadoBanco.clear();
  EmpresaBanco.clear();
}

void TAlteracaoCadastral::Inicializar() {
  CodigoErro.clear();
  LimparCampos();
  SelectCampos =
      "SELECT ALTCAD.NU_TIPO_INSO_EMPRA,        ALTCAD.NU_INSCRICAO,        ALTCAD.NU_PIS,        "
      "ALTCAD.NU_CATEGORIA,        ALTCAD.DT_ADMISSAO_VINCULO,        ALTCAD.NU_TIPO_ALTERACAO,        "
      "ALTCAD.DE_CONTEUDO_ANTERIOR,        ALTCAD.IC_CONFIRMACAO,        ALTCAD.NU_EMPRESA_TORVI_ALT_CADASTRAL,        "
      "ALTCAD.NU_EMPREGADO_TORVI_ALT_CDSTL ";
  SelectTabelas = "FROM ZQMTBG05_ALTERACAO_CADASTRAL ALTCAD ";
}

void TAlteracaoCadastral::Limpar() { trabalhador_.reset(); }

void TAlteracaoCadastral::CarregarCampos() {
  // The base class loads its part first. A NULL admission date becomes DataNula, the value
  // CondicaoVinculo and SQLData treat as no date.
  TNegocio::CarregarCampos();
  TipoInscricao = Campo("NU_TIPO_INSO_EMPRA").AsString();
  Inscricao = Campo("NU_INSCRICAO").AsString();
  Pis = Campo("NU_PIS").AsString();
  Categoria = Campo("NU_CATEGORIA").AsString();
  DataAdmissao = Campo("DT_ADMISSAO_VINCULO").IsNull() ? DataNula : Campo("DT_ADMISSAO_VINCULO").AsDateTime();
  TipoAlteracao = Campo("NU_TIPO_ALTERACAO").AsString();
  ConteudoAnterior = Campo("DE_CONTEUDO_ANTERIOR").AsString();
  Confirmacao = Campo("IC_CONFIRMACAO").AsString();
  EmpresaBanco = Campo("NU_EMPRESA_TORVI_ALT_CADASTRAL").AsString();
  EmpregadoBanco = Campo("NU_EMPREGADO_TORVI_ALT_CDSTL").AsString();
}

TTrabalhador& TAlteracaoCadastral::Trabalhador() {
  // Built once and kept until Limpar. If CarregaRelacionados is off at the first call, the
  // unloaded worker is returned from then on.
  if (!trabalhador_) {
    trabalhador_ = std::make_unique<TTrabalhador>(Sessao());
    if (CarregaRelacionados) trabalhador_->CarregarPorPis(texto::Aparar(Pis));
  }
  return *trabalhador_;
}

TChaveVinculo TAlteracaoCadastral::Chave() const {
  TChaveVinculo c;
  // The inverse of DefinirChave: each text key is turned back into its number.
  c.TipoInscricao = U::TextoParaInteiro(TipoInscricao);
  c.Inscricao = U::TextoParaInt64(Inscricao);
  c.Pis = U::TextoParaInt64(Pis);
  c.Categoria = U::TextoParaInteiro(Categoria);
  c.DefinirAdmissao(DataAdmissao);
  return c;
}

void TAlteracaoCadastral::DefinirChave(const TChaveVinculo& c) {
  TipoInscricao = std::to_string(c.TipoInscricao);
  Inscricao = std::to_string(c.Inscricao);
  Pis = std::to_string(c.Pis);
  Categoria = std::to_string(c.Categoria);
  DataAdmissao = c.DataAdmissao();
}

std::string TAlteracaoCadastral::CondicaoVinculo() const {
  // A link without an admission date has NULL in the column: "=" would never
  // find its rows.
  return "NU_TIPO_INSO_EMPRA = " + SQLNumeroTexto(TipoInscricao) + " AND NU_INSCRICAO = " + SQLNumeroTexto(Inscricao) +
         " AND NU_PIS = " + SQLNumeroTexto(Pis) + " AND NU_CATEGORIA = " + SQLNumeroTexto(Categoria) + " AND " +
         TChaveVinculo::CondicaoData("DT_ADMISSAO_VINCULO", DataAdmissao);
}

bool TAlteracaoCadastral::CarregarPorVinculo(const TChaveVinculo& chave) {
  CodigoErro.clear();
  // Orders by change type and then by bank worker number. Returns true only when the query ran and
  // found at least one row.
  return CarregarSQL(SelectCompleto("WHERE " + chave.Condicao("ALTCAD.") +
                                    " ORDER BY ALTCAD.NU_TIPO_ALTERACAO, ALTCAD.NU_EMPREGADO_TORVI_ALT_CDSTL")) &&
         TemRegistro();
}

bool TAlteracaoCadastral::Incluir() {
  try {
    // Only EBancoDados is turned into false; any other exception reaches the caller. The admission
    // date goes through SQLData, and the two free texts are quoted by SQLTexto.
    Sessao().ExecutarSQL(
        "INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL(   NU_TIPO_INSO_EMPRA,    NU_INSCRICAO,    NU_PIS,    "
        "NU_CATEGORIA,   DT_ADMISSAO_VINCULO,    NU_TIPO_ALTERACAO,    DE_CONTEUDO_ANTERIOR,    IC_CONFIRMACAO,    "
        "NU_EMPRESA_TORVI_ALT_CADASTRAL,    NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES(" +
        SQLNumeroTexto(TipoInscricao) + "," + SQLNumeroTexto(Inscricao) + "," + SQLNumeroTexto(Pis) + "," +
        SQLNumeroTexto(Categoria) + "," + TChaveVinculo::SQLData(DataAdmissao) + "," + SQLNumeroTexto(TipoAlteracao) +
        "," + U::SQLTexto(ConteudoAnterior) + "," + U::SQLTexto(Confirmacao) + "," + SQLNumeroTexto(EmpresaBanco) +
        "," + SQLNumeroTexto(EmpregadoBanco) + ")");
    return true;
  } catch (const EBancoDados&) {
    return false;
  }
}

bool TAlteracaoCadastral::Alterar() {
  try {
    // The row is identified by link, change type and bank worker number. A blank number matches
    // the row whose number is NULL.
    Sessao().ExecutarSQL("UPDATE ZQMTBG05_ALTERACAO_CADASTRAL SET   DE_CONTEUDO_ANTERIOR             = " +
                         U::SQLTexto(ConteudoAnterior) +
                         ",  IC_CONFIRMACAO                   = " + U::SQLTexto(Confirmacao) +
                         ",  NU_EMPRESA_TORVI_ALT_CADASTRAL   = " + SQLNumeroTexto(EmpresaBanco) +
                         ",  NU_EMPREGADO_TORVI_ALT_CDSTL = " + SQLNumeroTexto(EmpregadoBanco) + " WHERE " +
                         CondicaoVinculo() + " AND NU_TIPO_ALTERACAO = " + SQLNumeroTexto(TipoAlteracao) + " AND " +
                         Igual("NU_EMPREGADO_TORVI_ALT_CDSTL", EmpregadoBanco));
    return true;
  } catch (const EBancoDados&) {
    return false;
  }
}

bool TAlteracaoCadastral::Excluir(bool todas) {
  // With todas, every row of the table is deleted.
  std::string sql = "DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL ";
  if (!todas) {
    // Type and inscription always narrow the delete: blank ones match no row
    // rather than every employer's.
    sql += " WHERE NU_TIPO_INSO_EMPRA = " + SQLNumeroTexto(TipoInscricao) +
           " AND   NU_INSCRICAO       = " + SQLNumeroTexto(Inscricao);
    // Each later filter is added only when its value is set. A missing admission date means any
    // date, not a NULL one.
    if (!texto::Aparar(Pis).empty()) sql += " AND NU_PIS = " + SQLNumeroTexto(Pis);
    if (!texto::Aparar(Categoria).empty()) sql += " AND NU_CATEGORIA = " + SQLNumeroTexto(Categoria);
    if (DataAdmissao > 0) sql += " AND DT_ADMISSAO_VINCULO = " + TChaveVinculo::SQLData(DataAdmissao);
    if (!texto::Aparar(TipoAlteracao).empty()) sql += " AND NU_TIPO_ALTERACAO = " + SQLNumeroTexto(TipoAlteracao);
  }
  try {
    Sessao().ExecutarSQL(sql);
    return true;
  } catch (const EBancoDados&) {
    return false;
  }
}

void TAlteracaoCadastral::ExcluirDoEscopo(const TEscopoVinculos& escopo) {
  // "1 = 1" lets the scope's condition be appended as it stands, and an empty condition deletes
  // every row. Unlike Excluir, a failure propagates.
  Sessao().ExecutarSQL("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL WHERE 1 = 1" + escopo.Condicao());
}

bool TAlteracaoCadastral::MesmoNome(const std::string& nome, int64_t pis) {
  auto r = Sessao().AbrirConsulta("SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(pis));
  // A PIS with no worker compares against an empty name, so only a blank name counts as the same.
  const std::string registrado = r->Vazio() ? std::string() : r->Campo("NO_EMPREGADO").AsString();
  return NomesIguais(nome, registrado);
}

bool TAlteracaoCadastral::NomesIguais(const std::string& nome, const std::string& registrado) {
  return NomeComparavel(nome) == NomeComparavel(registrado);
}

bool TAlteracaoCadastral::ExisteAlteracaoNome() {
  std::string sql = "SELECT NU_TIPO_INSO_EMPRA FROM ZQMTBG05_ALTERACAO_CADASTRAL  WHERE " + CondicaoVinculo() +
                    "  AND NU_TIPO_ALTERACAO      = " + std::to_string(TipoNome) + "  ";
  // Without a bank worker number, a name change of the link under any number counts.
  if (!texto::Aparar(EmpregadoBanco).empty())
    sql += "  AND NU_EMPREGADO_TORVI_ALT_CDSTL = " + SQLNumeroTexto(EmpregadoBanco);
  return !Sessao().AbrirConsulta(sql)->Vazio();
}

void TAlteracaoCadastral::Confirmar(const TChaveVinculo& vinculo, char decisao, const std::string& nome) {
  const std::string w = " WHERE " + vinculo.Condicao();
  const int64_t pis = vinculo.Pis;
  // Adopting a blank name would leave the worker without one (the name is
  // required): there is no bank name to adopt.
  if (decisao == 'N' && texto::Aparar(nome).empty())
    throw ENegocio("Nome do trabalhador na TORVI em branco: não há nome a adotar.");
  TTransacaoNegocio unidade(Sessao());
  // 'N' adopts the given name for the worker and drops every pending change of the link.
  if (decisao == 'N') {
    Sessao().ExecutarSQL("UPDATE ZQMTBG03_EMPREGADO SET NO_EMPREGADO =  " + U::SQLTexto(nome) +
                         " WHERE NU_PIS = " + std::to_string(pis));
    Sessao().ExecutarSQL("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL " + w);
  } else {
    // The bank worker number is a 64-bit column: read at full width.
    auto r = Sessao().AbrirConsulta("SELECT NU_EMPREGADO_TORVI FROM ZQMTBG10_CONTA_EMPREGADO_VELK " + w +
                                    " AND NO_EMPREGADO = " + U::SQLTexto(nome));
    // With no bank row of that name, the number is 0, which is the number the confirming update
    // then looks for.
    const int64_t numero = r->Vazio() ? 0 : r->Campo("NU_EMPREGADO_TORVI").AsInt64();
    // The row of the matching bank worker is marked 'S', and the link's rows still at 'N' are
    // deleted. Rows holding any other value are kept.
    Sessao().ExecutarSQL("UPDATE ZQMTBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'S' " + w +
                         " AND NU_EMPREGADO_TORVI_ALT_CDSTL = " + std::to_string(numero));
    Sessao().ExecutarSQL("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL " + w + " AND IC_CONFIRMACAO = 'N' ");
  }
  unidade.Confirmar();
}

}  // namespace tuvo
