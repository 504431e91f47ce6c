/*
 * Keeps one employer row in step with the program. The checks leave a code in CodigoErro. The
 * writes build SQL text from the fields and run it. The loads hand a full select to CarregarSQL,
 * so CarregarCampos can read the current row. Incluir and Excluir run their statements under one
 * TTransacaoNegocio, confirmed only after the last statement; a database error sets the code and
 * is raised again before Confirmar is reached. Together these two methods move a row between the
 * states "R", "E" and "A".
 */
#include "domain/Empresa.h"

#include "base/Texto.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "domain/Vinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

namespace {
// The condition is spliced in as text, so callers pass values they have already turned into
// numbers.
std::string Consulta(const std::string& coluna, const std::string& tabela, const std::string& condicao) {
  return "SELECT " + coluna + " FROM " + tabela + "  WHERE " + condicao + " ";
}
}  // namespace

// Inicializar is named with its class, so construction resets this class's fields along with the
// base's.
TEmpresa::TEmpresa(TIbxUtils& sessao) : TEstabelecimento(sessao) { TEmpresa::Inicializar(); }

void TEmpresa::Inicializar() {
  TEstabelecimento::Inicializar();
  CNAE.clear();
  FPAS.clear();
  RazaoSocial.clear();
  Simples = 0;
  SaldoEmpresa = 0;
}

void TEmpresa::CarregarCampos() {
  TEstabelecimento::CarregarCampos();
  CNAE = Campo("NU_IBGE").AsString();
  FPAS = Campo("FPAS").AsString();
  RazaoSocial = Campo("NO_RAZAO_SOCIAL").AsString();
  Simples = Campo("SIMPLES").AsInteger();
  // Only the select built by CarregarComSaldo has SALDO_EMPRESA; every other load leaves the
  // balance at 0.
  SaldoEmpresa = ExisteCampo("SALDO_EMPRESA") ? Campo("SALDO_EMPRESA").AsFloat() : 0.0;
}

// ------------------------------------------------------------------ checks

bool TEmpresa::ValidarCNAE() {
  CodigoErro.clear();
  // The steps run in order and stop at the first failure. A blank code gives "0019", and a code
  // that is not all digits after trimming gives "0140". Only then is the code looked up, as a
  // number, so leading zeros do not matter.
  if (U::EstaVazio(CNAE)) {
    CodigoErro = "0019";
  } else if (!U::SoDigitos(texto::Aparar(CNAE))) {
    CodigoErro = "0140";
  } else {
    auto r = Sessao().ConsultarReferencia(
        Consulta("NU_IBGE", "ZQMTBT03_ATIVIDADE_CNAE_NIVEL_5", "NU_IBGE = " + std::to_string(U::TextoParaInt64(CNAE))));
    if (r->Vazio()) CodigoErro = "0140";
  }
  return CodigoErro.empty();
}

bool TEmpresa::ValidarFPAS() {
  CodigoErro.clear();
  const std::string fpas = texto::Aparar(FPAS);
  // Without a code made of digits there is nothing to look up or to compare.
  if (fpas.empty()) {
    CodigoErro = "0070";
    return false;
  }
  if (!U::SoDigitos(fpas)) {
    CodigoErro = "0244";
    return false;
  }
  auto r = Sessao().ConsultarReferencia(
      Consulta("NU_INSS", "ZQMTBT01_FPAS", "NU_INSS = " + std::to_string(U::TextoParaInt64(fpas))));
  // From here on every step runs, and each failing step overwrites the code, so the last failure
  // is the one reported.
  if (r->Vazio()) CodigoErro = "0244";
  const bool f868 = U::TextoParaInt64(fpas) == 868;
  if (f868 && TipoInscricao != 2) CodigoErro = "0226";
  // The link counts look only at category 6 of this employer. An FPAS other than 868 fails when
  // any link has category 6; an FPAS of 868 fails when any link has another category.
  if (!f868) {
    if (ContarVinculos(TipoInscricao, 6, true, InscricaoNumero()) > 0) CodigoErro = "0429";
  } else if (ContarVinculos(TipoInscricao, 6, false, InscricaoNumero()) > 0) {
    CodigoErro = "0432";
  }
  return CodigoErro.empty();
}

bool TEmpresa::ValidarSimples() {
  CodigoErro.clear();
  const int64_t fpas = U::TextoParaInt64(FPAS);
  // Every step runs, and a later failure replaces an earlier code. For example, FPAS 582 with
  // Simples 3 sets "0124", and if 3 is missing from the option table, "0213" replaces it.
  if (fpas == 868 && Simples != 1) CodigoErro = "0123";
  if ((fpas == 582 || fpas == 639) && Simples != 1 && Simples != 5) CodigoErro = "0124";
  auto r = Sessao().ConsultarReferencia("SELECT NU_SIMPLES FROM ZQMTBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES = " +
                                        std::to_string(Simples));
  if (r->Vazio()) CodigoErro = "0213";
  if (Simples == 4 && !(fpas == 604 && TipoInscricao == 2)) CodigoErro = "0126";
  return CodigoErro.empty();
}

// ------------------------------------------------------------- persistence

bool TEmpresa::Incluir() {
  CodigoErro.clear();
  try {
    TTransacaoNegocio transacao(Sessao());
    auto r = Sessao().AbrirConsulta(
        "SELECT EMP.IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA EMP WHERE EMP.NU_TIPO_INSO_EMPRA = " +
        std::to_string(TipoInscricao) + " " + "  AND EMP.NU_INSCRICAO       = " + std::to_string(InscricaoNumero()));
    // With no row the state stays blank, which leads to the INSERT below; "E" or "A" means the
    // employer already exists.
    const std::string estado = r->Vazio() ? std::string() : texto::Aparar(r->Campo("IC_ESTADO_EMPRESA").AsString());
    if (estado == "E" || estado == "A") {
      CodigoErro = "0207";
      return false;
    }
    if (r->Vazio()) {
      TEndereco& e = Endereco();
      // A new row starts as employer only ("E"). NO_CONTATO is written as NULL, and the e-mail
      // goes to the contact address column.
      Sessao().ExecutarSQL(
          "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, NU_IBGE, NU_INSS, "
          "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, "
          "CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES (" +
          std::to_string(TipoInscricao) + ", " + std::to_string(InscricaoNumero()) + ", " + std::to_string(Simples) +
          ", " + SQLUF() + ", " + U::SQLInteiro(U::TextoParaInteiro(CNAE)) + ", " +
          U::SQLInteiro(U::TextoParaInteiro(FPAS)) + ", " + U::SQLTexto(RazaoSocial) + ", " +
          U::SQLTexto(e.Logradouro) + ", " + U::SQLTexto(e.Bairro) + ", " + SQLCEP() + ", " +
          U::SQLTexto(e.Localidade) + ", " + SQLDDD() + ", " + SQLTelefone() + ", NULL, " + U::SQLTexto(Email) +
          ", 'E')");
      Estado = "E";
    } else {
      // The responsible party becomes an employer as well.
      Sessao().ExecutarSQL(SQLAlteracao());
      Sessao().ExecutarSQL("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R'");
      // Estado follows the stored value, so later calls such as Excluir take the matching path.
      Estado = "A";
    }
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    // The code is set before the error is raised again, so a caller that catches the error can
    // still read it; Confirmar is skipped.
    CodigoErro = CodigoErroBanco;
    throw;
  }
  return CodigoErro.empty();
}

bool TEmpresa::Alterar() {
  CodigoErro.clear();
  return ProtegerBanco([&] { Sessao().ExecutarSQL(SQLAlteracao()); });
}

std::string TEmpresa::SQLAlteracao() {
  // Contact name, contact address and state are not in the SET list, so an update never changes
  // them. CNAE and FPAS are written as integers.
  TEndereco& e = Endereco();
  return "UPDATE ZQMTBG02_EMPRESA SET    NU_SIMPLES       = " + std::to_string(Simples) +
         ",        SG_UF            = " + SQLUF() +
         ",        NU_IBGE          = " + U::SQLInteiro(U::TextoParaInteiro(CNAE)) +
         ",        NU_INSS          = " + U::SQLInteiro(U::TextoParaInteiro(FPAS)) +
         ",        NO_RAZAO_SOCIAL  = " + U::SQLTexto(RazaoSocial) +
         ",        DE_LOGRADOURO    = " + U::SQLTexto(e.Logradouro) +
         ",        NO_BAIRRO        = " + U::SQLTexto(e.Bairro) + ",        NU_CEP           = " + SQLCEP() +
         ",        NO_LOCALIDADE    = " + U::SQLTexto(e.Localidade) + ",        NU_DDD           = " + SQLDDD() +
         ",        NU_TELEFONE      = " + SQLTelefone() +
         " WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(TipoInscricao) +
         "  AND NU_INSCRICAO       = " + std::to_string(InscricaoNumero());
}

void TEmpresa::ExcluirTrabalhadores() {
  // A worker object with no related loads stands for the whole employer: only the link's
  // inscription type and number are set before Excluir(true).
  TTrabalhador trabalhador(Sessao());
  trabalhador.CarregaRelacionados = false;
  trabalhador.Vinculo().TipoInscricao = TipoInscricao;
  trabalhador.Vinculo().Inscricao = InscricaoNumero();
  trabalhador.Excluir(true);
}

bool TEmpresa::Excluir() {
  CodigoErro.clear();
  try {
    TTransacaoNegocio transacao(Sessao());
    // The state stored now decides, not the one loaded earlier.
    auto r = Sessao().AbrirConsulta(
        "SELECT IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(TipoInscricao) +
        "  AND NU_INSCRICAO       = " + std::to_string(InscricaoNumero()));
    // If the row is already gone, the state loaded earlier chooses the branch.
    const std::string estado = r->Vazio() ? Estado : texto::Aparar(r->Campo("IC_ESTADO_EMPRESA").AsString());
    // Worker data is removed first, whatever the state, inside the same transaction as the
    // employer row.
    ExcluirTrabalhadores();
    if (estado == "E") {
      Sessao().ExecutarSQL("DELETE FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(TipoInscricao) +
                           "  AND NU_INSCRICAO       = " + std::to_string(InscricaoNumero()) +
                           "  AND IC_ESTADO_EMPRESA  = 'E'");
    } else if (estado == "A") {
      // Going back to "R" clears the SIMPLES, CNAE and FPAS columns. Any state other than "E" or
      // "A" leaves the employer row as it is.
      Sessao().ExecutarSQL(
          "UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'R',    NU_SIMPLES        = NULL,     NU_IBGE           = "
          "NULL,     NU_INSS           = NULL  WHERE IC_ESTADO_EMPRESA = 'A'");
      Estado = "R";
    }
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    CodigoErro = CodigoErroBanco;
    throw;
  }
  // Returns true whenever no exception is raised; on a database error control never reaches this
  // line.
  return true;
}

// ------------------------------------------------------------------- loads

std::string TEmpresa::CondicaoAtivas() const { return "EMP.IC_ESTADO_EMPRESA IN ('E', 'A')"; }

std::string TEmpresa::OrdemPadrao() const {
  return " ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO";
}

bool TEmpresa::CarregarAtiva(int tipo, int64_t inscricao) {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto("WHERE " + CondicaoAtivas() +
                                    "  AND   EMP.NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
                                    "  AND   EMP.NU_INSCRICAO       = " + std::to_string(inscricao)));
}

bool TEmpresa::CarregarTodas() {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto("WHERE " + CondicaoAtivas() + OrdemPadrao()));
}

bool TEmpresa::CarregarComVinculos() {
  CodigoErro.clear();
  return CarregarSQL(
      SelectCompleto("WHERE " + CondicaoAtivas() +
                     " AND EXISTS (SELECT 1 FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC WHERE VINC.NU_TIPO_INSO_EMPRA = "
                     "EMP.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO)" +
                     OrdemPadrao()));
}

bool TEmpresa::CarregarPorNome(const std::string& parteNome) {
  CodigoErro.clear();
  // Compared in upper case: a name keyed in mixed case is found by any case.
  return CarregarSQL(SelectCompleto("WHERE " + CondicaoAtivas() + " AND UPPER(EMP.NO_RAZAO_SOCIAL) LIKE UPPER(" +
                                    U::SQLTexto("%" + parteNome + "%") + ")" + OrdemPadrao()));
}

bool TEmpresa::CarregarComSaldo(int tipo, bool todos, const std::string& ordem, int64_t pis, int64_t inscricao) {
  CodigoErro.clear();
  // The account-situation test sits in WHERE, so an employer with no accounts, or with only
  // situation-3 accounts, yields no row. HAVING also drops groups whose sum is negative or NULL.
  std::string condicao = "WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A') AND TRAB.NU_SITUACAO_CONTA_EMPREGADO <> 3";
  if (!todos) {
    if (tipo > 0) condicao += " AND EMP.NU_TIPO_INSO_EMPRA = " + std::to_string(tipo);
    if (inscricao > 0) condicao += " AND EMP.NU_INSCRICAO       = " + std::to_string(inscricao);
    if (pis > 0) condicao += " AND TRAB.NU_PIS = " + std::to_string(pis);
  }
  std::string sql = SelectCampos + ", SUM(TRAB.VR_SALDO_RESCISORIO) AS SALDO_EMPRESA " + SelectTabelas +
                    "LEFT JOIN ZQMTBG10_CONTA_EMPREGADO_VELK TRAB    ON  EMP.NU_TIPO_INSO_EMPRA = "
                    "TRAB.NU_TIPO_INSO_EMPRA   AND EMP.NU_INSCRICAO       = TRAB.NU_INSCRICAO " +
                    condicao +
                    " GROUP BY EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NU_SIMPLES, EMP.SG_UF, EMP.NU_IBGE, "
                    "EMP.NU_INSS, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, EMP.NU_DDD, "
                    "EMP.NU_TELEFONE, EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO, "
                    "EMP.NO_RAZAO_SOCIAL "
                    "HAVING SUM(TRAB.VR_SALDO_RESCISORIO) >= 0 ";
  // The order text is appended as given; when it is blank, no ORDER BY is added.
  if (!U::EstaVazio(ordem)) sql += "ORDER BY " + ordem;
  return CarregarSQL(sql);
}

bool TEmpresa::LocalizarInscricao(const std::string& inscricao) {
  if (U::EstaVazio(inscricao) || !TemDados()) return false;
  // Non-digits are stripped and the rest is compared as a number, so "0012-34" finds a row stored
  // as 1234. The walk starts at the first row and stops on the match, which CarregarCampos then
  // reads.
  const int64_t procurada = U::TextoParaInt64(U::ApenasDigitos(inscricao));
  TResultado& dados = Dados();
  for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
    if (dados.Campo("NU_INSCRICAO").AsInt64() == procurada) {
      CarregarCampos();
      return true;
    }
  }
  return false;
}

int TEmpresa::ContarVinculos(int tipo, int categoria, bool igual, int64_t inscricao) {
  // COUNT always returns one row, so CONTA is read without checking for an empty result; it is 0
  // when no link matches.
  auto r = Sessao().AbrirConsulta(
      "SELECT COUNT(NU_TIPO_INSO_EMPRA ) AS CONTA FROM ZQMTBG04_VINCULO_EMPREGATICIO  WHERE NU_TIPO_INSO_EMPRA   = " +
      std::to_string(tipo) + "    AND NU_INSCRICAO         = " + std::to_string(inscricao) +
      (igual ? "    AND NU_CATEGORIA         = " : "    AND NU_CATEGORIA         <> ") + std::to_string(categoria));
  return r->Campo("CONTA").AsInteger();
}

}  // namespace tuvo
