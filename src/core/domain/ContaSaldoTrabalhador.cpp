/*
 * Reads and writes worker balance accounts (ZQMTBG10_CONTA_EMPREGADO_VELK): it loads them by
 * employer, PIS, link or link movement state, answers balance questions, inserts and deletes rows,
 * and checks the account's field rules. Inicializar sets the column and table text under the
 * CTAEPR alias, which each load extends with a WHERE clause through SelectCompleto, and
 * CarregarCampos copies the current row into the public fields. The worker, rescission and link
 * objects are created on first access and freed by Limpar. Incluir inserts inside a transaction
 * and can refresh the rescission balance through a worker object; IncluirConhecido writes with
 * name and sums the caller already holds. Each rule clears CodigoErro, may set one code and
 * returns whether it stayed empty.
 */
#include "domain/ContaSaldoTrabalhador.h"

#include "base/Texto.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "domain/Vinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

TContaSaldoTrabalhador::TContaSaldoTrabalhador(TIbxUtils& sessao) : TNegocio(sessao) {
  // Clears the fields and sets the select text before any load can run.
  TContaSaldoTrabalhador::Inicializar();
}

// Frees the lazily created related objects.
TContaSaldoTrabalhador::~TContaSaldoTrabalhador() { TContaSaldoTrabalhador::Limpar(); }

void TContaSaldoTrabalhador::LimparCampos() {
  NU_TIPO_INSO_EMPRA = NU_CATEGORIA = 0;
  NU_INSCRICAO = NU_PIS = NU_EMPREGADO_TORVI = NU_EMPRESA_TORVI = 0;
  DT_ADMISSAO_VINCULO = DT_GRAVACAO_ARQUIVO = DT_CREDITO_JUROS = DataNula;
  NU_SITUACAO_CONTA_EMPREGADO = NU_SITUACAO_PIS = NU_SITUACAO_CONTA_EMPRESA = 0;
  AA_MAIOR_COMPETENCIA = MM_MAIOR_COMPETENCIA = 0;
  VR_SALDO_RESCISORIO = 0;
  NO_EMPREGADO.clear();
}

void TContaSaldoTrabalhador::Inicializar() {
  CodigoErro.clear();
  LimparCampos();
  // Every WHERE clause built below refers to the CTAEPR alias, and the trailing space lets
  // SelectTabelas follow directly.
  SelectCampos =
      "SELECT CTAEPR.NU_TIPO_INSO_EMPRA, CTAEPR.NU_INSCRICAO, CTAEPR.NU_PIS, CTAEPR.NU_CATEGORIA, "
      "CTAEPR.DT_ADMISSAO_VINCULO, CTAEPR.NU_EMPREGADO_TORVI, CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, "
      "CTAEPR.NU_SITUACAO_PIS, CTAEPR.VR_SALDO_RESCISORIO, CTAEPR.AA_MAIOR_COMPETENCIA, CTAEPR.MM_MAIOR_COMPETENCIA, "
      "CTAEPR.DT_GRAVACAO_ARQUIVO, CTAEPR.NO_EMPREGADO, CTAEPR.NU_SITUACAO_CONTA_EMPRESA, CTAEPR.NU_EMPRESA_TORVI, "
      "CTAEPR.DT_CREDITO_JUROS ";
  SelectTabelas = "FROM ZQMTBG10_CONTA_EMPREGADO_VELK CTAEPR ";
}

void TContaSaldoTrabalhador::Limpar() {
  vinculo_.reset();
  rescisao_.reset();
  trabalhador_.reset();
}

void TContaSaldoTrabalhador::CarregarCampos() {
  TNegocio::CarregarCampos();
  // Clears the fields before the row's columns are read, so none keeps a value from a previous
  // row.
  LimparCampos();
  NU_TIPO_INSO_EMPRA = Campo("NU_TIPO_INSO_EMPRA").AsInteger();
  NU_INSCRICAO = Campo("NU_INSCRICAO").AsInt64();
  NU_PIS = Campo("NU_PIS").AsInt64();
  NU_CATEGORIA = Campo("NU_CATEGORIA").AsInteger();
  DT_ADMISSAO_VINCULO = Campo("DT_ADMISSAO_VINCULO").AsDateTime();
  NU_EMPREGADO_TORVI = Campo("NU_EMPREGADO_TORVI").AsInt64();
  NU_SITUACAO_CONTA_EMPREGADO = Campo("NU_SITUACAO_CONTA_EMPREGADO").AsInteger();
  NU_SITUACAO_PIS = Campo("NU_SITUACAO_PIS").AsInteger();
  VR_SALDO_RESCISORIO = Campo("VR_SALDO_RESCISORIO").AsFloat();
  AA_MAIOR_COMPETENCIA = Campo("AA_MAIOR_COMPETENCIA").AsInteger();
  MM_MAIOR_COMPETENCIA = Campo("MM_MAIOR_COMPETENCIA").AsInteger();
  DT_GRAVACAO_ARQUIVO = Campo("DT_GRAVACAO_ARQUIVO").AsDateTime();
  NO_EMPREGADO = Campo("NO_EMPREGADO").AsString();
  NU_SITUACAO_CONTA_EMPRESA = Campo("NU_SITUACAO_CONTA_EMPRESA").AsInteger();
  NU_EMPRESA_TORVI = Campo("NU_EMPRESA_TORVI").AsInt64();
  DT_CREDITO_JUROS = Campo("DT_CREDITO_JUROS").AsDateTime();
}

TChaveVinculo TContaSaldoTrabalhador::Chave() const {
  return TChaveVinculo{NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO};
}

void TContaSaldoTrabalhador::DefinirChave(const TChaveVinculo& c) {
  NU_TIPO_INSO_EMPRA = c.TipoInscricao;
  NU_INSCRICAO = c.Inscricao;
  NU_PIS = c.Pis;
  NU_CATEGORIA = c.Categoria;
  DT_ADMISSAO_VINCULO = c.DataAdmissao();
}

TTrabalhador& TContaSaldoTrabalhador::Trabalhador() {
  if (!trabalhador_) {
    // Created once and loaded by the PIS held at that moment; a later DefinirChave does not reload
    // it until Limpar frees it. With CarregaRelacionados false it stays empty.
    trabalhador_ = std::make_unique<TTrabalhador>(Sessao());
    if (CarregaRelacionados) trabalhador_->CarregarPorPis(std::to_string(NU_PIS));
  }
  return *trabalhador_;
}

TRescisao& TContaSaldoTrabalhador::Rescisao() {
  if (!rescisao_) {
    rescisao_ = std::make_unique<TRescisao>(Sessao());
    // Loaded by the link key in the fields at first access.
    if (CarregaRelacionados) rescisao_->CarregarPorVinculo(Chave());
  }
  return *rescisao_;
}

TVinculo& TContaSaldoTrabalhador::Vinculo() {
  if (!vinculo_) {
    vinculo_ = std::make_unique<TVinculo>(Sessao());
    if (CarregaRelacionados) vinculo_->CarregarPorChave(Chave());
  }
  return *vinculo_;
}

// ------------------------------------------------------------------- loads

namespace {
// An empty order adds no ORDER BY, leaving the row order to the database.
std::string Ordem(const std::string& ordem) { return U::EstaVazio(ordem) ? std::string() : " ORDER BY " + ordem; }
}  // namespace

bool TContaSaldoTrabalhador::CarregarPorEmpresa(const std::string& ordem) {
  CodigoErro.clear();
  // Accounts in situation 3, which the rules treat as not located, are left out here and in the
  // other loads unless CarregarPorVinculo is given situations.
  return CarregarSQL(SelectCompleto("WHERE CTAEPR.NU_TIPO_INSO_EMPRA = " + std::to_string(NU_TIPO_INSO_EMPRA) +
                                    " AND CTAEPR.NU_INSCRICAO = " + std::to_string(NU_INSCRICAO) +
                                    " AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3" + Ordem(ordem)));
}

bool TContaSaldoTrabalhador::CarregarPorPis(int64_t pis, const std::string& ordem) {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto("WHERE CTAEPR.NU_PIS = " + std::to_string(pis) +
                                    " AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3" + Ordem(ordem)));
}

bool TContaSaldoTrabalhador::CarregarPorVinculo(const std::vector<int64_t>& situacoes) {
  CodigoErro.clear();
  // No situations: every account of the link but situation 3; a list such as {0, 3} loads exactly
  // those situations, 3 included.
  const std::string situacao = situacoes.empty()
                                   ? " AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3"
                                   : " AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO IN (" + U::ListaInteiros(situacoes) + ")";
  // In bank worker number order: the first account is the same whoever asks.
  return CarregarSQL(
      SelectCompleto("WHERE " + Chave().Condicao("CTAEPR.") + situacao + " ORDER BY CTAEPR.NU_EMPREGADO_TORVI"));
}

bool TContaSaldoTrabalhador::CarregarPorMovimento(const std::vector<int64_t>& estados, bool porEmpresa,
                                                  const std::vector<int64_t>& numerosTorvi) {
  CodigoErro.clear();
  // An empty states list becomes IN (NULL), which matches no row, so nothing is loaded rather than
  // every account.
  std::string sql = SelectCompleto("JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON " +
                                   TChaveVinculo::Juncao("VINC", "CTAEPR") + " WHERE VINC.IC_ESTADO_MOVIMENTO IN (" +
                                   (estados.empty() ? std::string("NULL") : U::ListaInteiros(estados)) +
                                   ") AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3");
  // With porEmpresa the links are narrowed to the employer in this object's fields.
  if (porEmpresa)
    sql += " AND VINC.NU_TIPO_INSO_EMPRA = " + std::to_string(NU_TIPO_INSO_EMPRA) +
           " AND VINC.NU_INSCRICAO = " + std::to_string(NU_INSCRICAO);
  if (!numerosTorvi.empty()) sql += " AND CTAEPR.NU_EMPREGADO_TORVI IN (" + U::ListaInteiros(numerosTorvi) + ")";
  return CarregarSQL(sql);
}

bool TContaSaldoTrabalhador::LocalizarConta(const TChaveVinculo& vinculo, int64_t numeroTorvi) {
  // Walks the rows already loaded; on a match the fields take that row, otherwise the fields are
  // unchanged and the cursor is left at the end.
  if (!TemDados()) return false;
  TResultado& dados = Dados();
  for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
    if (TChaveVinculo::DaLinha(dados) == vinculo && dados.Campo("NU_EMPREGADO_TORVI").AsInt64() == numeroTorvi) {
      CarregarCampos();
      return true;
    }
  }
  return false;
}

// ------------------------------------------------------ balance questions

double TContaSaldoTrabalhador::SomaSaldos() {
  try {
    // A database error returns 0, which a caller cannot tell apart from a zero sum.
    auto r = Sessao().AbrirConsulta(
        "SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " + Chave().Condicao());
    return r->Campo("SOMA").AsFloat();
  } catch (const EBancoDados&) {
    return 0;
  }
}

bool TContaSaldoTrabalhador::ConsultarSaldo(const std::string& condicao) {
  // FIRST 1 only tests existence; the extra condition must start with " AND ", and a database
  // error answers false.
  try {
    return !Sessao()
                .AbrirConsulta("SELECT FIRST 1 NU_PIS FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " + Chave().Condicao() +
                               " AND VR_SALDO_RESCISORIO > 0" + condicao)
                ->Vazio();
  } catch (const EBancoDados&) {
    return false;
  }
}

bool TContaSaldoTrabalhador::ExisteSaldoPositivo() { return ConsultarSaldo(""); }

// Positive balance on an account whose PIS situation is 2.
bool TContaSaldoTrabalhador::ExisteSaldoPis2() { return ConsultarSaldo(" AND NU_SITUACAO_PIS = 2"); }

// ------------------------------------------------------------- persistence

void TContaSaldoTrabalhador::Inserir(const std::string& nome) {
  namespace P = parametros;
  // The sixteen placeholders follow the column list one to one, so a column moved in either list
  // must move in the other.
  Sessao().ExecutarParametros(
      "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, DT_ADMISSAO_VINCULO, "
      "NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
      "AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, "
      "NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_TORVI, DT_CREDITO_JUROS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, "
      "?, ?)",
      {P::Inteiro(NU_TIPO_INSO_EMPRA), P::Inteiro(NU_INSCRICAO), P::Inteiro(NU_PIS), P::Data(DT_ADMISSAO_VINCULO),
       P::Inteiro(NU_CATEGORIA), P::Texto(nome), P::Inteiro(NU_EMPREGADO_TORVI),
       P::Inteiro(NU_SITUACAO_CONTA_EMPREGADO), P::Inteiro(NU_SITUACAO_PIS), P::Inteiro(AA_MAIOR_COMPETENCIA),
       P::Inteiro(MM_MAIOR_COMPETENCIA), P::Valor(VR_SALDO_RESCISORIO), P::Data(DT_GRAVACAO_ARQUIVO),
       P::Inteiro(NU_SITUACAO_CONTA_EMPRESA), P::Inteiro(NU_EMPRESA_TORVI), P::Data(DT_CREDITO_JUROS)});
}

bool TContaSaldoTrabalhador::Incluir(bool atualizarRescisao) {
  CodigoErro.clear();
  // The worker's registered name; the bank's own when the worker is not reached.
  std::string nome = CarregaRelacionados ? Trabalhador().Nome : std::string();
  if (U::EstaVazio(nome)) nome = NO_EMPREGADO;
  try {
    // Insert and rescission update share this transaction; Confirmar is reached only when both
    // statements succeeded.
    TTransacaoNegocio transacao(Sessao());
    Inserir(nome);
    if (atualizarRescisao) {
      // A separate worker with CarregaRelacionados false, so updating the rescission balance loads
      // nothing else.
      TTrabalhador trabalhador(Sessao());
      trabalhador.CarregaRelacionados = false;
      trabalhador.AtualizarSaldoRescisorio(Chave());
    }
    transacao.Confirmar();
    return true;
  } catch (const EBancoDados&) {
    // Any database error in the insert or the update ends as the bank error code and false.
    CodigoErro = CodigoErroBanco;
    return false;
  }
}

void TContaSaldoTrabalhador::IncluirConhecido(const std::string& nomeRegistrado, bool atualizarRescisao,
                                              int64_t somaTotal, const std::optional<int64_t>& somaPisRegular) {
  // Opens no transaction and catches nothing, so a database error reaches the caller; the sums
  // given are written as they stand, without being queried again.
  Inserir(U::EstaVazio(nomeRegistrado) ? NO_EMPREGADO : nomeRegistrado);
  if (atualizarRescisao) {
    TTrabalhador trabalhador(Sessao());
    trabalhador.CarregaRelacionados = false;
    trabalhador.GravarSaldoRescisorio(Chave(), somaTotal, somaPisRegular);
  }
}

bool TContaSaldoTrabalhador::ExcluirContas(bool nivelEmpresa, bool porNumeroTorvi, bool somenteAbertos) {
  CodigoErro.clear();
  std::string sql = "DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK CTAEPG WHERE ";
  // nivelEmpresa deletes the employer's accounts across all its links; otherwise only the accounts
  // of this link.
  if (nivelEmpresa)
    sql += "CTAEPG.NU_TIPO_INSO_EMPRA = " + std::to_string(NU_TIPO_INSO_EMPRA) +
           " AND CTAEPG.NU_INSCRICAO = " + std::to_string(NU_INSCRICAO);
  else
    sql += Chave().Condicao("CTAEPG.");
  // Narrows the delete to the one account with this bank worker number.
  if (porNumeroTorvi) sql += " AND CTAEPG.NU_EMPREGADO_TORVI = " + std::to_string(NU_EMPREGADO_TORVI);
  // Row by row: an account goes unless its own link is closed, whatever the
  // other links of the employer are.
  if (somenteAbertos)
    sql += " AND NOT EXISTS (SELECT 1 FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC WHERE " +
           TChaveVinculo::Juncao("VINC", "CTAEPG") + " AND VINC.IC_ESTADO_MOVIMENTO IN (2, 3))";
  return ProtegerBanco([&] { Sessao().ExecutarSQL(sql); });
}

// ------------------------------------------------------------- field rules

bool TContaSaldoTrabalhador::ValidarSituacaoConta() {
  CodigoErro.clear();
  // Situations above 3 are rejected; 0 to 3 pass.
  if (NU_SITUACAO_CONTA_EMPREGADO > 3) CodigoErro = "0216";
  return CodigoErro.empty();
}

bool TContaSaldoTrabalhador::ValidarNumeroEmpregadoTorvi() {
  CodigoErro.clear();
  // A not-located account (situation 3) must carry no bank worker number.
  if (NU_SITUACAO_CONTA_EMPREGADO == 3 && NU_EMPREGADO_TORVI != 0) CodigoErro = "0282";
  return CodigoErro.empty();
}

bool TContaSaldoTrabalhador::ValidarSaldo() {
  CodigoErro.clear();
  // A positive balance is allowed only in situation 0.
  if (NU_SITUACAO_CONTA_EMPREGADO != 0 && VR_SALDO_RESCISORIO > 0) CodigoErro = "0379";
  return CodigoErro.empty();
}

bool TContaSaldoTrabalhador::ValidarSituacaoPis() {
  CodigoErro.clear();
  // Outside situation 3 the PIS situation must be 1 or 2; in situation 3 it must be 0.
  if (NU_SITUACAO_CONTA_EMPREGADO != 3) {
    if (NU_SITUACAO_PIS != 1 && NU_SITUACAO_PIS != 2) CodigoErro = "0285";
  } else if (NU_SITUACAO_PIS != 0) {
    CodigoErro = "0345";
  }
  return CodigoErro.empty();
}

bool TContaSaldoTrabalhador::ValidarMaiorCompetencia() {
  CodigoErro.clear();
  const bool naoLocalizada = NU_SITUACAO_CONTA_EMPREGADO == 3;
  const int mes = MM_MAIOR_COMPETENCIA, ano = AA_MAIOR_COMPETENCIA;
  // Month 0 always passes outside situation 3 and only months above 12 fail; with situation 3 any
  // nonzero month fails.
  if (naoLocalizada && mes != 0)
    CodigoErro = "0286";
  else if (!naoLocalizada && mes > 0 && mes > 12)
    CodigoErro = "0034";
  // The year check runs after the month check, so its code replaces the month's: month 13 with
  // year 1950 ends as "0102". Year 0 passes outside situation 3.
  if (naoLocalizada && ano != 0)
    CodigoErro = "0286";
  else if (!naoLocalizada && ano > 0 && ano < 1967)
    CodigoErro = "0102";
  return CodigoErro.empty();
}

bool TContaSaldoTrabalhador::ValidarDataCreditoJuros() {
  CodigoErro.clear();
  const bool informada = TChaveVinculo::DataInformada(DT_CREDITO_JUROS);
  // A nonzero company account situation forbids the interest credit date; situation 0 requires
  // one, and not earlier than the 1967 limit encoded here.
  if (NU_SITUACAO_CONTA_EMPRESA != 0 && informada)
    CodigoErro = "0346";
  else if (NU_SITUACAO_CONTA_EMPRESA == 0 && (!informada || DT_CREDITO_JUROS < datas::CodificarData(1967, 1, 1)))
    CodigoErro = "0369";
  return CodigoErro.empty();
}

}  // namespace tuvo
