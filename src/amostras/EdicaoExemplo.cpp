/*
 * Computes made-up correction factors and writes one sample index edition into ZQMTBT16, ZQMTBT17
 * and ZQMTBT18. Carregar reads the business days, keeps those inside the edition's collection
 * window, and then fills the three tables in turn: guide rows pairing each business-day due date
 * with every later collection day, simplified rows for each competence month, and pro-rata rows
 * for each collection day. Every factor is built from Juros and MultaAtraso and sent as
 * nine-decimal text through shared string buffers that each prepared command reads when it
 * executes. Substituir empties the three tables first, in the same transaction.
 */
#include "amostras/EdicaoExemplo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "persistence/ComandoPreparado.h"
#include "persistence/ConexaoFb.h"
#include "persistence/TransacaoFb.h"

namespace tuvo {

namespace {

constexpr double kJurosAnuais = 0.03;
constexpr double kMultaNoMes = 0.05;
constexpr double kMultaAposMes = 0.10;
constexpr double kDeposito = 0.08;

// Whole day number, so that a time of day never changes a count of days.
long long Dia(TDataHora d) { return static_cast<long long>(std::floor(d)); }

// A comparable month key: March 2024 gives 202403, which sorts after 202312.
int AnoMes(TDataHora d) {
  const TDataCivil c = datas::DecodificarData(d);
  return c.ano * 100 + c.mes;
}

// Always the first day of the following month, whatever day d falls on.
TDataHora MesSeguinte(TDataHora d) { return datas::IncrementarMes(datas::InicioDoMes(d), 1); }

// The regular due date of a competence, on the calendar: the 7th of the next month.
TDataHora VencimentoCompetencia(TDataHora competencia) { return MesSeguinte(competencia) + 6; }

// Fixed nine decimals, so 0.084 is sent as "0.084000000".
std::string Fator(double valor) { return fmt::format("{:.9f}", valor); }

std::string TextoData(TDataHora d) { return datas::Formatar("yyyy-mm-dd", d); }

}  // namespace

std::optional<TDataHora> TEdicaoExemplo::LerMes(const std::string& texto) {
  // Only the exact shape "YYYY-MM" passes; "2024-3" is rejected by its length and "2024/03" by its
  // separator.
  if (texto.size() != 7 || texto[4] != '-') return std::nullopt;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
    if (texto[i] < '0' || texto[i] > '9') return std::nullopt;
  // stoi cannot throw here because every character it reads has already been checked to be a
  // digit.
  const int ano = std::stoi(texto.substr(0, 4)), mes = std::stoi(texto.substr(5, 2));
  if (ano < 1998 || ano > 2099 || mes < 1 || mes > 12) return std::nullopt;
  return datas::CodificarData(ano, mes, 1);
}

TDataHora TEdicaoExemplo::MesAtual() { return datas::InicioDoMes(datas::Hoje()); }

// The first day of the month plus 9 days is the 10th.
TDataHora TEdicaoExemplo::InicioJanela(TDataHora mes) { return datas::InicioDoMes(mes) + 9; }

// The first day of the next month plus 8 days is the 9th of that month.
TDataHora TEdicaoExemplo::FimJanela(TDataHora mes) { return MesSeguinte(mes) + 8; }

double TEdicaoExemplo::Juros(TDataHora de, TDataHora ate) {
  const long long dias = Dia(ate) - Dia(de);
  // Compounded daily: 365 days give 1.03^1 - 1 = 0.03, and 0 or negative days give 0.
  return dias > 0 ? std::pow(1.0 + kJurosAnuais, static_cast<double>(dias) / 365.0) - 1.0 : 0.0;
}

double TEdicaoExemplo::MultaAtraso(TDataHora vencimento, TDataHora pagamento) {
  // Compared by year and month, not by day. A due date of 2024-03-07 paid on 2024-03-20 gives
  // 0.05, paid on 2024-04-05 gives 0.10, and a payment before the due month also gives 0.05.
  return AnoMes(pagamento) <= AnoMes(vencimento) ? kMultaNoMes : kMultaAposMes;
}

double TEdicaoExemplo::IndiceGuia(TDataHora vencimento, TDataHora recolhimento) {
  // A payment on the due date itself gives 0.08 * (1 + 0 + 0.05) = 0.084.
  return kDeposito * (1.0 + Juros(vencimento, recolhimento) + MultaAtraso(vencimento, recolhimento));
}

double TEdicaoExemplo::IndiceMultaRescisoria(TDataHora vencimento, TDataHora recolhimento) {
  // The fine of a rescission up to 31/12/2019 carries the 10 % social contribution
  // (0.5 of the balance); its due date is at most 10/01/2020. Later rescissions
  // owe the fine alone (0.4).
  const double taxa = Dia(vencimento) <= Dia(datas::CodificarData(2020, 1, 10)) ? 0.5 : 0.4;
  // Same shape as IndiceGuia with the rescission rate in place of the deposit rate, so a payment
  // on the due date gives 0.5 * 1.05 or 0.4 * 1.05.
  return taxa * (1.0 + Juros(vencimento, recolhimento) + MultaAtraso(vencimento, recolhimento));
}

double TEdicaoExemplo::JamCompetencia(TDataHora competencia, TDataHora mes) {
  // Interest only, from the competence's due date on the 7th of the next month up to the 10th of
  // the edition month.
  return Juros(VencimentoCompetencia(competencia), InicioJanela(mes));
}

double TEdicaoExemplo::AcumuladoCompetencia(TDataHora competencia, TDataHora mes, int conjunto) {
  // Set 1 accrues up to the start of the window, set 2 one month further (the
  // engine takes set 2 for payments on the 8th and 9th of the next month).
  const TDataHora ate = conjunto == 2 ? InicioJanela(MesSeguinte(mes)) : InicioJanela(mes);
  return 1.0 + Juros(VencimentoCompetencia(competencia), ate);
}

double TEdicaoExemplo::AtrasoMes(TDataHora recolhimento, TDataHora mes) {
  // Competence of the edition month itself: due on the 7th of the next month.
  const TDataHora vencimento = VencimentoCompetencia(mes);
  // The fine is fixed at 5 %. Interest counts only the days after the 7th of the next month, so
  // collections up to that day get 0.084.
  return kDeposito * (1.0 + kMultaNoMes + Juros(vencimento, recolhimento));
}

double TEdicaoExemplo::Atraso1Mes(TDataHora recolhimento, TDataHora mes) {
  // Competence of the month before: due on the 7th of the edition month.
  const TDataHora vencimento = datas::InicioDoMes(mes) + 6;
  // Collections from the 10th to the end of the edition month fall in the due month and take 5 %.
  // Those from the 1st to the 9th of the next month take 10 %.
  return kDeposito * (1.0 + MultaAtraso(vencimento, recolhimento) + Juros(vencimento, recolhimento));
}

double TEdicaoExemplo::Atraso2Meses(TDataHora recolhimento, TDataHora mes) {
  // Multiplied by the accrual of the competence up to the set's reference date;
  // this factor adds the fine after the due month and the days past that date.
  const int dia = datas::DecodificarData(recolhimento).dia;
  // Only the 8th and 9th of the next month switch to the later reference, the 10th of that month,
  // so their interest is 0. For edition 2024-03, a collection on 2024-03-20 counts 10 days from
  // 2024-03-10.
  const TDataHora referencia = (dia == 8 || dia == 9) ? InicioJanela(MesSeguinte(mes)) : InicioJanela(mes);
  return kDeposito * (1.0 + kMultaAposMes + Juros(referencia, recolhimento));
}

TEdicaoExemplo::TResumo TEdicaoExemplo::Carregar(TConexaoFb& con, TTransacaoFb& tra, TDataHora mes) {
  TResumo r;
  // Any day of the month selects the same edition.
  r.edital = datas::InicioDoMes(mes);
  const std::string edital = TextoData(r.edital);

  std::vector<TDataHora> dias;
  {
    // ORDER BY keeps dias sorted, which the lower_bound below needs, and it makes janela ascending
    // so that its front and back are the first and last collection days.
    auto dados = con.Consultar(tra, "SELECT DT_UTIL FROM ZQMTBT15_DIA_UTIL ORDER BY DT_UTIL");
    for (dados->Primeiro(); !dados->Fim(); dados->Proximo())
      if (!dados->Campo("DT_UTIL").IsNull()) dias.push_back(std::floor(dados->Campo("DT_UTIL").AsData()));
  }
  std::vector<TDataHora> janela;
  for (const TDataHora d : dias)
    if (d >= InicioJanela(r.edital) && d <= FimJanela(r.edital)) janela.push_back(d);
  // An empty window would leave nothing to pair, so the load stops here before any insert.
  if (janela.empty())
    throw std::runtime_error("O calendário de dias úteis não tem dias no período de recolhimento de " +
                             datas::Formatar("mm/yyyy", r.edital));
  r.primeiroRecolhimento = janela.front();
  r.ultimoRecolhimento = janela.back();

  // The prepared commands bind these buffers by pointer and read their current text on each
  // Executar, so each row is filled by assigning them before the call. The ZQMTBT18 block reuses
  // the same five buffers.
  std::string a, b, c, d, e;
  const std::vector<const std::string*> cinco = {&a, &b, &c, &d, &e};

  {
    TComandoPreparado guia(con, tra,
                           "INSERT INTO ZQMTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                           "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES (?, ?, ?, ?, ?)");
    a = edital;
    // In the order of the table's index (due date, then collection date), so that
    // the index grows at its end.
    std::vector<std::string> textosJanela;
    // Formatted once per collection day instead of once per due-date pair.
    for (const TDataHora recolhimento : janela) textosJanela.push_back(TextoData(recolhimento));
    // Due dates run from the first business day on or after 1998-01-01 up to, but not including,
    // the last collection day.
    for (auto it = std::lower_bound(dias.begin(), dias.end(), PrimeiroVencimento());
         it != dias.end() && *it < janela.back(); ++it) {
      b = TextoData(*it);
      for (size_t j = 0; j < janela.size(); ++j) {
        // A collection day on or before the due date gets no row, so each due date has one row per
        // strictly later window day.
        if (!(*it < janela[j])) continue;
        c = textosJanela[j];
        d = Fator(IndiceGuia(*it, janela[j]));
        e = Fator(IndiceMultaRescisoria(*it, janela[j]));
        guia.Executar(cinco);
        ++r.linhasGuia;
      }
    }
  }

  {
    static const char* const colunas =
        "DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, "
        "IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, "
        "IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_68, "
        "IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, "
        "IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_ATE_0971, "
        "IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971";
    std::string marcas = "?";
    // The first mark plus 19 more gives the 20 placeholders of the 20 columns.
    for (int i = 1; i < 20; ++i) marcas += ", ?";
    TComandoPreparado simplificado(
        con, tra, std::string("INSERT INTO ZQMTBT17_INDICE_SIMPLIFICADO (") + colunas + ") VALUES (" + marcas + ")");
    std::string competencia, jam, um, dois;
    // The option-year columns carry the same sample figures.
    std::vector<const std::string*> valores = {&edital, &competencia};
    for (int i = 0; i < 6; ++i) valores.push_back(&jam);
    for (int i = 0; i < 6; ++i) {
      valores.push_back(&um);
      valores.push_back(&dois);
    }
    // Inclusive of the edition month: edition 2024-03 gives 57 * 12 + 3 = 687 rows.
    for (TDataHora m = PrimeiraCompetencia(); m <= r.edital; m = MesSeguinte(m)) {
      competencia = TextoData(m);
      jam = Fator(JamCompetencia(m, r.edital));
      um = Fator(AcumuladoCompetencia(m, r.edital, 1));
      dois = Fator(AcumuladoCompetencia(m, r.edital, 2));
      simplificado.Executar(valores);
      ++r.linhasSimplificado;
    }
  }

  {
    TComandoPreparado prorata(con, tra,
                              "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                              "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES (?, ?, ?, ?, ?)");
    a = edital;
    // One row per business day of the window.
    for (const TDataHora recolhimento : janela) {
      b = TextoData(recolhimento);
      c = Fator(AtrasoMes(recolhimento, r.edital));
      d = Fator(Atraso1Mes(recolhimento, r.edital));
      e = Fator(Atraso2Meses(recolhimento, r.edital));
      prorata.Executar(cinco);
      ++r.linhasProrata;
    }
  }
  return r;
}

TEdicaoExemplo::TResumo TEdicaoExemplo::Substituir(TConexaoFb& con, TTransacaoFb& tra, TDataHora mes) {
  // Deletes every row of the three tables, not only this month's edition, before loading. ZQMTBT15
  // is not touched.
  for (const char* tabela :
       {"ZQMTBT16_INDICE_GUIA_RESCISORIA", "ZQMTBT17_INDICE_SIMPLIFICADO", "ZQMTBT18_INDICE_PRORATA"})
    con.Executar(tra, std::string("DELETE FROM ") + tabela);
  return Carregar(con, tra, mes);
}

}  // namespace tuvo
