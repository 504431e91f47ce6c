// The sample index edition: its scales, what it covers (collection window, due
// dates, competences), its replacement, and that the engine computes every kind
// of link over it without a missing index or a negative amount.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "amostras/EdicaoExemplo.h"
#include "calculation/Calculo.h"
#include "calculation/CalendarioBancario.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "support/DatasTeste.h"

using namespace tuvo;
using E = TEdicaoExemplo;

namespace {

using tuvo::teste::D;

class EdicaoExemploTest : public ::testing::Test {
 protected:
  void SetUp() override { db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual()); }

  E::TResumo Carregar(TDataHora mes, bool substituir = false) {
    auto& s = db->Sessao();
    s.IniciarTransacao();
    const auto r =
        substituir ? E::Substituir(s.Conexao(), s.Transacao(), mes) : E::Carregar(s.Conexao(), s.Transacao(), mes);
    s.ConfirmarTransacao();
    return r;
  }
  double Valor(const std::string& sql) { return db->Sessao().AbrirConsulta(sql)->Campo(0).AsFloat(); }

  std::unique_ptr<teste::TBancoTeste> db;
};

}  // namespace

TEST(EdicaoExemploFormulas, InterestAndFine) {
  EXPECT_DOUBLE_EQ(E::Juros(D(1, 1, 2023), D(1, 1, 2023)), 0);
  EXPECT_DOUBLE_EQ(E::Juros(D(1, 1, 2023), D(1, 12, 2022)), 0);
  EXPECT_NEAR(E::Juros(D(1, 1, 2023), D(1, 1, 2024)), 0.03, 1e-12);
  EXPECT_NEAR(E::Juros(D(1, 1, 2022), D(1, 1, 2024)), 1.03 * 1.03 - 1, 1e-12);
  EXPECT_DOUBLE_EQ(E::MultaAtraso(D(7, 2, 2024), D(29, 2, 2024)), 0.05);
  EXPECT_DOUBLE_EQ(E::MultaAtraso(D(7, 2, 2024), D(1, 3, 2024)), 0.10);
}

TEST(EdicaoExemploFormulas, IndexScales) {
  const TDataHora p = D(15, 2, 2024);
  // Deposit index: 0.08 x (1 + interest + fine).
  EXPECT_NEAR(E::IndiceGuia(D(15, 2, 2023), p), 0.08 * (1 + 0.03 + 0.10), 1e-12);
  EXPECT_NEAR(E::IndiceGuia(D(7, 2, 2024), p), 0.08 * (1 + E::Juros(D(7, 2, 2024), p) + 0.05), 1e-12);
  // Fine index: 0.5 up to the due dates of 2019 rescissions (10/01/2020), then 0.4.
  EXPECT_NEAR(E::IndiceMultaRescisoria(D(10, 1, 2020), p) / E::IndiceGuia(D(10, 1, 2020), p), 0.5 / 0.08, 1e-9);
  EXPECT_NEAR(E::IndiceMultaRescisoria(D(13, 1, 2020), p) / E::IndiceGuia(D(13, 1, 2020), p), 0.4 / 0.08, 1e-9);
  // Simplified: JAM is the accrual from the competence's due date to the 10th of
  // the edition month; the accrual factors are 1 + that (set 2: one month more).
  const TDataHora mes = D(1, 2, 2024);
  EXPECT_NEAR(E::JamCompetencia(D(1, 1, 2023), mes), E::Juros(D(7, 2, 2023), D(10, 2, 2024)), 1e-12);
  EXPECT_NEAR(E::AcumuladoCompetencia(D(1, 1, 2023), mes, 1), 1 + E::JamCompetencia(D(1, 1, 2023), mes), 1e-12);
  EXPECT_NEAR(E::AcumuladoCompetencia(D(1, 1, 2023), mes, 2), 1 + E::Juros(D(7, 2, 2023), D(10, 3, 2024)), 1e-12);
  EXPECT_DOUBLE_EQ(E::JamCompetencia(mes, mes), 0);  // due after the 10th: nothing accrued
  // Pro-rata factors on the 0.08 scale.
  EXPECT_NEAR(E::AtrasoMes(D(8, 3, 2024), mes), 0.08 * (1.05 + E::Juros(D(7, 3, 2024), D(8, 3, 2024))), 1e-12);
  EXPECT_NEAR(E::Atraso1Mes(D(15, 2, 2024), mes), 0.08 * (1.05 + E::Juros(D(7, 2, 2024), D(15, 2, 2024))), 1e-12);
  EXPECT_NEAR(E::Atraso1Mes(D(1, 3, 2024), mes), 0.08 * (1.10 + E::Juros(D(7, 2, 2024), D(1, 3, 2024))), 1e-12);
  EXPECT_NEAR(E::Atraso2Meses(D(15, 2, 2024), mes), 0.08 * (1.10 + E::Juros(D(10, 2, 2024), D(15, 2, 2024))), 1e-12);
  EXPECT_NEAR(E::Atraso2Meses(D(8, 3, 2024), mes), 0.08 * 1.10, 1e-12);
}

TEST(EdicaoExemploFormulas, ReadsAMonthOrRefusesIt) {
  EXPECT_EQ(E::LerMes("2024-02"), D(1, 2, 2024));
  EXPECT_EQ(E::LerMes("1998-01"), D(1, 1, 1998));
  for (const char* ruim : {"2024-13", "2024-00", "1997-12", "2024-2", "24-02", "2024/02", "abcd-ef", ""})
    EXPECT_FALSE(E::LerMes(ruim).has_value()) << ruim;
}

TEST_F(EdicaoExemploTest, CoversTheWindowTheDueDatesAndTheCompetences) {
  const auto r = Carregar(D(20, 2, 2024));
  EXPECT_EQ(r.edital, D(1, 2, 2024));
  // The window 10/02 to 09/03/2024 starts after the weekend and Carnival.
  EXPECT_EQ(r.primeiroRecolhimento, D(14, 2, 2024));
  EXPECT_EQ(r.ultimoRecolhimento, D(8, 3, 2024));
  EXPECT_EQ(r.linhasProrata, 18u);
  EXPECT_EQ(db->Contar("ZQMTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = '2024-02-01'"), 18);

  // One row per business-day due date before each collection date.
  const auto dias = TCalendarioBancario::DiasUteis(1998, 2024);
  size_t esperadas = 0;
  for (const auto p : dias)
    if (p >= r.primeiroRecolhimento && p <= r.ultimoRecolhimento)
      esperadas += static_cast<size_t>(std::lower_bound(dias.begin(), dias.end(), p) - dias.begin());
  EXPECT_EQ(r.linhasGuia, esperadas);
  EXPECT_EQ(db->Contar("ZQMTBT16_INDICE_GUIA_RESCISORIA"), static_cast<int>(esperadas));
  EXPECT_EQ(db->Contar("ZQMTBT16_INDICE_GUIA_RESCISORIA WHERE DT_VENCIMENTO >= DT_RCLTO_INDICE_RESCISORIA"), 0);
  EXPECT_EQ(Valor("SELECT MIN(DT_VENCIMENTO) - CAST('1998-01-02' AS DATE) FROM ZQMTBT16_INDICE_GUIA_RESCISORIA"), 0);

  // Competences from 1967-01 to the edition month.
  EXPECT_EQ(r.linhasSimplificado, static_cast<size_t>((2024 - 1967) * 12 + 2));
  EXPECT_EQ(db->Contar("ZQMTBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '1967-01-01'"), 1);
  EXPECT_EQ(db->Contar("ZQMTBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2024-02-01'"), 1);

  // The stored factors are the formulas with nine decimals.
  EXPECT_NEAR(Valor("SELECT VR_INDICE FROM ZQMTBT16_INDICE_GUIA_RESCISORIA WHERE DT_VENCIMENTO = '2019-05-24' AND "
                    "DT_RCLTO_INDICE_RESCISORIA = '2024-02-15'"),
              E::IndiceGuia(D(24, 5, 2019), D(15, 2, 2024)), 5e-10);
  EXPECT_NEAR(Valor("SELECT VR_INDICE_MULTA_RESCISORIA FROM ZQMTBT16_INDICE_GUIA_RESCISORIA WHERE DT_VENCIMENTO = "
                    "'2021-03-01' AND DT_RCLTO_INDICE_RESCISORIA = '2024-03-08'"),
              E::IndiceMultaRescisoria(D(1, 3, 2021), D(8, 3, 2024)), 5e-10);
  EXPECT_NEAR(Valor("SELECT IN_SMPLO_2_OPCAO_MAIOR_0971 FROM ZQMTBT17_INDICE_SIMPLIFICADO WHERE "
                    "DT_COMPETENCIA_SIMPLIFICADO = '1990-06-01'"),
              E::AcumuladoCompetencia(D(1, 6, 1990), D(1, 2, 2024), 2), 5e-10);
  EXPECT_NEAR(Valor("SELECT IN_ATRASO_2_MESES FROM ZQMTBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA = "
                    "'2024-02-20'"),
              E::Atraso2Meses(D(20, 2, 2024), D(1, 2, 2024)), 5e-10);
}

TEST_F(EdicaoExemploTest, ReplacingSwapsTheEditionAndKeepsTheBusinessDays) {
  const int dias = db->Contar("ZQMTBT15_DIA_UTIL");
  // A previous edition (a few rows are enough to see them go).
  db->Executar(
      "INSERT INTO ZQMTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
      "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE) VALUES ('2024-02-01', '2023-01-02', '2024-02-15', 0.1)");
  db->Executar(
      "INSERT INTO ZQMTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO) "
      "VALUES ('2024-02-01', '2023-01-01')");
  db->Executar(
      "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES "
      "('2024-02-01', '2024-02-15')");
  const auto r = Carregar(D(1, 3, 2024), true);
  EXPECT_EQ(r.edital, D(1, 3, 2024));
  for (const char* t : {"ZQMTBT16_INDICE_GUIA_RESCISORIA WHERE DT_EDITAL_GUIA <> '2024-03-01'",
                        "ZQMTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO <> '2024-03-01'",
                        "ZQMTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA <> '2024-03-01'"})
    EXPECT_EQ(db->Contar(t), 0) << t;
  EXPECT_EQ(db->Contar("ZQMTBT18_INDICE_PRORATA"), static_cast<int>(r.linhasProrata));
  EXPECT_EQ(db->Contar("ZQMTBT16_INDICE_GUIA_RESCISORIA"), static_cast<int>(r.linhasGuia));
  EXPECT_EQ(db->Contar("ZQMTBT15_DIA_UTIL"), dias);
}

TEST_F(EdicaoExemploTest, AMonthOutsideTheCalendarDoesNotLoad) {
  auto& s = db->Sessao();
  s.IniciarTransacao();
  EXPECT_THROW(E::Carregar(s.Conexao(), s.Transacao(), D(1, 1, 2040)), std::runtime_error);
  s.DesfazerTransacao();
  EXPECT_EQ(db->Contar("ZQMTBT16_INDICE_GUIA_RESCISORIA"), 0);
}

// Every rescission date the system admits (16/02/1998 to 29/02/2024), every notice
// type and movement code, late or on time, computes over the sample edition with
// no missing index (372) and no negative amount (475); a positive base paid late
// always owes something (the fine only for the codes that owe one). Links carry an
// option date: without one the pro-rata accrual is 1 while the JAM is not, which
// the sample cannot reconcile for category 2.
TEST_F(EdicaoExemploTest, TheEngineCalculatesEveryLinkOverTheEdition) {
  Carregar(D(1, 2, 2024));
  TCalculo calc(db->Sessao());
  const char* codigos[] = {"I1", "I2", "I3", "I4", "I5", "L", "H"};
  const int categorias[] = {1, 2, 4, 7};
  const TDataHora opcoes[] = {D(10, 5, 1968), D(1, 3, 1971), D(1, 1, 1995)};
  const TDataHora pagamentos[] = {D(15, 2, 2024), D(8, 3, 2024), D(1, 3, 2024)};
  int n = 0, falhas = 0;
  for (TDataHora r = D(16, 2, 1998); r <= D(29, 2, 2024); r += 3, ++n) {
    TEntradaCalculo e;
    e.chave = {1, 11222333000181LL, 12345678901LL, categorias[n % 4], r - 700};
    e.dataMovimentacao = r;
    e.dataPagamento = pagamentos[n % 3];
    e.dataOpcao = opcoes[n % 3];
    e.codigoMovimentacao = codigos[n % 7];
    e.avisoPrevio = 1 + n % 3;
    e.fpas = n % 5 == 0 ? 604 : 507;
    e.simples = 1 + n % 4;
    e.remuneracaoAnterior = 1234.56 + n % 100;
    e.remuneracaoRescisao = n % 9 == 0 ? 0 : 987.65;
    e.valorAvisoPrevio = e.avisoPrevio == 2 ? 1500.01 : 0;
    e.saldoRescisorio = 10000 + n;
    e.depositoComplementos = n % 11 == 0 ? 321.09 : 0;
    if (n % 13 == 0) {
      e.dataDissidio = r + 40;
      e.valorDissidio = 543.21;
    }
    if (!calc.Calcular(e)) {
      ++falhas;
      ADD_FAILURE() << "rescisao " << datas::Formatar("dd/mm/yyyy", r) << " codigo " << calc.CodigoErro;
      if (falhas > 5) break;
      continue;
    }
    const bool multaDevida = std::string("I1 I2 I4 L").find(e.codigoMovimentacao) != std::string::npos ||
                             (e.codigoMovimentacao == "I5" && r >= D(11, 11, 2017));
    for (const auto& p : calc.Parcelas) {
      if (!p.noPrazo && p.base > 0.01 && (p.tipo != TipoParcela::MultaRescisoria || multaDevida)) {
        EXPECT_GT(p.deposito + p.jam + p.multa + p.contribuicao + p.multaContribuicao, 0)
            << datas::Formatar("dd/mm/yyyy", r) << " parcela " << static_cast<int>(p.tipo);
      }
      if (!p.noPrazo && p.base > 100 && p.deposito > 0) {
        EXPECT_GT(p.multa, 0) << datas::Formatar("dd/mm/yyyy", r) << " parcela " << static_cast<int>(p.tipo);
      }
    }
  }
  EXPECT_GT(n, 3000);
  // Three editions' worth of keys at most: calendar, regime, then per collection
  // date the guide rows, plus the simplified and pro-rata rows once.
  EXPECT_LE(calc.ConsultasIndices(), 7u);
}
