/*
 * Handles the balance complements of one link: monthly remunerations stored in ZQMTBG07 together
 * with the deposit each gives. The key fields come from DefinirChave or from a loaded row, and
 * loads start from the link table, so a link without complements still gives a row. Depositar
 * turns a remuneration into a deposit through the category's rate, the old currency steps and the
 * JAM index up to the edition date. Incluir and RecalcularComplementos write deposits, while
 * AtualizarTotalRescisao and AtualizarTotais copy their sum into the rescission total of ZQMTBG06.
 * The link, rescission and calculation are created on first use, and the Validar methods answer
 * through CodigoErro.
 */
#include "domain/ComplementoSaldo.h"

#include <cmath>

#include "base/Texto.h"
#include "base/Valores.h"
#include "calculation/Calculo.h"
#include "calculation/EntradaCalculo.h"
#include "domain/Rescisao.h"
#include "domain/Vinculo.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// Each step of a deposit is cut to two decimals through U::Truncar.
double T2(double valor) { return U::Truncar(2, valor); }

std::string DoisDigitos(int n) { return U::CompletarZeros(std::to_string(n), 2); }

// "yyyymm" of a competence.
std::string TextoCompetencia(int ano, int mes) { return U::CompletarZeros(std::to_string(ano), 4) + DoisDigitos(mes); }

// The month of a date as yyyymm; 0 for a date that holds no day.
int64_t AnoMes(TDataHora d) {
  // Example: a date in March 2020 gives 202003.
  if (!TChaveVinculo::DataInformada(d)) return 0;
  const TDataCivil c = datas::DecodificarData(d);
  return static_cast<int64_t>(c.ano) * 100 + c.mes;
}

const char* const kColunasChave = "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO";

}  // namespace

// ================================================================== object

TComplementoSaldo::TComplementoSaldo(TIbxUtils& sessao) : TNegocio(sessao) {
  // The qualified calls in the constructor and destructor run this class's own versions. The
  // edition date is copied once, so a later reload of the session's dates does not reach an object
  // already built.
  TComplementoSaldo::Inicializar();
  DataEdital = sessao.Datas().EditalProrata;
}

TComplementoSaldo::~TComplementoSaldo() { TComplementoSaldo::Limpar(); }

void TComplementoSaldo::LimparCampos() {
  NU_TIPO_INSO_EMPRA = NU_CATEGORIA = 0;
  NU_INSCRICAO = NU_PIS = 0;
  DT_ADMISSAO_VINCULO = DataNula;
  NumeroComplemento.clear();
  AnoCompetencia.clear();
  MesCompetencia.clear();
  Remuneracao = Deposito = 0;
}

void TComplementoSaldo::Inicializar() {
  CodigoErro.clear();
  LimparCampos();
  SelectCampos =
      "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
      "CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA, CMPSAL.VR_REMUNERACAO, "
      "CMPSAL.VR_DEPOSITO ";
  // The LEFT JOIN keeps the link's row when it has no complement; its complement columns then come
  // back NULL.
  SelectTabelas = "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN ZQMTBG07_COMPLEMENTO_SALDO CMPSAL ON " +
                  TChaveVinculo::Juncao("CMPSAL", "VINC") + " ";
}

void TComplementoSaldo::Limpar() {
  // The calculation and the rate cache are kept. Freeing the link and rescission lets the next
  // access rebuild them for the current key.
  rescisao_.reset();
  vinculo_.reset();
}

void TComplementoSaldo::CarregarCampos() {
  TNegocio::CarregarCampos();
  NU_TIPO_INSO_EMPRA = Campo("NU_TIPO_INSO_EMPRA").AsInteger();
  NU_INSCRICAO = Campo("NU_INSCRICAO").AsInt64();
  NU_PIS = Campo("NU_PIS").AsInt64();
  NU_CATEGORIA = Campo("NU_CATEGORIA").AsInteger();
  DT_ADMISSAO_VINCULO = Campo("DT_ADMISSAO_VINCULO").AsDateTime();
  // A NULL complement number, the LEFT JOIN's empty side, leaves the number and competence texts
  // empty. Otherwise the year pads to four digits and the month to two, so 3 gives "03".
  const bool temComplemento = !Campo("NU_COMPLEMENTO").IsNull();
  NumeroComplemento = temComplemento ? std::to_string(Campo("NU_COMPLEMENTO").AsInteger()) : std::string();
  AnoCompetencia = temComplemento ? U::CompletarZeros(std::to_string(Campo("AA_COMPETENCIA").AsInteger()), 4) : "";
  MesCompetencia = temComplemento ? DoisDigitos(Campo("MM_COMPETENCIA").AsInteger()) : "";
  Remuneracao = Campo("VR_REMUNERACAO").AsFloat();
  Deposito = Campo("VR_DEPOSITO").AsFloat();
}

TVinculo& TComplementoSaldo::Vinculo() {
  // The key is taken at the first call only: a later DefinirChave does not reach a link already
  // built until Limpar frees it.
  if (!vinculo_) {
    vinculo_ = std::make_unique<TVinculo>(Sessao());
    vinculo_->CarregaRelacionados = CarregaRelacionados;
    vinculo_->DefinirChave(Chave());
    if (CarregaRelacionados) vinculo_->CarregarPelaChave();
  }
  return *vinculo_;
}

TRescisao& TComplementoSaldo::Rescisao() {
  // Built the same way as the link, and loaded by the key only when related objects are loaded.
  if (!rescisao_) {
    rescisao_ = std::make_unique<TRescisao>(Sessao());
    rescisao_->CarregaRelacionados = CarregaRelacionados;
    rescisao_->DefinirChave(Chave());
    if (CarregaRelacionados) rescisao_->CarregarPorVinculo(Chave());
  }
  return *rescisao_;
}

// A calculation given here is not owned. It must outlive its use, and it takes precedence over the
// object's own one.
void TComplementoSaldo::DefinirCalculo(TCalculo* calculo) { calculo_ = calculo; }

TCalculo& TComplementoSaldo::Calculo() {
  if (calculo_) return *calculo_;
  // When none is given, the object creates its own calculation once and keeps it across calls.
  if (!calculoProprio_) calculoProprio_ = std::make_unique<TCalculo>(Sessao());
  return *calculoProprio_;
}

TChaveVinculo TComplementoSaldo::Chave() const {
  return TChaveVinculo{NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO};
}

void TComplementoSaldo::DefinirChave(const TChaveVinculo& c) {
  NU_TIPO_INSO_EMPRA = c.TipoInscricao;
  NU_INSCRICAO = c.Inscricao;
  NU_PIS = c.Pis;
  NU_CATEGORIA = c.Categoria;
  DT_ADMISSAO_VINCULO = c.DataAdmissao();
}

// The text fields become integers, so a month of "03" gives MM_COMPETENCIA = 3.
std::string TComplementoSaldo::CondicaoComplemento() const {
  return Chave().Condicao() + " AND NU_COMPLEMENTO = " + std::to_string(U::TextoParaInteiro(NumeroComplemento)) +
         " AND AA_COMPETENCIA = " + std::to_string(U::TextoParaInteiro(AnoCompetencia)) +
         " AND MM_COMPETENCIA = " + std::to_string(U::TextoParaInteiro(MesCompetencia));
}

// =================================================================== loads

bool TComplementoSaldo::CarregarComplementos() {
  CodigoErro.clear();
  // The link table is the left side, so the condition reads its columns and a link without
  // complements still loads its key.
  return CarregarSQL(SelectCompleto("WHERE " + Chave().Condicao("VINC.") +
                                    " ORDER BY CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

bool TComplementoSaldo::CarregarComplemento() {
  CodigoErro.clear();
  // The type compared as a quoted text: the engine converts it to the column's type.
  return CarregarSQL(SelectCompleto("WHERE " + Chave().Condicao("VINC.") +
                                    " AND CMPSAL.NU_COMPLEMENTO = " + U::SQLTexto(texto::Aparar(NumeroComplemento)) +
                                    " ORDER BY CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

bool TComplementoSaldo::ExisteComplemento() {
  CodigoErro.clear();
  bool existe = false;
  // On a database error the lambda never sets existe, so the answer is false.
  ProtegerBanco([&] {
    existe = !Sessao()
                  .AbrirConsulta("SELECT FIRST 1 NU_PIS FROM ZQMTBG07_COMPLEMENTO_SALDO WHERE " + Chave().Condicao())
                  ->Vazio();
  });
  return existe;
}

// ================================================================ deposits

double TComplementoSaldo::Aliquota(int categoria, int ano, int mes) {
  // The rate table is read once per object and kept. For the category asked, the row with the
  // latest start competence not after the requested one wins, and among rows with the same start
  // the first one read is kept. Example: with rows from 196701 and 199001, competence 198505 takes
  // the 196701 rate. No row gives 0.
  if (!aliquotas_) {
    auto r = Sessao().ConsultarTabela(
        "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA,        MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA FROM "
        "ZQMTBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA");
    aliquotas_.emplace();
    for (r->Primeiro(); !r->Fim(); r->Proximo())
      aliquotas_->push_back({r->Campo("NU_CATEGORIA").AsInteger(), r->Campo("AA_COMPETENCIA_ALIQUOTA").AsInteger(),
                             r->Campo("MM_COMPETENCIA_ALIQUOTA").AsInteger(), r->Campo("PC_ALIQUOTA").AsFloat()});
  }
  const int competencia = ano * 100 + mes;
  double aliquota = 0;
  int maior = -1;
  for (const auto& a : *aliquotas_) {
    if (a.categoria != categoria) continue;
    const int c = a.ano * 100 + a.mes;
    if (c <= competencia && c > maior) {
      maior = c;
      aliquota = a.percentual;
    }
  }
  return aliquota;
}

double TComplementoSaldo::Depositar(const TChaveVinculo& chave, int ano, int mes, double remuneracao,
                                    TDataHora dataOpcao) {
  try {
    // An invalid year or month is answered as a deposit that cannot be computed.
    if (!datas::DataValida(ano, mes, 1)) return -1;
    const TDataHora competencia = datas::CodificarData(ano, mes, 1);

    double d = T2(remuneracao * Aliquota(chave.Categoria, ano, mes) / 100.0);

    // Deposits of the old currencies, converted step by step to the real.
    const std::string texto = TextoCompetencia(ano, mes);
    // The text comparison orders like numbers because both sides are six-digit yyyymm. Example:
    // 198001 passes all four steps, being divided by 1000 three times and then by 2750; 198901 is
    // divided only by 1000 and 2750; 199407 onward is unchanged.
    if (texto >= "196701" && texto <= "198602") d = T2(d / 1000.0);
    if (texto <= "198812") d = T2(d / 1000.0);
    if (texto <= "199307") d = T2(d / 1000.0);
    if (texto <= "199406") d = T2(d / 2750.0);

    // Due on the 7th of the following month (calendar date).
    const TDataHora vencimento = datas::IncrementarMes(competencia, 1) + 6;
    // Example: competence 03/2020 starts 01/03/2020, moves to 01/04/2020 and adds six days, giving
    // 07/04/2020. A due date not after DataNula is refused like an invalid competence.
    if (!(vencimento > DataNula)) return -1;

    // JAM up to the edition when the competence month lies before the edition's.
    if (TChaveVinculo::DataInformada(DataEdital)) {
      // Example: edition 15/06/2020 gives 01/07/2020. Competence 05/2020 is due 07/06, and its
      // 10th, 10/06, is not later, so the index applies. Competence 06/2020 gives 10/07, so no
      // index is added.
      const TDataHora dia10 = datas::InicioDoMes(vencimento) + 9;
      const TDataHora mesSeguinteEdital = datas::IncrementarMes(datas::InicioDoMes(DataEdital), 1);
      if (dia10 <= mesSeguinteEdital) {
        TCalculo& calculo = Calculo();
        TEntradaCalculo identificacao;
        identificacao.chave = chave;
        // The calculation is told the link before the index is asked for, from the competence and
        // option date up to the edition month's first day.
        calculo.IdentificarVinculo(identificacao);
        const double indice =
            calculo.IndiceSimplificado(chave.Categoria, competencia, dataOpcao, datas::InicioDoMes(DataEdital));
        // A non-positive index leaves the converted deposit as it is. Otherwise the interest, cut
        // to two decimals, is added and the sum is rounded to cents.
        if (indice > 0) d = valores::ArredondarCentavos(d + T2(d * indice));
      }
    }
    return d;
  } catch (const EBancoDados&) {
    throw;  // a failing database is not a deposit that cannot be computed
  } catch (const std::exception&) {
    // Any other failure is answered as -1, the value callers treat as not computable.
    return -1;
  }
}

double TComplementoSaldo::CalcularDeposito() {
  // Loads the link, if it is not loaded yet, to get its option date.
  const TDataHora opcao = Vinculo().DataOpcao;
  return Depositar(Chave(), U::TextoParaInteiro(AnoCompetencia), U::TextoParaInteiro(MesCompetencia), Remuneracao,
                   opcao);
}

// ================================================================ storage

bool TComplementoSaldo::Incluir() {
  CodigoErro.clear();
  // The deposit is always computed here, replacing any value the caller set. The rescission total
  // is left for AtualizarTotalRescisao.
  if (!ProtegerBanco([&] { Deposito = CalcularDeposito(); })) return false;
  if (Deposito < 0) {
    CodigoErro = "0372";
    return false;
  }
  const TChaveVinculo c = Chave();
  return ProtegerBanco([&] {
    Sessao().ExecutarSQL(std::string("INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (") + kColunasChave +
                         ", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES (" +
                         std::to_string(c.TipoInscricao) + ", " + std::to_string(c.Inscricao) + ", " +
                         std::to_string(c.Pis) + ", " + std::to_string(c.Categoria) + ", " +
                         TChaveVinculo::SQLData(c.DataAdmissao()) + ", " +
                         std::to_string(U::TextoParaInteiro(NumeroComplemento)) + ", " +
                         std::to_string(U::TextoParaInteiro(AnoCompetencia)) + ", " +
                         std::to_string(U::TextoParaInteiro(MesCompetencia)) + ", " + U::SQLValor(Remuneracao) + ", " +
                         U::SQLValor(Deposito) + ")");
  });
}

namespace {
std::string SomaComplementos(const std::string& alias) {
  // A link without complements sums to NULL, the SQL sum of no rows, so its total becomes NULL
  // rather than 0.
  return "(SELECT SUM(CMPSAL.VR_DEPOSITO) FROM ZQMTBG07_COMPLEMENTO_SALDO CMPSAL WHERE " +
         TChaveVinculo::Juncao("CMPSAL", alias) + ")";
}
}  // namespace

bool TComplementoSaldo::AtualizarTotalRescisao() {
  CodigoErro.clear();
  return ProtegerBanco(
      [&] {
        Sessao().ExecutarSQL("UPDATE ZQMTBG06_INFORMACAO_RESCISAO INFO SET VR_DEPOSITO_CMPLO_SALDO = " +
                             SomaComplementos("INFO") + " WHERE " + Chave().Condicao("INFO."));
      },
      FalhaBanco::Relancar);
}

bool TComplementoSaldo::AtualizarTotais(const TFiltroComplementos& filtro, const std::vector<int>& estados) {
  CodigoErro.clear();
  // Every link of the filter is looked at, those left without complements too: a
  // stale total would otherwise reach the base of the rescission fine.
  std::string sql =
      "UPDATE ZQMTBG06_INFORMACAO_RESCISAO INFO SET VR_DEPOSITO_CMPLO_SALDO = " + SomaComplementos("INFO") +
      " WHERE VR_DEPOSITO_CMPLO_SALDO IS DISTINCT FROM " + SomaComplementos("INFO") + filtro.Condicao("INFO.");
  // IS DISTINCT FROM also catches a stored NULL facing a sum, or the reverse, and skips rows
  // already equal. An empty list of states puts no restriction on the movement state.
  if (!estados.empty())
    sql += " AND EXISTS (SELECT 1 FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC WHERE " +
           TChaveVinculo::Juncao("VINC", "INFO") + " AND VINC.IC_ESTADO_MOVIMENTO IN (" +
           U::ListaInteiros(std::vector<int64_t>(estados.begin(), estados.end())) + "))";
  return ProtegerBanco([&] { Sessao().ExecutarSQL(sql); });
}

bool TComplementoSaldo::Excluir(bool todos, bool atualizarTotal) {
  CodigoErro.clear();
  ProtegerBanco(
      [&] {
        Sessao().ExecutarSQL("DELETE FROM ZQMTBG07_COMPLEMENTO_SALDO WHERE " +
                             (todos ? Chave().Condicao() : CondicaoComplemento()));
      },
      FalhaBanco::Relancar);
  // With atualizarTotal, the rescission total is recomputed at once from the complements that
  // remain.
  if (atualizarTotal) return AtualizarTotalRescisao();
  return true;
}

bool TComplementoSaldo::RecalcularComplementos(const TFiltroComplementos& filtro, const std::vector<int>& estados) {
  CodigoErro.clear();
  // consultasRecalculo_ counts the selection plus the index queries the calculation made during
  // the loop, taken as the difference of its counter.
  consultasRecalculo_ = 0;
  PResultado r;
  if (!ProtegerBanco([&] {
        r = Sessao().AbrirConsulta(
            "SELECT CMPSAL.NU_TIPO_INSO_EMPRA, CMPSAL.NU_INSCRICAO, CMPSAL.NU_PIS, CMPSAL.NU_CATEGORIA, "
            "CMPSAL.DT_ADMISSAO_VINCULO, CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA, "
            "CMPSAL.VR_REMUNERACAO, CMPSAL.VR_DEPOSITO, VINC.DT_OPCAO FROM ZQMTBG07_COMPLEMENTO_SALDO CMPSAL JOIN "
            "ZQMTBG04_VINCULO_EMPREGATICIO VINC ON " +
            TChaveVinculo::Juncao("VINC", "CMPSAL") + " WHERE VINC.IC_ESTADO_MOVIMENTO IN (" +
            U::ListaInteiros(std::vector<int64_t>(estados.begin(), estados.end())) + ")" + filtro.Condicao("CMPSAL."));
        ++consultasRecalculo_;
      }))
    return false;
  const uint64_t antes = Calculo().ConsultasIndices();
  bool tudo = true;
  // Each row is recomputed with its link's option date. A failure marks the result false, but the
  // loop goes on with the remaining rows.
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const TChaveVinculo c{r->Campo("NU_TIPO_INSO_EMPRA").AsInteger(), r->Campo("NU_INSCRICAO").AsInt64(),
                          r->Campo("NU_PIS").AsInt64(), r->Campo("NU_CATEGORIA").AsInteger(),
                          r->Campo("DT_ADMISSAO_VINCULO").AsDateTime()};
    const int numero = r->Campo("NU_COMPLEMENTO").AsInteger();
    const int ano = r->Campo("AA_COMPETENCIA").AsInteger();
    const int mes = r->Campo("MM_COMPETENCIA").AsInteger();
    const double remuneracao = r->Campo("VR_REMUNERACAO").AsFloat();
    double deposito = -1;
    if (!ProtegerBanco([&] { deposito = Depositar(c, ano, mes, remuneracao, r->Campo("DT_OPCAO").AsDateTime()); })) {
      tudo = false;
      continue;
    }
    if (deposito < 0) {
      // A database error met earlier stays the code: it is the one the caller must act on.
      if (CodigoErro != CodigoErroBanco) CodigoErro = "0372";
      tudo = false;
      continue;
    }
    // A row that holds the amounts already is left alone.
    if (!r->Campo("VR_DEPOSITO").IsNull() && U::SQLValor(r->Campo("VR_DEPOSITO").AsFloat()) == U::SQLValor(deposito))
      continue;
    // Only rows whose deposit differs when written as SQL text reach this point, so a difference
    // below that precision causes no write.
    const bool gravou = ProtegerBanco([&] {
      Sessao().ExecutarSQL("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET VR_REMUNERACAO = " + U::SQLValor(remuneracao) +
                           ", VR_DEPOSITO = " + U::SQLValor(deposito) + " WHERE " + c.Condicao() +
                           " AND NU_COMPLEMENTO = " + std::to_string(numero) + " AND AA_COMPETENCIA = " +
                           std::to_string(ano) + " AND MM_COMPETENCIA = " + std::to_string(mes));
    });
    tudo = tudo && gravou;
  }
  consultasRecalculo_ += Calculo().ConsultasIndices() - antes;
  return tudo;
}

// ================================================================== rules

bool TComplementoSaldo::ValidarComplementoPermitido() {
  CodigoErro.clear();
  // Either a positive DT_DISSIDIO on the rescission or movement code I3, after trimming and upper
  // case, refuses complements.
  if (Rescisao().DT_DISSIDIO > 0 || texto::Maiusculas(texto::Aparar(Vinculo().CodigoMovimentacao)) == "I3")
    CodigoErro = "0489";
  return CodigoErro.empty();
}

bool TComplementoSaldo::ValidarCompetencia(bool competenciaZerada) {
  CodigoErro.clear();
  const std::string ano = texto::Aparar(AnoCompetencia);
  const std::string mes = texto::Aparar(MesCompetencia);
  // A blank year or month is not judged here.
  if (ano.empty() || mes.empty()) return true;
  const int numeroMes = U::TextoParaInteiro(mes);
  const int numeroAno = U::TextoParaInteiro(ano);
  // With competenciaZerada, an all-digit year and month of zero count as the accepted empty
  // competence.
  if (competenciaZerada && numeroMes == 0 && numeroAno == 0 && U::SoDigitos(mes) && U::SoDigitos(ano)) return true;
  // The month is checked first, then a year of at least four digit characters, then the year's
  // lower bound.
  if (!U::SoDigitos(mes) || numeroMes < 1 || numeroMes > 12) {
    CodigoErro = "0034";
  } else if (!U::SoDigitos(ano) || ano.size() <= 3) {
    CodigoErro = "0034";
  } else if (numeroAno <= 1966) {
    CodigoErro = "0102";
  } else {
    // The texts are joined as written, so "2020" and "03" give 202003, which is compared with the
    // option and movement months from AnoMes. A link without a movement date has 0 there and so no
    // upper bound, and the movement month itself is accepted.
    const int64_t competencia = U::TextoParaInt64(ano + mes);
    TVinculo& v = Vinculo();
    const int64_t opcao = AnoMes(v.DataOpcao);
    const int64_t rescisao = AnoMes(v.DataMovimentacao);
    if (competencia < opcao)
      CodigoErro = "0395";
    else if (rescisao > 0 && rescisao < competencia)
      CodigoErro = "0411";
  }
  return CodigoErro.empty();
}

bool TComplementoSaldo::ValidarRemuneracao() {
  CodigoErro.clear();
  const int mes = U::TextoParaInteiro(MesCompetencia);
  const int ano = U::TextoParaInteiro(AnoCompetencia);
  // A zero competence with a positive remuneration gives 0355, and a zero remuneration with a
  // month or year set gives 0356. A competence and remuneration that are both zero pass.
  if (mes == 0 && ano == 0 && Remuneracao > 0)
    CodigoErro = "0355";
  else if (Remuneracao == 0 && (mes != 0 || ano != 0))
    CodigoErro = "0356";
  return CodigoErro.empty();
}

}  // namespace tuvo
