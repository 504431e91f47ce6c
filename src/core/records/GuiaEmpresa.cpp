/*
 * Stores guide headers in ZQMTBG08_GUIA_TOTALIZADORA, keyed by bar code, with the employer's data
 * held in an owned TEmpresa and its address. CarregarCampos spreads a row over the guide fields
 * and that TEmpresa. The loads add WHERE clauses to the SELECT set by Inicializar, while
 * PercorrerPorCodigosBarras goes through rows in parameter groups with a per-guide worker count.
 * The writes assemble their parameters from ValoresEmpresa and ValoresDatas, joined by the local
 * operator+, so each list must follow its statement's column order. The deletes remove the
 * worker-level rows of ZQMTBG09_GUIA_INDIVIDUAL before the guides, inside one TTransacaoNegocio.
 */
#include "records/GuiaEmpresa.h"

#include <optional>

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/TransacaoNegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"
#include "records/Protocolo.h"

namespace tuvo {

using U = TUtilitarios;
namespace P = parametros;

namespace {

// ValoresInsercao fills these 21 columns in order: the bar code and the file (2), the employer
// values (13), NULL bank and branch (2), then the three dates and the total (4).
constexpr const char* kInsercao =
    "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
    "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NU_DDD, NU_TELEFONE, NU_CEP, NO_BAIRRO, NO_LOCALIDADE, "
    "SG_UF_GUIA_TOTALIZADORA, NU_FPAS_GUIA, NU_SIMPLES_GUIA, NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, DT_RECOLHIMENTO, "
    "DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Has the same columns without VR_TOTAL_RECOLHIDO, 20 in all; SalvarProcessamento binds the bank's
// bank, branch and dates where kInsercao gets NULLs.
constexpr const char* kInsercaoProcessamento =
    "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
    "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NU_DDD, NU_TELEFONE, NU_CEP, NO_BAIRRO, NO_LOCALIDADE, "
    "SG_UF_GUIA_TOTALIZADORA, NU_FPAS_GUIA, NU_SIMPLES_GUIA, NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, DT_RECOLHIMENTO, "
    "DT_QUITACAO, DT_PROCESSAMENTO) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Salvar binds the 13 employer values, the 4 of ValoresDatas, then the bar code for the WHERE;
// bank and branch are always reset to NULL.
constexpr const char* kAlteracao =
    "UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET NU_TIPO_INSCRICAO_GUIA = ?, NU_INSCRICAO_GUIA = ?, NO_RAZAO_SOCIAL = ?, "
    "DE_LOGRADOURO = ?, NU_DDD = ?, NU_TELEFONE = ?, NU_CEP = ?, NO_BAIRRO = ?, NO_LOCALIDADE = ?, "
    "SG_UF_GUIA_TOTALIZADORA = ?, NU_FPAS_GUIA = ?, NU_SIMPLES_GUIA = ?, NU_CNAE_GUIA = ?, NU_BANCO = NULL, "
    "NU_AGENCIA = NULL, DT_RECOLHIMENTO = ?, DT_QUITACAO = ?, DT_PROCESSAMENTO = ?, VR_TOTAL_RECOLHIDO = ? "
    "WHERE CO_BARRAS = ?";

// Touches only the bank's data; SalvarProcessamento inserts when this changes no row.
constexpr const char* kAlteracaoProcessamento =
    "UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET NU_BANCO = ?, NU_AGENCIA = ?, DT_RECOLHIMENTO = ?, DT_QUITACAO = ?, "
    "DT_PROCESSAMENTO = ? WHERE CO_BARRAS = ?";

}  // namespace

// The qualified call runs this class's own Inicializar, so empresa_ exists before CarregarCampos
// or any write dereferences it.
TGuiaEmpresa::TGuiaEmpresa(TIbxUtils& sessao) : TNegocio(sessao) { TGuiaEmpresa::Inicializar(); }

TGuiaEmpresa::~TGuiaEmpresa() = default;

void TGuiaEmpresa::Inicializar() {
  CodigoErro.clear();
  CodigoBarras.clear();
  IdentificadorArquivo.clear();
  Banco.clear();
  Agencia.clear();
  DataRecolhimento = DataQuitacao = DataProcessamento = DataNula;
  TotalRecolhido = 0;
  QuantidadeTrabalhadores = 0;
  // Each reset replaces the TEmpresa, dropping any employer data read before.
  empresa_ = std::make_unique<TEmpresa>(Sessao());
  SelectCampos = std::string("SELECT GUIAEMP.CO_BARRAS, GUIAEMP.NU_IDENTIFICADOR_ARQUIVO, ") +
                 "GUIAEMP.NU_TIPO_INSCRICAO_GUIA, GUIAEMP.NU_INSCRICAO_GUIA, GUIAEMP.NO_RAZAO_SOCIAL, "
                 "GUIAEMP.DE_LOGRADOURO, GUIAEMP.NO_BAIRRO, GUIAEMP.NO_LOCALIDADE, GUIAEMP.SG_UF_GUIA_TOTALIZADORA, "
                 "GUIAEMP.NU_CEP, GUIAEMP.NU_DDD, GUIAEMP.NU_TELEFONE, GUIAEMP.NU_FPAS_GUIA, GUIAEMP.NU_SIMPLES_GUIA, "
                 "GUIAEMP.NU_CNAE_GUIA, GUIAEMP.NU_BANCO, GUIAEMP.NU_AGENCIA, GUIAEMP.DT_RECOLHIMENTO, "
                 "GUIAEMP.DT_QUITACAO, GUIAEMP.DT_PROCESSAMENTO, GUIAEMP.VR_TOTAL_RECOLHIDO ";
  SelectTabelas = "FROM ZQMTBG08_GUIA_TOTALIZADORA GUIAEMP ";
}

void TGuiaEmpresa::CarregarCampos() {
  TNegocio::CarregarCampos();
  CodigoBarras = Campo("CO_BARRAS").AsString();
  IdentificadorArquivo = texto::Aparar(Campo("NU_IDENTIFICADOR_ARQUIVO").AsString());
  TEmpresa& e = *empresa_;
  e.TipoInscricao = Campo("NU_TIPO_INSCRICAO_GUIA").AsInteger();
  // A NULL inscription becomes empty; otherwise the stored number is padded with zeros to 14
  // digits.
  e.Inscricao = Campo("NU_INSCRICAO_GUIA").IsNull()
                    ? std::string()
                    : U::CompletarZeros(std::to_string(Campo("NU_INSCRICAO_GUIA").AsInt64()), 14);
  e.RazaoSocial = Campo("NO_RAZAO_SOCIAL").AsString();
  e.Endereco().Logradouro = Campo("DE_LOGRADOURO").AsString();
  e.Endereco().Bairro = Campo("NO_BAIRRO").AsString();
  e.Endereco().Localidade = Campo("NO_LOCALIDADE").AsString();
  e.Endereco().UF = Campo("SG_UF_GUIA_TOTALIZADORA").AsString();
  // The CEP column is a number: a CEP with leading zeros gets them back.
  e.Endereco().CEP =
      Campo("NU_CEP").IsNull() ? std::string() : U::CompletarZeros(std::to_string(Campo("NU_CEP").AsInt64()), 8);
  e.DDD = Campo("NU_DDD").AsString();
  e.Telefone = Campo("NU_TELEFONE").AsString();
  e.FPAS = Campo("NU_FPAS_GUIA").AsString();
  e.Simples = Campo("NU_SIMPLES_GUIA").AsInteger();
  e.CNAE = Campo("NU_CNAE_GUIA").AsString();
  Banco = Campo("NU_BANCO").AsString();
  Agencia = Campo("NU_AGENCIA").AsString();
  DataRecolhimento = Campo("DT_RECOLHIMENTO").AsData();
  DataQuitacao = Campo("DT_QUITACAO").AsData();
  DataProcessamento = Campo("DT_PROCESSAMENTO").AsData();
  TotalRecolhido = Campo("VR_TOTAL_RECOLHIDO").AsFloat();
  // Only the query of PercorrerPorCodigosBarras has QT_TRABALHADORES; every other load leaves the
  // count at 0.
  QuantidadeTrabalhadores = ExisteCampo("QT_TRABALHADORES") ? Campo("QT_TRABALHADORES").AsInteger() : 0;
}

// ==================================================================== loads

bool TGuiaEmpresa::CarregarPorCodigoBarras() {
  CodigoErro.clear();
  // The key is the CodigoBarras field, trimmed, so it must be set before the call.
  return CarregarSQL(SelectCompleto("WHERE GUIAEMP.CO_BARRAS = " + U::SQLTexto(texto::Aparar(CodigoBarras))));
}

bool TGuiaEmpresa::CarregarPorCodigosBarras(const std::vector<std::string>& codigos, const std::string& ordem,
                                            bool decrescente) {
  // The column name is pasted into ORDER BY rather than bound, so it is checked with U::NomeColuna
  // first; an invalid one throws ENegocio before any query.
  if (!ordem.empty() && !U::NomeColuna(ordem)) throw ENegocio("Coluna de ordenação inválida: " + ordem);
  CodigoErro.clear();
  std::string condicao;
  for (const auto& c : codigos)
    condicao += (condicao.empty() ? "" : " OR ") + std::string(" GUIAEMP.CO_BARRAS = ") + U::SQLTexto(texto::Aparar(c));
  // An empty list becomes the always-false "1 = 0", so the load finds no rows instead of sending a
  // bare WHERE.
  if (condicao.empty()) condicao = "1 = 0";
  std::string sql = "WHERE " + condicao;
  // The bar code last: two guides of one employer always come in one order.
  if (!ordem.empty()) sql += " ORDER BY GUIAEMP." + ordem + (decrescente ? " DESC" : "") + ", GUIAEMP.CO_BARRAS";
  return CarregarSQL(SelectCompleto(sql));
}

bool TGuiaEmpresa::PercorrerPorCodigosBarras(const std::vector<std::string>& codigos,
                                             const std::function<void()>& registro) {
  CodigoErro.clear();
  // The correlated COUNT of worker-level rows is aliased QT_TRABALHADORES, which CarregarCampos
  // reads when present; the IN list holds the placeholders of U::MarcadoresParametros.
  const std::string sql = SelectCampos +
                          ", (SELECT COUNT(*) FROM ZQMTBG09_GUIA_INDIVIDUAL GUIATRA WHERE GUIATRA.CO_BARRAS = "
                          "GUIAEMP.CO_BARRAS) AS QT_TRABALHADORES " +
                          SelectTabelas + "WHERE GUIAEMP.CO_BARRAS IN (" + U::MarcadoresParametros() + ")";
  // The groups in one transaction: one of its own per statement would cost
  // more than the statement.
  return ProtegerBanco([&] {
    TTransacaoNegocio leitura(Sessao());
    // U::GruposParametros splits the codes into groups, and each group runs the same statement
    // through PercorrerSQL with registro.
    for (const auto& grupo : U::GruposParametros(codigos, TamanhoCodigoBarras)) PercorrerSQL(sql, grupo, registro);
    // Commits only after every group has been read; an exception skips it.
    leitura.Confirmar();
  });
}

bool TGuiaEmpresa::CarregarPorArquivo() {
  CodigoErro.clear();
  // The key is the trimmed IdentificadorArquivo field; the result is true only when a row was
  // found.
  return CarregarSQL(SelectCompleto("WHERE GUIAEMP.NU_IDENTIFICADOR_ARQUIVO = " +
                                    U::SQLTexto(texto::Aparar(IdentificadorArquivo)))) &&
         TemRegistro();
}

PResultado TGuiaEmpresa::LinhasDoArquivo(const std::string& identificador) {
  CodigoErro.clear();
  // A blank identifier returns nullptr without touching the database.
  if (U::EstaVazio(identificador)) return nullptr;
  PResultado r;
  ProtegerBanco([&] {
    // Returns the raw lines of the file's occurrences in NU_LINHA order.
    r = Sessao().AbrirConsulta(
        "SELECT DE_LINHA_ARQUIVO FROM ZQMTBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = " +
        U::SQLTexto(texto::Aparar(identificador)) + " ORDER BY NU_LINHA");
  });
  return r;
}

// =================================================================== writes

namespace {

using TValores = std::vector<P::TParametro>;

// The employer columns of a guide, in the order of the statements above (from
// NU_TIPO_INSCRICAO_GUIA to NU_CNAE_GUIA).
TValores ValoresEmpresa(TEmpresa& e) {
  // The inscription, DDD, phone, CEP, FPAS and CNAE go as NumeroTexto, the names and address as
  // Texto, and the inscription type and Simples as Inteiro.
  const TEndereco& a = e.Endereco();
  return {P::Inteiro(e.TipoInscricao), P::NumeroTexto(e.Inscricao),
          P::Texto(e.RazaoSocial),     P::Texto(a.Logradouro),
          P::NumeroTexto(e.DDD),       P::NumeroTexto(e.Telefone),
          P::NumeroTexto(a.CEP),       P::Texto(a.Bairro),
          P::Texto(a.Localidade),      P::Texto(a.UF),
          P::NumeroTexto(e.FPAS),      P::Inteiro(e.Simples),
          P::NumeroTexto(e.CNAE)};
}

// a followed by b.
TValores operator+(TValores a, const TValores& b) {
  // a is taken by value, so chains such as x + y + z build a new list and leave their operands
  // unchanged.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool Existe(TIbxUtils& sessao, const std::string& codigo) {
  // True when at least one row has the code; the code is used as given, so callers pass it already
  // trimmed.
  return !sessao
              .AbrirConsulta("SELECT CO_BARRAS FROM ZQMTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = " +
                             U::SQLTexto(codigo))
              ->Vazio();
}

}  // namespace

std::vector<std::optional<std::string>> TGuiaEmpresa::ValoresInsercao() {
  // Two NULLs stand for NU_BANCO and NU_AGENCIA between the employer values and ValoresDatas.
  return TValores{P::Texto(texto::Aparar(CodigoBarras)), P::Texto(IdentificadorArquivo)} + ValoresEmpresa(*empresa_) +
         TValores{std::nullopt, std::nullopt} + ValoresDatas();
}

std::vector<std::optional<std::string>> TGuiaEmpresa::ValoresDatas() const {
  return TValores{P::Data(DataRecolhimento), P::Data(DataQuitacao), P::Data(DataProcessamento),
                  P::Valor(TotalRecolhido)};
}

bool TGuiaEmpresa::Salvar() {
  const std::string codigo = texto::Aparar(CodigoBarras);
  return Tentar([&] {
    // A non-empty code not yet stored is inserted; an empty code or one already stored goes to the
    // UPDATE. The check and the write are separate statements within one Tentar call.
    if (!codigo.empty() && !Existe(Sessao(), codigo))
      Sessao().ExecutarParametros(kInsercao, ValoresInsercao());
    else
      Sessao().ExecutarParametros(kAlteracao, ValoresEmpresa(*empresa_) + ValoresDatas() + TValores{P::Texto(codigo)});
  });
}

bool TGuiaEmpresa::Incluir(bool* repetida) {
  // Cleared first, so it reads false on success; on EBancoDados it records whether the failure was
  // a duplicate key. Other exceptions pass through.
  if (repetida) *repetida = false;
  try {
    Sessao().ExecutarParametros(kInsercao, ValoresInsercao());
    return true;
  } catch (const EBancoDados& e) {
    if (repetida) *repetida = e.ChaveRepetida();
    return false;
  }
}

bool TGuiaEmpresa::SalvarProcessamento() {
  const std::string codigo = texto::Aparar(CodigoBarras);
  // Returns false at once when there is no bar code, since nothing could be matched or inserted.
  if (codigo.empty()) return false;
  return Tentar([&] {
    const TValores processamento{P::NumeroTexto(Banco), P::NumeroTexto(Agencia), P::Data(DataRecolhimento),
                                 P::Data(DataQuitacao), P::Data(DataProcessamento)};
    // The stored guide takes the bank's data in one statement; a guide the
    // database does not hold (none changed) is inserted.
    if (Sessao().ExecutarParametros(kAlteracaoProcessamento, processamento + TValores{P::Texto(codigo)}) == 0)
      Sessao().ExecutarParametros(kInsercaoProcessamento, TValores{P::Texto(codigo), P::Texto(IdentificadorArquivo)} +
                                                              ValoresEmpresa(*empresa_) + processamento);
  });
}

bool TGuiaEmpresa::TrocarCodigoBarras(const std::string& antigo, const std::string& novo, double total) {
  int64_t linhas = 0;
  const bool ok = Tentar([&] {
    linhas = Sessao().ExecutarParametros(
        "UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET CO_BARRAS = ?, VR_TOTAL_RECOLHIDO = ? WHERE CO_BARRAS = ?",
        {P::Texto(texto::Aparar(novo)), P::Valor(total), P::Texto(texto::Aparar(antigo))});
  });
  // True only if Tentar succeeded and some row had the old code; a missing guide gives false
  // without an error.
  return ok && linhas > 0;
}

bool TGuiaEmpresa::ExcluirPorCodigoBarras() {
  // The parameter is built by P::Chave from the CodigoBarras field with TamanhoCodigoBarras.
  const P::TParametro codigo = P::Chave(CodigoBarras, TamanhoCodigoBarras);
  return Tentar([&] {
    // No cascade: the worker-level rows of the bar code go with the guide.
    TTransacaoNegocio unidade(Sessao());
    Sessao().ExecutarParametros("DELETE FROM ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = ?", {codigo});
    Sessao().ExecutarParametros("DELETE FROM ZQMTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = ?", {codigo});
    // Confirmar is reached only after both deletes succeed.
    unidade.Confirmar();
  });
}

bool TGuiaEmpresa::ExcluirPorArquivo(const std::string& identificador) {
  const P::TParametro arquivo = P::Chave(identificador, TProtocolo::TamanhoIdentificador);
  return Tentar([&] {
    TTransacaoNegocio unidade(Sessao());
    // The worker-level rows are found through the file's guides by a subquery, so they must be
    // deleted while those guides still exist; swapping the two statements would leave them behind.
    Sessao().ExecutarParametros(
        "DELETE FROM ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS IN (SELECT GUIAEMP.CO_BARRAS FROM "
        "ZQMTBG08_GUIA_TOTALIZADORA GUIAEMP WHERE GUIAEMP.NU_IDENTIFICADOR_ARQUIVO = ?)",
        {arquivo});
    Sessao().ExecutarParametros("DELETE FROM ZQMTBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = ?", {arquivo});
    unidade.Confirmar();
  });
}

}  // namespace tuvo
