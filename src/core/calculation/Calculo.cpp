/*
 * Calculates what a rescinded employment link owes, as four parcels (previous remuneration,
 * rescission, notice, rescission fine), and writes them to its ZQMTBG06 row. Each parcel gets a
 * due date, competence, deposit, JAM, contribution and fines. Calcular(TEntradaCalculo) fills
 * Parcelas and hands each parcel to CalcularParcela in order; the fine's base needs parcels 0..2
 * done first. Index tables ZQMTBT16/17/18 are read once per edition (and collection date) and
 * cached for the object's life, as are the regime, payment date, company codes and responsible, so
 * one TCalculo can serve a whole run. The TVinculo overloads build the input from the link, its
 * rescission and company, and Gravar writes only what a successful Calcular left.
 */
#include "calculation/Calculo.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/Texto.h"
#include "base/Valores.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "domain/MemoriaVinculos.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/ENegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// Parcel order for every array here; index 3 is the rescission fine, whose base and rates differ
// in CalcularParcela.
constexpr TipoParcela kTipos[4] = {TipoParcela::AnteriorRescisao, TipoParcela::Rescisao, TipoParcela::AvisoPrevio,
                                   TipoParcela::MultaRescisoria};

// Column infixes of the four parcels in ZQMTBG06_INFORMACAO_RESCISAO; the fine on
// the contribution of the first parcel has a shortened name.
constexpr const char* kInfixos[4] = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
// One column per parcel, in kInfixos order, each the last of that parcel's six SET columns.
constexpr const char* kMultaContribuicao[4] = {"VR_MULTA_CNTRO_ANTERIOR_RSCSO", "VR_MULTA_CNTRO_RESCISAO",
                                               "VR_MULTA_CNTRO_AVISO_PREVIO", "VR_MULTA_CNTRO_MULTA_RESCISORIA"};

// Amounts are cut (never rounded) to cents.
double T2(double valor) { return U::Truncar(2, valor); }

// The difference or sum of amounts already cut to cents is a whole number of
// cents again.
using valores::ArredondarCentavos;

// Whole day number with the time dropped, used for cache keys and day comparisons so a time of day
// never splits one date.
long long Dia(TDataHora d) { return static_cast<long long>(std::floor(d)); }

TDataHora Data(int dia, int mes, int ano) { return datas::CodificarData(ano, mes, dia); }

TDataHora InicioDoMes(TDataHora d) { return datas::InicioDoMes(d); }

TDataHora MesAnterior(TDataHora d) { return datas::IncrementarMes(InicioDoMes(d), -1); }

TDataHora MesSeguinte(TDataHora d) { return datas::IncrementarMes(InicioDoMes(d), 1); }

int DiaDoMes(TDataHora d) { return datas::DecodificarData(d).dia; }

int Mes(TDataHora d) { return datas::DecodificarData(d).mes; }

int Ano(TDataHora d) { return datas::DecodificarData(d).ano; }

// A date in March 2024 gives 202403, so equal values mean the same month whatever the day.
int AnoMes(TDataHora d) {
  const TDataCivil c = datas::DecodificarData(d);
  return c.ano * 100 + c.mes;
}

bool MesmoMes(TDataHora a, TDataHora b) { return AnoMes(a) == AnoMes(b); }

// The 7th of the month after d's.
TDataHora DiaSeteSeguinte(TDataHora d) { return MesSeguinte(d) + 6; }

// Column of a ZQMTBT17 row (0..5 within a group) for an option date: the years
// 1967 to 1970 have their own columns, then up to 22/09/1971 and from 23/09/1971;
// nullopt for an option year before 1967 (a missing option date included).
std::optional<int> ColunaOpcao(TDataHora dataOpcao) {
  // Examples: 1969 gives column 2, 22/09/1971 column 4, 23/09/1971 or 1985 column 5.
  const int ano = Ano(dataOpcao);
  if (ano >= 1967 && ano <= 1970) return ano - 1967;
  if (ano >= 1971) return Dia(dataOpcao) < Dia(Data(23, 9, 1971)) ? 4 : 5;
  return std::nullopt;
}

std::string SQLChave(const TChaveVinculo& chave) { return chave.Condicao(); }

}  // namespace

// The business-day calendar comes first; the counter is bumped for it as for each index table read
// below.
TCalculo::TCalculo(TIbxUtils& sessao) : sessao_(sessao) {
  diaUtil_ = std::make_unique<TDiaUtil>(sessao_, true);
  ++consultasIndices_;
  for (int i = 0; i < 4; ++i) Parcelas[i].tipo = kTipos[i];
}

TCalculo::~TCalculo() = default;

// ------------------------------------------------------------ index lookups

TDataHora TCalculo::MesEdital(TDataHora pagamento) {
  // Fetched once per object and kept in regimeNovo_, which step 5 of Calcular also reads.
  if (!regimeNovo_) {
    regimeNovo_ = diaUtil_->RegimeProrataNovo();
    ++consultasIndices_;
  }
  return TDiaUtil::MesEditalDoPagamento(pagamento, *regimeNovo_);
}

const TCalculo::TLinhaGuia* TCalculo::LinhaGuia(TDataHora edital, TDataHora vencimento, TDataHora recolhimento) {
  // Outer key is the pair of whole days (edition, collection date); the inner map is keyed by due
  // date.
  const auto chave = std::make_pair(Dia(edital), Dia(recolhimento));
  auto it = guia_.find(chave);
  if (it == guia_.end()) {
    // Every due date of the edition and collection date at once: a run asks for
    // many due dates against one payment date.
    auto r = sessao_.ConsultarTabela(
        "SELECT DT_VENCIMENTO, VR_INDICE, VR_INDICE_MULTA_RESCISORIA FROM ZQMTBT16_INDICE_GUIA_RESCISORIA "
        "WHERE DT_EDITAL_GUIA = " +
        U::SQLData(edital, true) + " AND DT_RCLTO_INDICE_RESCISORIA = " + U::SQLData(recolhimento, true));
    ++consultasIndices_;
    std::unordered_map<long long, TLinhaGuia> linhas;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
      if (r->Campo("DT_VENCIMENTO").IsNull()) continue;
      // The first row of a repeated key is the one a single-key query would see.
      linhas.emplace(Dia(r->Campo("DT_VENCIMENTO").AsData()),
                     TLinhaGuia{r->Campo("VR_INDICE").AsFloat(), r->Campo("VR_INDICE_MULTA_RESCISORIA").AsFloat()});
    }
    // The pointers returned below point into unordered_map nodes, which stay put as keys are
    // added, and nothing here erases from these caches.
    it = guia_.emplace(chave, std::move(linhas)).first;
  }
  auto l = it->second.find(Dia(vencimento));
  // nullptr when the due date has no row; callers take that as index 0.
  return l == it->second.end() ? nullptr : &l->second;
}

const TCalculo::TLinhaSimplificado* TCalculo::LinhaSimplificado(TDataHora edital, TDataHora competencia) {
  auto it = simplificado_.find(Dia(edital));
  if (it == simplificado_.end()) {
    // Positions 0..5 are the JAM factors, 6..11 the first simplified set and 12..17 the second,
    // each group ordered as ColunaOpcao numbers option dates.
    static const char* const colunas[18] = {"IN_JAM_OPCAO_67",
                                            "IN_JAM_OPCAO_68",
                                            "IN_JAM_OPCAO_69",
                                            "IN_JAM_OPCAO_70",
                                            "IN_JAM_OPCAO_ATE_0971",
                                            "IN_JAM_OPCAO_MAIOR_0971",
                                            "IN_SIMPLIFICADO_1_OPCAO_67",
                                            "IN_SIMPLIFICADO_1_OPCAO_68",
                                            "IN_SIMPLIFICADO_1_OPCAO_69",
                                            "IN_SIMPLIFICADO_1_OPCAO_70",
                                            "IN_SMPLO_1_OPCAO_ATE_0971",
                                            "IN_SMPLO_1_OPCAO_MAIOR_0971",
                                            "IN_SIMPLIFICADO_2_OPCAO_67",
                                            "IN_SIMPLIFICADO_2_OPCAO_68",
                                            "IN_SIMPLIFICADO_2_OPCAO_69",
                                            "IN_SIMPLIFICADO_2_OPCAO_70",
                                            "IN_SMPLO_2_OPCAO_ATE_0971",
                                            "IN_SMPLO_2_OPCAO_MAIOR_0971"};
    std::string sql = "SELECT DT_COMPETENCIA_SIMPLIFICADO";
    for (const char* c : colunas) sql += std::string(", ") + c;
    sql += " FROM ZQMTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = " + U::SQLData(edital, true);
    auto r = sessao_.ConsultarTabela(sql);
    ++consultasIndices_;
    std::unordered_map<long long, TLinhaSimplificado> linhas;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
      if (r->Campo("DT_COMPETENCIA_SIMPLIFICADO").IsNull()) continue;
      TLinhaSimplificado l{};
      for (size_t i = 0; i < l.size(); ++i) l[i] = r->Campo(colunas[i]).AsFloat();
      linhas.emplace(Dia(r->Campo("DT_COMPETENCIA_SIMPLIFICADO").AsData()), l);
    }
    it = simplificado_.emplace(Dia(edital), std::move(linhas)).first;
  }
  auto l = it->second.find(Dia(competencia));
  return l == it->second.end() ? nullptr : &l->second;
}

const TCalculo::TLinhaProrata* TCalculo::LinhaProrata(TDataHora edital, TDataHora recolhimento) {
  auto it = prorata_.find(Dia(edital));
  if (it == prorata_.end()) {
    auto r = sessao_.ConsultarTabela(
        "SELECT DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES "
        "FROM ZQMTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = " +
        U::SQLData(edital, true));
    ++consultasIndices_;
    std::unordered_map<long long, TLinhaProrata> linhas;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
      if (r->Campo("DT_RECOLHIMENTO_PRORATA").IsNull()) continue;
      linhas.emplace(Dia(r->Campo("DT_RECOLHIMENTO_PRORATA").AsData()),
                     TLinhaProrata{r->Campo("IN_ATRASO_MES").AsFloat(), r->Campo("IN_ATRASO_1_MES").AsFloat(),
                                   r->Campo("IN_ATRASO_2_MESES").AsFloat()});
    }
    it = prorata_.emplace(Dia(edital), std::move(linhas)).first;
  }
  auto l = it->second.find(Dia(recolhimento));
  return l == it->second.end() ? nullptr : &l->second;
}

void TCalculo::IdentificarVinculo(const TEntradaCalculo& entrada) { identificacao_ = entrada; }

void TCalculo::RegistrarIndiceAusente() {
  // Names of responsible, company and worker are filled in only now, when a record is written.
  CompletarIdentificacao();
  const auto& e = identificacao_;
  TDadosInconsistencia d;
  d.numeroMensagem = ErroIndice;
  d.DefinirResponsavel(e.tipoInscricaoResponsavel, e.inscricaoResponsavel, e.razaoSocialResponsavel);
  d.DefinirVinculo(e.chave, e.razaoSocialEmpresa, e.nomeEmpregado);
  TInconsistencia(sessao_).Gravar(d, ArquivoFechamento, ComandoInconsistencias);
}

// -1 means no index: no row for the competence (recorded as an inconsistency) or no column for the
// option date (not recorded). Category 2 always takes column 5.
double TCalculo::IndiceSimplificado(int categoria, TDataHora competencia, TDataHora dataOpcao, TDataHora edital) {
  const TLinhaSimplificado* l = LinhaSimplificado(edital, competencia);
  if (!l) {
    RegistrarIndiceAusente();
    return -1;
  }
  if (categoria == 2) return (*l)[5];
  const auto coluna = ColunaOpcao(dataOpcao);
  return coluna ? (*l)[static_cast<size_t>(*coluna)] : -1;
}

double TCalculo::IndiceProrata(TDataHora competenciaIndice, TDataHora pagamento, TDataHora competencia,
                               TDataHora dataOpcao, TDataHora edital) {
  const TLinhaProrata* linha = LinhaProrata(edital, pagamento);
  // Months of delay pick the factor: 0, 1, or 2 and more; a negative count or a missing row leaves
  // f at 0, so the index is 0.
  const int meses = U::MesesEntre(edital, competencia);
  double f = 0;
  if (linha) {
    if (meses == 0)
      f = linha->atrasoMes;
    else if (meses == 1)
      f = linha->atraso1Mes;
    else if (meses >= 2)
      f = linha->atraso2Meses;
  }
  // Under two months of delay p stays 1 and the factor alone is the index.
  double p = 1;
  // With no factor the index is 0 whatever the accrual: the accrual is not read.
  if (meses >= 2 && f != 0) {
    const TLinhaSimplificado* s = LinhaSimplificado(edital, competenciaIndice);
    if (!s) {
      // A missing accrual row makes the index 0, which CalcularParcela refuses as missing.
      p = 0;
    } else if (const auto coluna = ColunaOpcao(dataOpcao)) {
      const int dia = DiaDoMes(pagamento);
      // The payment day picks the set: up to the 7th, set 2 only for competences before
      // 01/09/1989; the 8th or 9th, set 2; from the 10th, set 1.
      int conjunto = 1;
      if (dia <= 7)
        conjunto = Dia(competencia) < Dia(Data(1, 9, 1989)) ? 2 : 1;
      else if (dia <= 9)
        conjunto = 2;
      // Set 2 with option column 5 reads position 17; an option date with no column leaves p at 1.
      p = (*s)[static_cast<size_t>(6 * conjunto + *coluna)];
    }
  }
  return U::Truncar(9, p * f);
}

TDataHora TCalculo::DataPagamento() {
  // No row means no open movement, and DataNula is returned.
  auto r = sessao_.AbrirConsulta("SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  if (r->Vazio()) return DataNula;
  return r->Campo("DT_PAGAMENTO").AsData();
}

std::optional<TDataHora> TCalculo::DataCreditoJuros(const TChaveVinculo& chave) {
  // The preloaded link memory answers first, giving no date when the link has no active account
  // there.
  if (memoria_ && memoria_->Contem(chave)) {
    const TMemoriaVinculos::TContas contas = memoria_->Contas(chave);
    return contas.temContaAtiva ? contas.creditoJuros : std::nullopt;
  }
  // From the database, accounts in situation 3 are left out and the first in NU_EMPREGADO_TORVI
  // order decides.
  auto r = sessao_.AbrirConsulta("SELECT DT_CREDITO_JUROS FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " + SQLChave(chave) +
                                 " AND NU_SITUACAO_CONTA_EMPREGADO <> 3 ORDER BY NU_EMPREGADO_TORVI");
  // No account or a null date gives nullopt, which skips the balance JAM.
  if (r->Vazio() || r->Campo("DT_CREDITO_JUROS").IsNull()) return std::nullopt;
  return r->Campo("DT_CREDITO_JUROS").AsData();
}

// -------------------------------------------------------------- calculation

bool TCalculo::Calcular(const TEntradaCalculo& entrada) {
  // Every output is reset, so a failing link never shows values of the one calculated before.
  CodigoErro = 0;
  FalhaNoSaldo = false;
  BaseSaldo = 0;
  JamSaldo = 0;
  for (int i = 0; i < 4; ++i) {
    Parcelas[i] = TRegParcela{};
    Parcelas[i].tipo = kTipos[i];
  }
  identificacao_ = entrada;

  // 1. Inputs.
  pagamento_ = entrada.dataPagamento;
  rescisao_ = entrada.dataMovimentacao;
  opcao_ = entrada.dataOpcao;
  dissidio_ = entrada.dataDissidio;
  // Codes compare trimmed and upper-cased: " i1 " counts as "I1".
  movimentacao_ = texto::Maiusculas(texto::Aparar(entrada.codigoMovimentacao));
  categoria_ = entrada.chave.Categoria;
  const int aviso = entrada.avisoPrevio;
  const TDataHora P = pagamento_, R = rescisao_, D = dissidio_;

  // 2. Edition.
  Edital = MesEdital(P);
  const TDataHora E = Edital;

  // 3. Balance base.
  if (D > 0) {
    BaseSaldo = entrada.valorDissidio;
  } else {
    double saldo = entrada.saldoRescisorio;
    if (saldo > 0 && texto::Aparar(entrada.origemSaldo) == "C") {
      // JAM from the month of the bank's last interest credit up to the edition.
      // Without an account (or a credit date) there is nothing to carry forward.
      if (const auto juros = DataCreditoJuros(entrada.chave); juros && AnoMes(*juros) < AnoMes(E)) {
        const double indice = IndiceSimplificado(categoria_, MesAnterior(*juros), opcao_, E);
        if (indice < 0) {
          // A missing index must not turn the balance into nothing: the link fails
          // as a parcel with a missing index does.
          CodigoErro = ErroIndice;
          FalhaNoSaldo = true;
          return false;
        }
        // Cut to cents and added before the complement deposits.
        JamSaldo = T2(saldo * indice);
        saldo += JamSaldo;
      }
    }
    BaseSaldo = saldo + entrada.depositoComplementos;
  }
  Parcelas[0].base = entrada.remuneracaoAnterior;
  Parcelas[1].base = entrada.remuneracaoRescisao;
  Parcelas[2].base = entrada.valorAvisoPrevio;
  // Parcel 3 starts from the balance alone; CalcularParcela adds deposit and JAM of parcels 0..2.
  Parcelas[3].base = BaseSaldo;

  // 4. Due dates.
  const TDiaUtil& cal = *diaUtil_;
  auto Ant = [&](TDataHora d) { return cal.AjustarDiaUtil(false, d); };
  auto Pos = [&](TDataHora d) { return cal.AjustarDiaUtil(true, d); };
  // Before 11/11/2017 parcels 1..3 start from business-day-adjusted dates; from then on from the
  // rescission date plus ten days, unadjusted.
  const bool antesCorte = Dia(R) < Dia(Data(11, 11, 2017));  // rescission deadline cut-over
  TDataHora v[4] = {DataNula, DataNula, DataNula, DataNula};
  // A dissídio after the rescission puts all four parcels on the 7th of the following month,
  // passed through Ant.
  if (Dia(D) > Dia(R)) {
    const TDataHora d = Ant(DiaSeteSeguinte(D));
    v[0] = v[1] = v[2] = v[3] = d;
  } else if (aviso == 0 || aviso == 1) {
    // From the rescission month's 7th on, parcel 0 is due on that 7th; before it, on the next day
    // or ten days on, falling back when that passes the 7th.
    if (DiaDoMes(R) >= 7) {
      v[0] = Ant(InicioDoMes(R) + 6);
    } else {
      TDataHora w = antesCorte ? Pos(R + 1) : R + 10;
      if (DiaDoMes(w) > 7) w = antesCorte ? Ant(R + 1) : R + 10;
      v[0] = w;
    }
    const TDataHora x = antesCorte ? Pos(R + 1) : R + 10;
    v[1] = x;
    // A ten-day date past the 7th of a later month moves parcel 1 back to that 7th: 30/01/2018
    // gives 09/02, then 07/02.
    if (!antesCorte && DiaDoMes(x) > 7 && Mes(x) != Mes(R)) v[1] = InicioDoMes(x) + 6;
    v[2] = x;
    v[3] = x;
  } else if (aviso == 2 || aviso == 3) {
    // Notice codes 2 and 3: parcel 0 always on the rescission month's 7th, parcel 2 follows parcel
    // 1, and only the fine keeps the ten-day date.
    v[0] = Ant(InicioDoMes(R) + 6);
    const TDataHora x = antesCorte ? Ant(R + 10) : R + 10;
    v[1] = x;
    if (DiaDoMes(x) > 7 && Mes(x) != Mes(R)) v[1] = antesCorte ? Ant(InicioDoMes(x) + 6) : InicioDoMes(x) + 6;
    v[2] = v[1];
    v[3] = x;
  }
  for (int i = 0; i < 4; ++i) Parcelas[i].dataDevida = v[i];

  // 5. Competences.
  TDataHora c[4];
  // Parcel 0 takes the month before the dissídio or rescission; the others that month.
  if (D > 0) {
    c[0] = MesAnterior(D);
    c[1] = c[2] = c[3] = InicioDoMes(D);
  } else {
    c[0] = MesAnterior(R);
    c[1] = c[2] = c[3] = InicioDoMes(R);
    // MesEdital always sets regimeNovo_ in step 2. Under the new regime parcel 1 takes the month
    // before when its adjusted due date falls before the 10th (rescissions before 10/03/2024) or
    // the 20th.
    if (regimeNovo_.value_or(false)) {
      const TDataHora d = Ant(v[1]);
      const int limite = Dia(R) < Dia(Data(10, 3, 2024)) ? 10 : 20;
      if (DiaDoMes(d) < limite) c[1] = MesAnterior(R);
    }
  }
  for (int i = 0; i < 4; ++i) Parcelas[i].competencia = c[i];

  // 6. Social-contribution flags.
  bool f[4] = {true, true, true, true};
  const int fpas = entrada.fpas, simples = entrada.simples, tipoInscricao = entrada.chave.TipoInscricao;
  const auto& m = movimentacao_;
  if (fpas == 868 || categoria_ == 6 || simples == 5 || simples == 6) f[0] = f[1] = f[2] = f[3] = false;
  for (int i = 0; i < 3; ++i) {
    // Parcels 0..2 carry the contribution only for competences from 2002 through 2006.
    if (Dia(c[i]) < Dia(Data(1, 1, 2002)) || Dia(c[i]) >= Dia(Data(1, 1, 2007))) f[i] = false;
    if (fpas == 604) {
      if ((tipoInscricao == 2 && (simples == 1 || simples == 2)) ||
          (tipoInscricao == 1 && simples != 1 && simples != 3))
        f[i] = false;
    } else if (simples == 2) {
      f[i] = false;
    }
  }
  // The fine's contribution needs code I1 and a rescission from 2002 on; I5 and I6 clear all four.
  if (!(m == "I1" && Dia(R) >= Dia(Data(1, 1, 2002)))) f[3] = false;
  if (m == "I5" || m == "I6") f[0] = f[1] = f[2] = f[3] = false;

  // 7. On-time flags; 8. regular due dates (parcel 2 with the competence of parcel 4).
  for (int i = 0; i < 4; ++i) {
    Parcelas[i].contribuicaoSocial = f[i];
    // On time means paid on or before the due date.
    Parcelas[i].noPrazo = !(P > v[i]);
    Parcelas[i].vencimentoRegular = cal.VencimentoRegular(i == 1 ? c[3] : c[i]);
  }

  // 9. The parcels, in order; a failure stops the calculation.
  for (int i = 0; i < 4; ++i) {
    // The date is cleared after the parcel is calculated; the first failure stops, leaving later
    // parcels at their reset values.
    const bool ok = CalcularParcela(i);
    if (!(Parcelas[i].base > 0)) Parcelas[i].dataDevida = DataNula;
    if (!ok) return false;
  }
  return true;
}

bool TCalculo::CalcularParcela(int indice) {
  TRegParcela& p = Parcelas[indice];
  const bool multaRescisoria = indice == 3;
  const TDataHora P = pagamento_, R = rescisao_, E = Edital;
  const TDataHora C = p.competencia, V = p.dataDevida, G = p.vencimentoRegular;
  p.jamSaldo = JamSaldo;

  // a. Index competence: the month before for a due date up to the 10th of the
  // competence month itself.
  CodigoErro = 0;
  // A May competence due on 08/05 takes April's index; parcel 0 never shifts.
  const bool vencimentoNoMes = indice > 0 && DiaDoMes(V) <= 10 && MesmoMes(V, C);
  const TDataHora Cl = vencimentoNoMes ? MesAnterior(C) : C;

  double I = 0, S = 0;
  if (!p.noPrazo) {
    // b. Late index.
    TDataHora Vl = V, Pl = P;
    // Rescissions on 01/01 or 02/01/2020 read the index as due on 13/01/2020, and a payment that
    // day as one on 14/01.
    if (Dia(R) == Dia(Data(1, 1, 2020)) || Dia(R) == Dia(Data(2, 1, 2020))) {
      Vl = Data(13, 1, 2020);
      if (Dia(P) == Dia(Data(13, 1, 2020))) Pl = Data(14, 1, 2020);
    }
    const TDataHora vencimentoIndice = diaUtil_->AjustarDiaUtil(false, Vl);
    // The fine takes the guide table's fine column; other parcels take the pro-rata index when due
    // on or after their regular date, else the guide index; a missing row gives 0 and fails below.
    if (multaRescisoria) {
      const TLinhaGuia* l = LinhaGuia(E, vencimentoIndice, Pl);
      I = l ? l->indiceMulta : 0;
    } else if (Dia(V) >= Dia(G)) {
      I = IndiceProrata(Cl, P, C, opcao_, E);
    } else {
      const TLinhaGuia* l = LinhaGuia(E, vencimentoIndice, Pl);
      I = l ? l->indice : 0;
    }
    if (!(I > 0)) {
      CodigoErro = ErroIndice;
      return false;
    }
    // c. Simplified JAM index, when the index competence lies two months or more
    // before the edition.
    const TDataHora limite = datas::IncrementarMes(E, -2);
    // Edition 01/06 gives limite 01/04, so an index competence of April or earlier also takes the
    // simplified JAM factor.
    const bool consulta = vencimentoNoMes ? Dia(MesAnterior(C)) <= Dia(limite) : Dia(C) <= Dia(limite);
    if (consulta) {
      S = IndiceSimplificado(categoria_, Cl, opcao_, E);
      if (S < 0) {
        CodigoErro = ErroIndice;
        return false;
      }
    }
  }

  // d. Rates.
  double B = p.base;
  // escala is the contribution rate over 8% (0.085/0.08 = 1.0625, 0.025/0.08 = 0.3125); divisor is
  // it over 0.005 (17 and 5).
  double taxa = 0.08, taxaContribuicao = 0.085, escala = 1.0625, divisor = 17;
  if (!multaRescisoria) {
    // 2% rates for category 7, and for category 4 with competence up to 01/01/2003.
    if (categoria_ == 7 || (categoria_ == 4 && Dia(C) <= Dia(Data(1, 1, 2003)))) {
      taxa = 0.02;
      taxaContribuicao = 0.025;
      escala = 0.3125;
      divisor = 5;
    }
  } else {
    // Balance plus deposit and JAM of parcels 0..2, stored back so it is written and checked.
    B = BaseSaldo;
    for (int i = 0; i < 3; ++i) B += Parcelas[i].depositoMaisJam;
    p.base = B;
  }

  // e. Amounts.
  double deposito = 0, jam = 0, contribuicao = 0, multaContribuicao = 0, multa = 0;
  const bool F = p.contribuicaoSocial, T = p.noPrazo;
  const auto& M = movimentacao_;
  const bool antes2020 = Dia(R) < Dia(Data(1, 1, 2020));
  if (!multaRescisoria) {
    deposito = T2(B * taxa);
    if (T) {
      // B = 1000 gives deposit 80 and contribution 85 - 80 = 5.
      if (F) contribuicao = ArredondarCentavos(T2(B * taxaContribuicao) - deposito);
    } else if (F) {
      // Traced with B = 1000, I = 1.2, S = 0.1: X 1275, deposit 80, contribution 5, JAM 8, Q 1182,
      // fine on contribution (1182 + 8) / 17 = 70, fine 1112.
      const double X = T2(B * I * escala);
      contribuicao = ArredondarCentavos(T2(B * taxaContribuicao) - deposito);
      jam = T2(deposito * S);
      const double Q = ArredondarCentavos(X - (deposito + jam + contribuicao));
      multaContribuicao = T2((Q + jam) / divisor);
      multa = ArredondarCentavos(Q - multaContribuicao);
    } else {
      // 0.25 is 0.02/0.08, for the 2% rate.
      const double X = taxa == 0.08 ? T2(B * I) : T2(B * I * 0.25);
      jam = T2(deposito * S);
      multa = ArredondarCentavos(X - deposito - jam);
    }
    p.depositoMaisJam = ArredondarCentavos(deposito + jam);
  } else {
    // Codes I2, I5, I6 owe 20% of the base and I4, L, I1 40%; without the contribution other codes
    // owe no fine deposit.
    const bool meioDeposito = M == "I2" || M == "I5" || M == "I6";
    const bool depositoInteiro = M == "I4" || M == "L" || M == "I1";
    if (T) {
      if (F) {
        deposito = T2(B * 0.4);
        // 10% of the base before 2020 (0.5 less 0.4), 0 from 2020.
        contribuicao = ArredondarCentavos((antes2020 ? T2(B * 0.5) : T2(B * 0.4)) - deposito);
      } else if (meioDeposito) {
        deposito = T2(B * 0.2);
      } else if (depositoInteiro) {
        deposito = T2(B * 0.4);
      }
    } else if (F) {
      const double X = T2(B * I);
      deposito = T2(B * 0.4);
      jam = T2(deposito * S);
      // From 2020 all of X beyond deposit and JAM is fine; before, the split depends on whether a
      // dissídio is from 2020 on.
      if (!antes2020) {
        multa = ArredondarCentavos(X - deposito - jam);
      } else if (!(Dia(dissidio_) >= Dia(Data(1, 1, 2020)))) {
        contribuicao = T2(B * 0.1);
        const double Q = ArredondarCentavos(X - (deposito + jam + contribuicao));
        multaContribuicao = T2((Q + jam) / 5);
        multa = ArredondarCentavos(Q - multaContribuicao);
      } else {
        contribuicao = T2(B * 0.1);
        multa = ArredondarCentavos(X - deposito - jam);
        multaContribuicao = ArredondarCentavos(T2(B * I / 4) - contribuicao);
      }
    } else {
      // The factor turns the fine index (0.5 of the base for rescissions before
      // 2020, 0.4 after) into the deposit's share. A dissídio from 2020 on is due
      // when the index is already on the 0.4 scale, as the row with contribution
      // above takes it; with the 0.5 factors its fine would always come out
      // negative.
      const bool escalaAntiga = antes2020 && !(Dia(dissidio_) >= Dia(Data(1, 1, 2020)));
      double X = 0;
      // I5 and I6 reach the 20% branch only for rescissions from 11/11/2017; otherwise, as for
      // codes in neither list, deposit and X stay 0.
      if (M == "I2" || ((M == "I5" || M == "I6") && Dia(R) >= Dia(Data(11, 11, 2017)))) {
        deposito = T2(B * 0.2);
        X = escalaAntiga ? T2(B * I * 0.4) : T2(B * I * 0.5);
      } else if (depositoInteiro) {
        deposito = T2(B * 0.4);
        X = escalaAntiga ? T2(B * I * 0.8) : T2(B * I * 1);
      }
      jam = T2(deposito * S);
      multa = ArredondarCentavos(X - deposito - jam);
    }
    p.depositoMaisJam = B;
  }
  p.deposito = deposito;
  p.jam = jam;
  p.contribuicao = contribuicao;
  p.multaContribuicao = multaContribuicao;
  p.multa = multa;

  // f. No amount may be negative.
  for (const double valor : {deposito, jam, contribuicao, multaContribuicao, multa, B, p.depositoMaisJam})
    if (valor < 0) {
      CodigoErro = ErroValorNegativo;
      return false;
    }
  p.sucesso = true;
  return true;
}

double TCalculo::ValorTotal() const {
  double total = 0;
  for (const auto& p : Parcelas) total += p.Total();
  return ArredondarCentavos(total);
}

int64_t TCalculo::CentavosTrabalhador() const {
  int64_t centavos = 0;
  // Each amount becomes cents on its own, so the sum of deposit and JAM of all four parcels is
  // exact.
  for (const auto& p : Parcelas) centavos += valores::CentavosInteiros(p.deposito) + valores::CentavosInteiros(p.jam);
  return centavos;
}

// ------------------------------------------------------------------ storing

int64_t TCalculo::GravarParcelas(TIbxUtils& sessao, const TChaveVinculo& chave, double jamSaldo,
                                 const TParcelas& parcelas) {
  // The two texts: the key's admission date compared, or required NULL.
  static const std::array<std::string, 2> textos = [] {
    // Built once: 25 SET placeholders (the balance JAM, then six per parcel in kInfixos order) and
    // five key placeholders, the last only in the first text.
    std::string sql = "UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = ?";
    for (int i = 0; i < 4; ++i) {
      const std::string infixo = kInfixos[i];
      sql += ", DT_DEVIDA_" + infixo + " = ?, VR_DEPOSITO_" + infixo + " = ?, VR_JAM_" + infixo + " = ?, VR_MULTA_" +
             infixo + " = ?, VR_CNTRO_" + infixo + " = ?, " + kMultaContribuicao[i] + " = ?";
    }
    sql += " WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND ";
    // A NULL admission date needs IS NULL, since = ? never matches NULL in SQL.
    return std::array<std::string, 2>{sql + "DT_ADMISSAO_VINCULO = ?", sql + "DT_ADMISSAO_VINCULO IS NULL"};
  }();
  namespace P = parametros;
  std::vector<P::TParametro> valores;
  valores.reserve(30);
  valores.push_back(P::Valor(jamSaldo));
  for (const auto& p : parcelas) {
    // Dates go as yyyy-mm-dd text; one not after DataNula is written NULL.
    valores.push_back(p.dataDevida > DataNula ? P::TParametro(datas::Formatar("yyyy-mm-dd", p.dataDevida))
                                              : std::nullopt);
    valores.push_back(P::Valor(p.deposito));
    valores.push_back(P::Valor(p.jam));
    valores.push_back(P::Valor(p.multa));
    valores.push_back(P::Valor(p.contribuicao));
    valores.push_back(P::Valor(p.multaContribuicao));
  }
  valores.push_back(P::Inteiro(chave.TipoInscricao));
  valores.push_back(P::Inteiro(chave.Inscricao));
  valores.push_back(P::Inteiro(chave.Pis));
  valores.push_back(P::Inteiro(chave.Categoria));
  const bool admissao = TChaveVinculo::DataInformada(chave.DataAdmissao());
  if (admissao) valores.push_back(datas::Formatar("yyyy-mm-dd", chave.DataAdmissao()));
  // Gravar takes a result below 1 as a failed write.
  return sessao.ExecutarParametros(textos[admissao ? 0 : 1], valores);
}

double TCalculo::Gravar(const TEntradaCalculo& entrada) {
  // With a dissídio value the balance JAM is written as 0.
  const double jamGravado = entrada.valorDissidio > 0 ? 0 : JamSaldo;
  if (GravarParcelas(sessao_, entrada.chave, jamGravado, Parcelas) < 1) {
    CodigoErro = ErroGravacao;
    return -1;
  }
  return ValorTotal();
}

double TCalculo::CalcularEGravar(const TEntradaCalculo& entrada) {
  // -1 on a failed calculation, with CodigoErro saying why.
  if (!Calcular(entrada)) return -1;
  return Gravar(entrada);
}

// ------------------------------------------------------------ link adapter

const TCalculo::TCodigosEmpresa& TCalculo::CodigosEmpresa(int tipo, int64_t inscricao) {
  const auto chave = std::make_pair(tipo, inscricao);
  auto it = empresas_.find(chave);
  if (it == empresas_.end()) {
    TEmpresa empresa(sessao_);
    // The link memory first, then the active company from the database; a failure there throws,
    // while a missing company caches default codes.
    if ((!memoria_ || !memoria_->PrepararEmpresa(tipo, inscricao, empresa)) && !empresa.CarregarAtiva(tipo, inscricao))
      throw EBancoDados("Falha ao ler a empresa do vínculo.");
    TCodigosEmpresa codigos;
    if (empresa.TemRegistro()) {
      codigos.fpas = U::TextoParaInteiro(empresa.FPAS);
      codigos.simples = empresa.Simples;
    }
    it = empresas_.emplace(chave, codigos).first;
  }
  return it->second;
}

TRescisao& TCalculo::RescisaoDoVinculo(TVinculo& vinculo) {
  // The rescission the link holds, or a new empty one: created without its load,
  // which comes below from the cheapest source.
  const bool carrega = vinculo.CarregaRelacionados;
  vinculo.CarregaRelacionados = false;
  TRescisao& r = vinculo.Rescisao();
  vinculo.CarregaRelacionados = carrega;
  if (r.TemDados()) return r;

  const TChaveVinculo chave = vinculo.Chave();
  // Participants are links in movement state 1 read within a multi-row set; one query fetches
  // every participant's rescission once and maps each key to its row number.
  const bool cursorDeParticipantes =
      vinculo.EstadoMovimento == 1 && vinculo.TemDados() && vinculo.QuantidadeRegistros() > 1;
  if (cursorDeParticipantes && !rescisoesParticipantes_) {
    rescisoesParticipantes_ =
        sessao_.AbrirConsulta(r.SelectCampos + r.SelectTabelas + "JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON " +
                              TChaveVinculo::Juncao("VINC", "RESC") + " WHERE VINC.IC_ESTADO_MOVIMENTO = 1");
    auto& linhas = *rescisoesParticipantes_;
    int i = 0;
    for (linhas.Primeiro(); !linhas.Fim(); linhas.Proximo(), ++i)
      linhaRescisao_.emplace(TChaveVinculo::DaLinha(linhas), i);
  }
  if (cursorDeParticipantes) {
    const auto it = linhaRescisao_.find(chave);
    if (it != linhaRescisao_.end()) {
      // The row, copied into a set of its own: the rescission owns its rows.
      r.DefinirDados(rescisoesParticipantes_->CopiaDaLinha(it->second));
      r.Primeiro();
      return r;
    }
  }
  // Any other link, or a participant marked after the rows were read.
  if (!r.CarregarPorVinculo(chave)) throw EBancoDados("Falha ao ler a rescisão do vínculo.");
  return r;
}

TEntradaCalculo TCalculo::EntradaDoVinculo(TVinculo& vinculo) {
  if (!pagamentoMovimento_) {
    // Read once per object; with no open movement ENegocio is thrown.
    const TDataHora pagamento = DataPagamento();
    if (!(pagamento > 0)) throw ENegocio("Não há movimento aberto: falta a data de pagamento para o cálculo.");
    pagamentoMovimento_ = pagamento;
  }
  TEntradaCalculo e;
  e.chave = vinculo.Chave();
  e.dataPagamento = *pagamentoMovimento_;
  e.dataMovimentacao = vinculo.DataMovimentacao;
  e.dataOpcao = vinculo.DataOpcao;
  e.codigoMovimentacao = vinculo.CodigoMovimentacao;
  e.avisoPrevio = vinculo.AvisoPrevio;

  const TRescisao& r = RescisaoDoVinculo(vinculo);
  e.dataDissidio = r.DT_DISSIDIO;
  e.valorDissidio = r.VR_DISSIDIO;
  e.remuneracaoAnterior = r.VR_REMUNERACAO_ANTERIOR_RSCSO;
  e.remuneracaoRescisao = r.VR_REMUNERACAO_RESCISAO;
  e.valorAvisoPrevio = r.VR_AVISO_PREVIO;
  e.saldoRescisorio = r.VR_SALDO_RESCISORIO;
  e.origemSaldo = r.IC_ORIGEM_SALDO_RESCISORIO;
  e.depositoComplementos = r.VR_DEPOSITO_CMPLO_SALDO;

  const TCodigosEmpresa& empresa = CodigosEmpresa(e.chave.TipoInscricao, e.chave.Inscricao);
  e.fpas = empresa.fpas;
  e.simples = empresa.simples;
  return e;
}

void TCalculo::CompletarIdentificacao() {
  if (!vinculoAtual_) return;
  TVinculo& v = *vinculoAtual_;
  auto& e = identificacao_;
  // Read once per object; without a responsible a default TNomeResponsavel is kept.
  if (!responsavel_) {
    TResponsavel responsavel(sessao_);
    TNomeResponsavel nome;
    if (responsavel.CarregarResponsavel() && responsavel.TemRegistro())
      nome = {std::to_string(responsavel.TipoInscricao), responsavel.Inscricao, responsavel.RazaoSocial};
    responsavel_ = nome;
  }
  e.tipoInscricaoResponsavel = responsavel_->tipo;
  e.inscricaoResponsavel = responsavel_->inscricao;
  e.razaoSocialResponsavel = responsavel_->razaoSocial;
  e.razaoSocialEmpresa = v.Empresa().RazaoSocial;
  e.nomeEmpregado = v.Trabalhador().Nome;
  vinculoAtual_ = nullptr;  // once per link
}

bool TCalculo::Calcular(TVinculo& vinculo) {
  const TEntradaCalculo entrada = EntradaDoVinculo(vinculo);
  // Set only for the calculation; the guard clears it on return or exception, so a later call
  // never names a stale link.
  vinculoAtual_ = &vinculo;
  struct TFim {
    TVinculo*& atual;
    ~TFim() { atual = nullptr; }
  } fim{vinculoAtual_};
  return Calcular(entrada);
}

double TCalculo::CalcularEGravar(TVinculo& vinculo) {
  if (!Calcular(vinculo)) return -1;
  // identificacao_ holds the inputs just computed (key and dissídio value).
  const double total = Gravar(identificacao_);
  if (total < 0) return -1;
  // Reloads the rescission from the row just written, so the link holds the stored amounts.
  if (!vinculo.Rescisao().CarregarPorVinculo(identificacao_.chave))
    throw EBancoDados("Falha ao ler a rescisão gravada do vínculo.");
  return total;
}

double TCalculo::CalcularEGravarSemReler(TVinculo& vinculo) {
  if (!Calcular(vinculo)) return -1;
  const double total = Gravar(identificacao_);
  if (total < 0) return -1;
  // As the row holds them: the text the UPDATE wrote, read back.
  auto ArredondarCentavos = [](double v) {
    const std::string t = U::SQLValor(v);
    double lido = 0;
    std::from_chars(t.data(), t.data() + t.size(), lido);
    return lido;
  };
  TRescisao& r = vinculo.Rescisao();
  r.VR_JAM_SALDO_RESCISORIO = ArredondarCentavos(identificacao_.valorDissidio > 0 ? 0 : JamSaldo);
  struct TDestino {
    TDataHora& data;
    double &deposito, &jam, &multa, &contribuicao, &multaContribuicao;
  };
  TDestino destinos[4] = {
      {r.DT_DEVIDA_ANTERIOR_RESCISAO, r.VR_DEPOSITO_ANTERIOR_RESCISAO, r.VR_JAM_ANTERIOR_RESCISAO,
       r.VR_MULTA_ANTERIOR_RESCISAO, r.VR_CNTRO_ANTERIOR_RESCISAO, r.VR_MULTA_CNTRO_ANTERIOR_RSCSO},
      {r.DT_DEVIDA_RESCISAO, r.VR_DEPOSITO_RESCISAO, r.VR_JAM_RESCISAO, r.VR_MULTA_RESCISAO, r.VR_CNTRO_RESCISAO,
       r.VR_MULTA_CNTRO_RESCISAO},
      {r.DT_DEVIDA_AVISO_PREVIO, r.VR_DEPOSITO_AVISO_PREVIO, r.VR_JAM_AVISO_PREVIO, r.VR_MULTA_AVISO_PREVIO,
       r.VR_CNTRO_AVISO_PREVIO, r.VR_MULTA_CNTRO_AVISO_PREVIO},
      {r.DT_DEVIDA_MULTA_RESCISORIA, r.VR_DEPOSITO_MULTA_RESCISORIA, r.VR_JAM_MULTA_RESCISORIA,
       r.VR_MULTA_MULTA_RESCISORIA, r.VR_CNTRO_MULTA_RESCISORIA, r.VR_MULTA_CNTRO_MULTA_RESCISORIA}};
  for (int i = 0; i < 4; ++i) {
    const TRegParcela& p = Parcelas[static_cast<size_t>(i)];
    TDestino& d = destinos[i];
    d.data = TChaveVinculo::DataInformada(p.dataDevida) ? std::floor(p.dataDevida) : DataNula;
    d.deposito = ArredondarCentavos(p.deposito);
    d.jam = ArredondarCentavos(p.jam);
    d.multa = ArredondarCentavos(p.multa);
    d.contribuicao = ArredondarCentavos(p.contribuicao);
    d.multaContribuicao = ArredondarCentavos(p.multaContribuicao);
  }
  return total;
}

}  // namespace tuvo
