/*
 * Rescission record of a link, one row of ZQMTBG06_INFORMACAO_RESCISAO, held as fields loaded from
 * the current result row. Its select is built from the four parcel infixes, each contributing six
 * columns. The Validar* rules each clear CodigoErro, set at most one code and return whether it
 * stayed empty. Most of them read the linked TVinculo: either one handed in through
 * DefinirVinculo, or one created on first use and loaded by key when CarregaRelacionados is set.
 * Persistence writes only the declared values; LimparValoresCalculados nulls the calculated ones
 * for a whole scope.
 */
#include "domain/Rescisao.h"

#include "base/Texto.h"
#include "domain/Vinculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// Column infixes of the four parcels, in their fixed order.
const char* const kParcelas[] = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};

// Every other parcel maps to "VR_MULTA_CNTRO_" plus its infix, for example "RESCISAO" to
// VR_MULTA_CNTRO_RESCISAO. The first parcel's name is given whole.
std::string ColunaMultaContribuicao(const std::string& parcela) {
  // The first parcel's column name is shortened in the table.
  return parcela == "ANTERIOR_RESCISAO" ? std::string("VR_MULTA_CNTRO_ANTERIOR_RSCSO") : "VR_MULTA_CNTRO_" + parcela;
}

// Trims, then uppercases, so " n " compares equal to "N".
std::string Maiusculo(const std::string& s) { return texto::Maiusculas(texto::Aparar(s)); }

}  // namespace

// The qualified calls make explicit that this class's versions run, as they would anyway during
// construction and destruction.
TRescisao::TRescisao(TIbxUtils& sessao) : TNegocio(sessao) { TRescisao::Inicializar(); }

TRescisao::~TRescisao() { TRescisao::Limpar(); }

void TRescisao::LimparCampos() {
  NU_TIPO_INSO_EMPRA = NU_CATEGORIA = 0;
  NU_INSCRICAO = NU_PIS = 0;
  DT_ADMISSAO_VINCULO = DT_DISSIDIO = DataNula;
  VR_DISSIDIO = VR_REMUNERACAO_ANTERIOR_RSCSO = VR_REMUNERACAO_RESCISAO = VR_AVISO_PREVIO = 0;
  IC_TIPO_PNSO_ALMNA.clear();
  VR_PENSAO_ALMNA = VR_SALDO_RESCISORIO = VR_JAM_SALDO_RESCISORIO = VR_DEPOSITO_CMPLO_SALDO = 0;
  // "N" is also the value CarregarCampos gives a blank origin, so an unloaded record and a loaded
  // blank one agree.
  IC_ORIGEM_SALDO_RESCISORIO = "N";
  DT_DEVIDA_ANTERIOR_RESCISAO = DT_DEVIDA_RESCISAO = DT_DEVIDA_AVISO_PREVIO = DT_DEVIDA_MULTA_RESCISORIA = DataNula;
  VR_DEPOSITO_ANTERIOR_RESCISAO = VR_DEPOSITO_RESCISAO = VR_DEPOSITO_AVISO_PREVIO = VR_DEPOSITO_MULTA_RESCISORIA = 0;
  VR_JAM_ANTERIOR_RESCISAO = VR_JAM_RESCISAO = VR_JAM_AVISO_PREVIO = VR_JAM_MULTA_RESCISORIA = 0;
  VR_MULTA_ANTERIOR_RESCISAO = VR_MULTA_RESCISAO = VR_MULTA_AVISO_PREVIO = VR_MULTA_MULTA_RESCISORIA = 0;
  VR_CNTRO_ANTERIOR_RESCISAO = VR_CNTRO_RESCISAO = VR_CNTRO_AVISO_PREVIO = VR_CNTRO_MULTA_RESCISORIA = 0;
  VR_MULTA_CNTRO_ANTERIOR_RSCSO = VR_MULTA_CNTRO_RESCISAO = VR_MULTA_CNTRO_AVISO_PREVIO =
      VR_MULTA_CNTRO_MULTA_RESCISORIA = 0;
}

void TRescisao::Inicializar() {
  CodigoErro.clear();
  LimparCampos();
  // Sixteen fixed columns; the loop below adds six per parcel, 40 in all. TMemoriaVinculos appends
  // its own columns to this text and relies on RESC.NU_PIS being among them.
  SelectCampos =
      "SELECT RESC.NU_TIPO_INSO_EMPRA, RESC.NU_INSCRICAO, RESC.NU_PIS, RESC.NU_CATEGORIA, RESC.DT_ADMISSAO_VINCULO, "
      "RESC.DT_DISSIDIO, RESC.VR_DISSIDIO, RESC.VR_REMUNERACAO_ANTERIOR_RSCSO, RESC.VR_REMUNERACAO_RESCISAO, "
      "RESC.VR_AVISO_PREVIO, RESC.IC_TIPO_PNSO_ALMNA, RESC.VR_PENSAO_ALMNA, RESC.IC_ORIGEM_SALDO_RESCISORIO, "
      "RESC.VR_SALDO_RESCISORIO, RESC.VR_JAM_SALDO_RESCISORIO, RESC.VR_DEPOSITO_CMPLO_SALDO";
  for (const std::string p : kParcelas)
    SelectCampos += ", RESC.DT_DEVIDA_" + p + ", RESC.VR_DEPOSITO_" + p + ", RESC.VR_JAM_" + p + ", RESC.VR_MULTA_" +
                    p + ", RESC.VR_CNTRO_" + p + ", RESC." + ColunaMultaContribuicao(p);
  // The trailing space lets SelectTabelas, or further text, be appended directly.
  SelectCampos += " ";
  SelectTabelas = "FROM ZQMTBG06_INFORMACAO_RESCISAO RESC ";
}

// Only the owned link is released; an external one set by DefinirVinculo belongs to the caller.
void TRescisao::Limpar() { vinculo_.reset(); }

void TRescisao::CarregarCampos() {
  // The base class runs first; the fields below are then read by name from the current row.
  TNegocio::CarregarCampos();
  auto data = [&](const char* c) { return Campo(c).AsDateTime(); };
  auto valor = [&](const char* c) { return Campo(c).AsFloat(); };
  NU_TIPO_INSO_EMPRA = Campo("NU_TIPO_INSO_EMPRA").AsInteger();
  NU_INSCRICAO = Campo("NU_INSCRICAO").AsInt64();
  NU_PIS = Campo("NU_PIS").AsInt64();
  NU_CATEGORIA = Campo("NU_CATEGORIA").AsInteger();
  DT_ADMISSAO_VINCULO = data("DT_ADMISSAO_VINCULO");
  DT_DISSIDIO = data("DT_DISSIDIO");
  VR_DISSIDIO = valor("VR_DISSIDIO");
  VR_REMUNERACAO_ANTERIOR_RSCSO = valor("VR_REMUNERACAO_ANTERIOR_RSCSO");
  VR_REMUNERACAO_RESCISAO = valor("VR_REMUNERACAO_RESCISAO");
  VR_AVISO_PREVIO = valor("VR_AVISO_PREVIO");
  IC_TIPO_PNSO_ALMNA = Campo("IC_TIPO_PNSO_ALMNA").AsString();
  VR_PENSAO_ALMNA = valor("VR_PENSAO_ALMNA");
  IC_ORIGEM_SALDO_RESCISORIO = texto::Aparar(Campo("IC_ORIGEM_SALDO_RESCISORIO").AsString());
  if (IC_ORIGEM_SALDO_RESCISORIO.empty()) IC_ORIGEM_SALDO_RESCISORIO = "N";
  VR_SALDO_RESCISORIO = valor("VR_SALDO_RESCISORIO");
  VR_JAM_SALDO_RESCISORIO = valor("VR_JAM_SALDO_RESCISORIO");
  VR_DEPOSITO_CMPLO_SALDO = valor("VR_DEPOSITO_CMPLO_SALDO");
  DT_DEVIDA_ANTERIOR_RESCISAO = data("DT_DEVIDA_ANTERIOR_RESCISAO");
  DT_DEVIDA_RESCISAO = data("DT_DEVIDA_RESCISAO");
  DT_DEVIDA_AVISO_PREVIO = data("DT_DEVIDA_AVISO_PREVIO");
  DT_DEVIDA_MULTA_RESCISORIA = data("DT_DEVIDA_MULTA_RESCISORIA");
  VR_DEPOSITO_ANTERIOR_RESCISAO = valor("VR_DEPOSITO_ANTERIOR_RESCISAO");
  VR_DEPOSITO_RESCISAO = valor("VR_DEPOSITO_RESCISAO");
  VR_DEPOSITO_AVISO_PREVIO = valor("VR_DEPOSITO_AVISO_PREVIO");
  VR_DEPOSITO_MULTA_RESCISORIA = valor("VR_DEPOSITO_MULTA_RESCISORIA");
  VR_JAM_ANTERIOR_RESCISAO = valor("VR_JAM_ANTERIOR_RESCISAO");
  VR_JAM_RESCISAO = valor("VR_JAM_RESCISAO");
  VR_JAM_AVISO_PREVIO = valor("VR_JAM_AVISO_PREVIO");
  VR_JAM_MULTA_RESCISORIA = valor("VR_JAM_MULTA_RESCISORIA");
  VR_MULTA_ANTERIOR_RESCISAO = valor("VR_MULTA_ANTERIOR_RESCISAO");
  VR_MULTA_RESCISAO = valor("VR_MULTA_RESCISAO");
  VR_MULTA_AVISO_PREVIO = valor("VR_MULTA_AVISO_PREVIO");
  VR_MULTA_MULTA_RESCISORIA = valor("VR_MULTA_MULTA_RESCISORIA");
  VR_CNTRO_ANTERIOR_RESCISAO = valor("VR_CNTRO_ANTERIOR_RESCISAO");
  VR_CNTRO_RESCISAO = valor("VR_CNTRO_RESCISAO");
  VR_CNTRO_AVISO_PREVIO = valor("VR_CNTRO_AVISO_PREVIO");
  VR_CNTRO_MULTA_RESCISORIA = valor("VR_CNTRO_MULTA_RESCISORIA");
  VR_MULTA_CNTRO_ANTERIOR_RSCSO = valor("VR_MULTA_CNTRO_ANTERIOR_RSCSO");
  VR_MULTA_CNTRO_RESCISAO = valor("VR_MULTA_CNTRO_RESCISAO");
  VR_MULTA_CNTRO_AVISO_PREVIO = valor("VR_MULTA_CNTRO_AVISO_PREVIO");
  VR_MULTA_CNTRO_MULTA_RESCISORIA = valor("VR_MULTA_CNTRO_MULTA_RESCISORIA");
}

bool TRescisao::CarregarPorVinculo(const TChaveVinculo& chave) {
  CodigoErro.clear();
  const bool ok = CarregarSQL(SelectCompleto("WHERE " + chave.Condicao("RESC.")));
  // A successful query with no row resets the fields, so the previous record's values do not
  // linger. The result reports the query, not whether a row exists.
  if (ok && !TemRegistro()) LimparCampos();
  return ok;
}

TChaveVinculo TRescisao::Chave() const {
  return TChaveVinculo{NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO};
}

void TRescisao::DefinirChave(const TChaveVinculo& c) {
  NU_TIPO_INSO_EMPRA = c.TipoInscricao;
  NU_INSCRICAO = c.Inscricao;
  NU_PIS = c.Pis;
  NU_CATEGORIA = c.Categoria;
  DT_ADMISSAO_VINCULO = c.DataAdmissao();
}

// The pointer is not owned and must outlive its use. nullptr falls back to the record's own link.
void TRescisao::DefinirVinculo(TVinculo* vinculo) { vinculoExterno_ = vinculo; }

TVinculo& TRescisao::Vinculo() {
  if (vinculoExterno_) return *vinculoExterno_;
  // Created once. It is loaded by the current key only when CarregaRelacionados is set; otherwise
  // it stays an empty link. A later change of key does not reload it.
  if (!vinculo_) {
    vinculo_ = std::make_unique<TVinculo>(Sessao());
    if (CarregaRelacionados) {
      vinculo_->CarregarPorChave(Chave());
    }
  }
  return *vinculo_;
}

std::string TRescisao::Movimentacao() { return Maiusculo(Vinculo().CodigoMovimentacao); }

// ------------------------------------------------------------------- rules

bool TRescisao::ValidarDataDissidio() {
  CodigoErro.clear();
  // Zero and DataNula both mean no date, which passes.
  if (DT_DISSIDIO == 0 || DT_DISSIDIO == DataNula) return true;  // none
  const auto situacao = U::SituacaoData(DT_DISSIDIO);
  if (situacao == SituacaoDataValor::ForaDoIntervalo) {
    CodigoErro = "0472";
  } else if (situacao == SituacaoDataValor::Invalida) {
    // Also the value a conversion gives for a text that is not a date, which lies
    // below 0 and would otherwise pass as "no date".
    CodigoErro = "0048";
  } else if (DissidioInformado()) {
    // Only checked for a declared dissidio: admission after it gives 0047, and a movement on or
    // after it gives 0409.
    if (Vinculo().DataAdmissao > DT_DISSIDIO)
      CodigoErro = "0047";
    else if (Vinculo().DataMovimentacao >= DT_DISSIDIO)
      CodigoErro = "0409";
  }
  return CodigoErro.empty();
}

bool TRescisao::ValidarValorDissidio() {
  CodigoErro.clear();
  // The checks are taken in order. A zero value with a declared dissidio gives 0136. A nonzero
  // value without one gives 0191. A positive value then fails for movement "I3" (0444) or for a
  // rescission balance origin other than "N" (0482).
  if (VR_DISSIDIO == 0) {
    if (DissidioInformado())
      CodigoErro = "0136";
    else
      VR_DISSIDIO = 0;
  } else if (!DissidioInformado()) {
    CodigoErro = "0191";
  } else if (VR_DISSIDIO > 0 && Movimentacao() == "I3") {
    CodigoErro = "0444";
  } else if (VR_DISSIDIO > 0 && Maiusculo(IC_ORIGEM_SALDO_RESCISORIO) != "N") {
    CodigoErro = "0482";
  }
  return CodigoErro.empty();
}

bool TRescisao::ValidarRemuneracoesI3(bool importacao) {
  CodigoErro.clear();
  if (Movimentacao() == "I3" && VR_REMUNERACAO_ANTERIOR_RSCSO + VR_REMUNERACAO_RESCISAO + VR_AVISO_PREVIO == 0)
    CodigoErro = importacao ? "0455" : "0225";
  return CodigoErro.empty();
}

void TRescisao::BuscarAliquota(bool minimoRemuneracao, TDataHora referencia, double& minimo, double& aliquota) {
  // The record's own category, falling back to the link's when it is 0.
  const int categoria = NU_CATEGORIA != 0 ? NU_CATEGORIA : Vinculo().Categoria;
  auto r = Sessao().ConsultarReferencia(
      "SELECT AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, "
      "VR_SALDO_RESCISORIO_MINIMO FROM ZQMTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = " +
      std::to_string(categoria) + " ORDER BY AA_COMPETENCIA_ALIQUOTA DESC, MM_COMPETENCIA_ALIQUOTA DESC");
  // Competences compare as "yyyymm" text, which orders correctly for four-digit years. With
  // reference March 2020 ("202003"), a row of 2021/1 ("202101") is skipped and one of 2019/7
  // ("201907") is taken.
  const std::string mesReferencia = datas::Formatar("yyyymm", referencia);
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const std::string competencia =
        std::to_string(r->Campo("AA_COMPETENCIA_ALIQUOTA").AsInteger()) +
        U::CompletarZeros(std::to_string(r->Campo("MM_COMPETENCIA_ALIQUOTA").AsInteger()), 2);
    // Rows come newest first, so the first competence not after the reference month wins. With
    // none, minimo and aliquota keep the caller's values.
    if (competencia <= mesReferencia) {
      minimo = r->Campo(minimoRemuneracao ? "VR_REMUNERACAO_MINIMA" : "VR_SALDO_RESCISORIO_MINIMO").AsFloat();
      aliquota = r->Campo("PC_ALIQUOTA").AsFloat();
      return;
    }
  }
}

void TRescisao::VerificarMinimo(double remuneracao, TDataHora referencia) {
  // !(x > 0) also rejects NaN. With no rate row, the minimum stays 0, so nothing is reported.
  if (!(remuneracao > 0) || !TChaveVinculo::DataInformada(referencia)) return;
  double minimo = 0, aliquota = 0;
  BuscarAliquota(true, referencia, minimo, aliquota);
  // CodigoErro is not cleared here: a code below the minimum replaces whatever the caller set, and
  // rates other than 2 or 8 report nothing.
  if (remuneracao < minimo) {
    if (aliquota == 2)
      CodigoErro = "0447";
    else if (aliquota == 8)
      CodigoErro = "0448";
  }
}

bool TRescisao::ValidarRemuneracaoAnterior() {
  CodigoErro.clear();
  const double v = VR_REMUNERACAO_ANTERIOR_RSCSO;
  TVinculo& vinc = Vinculo();
  if (v > 0 && DissidioInformado()) {
    CodigoErro = "0186";
  } else if (v > 0 && TChaveVinculo::DataInformada(vinc.DataMovimentacao) &&
             datas::Formatar("yyyymm", vinc.DataMovimentacao) == datas::Formatar("yyyymm", vinc.DataAdmissao)) {
    CodigoErro = "0425";
  }
  // The minimum is checked against the month before the movement, for example a movement in March
  // against February's rate. It may replace 0186 or 0425.
  if (TChaveVinculo::DataInformada(vinc.DataMovimentacao))
    VerificarMinimo(v, datas::IncrementarMes(vinc.DataMovimentacao, -1));
  return CodigoErro.empty();
}

bool TRescisao::ValidarRemuneracaoRescisao() {
  CodigoErro.clear();
  if (VR_REMUNERACAO_RESCISAO > 0 && DissidioInformado()) {
    CodigoErro = "0187";
    // Returning here skips the minimum check.
    return false;
  }
  VerificarMinimo(VR_REMUNERACAO_RESCISAO, Vinculo().DataMovimentacao);
  return CodigoErro.empty();
}

bool TRescisao::ValidarAvisoPrevio() {
  CodigoErro.clear();
  TVinculo& vinc = Vinculo();
  const double v = VR_AVISO_PREVIO;
  const bool i3 = Movimentacao() == "I3";
  // Category 5 with a value gives 0513. Otherwise, notice type 2 without a value gives 0391, and
  // type 1 or 3 with a value outside "I3" gives 0392.
  if (v > 0 && vinc.Categoria == 5)
    CodigoErro = "0513";
  else if (vinc.Categoria != 5 && vinc.AvisoPrevio == 2 && v <= 0)
    CodigoErro = "0391";
  else if ((vinc.AvisoPrevio == 1 || vinc.AvisoPrevio == 3) && v > 0 && !i3)
    CodigoErro = "0392";
  // A positive value with "I3" replaces any earlier code and skips the minimum check, which could
  // otherwise replace a code set above.
  if (v > 0 && i3) {
    CodigoErro = "0428";
    return false;
  }
  VerificarMinimo(v, vinc.DataMovimentacao);
  return CodigoErro.empty();
}

bool TRescisao::ValidarTipoPensao() {
  CodigoErro.clear();
  // Trimmed and uppercased, so " p " counts as "P".
  const std::string t = Maiusculo(IC_TIPO_PNSO_ALMNA);
  if (t.empty())
    CodigoErro = "0081";
  else if (t != "N" && t != "P" && t != "V")
    CodigoErro = "82";
  return CodigoErro.empty();
}

bool TRescisao::ValidarPensaoPercentual() {
  CodigoErro.clear();
  // The type is compared as stored, with no trimming or case folding. Type "N" also zeroes the
  // pension value as a side effect.
  if (IC_TIPO_PNSO_ALMNA == "P" && VR_PENSAO_ALMNA <= 0) CodigoErro = "0183";
  if (IC_TIPO_PNSO_ALMNA == "N") VR_PENSAO_ALMNA = 0;
  return CodigoErro.empty();
}

bool TRescisao::ValidarPensaoValor() {
  CodigoErro.clear();
  if (IC_TIPO_PNSO_ALMNA == "V" && VR_PENSAO_ALMNA <= 0) CodigoErro = "0210";
  if (IC_TIPO_PNSO_ALMNA == "N") VR_PENSAO_ALMNA = 0;
  return CodigoErro.empty();
}

bool TRescisao::ValidarPercentualPensao() {
  CodigoErro.clear();
  if (Maiusculo(IC_TIPO_PNSO_ALMNA) == "P") {
    // Type "P" needs 0 < value <= 100: 0 gives 0183, and 150 gives 0378.
    if (VR_PENSAO_ALMNA <= 0)
      CodigoErro = "0183";
    else if (VR_PENSAO_ALMNA > 100)
      CodigoErro = "0378";
  }
  return CodigoErro.empty();
}

bool TRescisao::ValidarValorPensao() {
  CodigoErro.clear();
  if (Maiusculo(IC_TIPO_PNSO_ALMNA) == "V" && VR_PENSAO_ALMNA <= 0) CodigoErro = "0210";
  return CodigoErro.empty();
}

bool TRescisao::ValidarValoresInformados() {
  CodigoErro.clear();
  // Applies to every movement but "I3". Since the values are summed, 100 and -100 also count as
  // nothing declared.
  if (Movimentacao() != "I3" && VR_REMUNERACAO_ANTERIOR_RSCSO + VR_REMUNERACAO_RESCISAO + VR_AVISO_PREVIO +
                                        VR_SALDO_RESCISORIO + VR_DISSIDIO + VR_DEPOSITO_CMPLO_SALDO ==
                                    0)
    CodigoErro = "0225";
  return CodigoErro.empty();
}

// ------------------------------------------------------------- persistence

bool TRescisao::LimparValoresCalculados(const TEscopoVinculos& escopo) {
  CodigoErro.clear();
  // Only the calculated columns are nulled: the balance's JAM and six per parcel. The declared
  // values stay.
  std::string sql = "UPDATE ZQMTBG06_INFORMACAO_RESCISAO INFO SET VR_JAM_SALDO_RESCISORIO = NULL";
  for (const std::string p : kParcelas)
    sql += ", DT_DEVIDA_" + p + " = NULL, VR_DEPOSITO_" + p + " = NULL, VR_JAM_" + p + " = NULL, VR_MULTA_" + p +
           " = NULL, VR_CNTRO_" + p + " = NULL, " + ColunaMultaContribuicao(p) + " = NULL";
  // The row and its link are matched column by column: a key cast to one
  // character would not hold categories 11 and up.
  const std::string condicao = escopo.Condicao("INFO.");
  // Restricted to rows whose link is in movement state 2 or 3. The scope condition, with its
  // leading " AND ", follows the EXISTS and is empty for every link.
  sql += " WHERE EXISTS (SELECT 1 FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC WHERE " +
         TChaveVinculo::Juncao("VINC", "INFO") + " AND VINC.IC_ESTADO_MOVIMENTO IN (2, 3))" + condicao;
  return ProtegerBanco([&] { Sessao().ExecutarSQL(sql); });
}

void TRescisao::Incluir(const TChaveVinculo& c) {
  // The key comes from c, not from the record's own key fields. Only the declared columns are
  // written.
  Sessao().ExecutarSQL(
      "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
      "VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
      "VALUES (" +
      std::to_string(c.TipoInscricao) + ", " + std::to_string(c.Inscricao) + ", " + std::to_string(c.Pis) + ", " +
      std::to_string(c.Categoria) + ", " + TChaveVinculo::SQLData(c.DataAdmissao()) + ", " +
      TChaveVinculo::SQLData(DT_DISSIDIO) + ", " + U::SQLValor(VR_DISSIDIO) + ", " +
      U::SQLValor(VR_REMUNERACAO_ANTERIOR_RSCSO) + ", " + U::SQLValor(VR_REMUNERACAO_RESCISAO) + ", " +
      U::SQLValor(VR_AVISO_PREVIO) + ", " + U::SQLTexto(IC_TIPO_PNSO_ALMNA) + ", " + U::SQLValor(VR_PENSAO_ALMNA) +
      ", " + U::SQLTexto(IC_ORIGEM_SALDO_RESCISORIO) + ", " + U::SQLValor(VR_SALDO_RESCISORIO) + ")");
}

void TRescisao::Alterar(const TChaveVinculo& c) {
  // ExecutarSQL returns the affected row count; the calculated columns are left as they are.
  const int64_t linhas = Sessao().ExecutarSQL(
      "UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = " + TChaveVinculo::SQLData(DT_DISSIDIO) +
      ", VR_DISSIDIO = " + U::SQLValor(VR_DISSIDIO) +
      ", VR_REMUNERACAO_ANTERIOR_RSCSO = " + U::SQLValor(VR_REMUNERACAO_ANTERIOR_RSCSO) +
      ", VR_REMUNERACAO_RESCISAO = " + U::SQLValor(VR_REMUNERACAO_RESCISAO) + ", VR_AVISO_PREVIO = " +
      U::SQLValor(VR_AVISO_PREVIO) + ", VR_SALDO_RESCISORIO = " + U::SQLValor(VR_SALDO_RESCISORIO) +
      ", IC_ORIGEM_SALDO_RESCISORIO = " + U::SQLTexto(IC_ORIGEM_SALDO_RESCISORIO) +
      ", IC_TIPO_PNSO_ALMNA = " + U::SQLTexto(IC_TIPO_PNSO_ALMNA) +
      ", VR_PENSAO_ALMNA = " + U::SQLValor(VR_PENSAO_ALMNA) + " WHERE " + c.Condicao());
  // A link without its rescission row (a partial restore) would otherwise lose
  // the declared values without notice.
  if (linhas == 0) Incluir(c);
}

}  // namespace tuvo
