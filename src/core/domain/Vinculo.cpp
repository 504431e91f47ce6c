/*
 * Loads and checks employment-link rows, then writes their pending-validation mark. Inicializar
 * builds the column and table texts, and each load adds its WHERE and order through
 * SelectCompleto; CarregarCampos then copies the current row into the public fields. The employer,
 * worker and rescission objects are created on first access and cached until Limpar. Each rule
 * clears CodigoErro and leaves one code. ValidarCompleto chains the worker, link and rescission
 * rules in a fixed order. ValidarTodos walks the loaded rows, records failures as inconsistencies
 * and marks each row through GravarValidacao.
 */
#include "domain/Vinculo.h"

#include <functional>

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "domain/IndiceVinculos.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// Trims before uppercasing, so a stored " i3 " compares equal to "I3" in the rules that use it.
std::string Maiusculo(const std::string& s) { return texto::Maiusculas(texto::Aparar(s)); }

// Categories that need admission and option dates and deposit the fund.
bool CategoriaComOpcao(int c) { return c == 1 || (c >= 3 && c <= 7); }

// Gives the two-digit form that the message parameters and the yyyymm comparison in
// ValidarDataMovimentacao use, for example category 4 shown as "04".
std::string DoisDigitos(int n) { return U::CompletarZeros(std::to_string(n), 2); }

// The earliest movement date ValidarMovimentacaoCategoria accepts for the I5 and I6 movements.
const TDataHora kReforma2017 = datas::CodificarData(2017, 11, 11);

}  // namespace

// Inicializar builds the select texts, so the object can load as soon as it is constructed.
TVinculo::TVinculo(TIbxUtils& sessao) : TNegocio(sessao) { TVinculo::Inicializar(); }

// Frees the cached related objects by the same path the program uses between rows.
TVinculo::~TVinculo() { TVinculo::Limpar(); }

// Resets every field the rows fill, plus the contract fields set from outside, to zero, empty or
// DataNula. CodigoErro is cleared by Inicializar, not here.
void TVinculo::LimparCampos() {
  TipoInscricao = 0;
  Inscricao = Pis = 0;
  Categoria = 0;
  DataAdmissao = DataNula;
  EstadoMovimento = TipoInscricaoTomador = HorasSemanais = AvisoPrevio = 0;
  InscricaoTomador = 0;
  ReposicaoVaga.clear();
  Cbo.clear();
  CodigoMovimentacao.clear();
  CodigoSaque.clear();
  DataOpcao = DataMovimentacao = DataInicioAviso = DataNula;
  DescricaoMovimentacao.clear();
  PendenteValidacao = false;
  Banco.clear();
  Agencia.clear();
  Conta.clear();
  Consignado.clear();
  InstituicaoContrato.clear();
  NumeroContrato.clear();
  DataContrato = DataNula;
  VagaPne.clear();
  CboReposicao.clear();
  DddRecrutador = TelefoneRecrutador = 0;
  VagaNoAplicativo.clear();
  EmailRecrutador.clear();
  ParametroMensagem.clear();
}

// The movement type is an inner join, so a link whose CO_MOVIMENTACAO has no type row is never
// loaded. The vacancy table is a left join, so links without a vacancy row still load.
void TVinculo::Inicializar() {
  CodigoErro.clear();
  LimparCampos();
  SelectCampos =
      "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
      "VINC.CO_MOVIMENTACAO, VINC.CO_CBO, VINC.CO_SAQUE, VINC.DT_OPCAO, VINC.NU_TIPO_INSO_TMDR, "
      "VINC.NU_INSCRICAO_TMDR, VINC.IC_AVISO_PREVIO, VINC.DT_INICIO_AVISO_PRVO, VINC.IC_REPOSICAO_VAGAS, "
      "VINC.QT_HORAS_TRBS_SMNA, VINC.IC_ESTADO_MOVIMENTO, VINC.DT_MOVIMENTACAO_VINCULO, VINC.IC_VALIDACAO_VINCULO, "
      "VINC.IC_CONSIGNADO, EMP_REPO.IC_VAGA_PNE, EMP_REPO.CO_CBO_REPOSICAO, EMP_REPO.IC_APP_EN_TORVI, "
      "EMP_REPO.NU_DDD_TEL_RCTDOR, EMP_REPO.NU_TEL_RCTDOR, EMP_REPO.END_EMAIL, TIPMOV.DE_MOVIMENTACAO ";
  // The vacancy row is matched on the full link key through TChaveVinculo::Juncao, giving at most
  // one vacancy row per link when that key is unique.
  SelectTabelas =
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC   JOIN ZQMTBT07_TIPO_MOVIMENTACAO TIPMOV   ON VINC.CO_MOVIMENTACAO = "
      "TIPMOV.CO_MOVIMENTACAO   LEFT JOIN ZQMTBG30_REPOSICAO_VAGA EMP_REPO ON " +
      TChaveVinculo::Juncao("EMP_REPO", "VINC") + " ";
}

// After this, the next Empresa, Trabalhador or Rescisao call creates a new object and, with
// CarregaRelacionados, loads it from the key the fields hold at that moment.
void TVinculo::Limpar() {
  rescisao_.reset();
  trabalhador_.reset();
  empresa_.reset();
}

// The base class is read first, then each column of the current row. The EMP_REPO columns come
// from the left join of Inicializar.
void TVinculo::CarregarCampos() {
  TNegocio::CarregarCampos();
  TipoInscricao = Campo("NU_TIPO_INSO_EMPRA").AsInteger();
  Inscricao = Campo("NU_INSCRICAO").AsInt64();
  Pis = Campo("NU_PIS").AsInt64();
  Categoria = Campo("NU_CATEGORIA").AsInteger();
  DataAdmissao = Campo("DT_ADMISSAO_VINCULO").AsDateTime();
  CodigoMovimentacao = Campo("CO_MOVIMENTACAO").AsString();
  Cbo = Campo("CO_CBO").AsString();
  CodigoSaque = Campo("CO_SAQUE").AsString();
  DataOpcao = Campo("DT_OPCAO").AsDateTime();
  TipoInscricaoTomador = Campo("NU_TIPO_INSO_TMDR").AsInteger();
  InscricaoTomador = Campo("NU_INSCRICAO_TMDR").AsInt64();
  AvisoPrevio = Campo("IC_AVISO_PREVIO").AsInteger();
  DataInicioAviso = Campo("DT_INICIO_AVISO_PRVO").AsDateTime();
  // The worker's save always writes "N"; the vacancy data is in its own table.
  ReposicaoVaga = "N";
  HorasSemanais = Campo("QT_HORAS_TRBS_SMNA").AsInteger();
  EstadoMovimento = Campo("IC_ESTADO_MOVIMENTO").AsInteger();
  DataMovimentacao = Campo("DT_MOVIMENTACAO_VINCULO").AsDateTime();
  // Any trimmed value other than "S", a blank included, reads as not pending.
  PendenteValidacao = texto::Aparar(Campo("IC_VALIDACAO_VINCULO").AsString()) == "S";
  Consignado = texto::Aparar(Campo("IC_CONSIGNADO").AsString());
  // A blank loan flag reads as "N", so the rules only ever see "S" or "N" from the database.
  if (Consignado.empty()) Consignado = "N";
  VagaPne = Campo("IC_VAGA_PNE").AsString();
  CboReposicao = Campo("CO_CBO_REPOSICAO").AsString();
  VagaNoAplicativo = Campo("IC_APP_EN_TORVI").AsString();
  DddRecrutador = Campo("NU_DDD_TEL_RCTDOR").AsInteger();
  TelefoneRecrutador = Campo("NU_TEL_RCTDOR").AsInteger();
  EmailRecrutador = Campo("END_EMAIL").AsString();
  DescricaoMovimentacao = Campo("DE_MOVIMENTACAO").AsString();
}

// Chave and DefinirChave are inverses over the five key fields: type, inscription, PIS, category
// and admission date.
TChaveVinculo TVinculo::Chave() const { return TChaveVinculo(TipoInscricao, Inscricao, Pis, Categoria, DataAdmissao); }

void TVinculo::DefinirChave(const TChaveVinculo& c) {
  TipoInscricao = c.TipoInscricao;
  Inscricao = c.Inscricao;
  Pis = c.Pis;
  Categoria = c.Categoria;
  DataAdmissao = c.DataAdmissao();
}

// The employer is loaded only if CarregaRelacionados is set when it is first created; setting the
// flag later does not load an object already cached.
TEmpresa& TVinculo::Empresa() {
  if (!empresa_) {
    empresa_ = std::make_unique<TEmpresa>(Sessao());
    if (CarregaRelacionados) empresa_->CarregarAtiva(TipoInscricao, Inscricao);
  }
  return *empresa_;
}

// DefinirVinculo points the rescission at this object, so its rules read these fields live; the
// pointer must not outlive this link.
TRescisao& TVinculo::Rescisao() {
  if (!rescisao_) {
    rescisao_ = std::make_unique<TRescisao>(Sessao());
    rescisao_->DefinirVinculo(this);
    if (CarregaRelacionados) rescisao_->CarregarPorVinculo(Chave());
  }
  return *rescisao_;
}

// Follows the key columns except that admission comes before category.
std::string TVinculo::OrdemChave() const {
  return " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO,          "
         "VINC.NU_CATEGORIA";
}

// Filters on this object's own key fields and orders the rows. It answers false when the query
// fails or finds no row.
bool TVinculo::CarregarPelaChave() {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto("WHERE " + Chave().Condicao("VINC.") + OrdemChave())) && TemRegistro();
}

// Same as CarregarPelaChave but with the given key and no ORDER BY; the fields change only through
// the row it loads.
bool TVinculo::CarregarPorChave(const TChaveVinculo& c) {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto("WHERE " + c.Condicao("VINC."))) && TemRegistro();
}

// The scope's condition is appended straight after the state test, so its text must be empty or
// begin with a connector such as AND.
bool TVinculo::CarregarParticipantes(const TEscopoVinculos& escopo) {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto("WHERE VINC.IC_ESTADO_MOVIMENTO = 1" + escopo.Condicao("VINC.") + OrdemChave())) &&
         TemRegistro();
}

// Loads every link with no filter, in whatever order the database returns.
bool TVinculo::CarregarTodos() {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto()) && TemRegistro();
}

// ------------------------------------------------- worker and lookups

TTrabalhador& TVinculo::Trabalhador() {
  // The inscription and PIS go to the worker load as decimal text.
  if (!trabalhador_) {
    trabalhador_ = std::make_unique<TTrabalhador>(Sessao());
    if (CarregaRelacionados)
      trabalhador_->CarregarVinculo(TipoInscricao, std::to_string(Inscricao), DataAdmissao, Categoria,
                                    std::to_string(Pis));
  }
  return *trabalhador_;
}

// Answers true when the query returns any row. The condition is pasted into the SQL, so callers
// quote texts with SQLTexto and pass numbers through to_string.
bool TVinculo::Existe(const std::string& coluna, const std::string& tabela, const std::string& condicao) {
  return !Sessao().ConsultarReferencia("SELECT " + coluna + " FROM " + tabela + "  WHERE " + condicao + " ")->Vazio();
}

// Reads the stored movement code by key without touching the current rows. It answers empty when
// no row matches or the guarded query fails.
std::string TVinculo::MovimentacaoArmazenada(const TChaveVinculo& chave) {
  CodigoErro.clear();
  std::string movimentacao;
  ProtegerBanco([&] {
    auto r =
        Sessao().AbrirConsulta("SELECT CO_MOVIMENTACAO FROM ZQMTBG04_VINCULO_EMPREGATICIO   WHERE " + chave.Condicao());
    if (!r->Vazio()) movimentacao = r->Campo("CO_MOVIMENTACAO").AsString();
  });
  return movimentacao;
}

// Answers 0 both when the rescission row is missing and when the stored value is zero.
double TVinculo::ValorDissidioArmazenado(const TChaveVinculo& chave) {
  CodigoErro.clear();
  double valor = 0;
  ProtegerBanco([&] {
    auto r = Sessao().AbrirConsulta("SELECT VR_DISSIDIO FROM ZQMTBG06_INFORMACAO_RESCISAO   WHERE " + chave.Condicao());
    if (!r->Vazio()) valor = r->Campo("VR_DISSIDIO").AsFloat();
  });
  return valor;
}

std::string TVinculo::TextoAvisoPrevio() const {
  switch (AvisoPrevio) {
    case 1:
      return "1 - Trabalhado";
    case 2:
      return "2 - Indenizado";
    case 3:
      return "3 - Ausência/Dispensa";
    default:
      return {};
  }
}

// ------------------------------------------------------------------- rules

bool TVinculo::ValidarCategoria(bool somenteExistencia) {
  CodigoErro.clear();
  // -1 (none chosen) and 0 each stop at once with their own code.
  if (Categoria == -1) {
    CodigoErro = "14";
    return false;
  }
  if (Categoria == 0) {
    CodigoErro = "15";
    return false;
  }
  // An unknown category sets "0336" but the checks go on. With somenteExistencia the answer is
  // given here; otherwise a later branch may replace that code.
  if (!Existe("NU_CATEGORIA", "ZQMTBT04_CATEGORIA_EMPREGADO", "NU_CATEGORIA = " + std::to_string(Categoria)))
    CodigoErro = "0336";
  if (somenteExistencia) return CodigoErro.empty();
  const std::string mov = Maiusculo(CodigoMovimentacao);
  // Inscription type 1 with category 6 gets "0412", and the FPAS checks are then skipped.
  if (TipoInscricao == 1 && Categoria == 6) {
    CodigoErro = "0412";
  } else {
    // I4 is allowed only for category 6; this case returns at once.
    if (Categoria != 6 && mov == "I4") {
      CodigoErro = "0406";
      return false;
    }
    // Example: FPAS "868" with category 1 gives "0431". FPAS 507 with category 6 gives "0424".
    // FPAS 868 with category 6 and movement I1 gives "0433".
    const int fpas = U::TextoParaInteiro(Empresa().FPAS);
    if (fpas == 868 && Categoria != 6)
      CodigoErro = "0431";
    else if (fpas != 868 && Categoria == 6)
      CodigoErro = "0424";
    else if (fpas == 868 && Categoria == 6 && texto::Aparar(CodigoMovimentacao) == "I1")
      CodigoErro = "0433";
  }
  return CodigoErro.empty();
}

// Category 6 and CBO "005121" must go together; either mismatch stops before the empty check and
// the table lookup.
bool TVinculo::ValidarCbo() {
  CodigoErro.clear();
  const std::string cbo = texto::Aparar(Cbo);
  if (Categoria == 6 && cbo != "005121")
    CodigoErro = "0016";
  else if (Categoria != 6 && cbo == "005121")
    CodigoErro = "0390";
  if (!CodigoErro.empty()) return false;
  if (cbo.empty() || cbo == "000000")
    CodigoErro = "0017";
  else if (!Existe("CO_CBO", "ZQMTBT05_OCUPACAO_NIVEL_4", "CO_CBO = " + U::SQLTexto(cbo)))
    CodigoErro = "0337";
  return CodigoErro.empty();
}

// For I3, Rescisao() may create and load the rescission here to read its balance. The type lookup
// uses the trimmed code as typed, not uppercased.
bool TVinculo::ValidarCodigoMovimentacao() {
  CodigoErro.clear();
  const std::string mov = texto::Aparar(CodigoMovimentacao);
  if (mov.empty())
    CodigoErro = "0027";
  else if (Maiusculo(mov) == "I3" && Rescisao().VR_SALDO_RESCISORIO > 0)
    CodigoErro = "0483";
  else if (!Existe("CO_MOVIMENTACAO", "ZQMTBT07_TIPO_MOVIMENTACAO", "CO_MOVIMENTACAO = " + U::SQLTexto(mov)))
    CodigoErro = "0338";
  return CodigoErro.empty();
}

// Example: I5 dated before the reform date gives "0509" with parameter "<date>  -  I5" (the date
// part is empty when not informed). Category 2 with I6 gives "0510" and "I6  -  02". Category 3
// with withdrawal "01" and I5 gives "0511".
bool TVinculo::ValidarMovimentacaoCategoria() {
  CodigoErro.clear();
  ParametroMensagem.clear();
  const std::string mov = Maiusculo(CodigoMovimentacao);
  const bool i5i6 = mov == "I5" || mov == "I6";
  if (i5i6 && DataMovimentacao < kReforma2017) {
    ParametroMensagem =
        (TChaveVinculo::DataInformada(DataMovimentacao) ? U::DataParaTexto(DataMovimentacao) : "") + "  -  " + mov;
    CodigoErro = "0509";
  } else if (Categoria != 4 && mov == "I6") {
    ParametroMensagem = mov + "  -  " + DoisDigitos(Categoria);
    CodigoErro = "0510";
  } else if (CategoriaComOpcao(Categoria) && texto::Aparar(CodigoSaque) != "07" && i5i6) {
    ParametroMensagem = mov + "  -  " + DoisDigitos(Categoria);
    CodigoErro = "0511";
  }
  return CodigoErro.empty();
}

// The first block is a first-match chain: an out-of-range date is reported before a missing one.
// Category 4 may not start before 1998-01-22, and category 7 not before 2000-12-20.
bool TVinculo::ValidarDataAdmissao(bool comNascimento, const TRegistrosChave* registros) {
  CodigoErro.clear();
  const auto situacao = U::SituacaoData(DataAdmissao);
  if (situacao == SituacaoDataValor::ForaDoIntervalo)
    CodigoErro = "0043";
  else if (CategoriaComOpcao(Categoria) && DataAdmissao == DataNula)
    CodigoErro = "0039";
  else if (situacao == SituacaoDataValor::Invalida)
    CodigoErro = "0046";
  else if (Categoria == 4 && DataAdmissao < datas::CodificarData(1998, 1, 22))
    CodigoErro = "0041";
  else if (Categoria == 7 && DataAdmissao < datas::CodificarData(2000, 12, 20))
    CodigoErro = "0040";
  // The birth checks run only when asked for and only when the date checks above passed.
  if (!CodigoErro.empty() || !comNascimento) return CodigoErro.empty();

  TTrabalhador& trabalhador = Trabalhador();
  const TDataHora nascimento = trabalhador.DataNascimento;
  // An unusable birth date skips every birth comparison, so the rule passes.
  if (U::SituacaoData(nascimento) != SituacaoDataValor::Valida || nascimento == DataNula) return true;
  // A link without an admission date has nothing to compare the birth with.
  if (TChaveVinculo::DataInformada(DataAdmissao) && nascimento >= DataAdmissao) {
    CodigoErro = "0044";
    return false;
  }
  // The link's PIS is preferred; the worker's text PIS is used when the link has none.
  const int64_t pis = Pis > 0 ? Pis : U::TextoParaInt64(trabalhador.Pis);
  // The file check takes the index when it holds the file's admissions. Otherwise it walks type
  // "40" key records with the same PIS and fails on the first informed admission before the birth.
  if (indice_ && indice_->Arquivo()) {
    if (indice_->AdmissaoArquivoAntes(pis, nascimento)) {
      CodigoErro = "0443";
      return false;
    }
  } else if (registros) {
    for (const auto& r : *registros) {
      if (r[0] != "40" || U::TextoParaInt64(r[4]) != pis) continue;
      const TDataHora admissao = U::TextoParaData(r[6], OrdemData::DiaMesAno);
      if (TChaveVinculo::DataInformada(admissao) && admissao < nascimento) {
        CodigoErro = "0443";
        return false;
      }
    }
  }
  // The stored check takes the index when it holds stored links. Otherwise it asks the database,
  // where HAVING gives no row at all when the count is zero, hence the Vazio test before reading
  // TOTAL_PIS.
  if (indice_ && indice_->Armazenados()) {
    if (indice_->AdmissaoArmazenadaAntes(pis, nascimento)) CodigoErro = "0443";
    return CodigoErro.empty();
  }
  auto r = Sessao().AbrirConsulta(
      "SELECT COUNT(VINC.NU_PIS) AS TOTAL_PIS FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC JOIN ZQMTBG03_EMPREGADO EMPR   "
      "ON VINC.NU_PIS = EMPR.NU_PIS WHERE EMPR.NU_PIS = " +
      std::to_string(pis) + " AND " + TChaveVinculo::SQLData(nascimento) +
      " > VINC.DT_ADMISSAO_VINCULO HAVING COUNT(VINC.NU_PIS) > 0");
  if (!r->Vazio() && r->Campo("TOTAL_PIS").AsInteger() >= 1) CodigoErro = "0443";
  return CodigoErro.empty();
}

// Dates are compared without time. Example: category 1 admitted 1985-03-01 with option 1990-01-01
// gives "0058". Admitted 1995-01-01 with option 1995-02-01 gives "0056", since from the
// constitution date on the option must equal the admission.
bool TVinculo::ValidarDataOpcao() {
  CodigoErro.clear();
  const TDataHora o = datas::SoData(DataOpcao), a = datas::SoData(DataAdmissao);
  const TDataHora constituicao = datas::CodificarData(1988, 10, 5);
  const auto situacao = U::SituacaoData(DataOpcao);
  if (situacao == SituacaoDataValor::Invalida)
    CodigoErro = "0060";
  else if (situacao == SituacaoDataValor::ForaDoIntervalo)
    CodigoErro = "0382";
  else if (CategoriaComOpcao(Categoria) && DataOpcao == DataNula)
    CodigoErro = "0057";
  else if (o < a)
    CodigoErro = "0059";
  else if ((Categoria == 1 || Categoria == 3) && o < datas::CodificarData(1967, 1, 1))
    CodigoErro = "0061";
  else if (Categoria == 5 && o < datas::CodificarData(1981, 6, 2))
    CodigoErro = "0394";
  else if (a < constituicao && o > constituicao && (Categoria == 1 || Categoria == 3))
    CodigoErro = "0058";
  else if (Categoria == 4 && o < datas::CodificarData(1998, 1, 22))
    CodigoErro = "0180";
  else if (Categoria == 6 && o < datas::CodificarData(2000, 3, 1))
    CodigoErro = "0182";
  else if (Categoria == 7 && o < datas::CodificarData(2000, 12, 20))
    CodigoErro = "0181";
  else if (a >= constituicao && o != a && (Categoria == 1 || Categoria == 3 || Categoria == 4 || Categoria == 7))
    CodigoErro = "0056";
  return CodigoErro.empty();
}

// First match wins, so a movement before both the option and the admission reports "0426", not
// "0175".
bool TVinculo::ValidarDataMovimentacao() {
  CodigoErro.clear();
  const TDataHora m = DataMovimentacao;
  const auto situacao = U::SituacaoData(m);
  if (situacao == SituacaoDataValor::Invalida)
    CodigoErro = "0051";
  else if (situacao == SituacaoDataValor::ForaDoIntervalo)
    CodigoErro = "0383";
  else if (m == DataNula)
    CodigoErro = "0050";
  else if (m < DataOpcao)
    CodigoErro = "0426";
  else if (m < DataAdmissao)
    CodigoErro = "0175";
  else if (m < datas::CodificarData(1998, 2, 16))
    CodigoErro = "0393";
  if (!CodigoErro.empty()) return false;

  // No balance complement may be of a competence after the movement month.
  std::vector<std::pair<int, int>> competencias;
  // The competences come from the index when it holds stored links; otherwise from every
  // complement row of this key.
  if (indice_ && indice_->Armazenados()) {
    if (const auto* c = indice_->CompetenciasArmazenadas(Chave())) competencias = *c;
  } else {
    auto r = Sessao().AbrirConsulta("SELECT AA_COMPETENCIA, MM_COMPETENCIA FROM ZQMTBG07_COMPLEMENTO_SALDO WHERE " +
                                    Chave().Condicao());
    for (r->Primeiro(); !r->Fim(); r->Proximo())
      competencias.emplace_back(r->Campo("AA_COMPETENCIA").AsInteger(), r->Campo("MM_COMPETENCIA").AsInteger());
  }
  // Example: a movement on 2024-03-15 gives 202403.
  const int64_t mesMovimento = U::TextoParaInt64(datas::Formatar("yyyymm", m));
  for (const auto& [ano, mes] : competencias) {
    // Skips rows whose year and month both read as zero, since "00" converts to 0.
    if (U::TextoParaInt64(std::to_string(ano) + std::to_string(mes)) <= 0) continue;
    // Example: competence 2024/4 gives 202404, later than 202403, so "0441". A competence in the
    // movement month itself passes.
    if (mesMovimento < U::TextoParaInt64(std::to_string(ano) + DoisDigitos(mes))) {
      CodigoErro = "0441";
      return false;
    }
  }
  return true;
}

// Category 5 must be 3 and skips the range check. Example: category 5 with 1 gives "0512". I3 may
// not be indemnified (2). All others must be 1 to 3.
bool TVinculo::ValidarTipoAviso() {
  CodigoErro.clear();
  if (Categoria == 5) {
    if (AvisoPrevio != 3) CodigoErro = "0512";
  } else if (Maiusculo(CodigoMovimentacao) == "I3" && AvisoPrevio == 2) {
    CodigoErro = "0423";
  } else if (AvisoPrevio < 1 || AvisoPrevio > 3) {
    CodigoErro = "0080";
  }
  return CodigoErro.empty();
}

bool TVinculo::ValidarDataAvisoPrevio() {
  CodigoErro.clear();
  const TDataHora d = DataInicioAviso;
  // 0 is what a NULL column reads as: no date, like DataNula.
  const auto situacao = d == 0 ? SituacaoDataValor::Valida : U::SituacaoData(d);
  // A date counts as given only when it is neither DataNula nor the NULL reading 0.
  const bool informada = d != DataNula && d != 0;
  // Order: invalid date, indemnified notice with a date ("0145"), out of range, then a date
  // outside admission to movement (both ends allowed).
  if (situacao == SituacaoDataValor::Invalida)
    CodigoErro = "0331";
  else if (informada && AvisoPrevio == 2)
    CodigoErro = "0145";
  else if (situacao == SituacaoDataValor::ForaDoIntervalo)
    CodigoErro = "0384";
  else if (informada && (d < DataAdmissao || d > DataMovimentacao))
    CodigoErro = "0399";
  return CodigoErro.empty();
}

bool TVinculo::ValidarHorasSemanais() {
  CodigoErro.clear();
  // Only zero fails; any other value passes.
  if (HorasSemanais == 0) CodigoErro = "0111";
  return CodigoErro.empty();
}

bool TVinculo::ValidarReposicaoVaga() {
  CodigoErro.clear();
  // CarregarCampos always sets "N", so a loaded link passes. A blank gives "0114"; anything but S
  // or N gives "0115".
  const std::string r = Maiusculo(ReposicaoVaga);
  if (r.empty())
    CodigoErro = "0114";
  else if (r != "S" && r != "N")
    CodigoErro = "0115";
  return CodigoErro.empty();
}

bool TVinculo::ValidarCodigoSaque() {
  CodigoErro.clear();
  const std::string saque = texto::Aparar(CodigoSaque);
  // Without a code nothing else is checked.
  if (saque.empty()) {
    CodigoErro = "0029";
    return false;
  }
  // An unknown code sets "0030", but the combination check still runs and, when its count is zero,
  // replaces it with "0480".
  if (!Existe("CO_SAQUE", "ZQMTBT06_MOTIVO_SAQUE", "CO_SAQUE = " + U::SQLTexto(saque))) CodigoErro = "0030";
  auto r = Sessao().ConsultarReferencia(
      "SELECT COUNT(*) AS COUNT_SAQUE  FROM ZQMTBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_SAQUE        = " +
      U::SQLTexto(saque) + " AND   CO_MOVIMENTACAO = " + U::SQLTexto(texto::Aparar(CodigoMovimentacao)) +
      " AND   NU_CATEGORIA    = " + std::to_string(Categoria));
  if (r->Campo("COUNT_SAQUE").AsInteger() == 0) CodigoErro = "0480";
  return CodigoErro.empty();
}

bool TVinculo::ValidarTipoTomador() {
  CodigoErro.clear();
  // Type must be 0 to 2; type 0 also needs inscription 0.
  if (TipoInscricaoTomador > 2 || TipoInscricaoTomador < 0 || (TipoInscricaoTomador == 0 && InscricaoTomador != 0))
    CodigoErro = "0148";
  return CodigoErro.empty();
}

bool TVinculo::ValidarInscricaoTomador() {
  CodigoErro.clear();
  // Type 0 has no inscription check.
  if (TipoInscricaoTomador == 1 && !U::ValidarCNPJ(InscricaoTomador))
    CodigoErro = "0069";
  else if (TipoInscricaoTomador == 2 && !U::ValidarCEI(InscricaoTomador))
    CodigoErro = "0054";
  return CodigoErro.empty();
}

bool TVinculo::ValidarBanco() {
  CodigoErro.clear();
  const std::string banco = texto::Aparar(Banco);
  // A bank must be three digits and not "000". An empty bank is an error only when agency or
  // account is filled.
  if (!banco.empty()) {
    if (!(U::SoDigitos(banco) && banco.size() == 3 && U::TextoParaInt64(banco) != 0)) CodigoErro = "0032";
  } else if (!U::EstaVazio(Agencia) || !U::EstaVazio(Conta)) {
    CodigoErro = "0031";
  }
  return CodigoErro.empty();
}

bool TVinculo::ValidarAgencia() {
  CodigoErro.clear();
  const std::string agencia = texto::Aparar(Agencia);
  if (!agencia.empty()) {
    // Any number of digits, but not all zeros. An empty agency fails only when bank or account is
    // filled.
    if (!(U::SoDigitos(agencia) && U::TextoParaInt64(agencia) != 0)) CodigoErro = "0023";
  } else if (!U::EstaVazio(Banco) || !U::EstaVazio(Conta)) {
    CodigoErro = "0022";
  }
  return CodigoErro.empty();
}

bool TVinculo::ValidarConta() {
  CodigoErro.clear();
  const std::string conta = texto::Aparar(Conta);
  // A filled account also needs bank and agency, reusing their codes. Example: bank "001", agency
  // "1234" and account "" give "0150".
  if (!conta.empty()) {
    if (U::TextoParaInt64(conta) == 0)
      CodigoErro = "0150";
    else if (U::EstaVazio(Banco))
      CodigoErro = "0032";
    else if (U::EstaVazio(Agencia))
      CodigoErro = "0023";
  } else if (!U::EstaVazio(Banco) || !U::EstaVazio(Agencia)) {
    CodigoErro = "0150";
  }
  return CodigoErro.empty();
}

bool TVinculo::ValidarEmailReposicao() {
  CodigoErro.clear();
  // The address check is shared with TEstabelecimento.
  if (!TEstabelecimento::EmailValido(EmailRecrutador)) CodigoErro = "0065";
  return CodigoErro.empty();
}

bool TVinculo::ValidarNumerosContrato() {
  CodigoErro.clear();
  // Stops at the first contract with an empty number ("494") or one made of a single repeated
  // character, such as "0000" ("490").
  for (const auto& c : Contratos) {
    const std::string numero = Maiusculo(c.Numero);
    if (numero.empty())
      CodigoErro = "494";
    else if (U::MesmoCaractere(numero))
      CodigoErro = "490";
    if (!CodigoErro.empty()) return false;
  }
  return true;
}

bool TVinculo::ValidarLinhasContrato() {
  CodigoErro.clear();
  // The loop does not stop, but any blank institution gives the same "514" as an empty list.
  if (Contratos.empty()) CodigoErro = "514";
  for (const auto& c : Contratos)
    if (U::EstaVazio(c.Instituicao)) CodigoErro = "514";
  return CodigoErro.empty();
}

bool TVinculo::ValidarInstituicoesContrato() {
  CodigoErro.clear();
  // Every contract is checked, a single one as well: an institution missing from
  // the list would otherwise reach the rescission file.
  for (const auto& c : Contratos) {
    const std::string instituicao = texto::Aparar(c.Instituicao);
    if (instituicao.empty()) {
      CodigoErro = "495";
      return false;
    }
    // Each trimmed institution is looked up in the consignor table; the first unknown one returns
    // "491".
    auto r = Sessao().ConsultarReferencia(
        "SELECT Count(*) AS COUNT_INSTUICAO FROM ZQMTBT24_INSTITUICAO_CNSGTRA   WHERE CO_INSTITUICAO_CNSGTRA  = " +
        U::SQLTexto(instituicao));
    if (r->Campo("COUNT_INSTUICAO").AsInteger() == 0) {
      CodigoErro = "491";
      return false;
    }
  }
  return true;
}

bool TVinculo::ValidarDatasContrato() {
  CodigoErro.clear();
  // Any contract with a missing, invalid or out-of-range date gives "516".
  for (const auto& c : Contratos)
    if (!TChaveVinculo::DataInformada(c.Data) || U::SituacaoData(c.Data) != SituacaoDataValor::Valida)
      CodigoErro = "516";
  return CodigoErro.empty();
}

// ------------------------------------------------------ whole-link checks

std::string TVinculo::ValidarCompleto() {
  // The worker is prepared before the rules, and the prepared CTPS values stay in the worker
  // object afterwards.
  TTrabalhador& t = Trabalhador();
  if (Categoria == 5) {
    t.Ctps.clear();
    t.SerieCtps.clear();
  } else {
    t.Ctps = U::Ajustar(texto::Aparar(t.Ctps), '0', 7, true);
    t.SerieCtps = U::Ajustar(texto::Aparar(t.SerieCtps), '0', 5, true);
  }
  // Only DataInvalida survives as a non-date, so ValidarDataAvisoPrevio still reports it as
  // invalid. Any other uninformed value becomes DataNula.
  if (!TChaveVinculo::DataInformada(DataInicioAviso) && DataInicioAviso != DataInvalida) DataInicioAviso = DataNula;

  // The rescission is obtained before the list, so its rules run on this link.
  TRescisao& r = Rescisao();
  // Each step runs one rule and answers the code it left (empty when it passed).
  auto de = [](TNegocio& objeto, bool passou) { return passou ? std::string() : objeto.CodigoErro; };
  // Order decides which code is answered: for example, a bad PIS hides a bad category. The birth
  // date is checked before ValidarDataAdmissao compares against it. ValidarMovimentacaoCategoria,
  // ValidarEmailReposicao and the contract rules are not in this list.
  const std::function<std::string()> regras[] = {
      [&] { return de(t, t.ValidarPis()); },
      [&] { return de(t, t.ValidarCpf()); },
      [&] { return de(*this, ValidarCategoria(false)); },
      [&] { return de(t, t.ValidarNome()); },
      [&] { return de(t, t.ValidarSexo()); },
      [&] { return de(t, t.ValidarGrauInstrucao()); },
      [&] { return de(*this, ValidarCbo()); },
      [&] { return de(t, t.ValidarCtps(true)); },
      [&] { return de(t, t.ValidarSerieCtps(true)); },
      [&] { return de(t, t.ValidarDataNascimento()); },
      [&] { return de(*this, ValidarDataAdmissao(true)); },
      [&] { return de(*this, ValidarDataOpcao()); },
      [&] { return de(*this, ValidarDataMovimentacao()); },
      [&] { return de(*this, ValidarCodigoMovimentacao()); },
      [&] { return de(*this, ValidarTipoAviso()); },
      [&] { return de(*this, ValidarDataAvisoPrevio()); },
      [&] { return de(*this, ValidarHorasSemanais()); },
      [&] { return de(*this, ValidarReposicaoVaga()); },
      [&] { return de(*this, ValidarCodigoSaque()); },
      [&] { return de(*this, ValidarTipoTomador()); },
      [&] { return de(*this, ValidarInscricaoTomador()); },
      [&] { return de(*this, ValidarBanco()); },
      [&] { return de(*this, ValidarAgencia()); },
      [&] { return de(*this, ValidarConta()); },
      [&] {
        // A zero, invalid or out-of-range collective-agreement date skips its rule, so such a date
        // never fails here.
        const bool valida = r.DT_DISSIDIO > 0 && U::SituacaoData(r.DT_DISSIDIO) == SituacaoDataValor::Valida;
        return valida ? de(r, r.ValidarDataDissidio()) : std::string();
      },
      [&] { return de(r, r.ValidarValorDissidio()); },
      [&] { return de(r, r.ValidarRemuneracoesI3(false)); },
      [&] { return de(r, r.ValidarRemuneracaoAnterior()); },
      [&] { return de(r, r.ValidarRemuneracaoRescisao()); },
      [&] { return de(r, r.ValidarAvisoPrevio()); },
      [&] { return de(r, r.ValidarTipoPensao()); },
      [&] { return de(r, r.ValidarPensaoPercentual()); },
      [&] { return de(r, r.ValidarPensaoValor()); },
  };
  // Stops at the first non-empty code.
  for (const auto& regra : regras) {
    std::string codigo = regra();
    if (!codigo.empty()) return codigo;
  }
  return {};
}

void TVinculo::ValidarTodos(bool registrar, TEstabelecimento* responsavel, std::string& codigo, bool& registrou) {
  // With registrar and no party given, one is loaded here and kept alive by proprio until the
  // method returns.
  std::unique_ptr<TResponsavel> proprio;
  if (!responsavel && registrar) {
    proprio = std::make_unique<TResponsavel>(Sessao());
    proprio->CarregarResponsavel();
    responsavel = proprio.get();
  }
  TInconsistencia inconsistencia(Sessao());
  registrou = false;
  codigo.clear();
  // With no rows, codigo stays empty and registrou false.
  if (!TemDados()) return;
  // Starts at the current row. codigo is overwritten on each row, while registrou stays true once
  // any failure is recorded.
  while (!Fim()) {
    codigo = ValidarCompleto();
    if (registrar && !codigo.empty()) {
      inconsistencia.Gravar(
          TDadosInconsistencia::DoVinculo(codigo, *responsavel, Chave(), Empresa().RazaoSocial, Trabalhador().Nome),
          ArquivoFechamento);
      registrou = true;
    }
    // Each row gets its mark, so a failing link in state 1 also leaves the movement.
    GravarValidacao(false, !codigo.empty());
    Proximo();
  }
}

bool TVinculo::GravarValidacao(bool todos, bool pendente) {
  CodigoErro.clear();
  // The field is set before the update runs, so it holds the new mark even when the write fails.
  PendenteValidacao = pendente;
  std::string sql = std::string("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET    IC_VALIDACAO_VINCULO       = ") +
                    (pendente ? "'S'" : "'N'");
  return ProtegerBanco([&] {
    if (!todos) {
      // A link that fails leaves the movement.
      if (EstadoMovimento == 1 && pendente) sql += " ,IC_ESTADO_MOVIMENTO = 0";
      Sessao().ExecutarSQL(sql + " WHERE " + Chave().Condicao());
      // The field follows the row only after the update has run.
      if (EstadoMovimento == 1 && pendente) EstadoMovimento = 0;
    } else {
      // Marks every link, then takes each marked link still in state 1 out of the movement. With
      // pendente false every mark becomes 'N' first, so the second update changes nothing.
      Sessao().ExecutarSQL(sql);
      Sessao().ExecutarSQL(
          "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET   IC_ESTADO_MOVIMENTO = 0                   WHERE  "
          "IC_VALIDACAO_VINCULO  = 'S' AND IC_ESTADO_MOVIMENTO = 1");
    }
  });
}

}  // namespace tuvo
