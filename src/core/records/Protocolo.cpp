/*
 * Keeps the register of generated files in ZQMTBG13_ARQUIVO, read together with its type
 * description from ZQMTBT12_TIPO_ARQUIVO. Under each file identifier it also keeps what the file
 * carries: its stored lines (ZQMTBG14), the employers sent (ZQMTBG15) and their workers
 * (ZQMTBG16). The loads fill the fields from the joined row; Incluir, Atualizar and MarcarValidade
 * write them back, and Excluir removes a file together with everything under it. A worker row
 * takes the number of its employer row, so each employer must be stored before its workers, either
 * through the single insert's subselect or, for batches, through NumerosEmpresasEnviadas.
 * RecalcularTotais then sums the worker totals into the employer rows.
 */
#include "records/Protocolo.h"

#include "base/Texto.h"
#include "domain/TransacaoNegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/LoteInsercoes.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;
namespace P = parametros;

namespace {

// A file identifier as a statement value (digits; trimmed).
P::TParametro Id(const std::string& identificador) { return P::Texto(texto::Aparar(identificador)); }
// The same trimming as Id, but the value is quoted into the statement text, for the queries that
// are built as strings.
std::string SQLId(const std::string& identificador) { return U::SQLTexto(texto::Aparar(identificador)); }

// IC_ARQUIVO_VALIDO and IC_ARQUIVO_ATENDIDO are not set here; only Atualizar writes them.
constexpr const char* kInclusao =
    "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO, "
    "NM_ARQUIVO, DT_GERACAO_ARQUIVO) VALUES (?, ?, ?, ?, ?, ?)";

// The row is found by the identifier, which is bound last. Every listed column is overwritten from
// the fields, so the fields must hold the row's current values first.
constexpr const char* kAtualizacao =
    "UPDATE ZQMTBG13_ARQUIVO SET CO_PROTOCOLO = ?, DT_ENVIO_PROTOCOLO = ?, NM_ARQUIVO = ?, NU_ARQUIVO = ?, "
    "DT_GERACAO_ARQUIVO = ?, IC_ARQUIVO_VALIDO = ?, IC_ARQUIVO_ATENDIDO = ? WHERE NU_IDENTIFICADOR_ARQUIVO = ?";

// One row per file line. NU_LINHA gives the order that LinhasCompletas reads.
constexpr const char* kInclusaoLinha =
    "INSERT INTO ZQMTBG14_OCORRENCIA_GUIA (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA, DE_LINHA_ARQUIVO) VALUES (?, ?, ?)";

// Absent values are NULL, as a row inserted without those columns has them.
constexpr const char* kInclusaoEmpresa =
    "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
    "NO_RAZAO_SOCIAL, CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES (?, ?, ?, ?, ?, ?)";

// An absent value keeps the column's.
constexpr const char* kAtualizacaoEmpresa =
    "UPDATE ZQMTBG15_ENVIO_EMPRESA SET NO_RAZAO_SOCIAL = COALESCE(?, NO_RAZAO_SOCIAL), "
    "VR_TOTAL_RECOLHIDO = COALESCE(?, VR_TOTAL_RECOLHIDO), "
    "CO_BARRAS_ENVIO_EMPRESA = COALESCE(?, CO_BARRAS_ENVIO_EMPRESA), "
    "DT_RECOLHIMENTO_ENVIO_EMPRESA = COALESCE(?, DT_RECOLHIMENTO_ENVIO_EMPRESA) "
    "WHERE NU_IDENTIFICADOR_ARQUIVO = ? AND NU_TIPO_INSCRICAO_ENVIO = ? AND NU_INSCRICAO_ENVIO = ?";

// ZQMTBG16 numbers its rows apart from ZQMTBG15: the worker takes the number of
// its employer's row instead, so that the two join on NU_ENVIO_EMPRESA. With no
// employer row the number is NULL, which the identity column refuses.
constexpr const char* kInclusaoEmpregado =
    "INSERT INTO ZQMTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
    "NU_ENVIO_EMPRESA, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO, "
    "CO_MOVIMENTACAO, DT_MOVIMENTACAO) "
    "VALUES (?, ?, ?, (SELECT MAX(EMP.NU_ENVIO_EMPRESA) FROM ZQMTBG15_ENVIO_EMPRESA EMP "
    "WHERE EMP.NU_IDENTIFICADOR_ARQUIVO = ? AND EMP.NU_TIPO_INSCRICAO_ENVIO = ? AND EMP.NU_INSCRICAO_ENVIO = ?), "
    "?, ?, ?, ?, ?, ?, ?)";

// The workers of an employer row: same file, inscription and number.
constexpr const char* kEmpregadosDaEmpresa =
    "FROM ZQMTBG16_ENVIO_EMPREGADO TRAB WHERE TRAB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO "
    "AND TRAB.NU_TIPO_INSCRICAO_ENVIO = EMP.NU_TIPO_INSCRICAO_ENVIO "
    "AND TRAB.NU_INSCRICAO_ENVIO = EMP.NU_INSCRICAO_ENVIO AND TRAB.NU_ENVIO_EMPRESA = EMP.NU_ENVIO_EMPRESA";

}  // namespace

TProtocolo::TProtocolo(TIbxUtils& sessao) : TNegocio(sessao) { TProtocolo::Inicializar(); }

TProtocolo::~TProtocolo() = default;

void TProtocolo::Inicializar() {
  CodigoErro.clear();
  Identificador = "1";
  CodigoProtocolo.clear();
  DataEnvio = DataNula;
  TipoArquivo = 0;
  NomeArquivo.clear();
  DescricaoTipo.clear();
  Valido.clear();
  Atendido.clear();
  DataGeracao = DataNula;
  // This is an inner join, so a file whose NU_ARQUIVO has no type row is never loaded.
  SelectCampos =
      "SELECT ARQ.CO_PROTOCOLO, ARQ.DT_ENVIO_PROTOCOLO, ARQ.NU_IDENTIFICADOR_ARQUIVO, ARQ.NU_ARQUIVO, "
      "ARQ.NM_ARQUIVO, TIPARQ.DE_ARQUIVO, ARQ.IC_ARQUIVO_VALIDO, ARQ.IC_ARQUIVO_ATENDIDO, ARQ.DT_GERACAO_ARQUIVO ";
  SelectTabelas =
      "FROM ZQMTBG13_ARQUIVO ARQ JOIN ZQMTBT12_TIPO_ARQUIVO TIPARQ   ON ARQ.NU_ARQUIVO = TIPARQ.NU_ARQUIVO ";
}

void TProtocolo::CarregarCampos() {
  TNegocio::CarregarCampos();
  // Trimmed, as every statement trims the identifier it binds.
  Identificador = texto::Aparar(Campo("NU_IDENTIFICADOR_ARQUIVO").AsString());
  CodigoProtocolo = Campo("CO_PROTOCOLO").AsString();
  DataEnvio = Campo("DT_ENVIO_PROTOCOLO").AsDateTime();
  TipoArquivo = Campo("NU_ARQUIVO").AsInteger();
  NomeArquivo = Campo("NM_ARQUIVO").AsString();
  DescricaoTipo = Campo("DE_ARQUIVO").AsString();
  Valido = Campo("IC_ARQUIVO_VALIDO").AsString();
  Atendido = Campo("IC_ARQUIVO_ATENDIDO").AsString();
  DataGeracao = Campo("DT_GERACAO_ARQUIVO").AsDateTime();
}

// ================================================================= register

bool TProtocolo::CarregarPorIdentificador() {
  CodigoErro.clear();
  // Answers true only when the file exists, not merely when the query ran.
  return CarregarSQL(SelectCompleto("WHERE ARQ.NU_IDENTIFICADOR_ARQUIVO = " + SQLId(Identificador))) && TemRegistro();
}

bool TProtocolo::CarregarPorTipos(const std::vector<int>& tipos) {
  CodigoErro.clear();
  std::string condicao;
  // Each type adds one OR term: {2, 5} gives " WHERE  ARQ.NU_ARQUIVO = 2 OR  ARQ.NU_ARQUIVO = 5".
  // An empty list adds no WHERE at all, so every file is loaded.
  for (int t : tipos)
    condicao += (condicao.empty() ? " WHERE " : " OR ") + std::string(" ARQ.NU_ARQUIVO = ") + std::to_string(t);
  return CarregarSQL(SelectCompleto(condicao + " ORDER BY TIPARQ.DE_ARQUIVO")) && TemRegistro();
}

bool TProtocolo::CarregarPorProtocolo(const std::string& protocolo) {
  CodigoErro.clear();
  // Answers true when the query ran, even if no file was found; TemRegistro tells whether one was.
  // The two loads below answer the same way.
  return CarregarSQL(SelectCompleto("WHERE ARQ.CO_PROTOCOLO = " + U::SQLTexto(protocolo) +
                                    " ORDER BY TIPARQ.DE_ARQUIVO, ARQ.CO_PROTOCOLO"));
}

bool TProtocolo::CarregarPorEmpresaEnviada(int64_t inscricao) {
  CodigoErro.clear();
  // EXISTS yields each file once, however many of its employer rows have the inscription. Only the
  // inscription is compared, not its type.
  return CarregarSQL(
      SelectCompleto("WHERE EXISTS (SELECT 1 FROM ZQMTBG15_ENVIO_EMPRESA EMP WHERE EMP.NU_IDENTIFICADOR_ARQUIVO = "
                     "ARQ.NU_IDENTIFICADOR_ARQUIVO AND EMP.NU_INSCRICAO_ENVIO = " +
                     std::to_string(inscricao) + ") ORDER BY TIPARQ.DE_ARQUIVO, ARQ.CO_PROTOCOLO"));
}

bool TProtocolo::CarregarPorEmpregadoEnviado(int64_t pis) {
  CodigoErro.clear();
  return CarregarSQL(
      SelectCompleto("WHERE EXISTS (SELECT 1 FROM ZQMTBG16_ENVIO_EMPREGADO TRAB WHERE TRAB.NU_IDENTIFICADOR_ARQUIVO = "
                     "ARQ.NU_IDENTIFICADOR_ARQUIVO AND TRAB.NU_PIS_ENVIO = " +
                     std::to_string(pis) + ") ORDER BY TIPARQ.DE_ARQUIVO, ARQ.CO_PROTOCOLO"));
}

bool TProtocolo::Incluir() {
  return Tentar([&] {
    // A type of 0 or less is looked up by its description. With no match it stays as it was and is
    // inserted that way. Both statements share one Tentar, so a failed look-up also skips the
    // insert.
    if (TipoArquivo <= 0) {
      auto r = Sessao().AbrirConsulta("SELECT NU_ARQUIVO FROM ZQMTBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = " +
                                      U::SQLTexto(DescricaoTipo));
      if (!r->Vazio()) TipoArquivo = r->Campo("NU_ARQUIVO").AsInteger();
    }
    Sessao().ExecutarParametros(kInclusao, {Id(Identificador), P::TextoExato(CodigoProtocolo), P::DataHora(DataEnvio),
                                            P::Inteiro(TipoArquivo), P::Texto(NomeArquivo), P::DataHora(DataGeracao)});
  });
}

bool TProtocolo::Atualizar() {
  return Tentar([&] {
    // The values follow kAtualizacao's order, with the identifier last for the WHERE.
    Sessao().ExecutarParametros(kAtualizacao, {P::Texto(CodigoProtocolo), P::Data(DataEnvio), P::Texto(NomeArquivo),
                                               P::InteiroOuNulo(TipoArquivo), P::DataHora(DataGeracao),
                                               P::Texto(Valido), P::Texto(Atendido), Id(Identificador)});
  });
}

bool TProtocolo::Excluir() {
  int64_t linhas = 0;
  const P::TParametro id = P::Chave(Identificador, TProtocolo::TamanhoIdentificador);
  const bool ok = Tentar([&] {
    // No cascade: what the file carries goes with its entry.
    TTransacaoNegocio unidade(Sessao());
    // Children are deleted first and the file row last. The unit is confirmed only after all four
    // deletes have run.
    Sessao().ExecutarParametros("DELETE FROM ZQMTBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = ?", {id});
    Sessao().ExecutarParametros("DELETE FROM ZQMTBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = ?", {id});
    Sessao().ExecutarParametros("DELETE FROM ZQMTBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = ?", {id});
    linhas = Sessao().ExecutarParametros("DELETE FROM ZQMTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = ?", {id});
    unidade.Confirmar();
  });
  // Also false when the statements ran but no file row had the identifier.
  return ok && linhas > 0;
}

bool TProtocolo::MarcarValidade(bool valido, TDataHora data) {
  // The load fills every field from the stored row, so the Atualizar below rewrites the other
  // columns with their own values rather than with the empty values of Inicializar.
  if (!CarregarPorIdentificador()) return false;
  Valido = valido ? "S" : "N";
  // The bank answered the file, whatever it made of it.
  Atendido = "S";
  // A given date above 0 becomes the generation date; otherwise the database's current date and
  // time are used.
  if (data > 0) {
    DataGeracao = data;
  } else {
    TDataHora hoje = DataNula;
    // The moment the answer was taken in, with its time (not midnight).
    if (!Tentar([&] { hoje = TUtilitarios(Sessao()).DataHoraBanco(true); })) return false;
    DataGeracao = hoje;
  }
  return Atualizar();
}

// ============================================================= stored lines

bool TProtocolo::IncluirLinha(const std::string& identificador, int numero, const std::string& linha) {
  return Tentar([&] {
    // One statement per line. AcrescentarLinha queues the same row on a batch instead.
    Sessao().ExecutarParametros(kInclusaoLinha, {Id(identificador), P::Inteiro(numero), P::Texto(linha)});
  });
}

bool TProtocolo::LinhasCompletas(const std::string& identificador) {
  bool completas = false;
  // Only the first and the last line are read: a stored file has thousands.
  const std::string filtro =
      "FROM ZQMTBG14_OCORRENCIA_GUIA L WHERE L.NU_IDENTIFICADOR_ARQUIVO = " + SQLId(identificador);
  // A failed query leaves completas false, so an error reads as incomplete.
  Tentar([&] {
    // Returns a single row from RDB$DATABASE with two scalar subqueries: the first two characters
    // of the lowest-numbered line and of the highest-numbered line.
    auto r = Sessao().AbrirConsulta(
        "SELECT (SELECT FIRST 1 SUBSTRING(L.DE_LINHA_ARQUIVO FROM 1 FOR 2) " + filtro +
        " ORDER BY L.NU_LINHA ASC) AS PRIMEIRA, (SELECT FIRST 1 SUBSTRING(L.DE_LINHA_ARQUIVO FROM 1 FOR 2) " + filtro +
        " ORDER BY L.NU_LINHA DESC) AS ULTIMA FROM RDB$DATABASE");
    // A file with no lines gives a NULL first column, and so false. Complete means the first line
    // starts with "00" and the last with "90"; any other prefix on either one gives false.
    completas = !r->Campo("PRIMEIRA").IsNull() && r->Campo("PRIMEIRA").AsString() == "00" &&
                r->Campo("ULTIMA").AsString() == "90";
  });
  return completas;
}

// ============================================== sent employers and workers

bool TProtocolo::IncluirEmpresaEnviada(const std::string& identificador, int tipoInscricao, TDataHora dataRecolhimento,
                                       const std::string& codigoBarras, const std::string& nome, int64_t inscricao) {
  return Tentar([&] {
    // VR_TOTAL_RECOLHIDO is not in the insert, so the row starts without a total until
    // AtualizarEmpresaEnviada or RecalcularTotais sets one.
    Sessao().ExecutarParametros(kInclusaoEmpresa, {Id(identificador), P::Inteiro(tipoInscricao), P::Inteiro(inscricao),
                                                   P::Texto(nome), P::Texto(codigoBarras), P::Data(dataRecolhimento)});
  });
}

bool TProtocolo::AtualizarEmpresaEnviada(const std::string& identificador, int tipoInscricao,
                                         TDataHora dataRecolhimento, const std::string& codigoBarras, double total,
                                         const std::string& nome, int64_t inscricao) {
  return Tentar([&] {
    // Each absent value keeps the stored column through COALESCE. The row is found by file,
    // inscription type and inscription, which are bound last.
    Sessao().ExecutarParametros(
        kAtualizacaoEmpresa, {P::Texto(nome), P::NumeroOuNulo(total), P::Texto(codigoBarras), P::Data(dataRecolhimento),
                              Id(identificador), P::Inteiro(tipoInscricao), P::Inteiro(inscricao)});
  });
}

bool TProtocolo::IncluirEmpregadoEnviado(const std::string& identificador, int tipoInscricao, int64_t inscricao,
                                         int64_t pis, int categoria, TDataHora dataAdmissao, const std::string& nome,
                                         double total, const std::string& codigoMovimentacao,
                                         TDataHora dataMovimentacao) {
  // Identifier, type and inscription are built once and bound twice: for their own columns and for
  // the subselect that finds the employer row's number.
  const P::TParametro id = Id(identificador), tipo = P::Inteiro(tipoInscricao), insc = P::Inteiro(inscricao);
  return Tentar([&] {
    // A total of 0 is bound as NULL (nullopt), as the batch path also does.
    Sessao().ExecutarParametros(
        kInclusaoEmpregado,
        {id, tipo, insc, id, tipo, insc, P::Inteiro(pis), P::Inteiro(categoria), P::Data(dataAdmissao), P::Texto(nome),
         total != 0 ? P::Valor(total) : std::nullopt, P::Texto(codigoMovimentacao), P::Data(dataMovimentacao)});
  });
}

TProtocolo::TTiposLote TProtocolo::TiposLote(TLoteInsercoes& lote) {
  TTiposLote t;
  // These column lists fix the order in which AcrescentarLinha and AcrescentarEmpregadoEnviado
  // must pass their values.
  t.linhas = lote.Tabela("ZQMTBG14_OCORRENCIA_GUIA", {"NU_IDENTIFICADOR_ARQUIVO", "NU_LINHA", "DE_LINHA_ARQUIVO"});
  t.empregados = lote.Tabela("ZQMTBG16_ENVIO_EMPREGADO",
                             {"NU_IDENTIFICADOR_ARQUIVO", "NU_TIPO_INSCRICAO_ENVIO", "NU_INSCRICAO_ENVIO",
                              "NU_ENVIO_EMPRESA", "NU_PIS_ENVIO", "NU_CATEGORIA_ENVIO", "DT_ADMISSAO_ENVIO",
                              "NO_EMPREGADO", "VR_TOTAL_RECOLHIDO", "CO_MOVIMENTACAO", "DT_MOVIMENTACAO"});
  return t;
}

void TProtocolo::AcrescentarLinha(TLoteInsercoes& lote, const TTiposLote& tipos, const std::string& identificador,
                                  int numero, const std::string& linha) {
  // The same row as IncluirLinha, queued until the caller sends the batch.
  lote.Acrescentar(tipos.linhas, {Id(identificador), P::Inteiro(numero), P::Texto(linha)}, static_cast<size_t>(numero));
}

void TProtocolo::AcrescentarEmpregadoEnviado(TLoteInsercoes& lote, const TTiposLote& tipos,
                                             const std::string& identificador, int tipoInscricao, int64_t inscricao,
                                             int64_t numeroEmpresa, int64_t pis, int categoria, TDataHora dataAdmissao,
                                             const std::string& nome, double total,
                                             const std::string& codigoMovimentacao, TDataHora dataMovimentacao) {
  // There is no subselect here: the employer row's number comes from the caller, for instance from
  // NumerosEmpresasEnviadas, so it must be known before the worker is queued.
  lote.Acrescentar(
      tipos.empregados,
      {Id(identificador), P::Inteiro(tipoInscricao), P::Inteiro(inscricao), P::Inteiro(numeroEmpresa), P::Inteiro(pis),
       P::Inteiro(categoria), P::Data(dataAdmissao), P::Texto(nome), total != 0 ? P::Valor(total) : std::nullopt,
       P::Texto(codigoMovimentacao), P::Data(dataMovimentacao)},
      0);
}

std::map<std::pair<int, int64_t>, int64_t> TProtocolo::NumerosEmpresasEnviadas(const std::string& identificador) {
  std::map<std::pair<int, int64_t>, int64_t> numeros;
  // The MAX per inscription is the same number that kInclusaoEmpregado's subselect picks, so
  // batched and single workers join the same employer row.
  auto r = Sessao().AbrirConsulta(
      "SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, MAX(NU_ENVIO_EMPRESA) AS NUMERO FROM ZQMTBG15_ENVIO_EMPRESA "
      "WHERE NU_IDENTIFICADOR_ARQUIVO = " +
      SQLId(identificador) + " GROUP BY NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO");
  // Groups whose number is NULL are left out of the map.
  for (r->Primeiro(); !r->Fim(); r->Proximo())
    if (!r->Campo("NUMERO").IsNull())
      numeros[{r->Campo("NU_TIPO_INSCRICAO_ENVIO").AsInteger(), r->Campo("NU_INSCRICAO_ENVIO").AsInt64()}] =
          r->Campo("NUMERO").AsInt64();
  return numeros;
}

bool TProtocolo::RecalcularTotais() {
  // Only the file's employer rows that have at least one worker (the EXISTS) are touched; the
  // others keep their stored total. Each touched row gets the sum of its workers' totals, or NULL
  // when that sum is 0. For example, 100.50 plus a NULL worker total gives 100.50, and workers
  // with only NULL totals give NULL.
  Sessao().ExecutarParametros(std::string("UPDATE ZQMTBG15_ENVIO_EMPRESA EMP SET EMP.VR_TOTAL_RECOLHIDO = ") +
                                  "(SELECT NULLIF(SUM(TRAB.VR_TOTAL_RECOLHIDO), 0) " + kEmpregadosDaEmpresa +
                                  ") WHERE EMP.NU_IDENTIFICADOR_ARQUIVO = ? AND EXISTS (SELECT 1 " +
                                  kEmpregadosDaEmpresa + ")",
                              {Id(Identificador)});
  // Answers true once the statement has run.
  return true;
}

bool TProtocolo::MarcarProcessamento(TDataHora data) {
  return Tentar([&] {
    // Every employer row of the file gets the same processing date.
    Sessao().ExecutarParametros(
        "UPDATE ZQMTBG15_ENVIO_EMPRESA SET DT_PROCESSAMENTO = ? WHERE NU_IDENTIFICADOR_ARQUIVO = ?",
        {P::Data(data), Id(Identificador)});
  });
}

PResultado TProtocolo::EmpresasEnviadas(const std::string& identificador) {
  PResultado r;
  // When the query fails, r stays default-constructed, and the caller receives it as it is.
  Tentar([&] {
    r = Sessao().AbrirConsulta(
        "SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, "
        "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA, DT_PROCESSAMENTO FROM ZQMTBG15_ENVIO_EMPRESA "
        "WHERE NU_IDENTIFICADOR_ARQUIVO = " +
        SQLId(identificador));
  });
  return r;
}

PResultado TProtocolo::TrabalhadoresEnviados(const std::string& identificador, int64_t inscricao) {
  PResultado r;
  Tentar([&] {
    // Only the inscription is compared, not its type. DISTINCT drops rows whose six listed columns
    // are all identical, such as the same worker sent twice with the same total.
    r = Sessao().AbrirConsulta(
        "SELECT DISTINCT NU_PIS_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO, NU_TIPO_INSCRICAO_ENVIO, "
        "NU_INSCRICAO_ENVIO FROM ZQMTBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = " +
        SQLId(identificador) + " AND NU_INSCRICAO_ENVIO = " + std::to_string(inscricao));
  });
  return r;
}

}  // namespace tuvo
