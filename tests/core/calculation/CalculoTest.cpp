// The calculation engine over small fixture editions written by each test (pinned
// dates, round factors), so every expected amount can be worked out by hand:
// due dates by notice type, competences, contribution flags, the rows of the
// amounts table, the index lookups, the balance JAM, the 372/475 failures, the
// storing of the parcels and the reuse of what was read from the index tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "calculation/Calculo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/DatasTeste.h"

using namespace tuvo;
using U = TUtilitarios;

namespace {

using tuvo::teste::D;
std::string Txt(TDataHora d) { return d > DataNula ? datas::Formatar("dd/mm/yyyy", d) : "nula"; }
std::string Sql(TDataHora d) { return "'" + datas::Formatar("yyyy-mm-dd", d) + "'"; }
std::string Num(double v) { return U::SQLNumero(v) == "Null" ? "0" : U::SQLNumero(v); }

// The fixture edition: February 2024, paid on Thursday 15/02/2024.
const TDataHora kEditalCalculo = D(1, 2, 2024);
const TDataHora kPagamentoCalculo = D(15, 2, 2024);

// Inserts index rows into the test's database.
class Indices {
 public:
  explicit Indices(teste::TBancoTeste& db) : db_(db) {}
  void Guia(TDataHora edital, TDataHora vencimento, TDataHora recolhimento, double indice, double multa) {
    db_.Executar(
        "INSERT INTO ZQMTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
        "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES (" +
        Sql(edital) + ", " + Sql(vencimento) + ", " + Sql(recolhimento) + ", " + Num(indice) + ", " + Num(multa) + ")");
  }
  // The eighteen factors in the order JAM 67, 68, 69, 70, up to 09/71, after 09/71;
  // accrual set 1 of the same six; accrual set 2 of the same six.
  void Simplificado(TDataHora edital, TDataHora competencia, const std::array<double, 18>& f) {
    db_.Executar(
        "INSERT INTO ZQMTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
        "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
        "IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, "
        "IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
        "IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_68, "
        "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_2_OPCAO_ATE_0971, "
        "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES (" +
        Sql(edital) + ", " + Sql(competencia) +
        [&] {
          std::string s;
          for (double v : f) s += ", " + Num(v);
          return s;
        }() +
        ")");
  }
  // The same factors for every option column.
  void Simplificado(TDataHora edital, TDataHora competencia, double jam, double conjunto1, double conjunto2) {
    std::array<double, 18> f{};
    for (int i = 0; i < 6; ++i) {
      f[i] = jam;
      f[6 + i] = conjunto1;
      f[12 + i] = conjunto2;
    }
    Simplificado(edital, competencia, f);
  }
  void Prorata(TDataHora edital, TDataHora recolhimento, double mes, double umMes, double doisMeses) {
    db_.Executar(
        "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, "
        "IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES (" +
        Sql(edital) + ", " + Sql(recolhimento) + ", " + Num(mes) + ", " + Num(umMes) + ", " + Num(doisMeses) + ")");
  }

 private:
  teste::TBancoTeste& db_;
};

// A link with every rule passing: category 1, CNPJ, FPAS 507, SIMPLES 1, option in
// 1990 (column "after 09/71"), movement "I1", worked notice, paid 15/02/2024.
TEntradaCalculo Entrada() {
  TEntradaCalculo e;
  e.chave = {1, 11222333000181LL, 12345678901LL, 1, D(2, 1, 2000)};
  e.dataPagamento = kPagamentoCalculo;
  e.dataOpcao = D(1, 1, 1990);
  e.codigoMovimentacao = "I1";
  e.avisoPrevio = 1;
  e.fpas = 507;
  e.simples = 1;
  e.origemSaldo = "E";
  return e;
}

class CalculoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    Indices ix(*db);
    // The collection factors of 15/02/2024 (old window: the day is below 20).
    ix.Prorata(kEditalCalculo, kPagamentoCalculo, 0.084, 0.086, 0.088);
    // Simplified indexes: 2005 competences accrue more (JAM 0.9, accrual 2.4 / 2.5),
    // the others JAM 0.2, accrual 1.2 / 1.25; the month before a 10/03/2023 interest
    // credit (2023-02) has JAM 0.1.
    ix.Simplificado(kEditalCalculo, D(1, 5, 2005), 0.9, 2.4, 2.5);
    ix.Simplificado(kEditalCalculo, D(1, 6, 2005), 0.9, 2.4, 2.5);
    for (const auto c : {D(1, 4, 2017), D(1, 5, 2017), D(1, 4, 2019), D(1, 5, 2019), D(1, 6, 2019), D(1, 12, 2019),
                         D(1, 1, 2020), D(1, 4, 2020), D(1, 5, 2020)})
      ix.Simplificado(kEditalCalculo, c, 0.2, 1.2, 1.25);
    ix.Simplificado(kEditalCalculo, D(1, 2, 2023), 0.1, 1.1, 1.15);
    // Guide indexes for the due dates the cases reach: the deposit index on the
    // 0.08 scale, the fine index on the 0.5 (up to 2019) or 0.4 scale.
    ix.Guia(kEditalCalculo, D(16, 6, 2005), kPagamentoCalculo, 0.2, 1.25);
    ix.Guia(kEditalCalculo, D(16, 5, 2017), kPagamentoCalculo, 0.1, 0.625);
    ix.Guia(kEditalCalculo, D(24, 5, 2019), kPagamentoCalculo, 0.1, 0.625);
    ix.Guia(kEditalCalculo, D(24, 6, 2019), kPagamentoCalculo, 0.07, 0.625);  // too small: a negative fine
    ix.Guia(kEditalCalculo, D(7, 2, 2020), kPagamentoCalculo, 0.1, 0.5);
    ix.Guia(kEditalCalculo, D(25, 5, 2020), kPagamentoCalculo, 0.1, 0.5);
  }

  int Contar(const std::string& tabelaEFiltro) { return db->Contar(tabelaEFiltro); }

  std::unique_ptr<teste::TBancoTeste> db;
};

struct TEsperado {
  TDataHora devida;
  double deposito, jam, contribuicao, multaContribuicao, multa;
};

struct CasoValores {
  const char* nome;
  std::function<void(TEntradaCalculo&)> ajustar;
  std::array<TEsperado, 4> parcelas;  // 406, 407, 408, 400
  double total;
};

const TDataHora N = DataNula;

}  // namespace

// ------------------------------------------------------------------ amounts

TEST_F(CalculoTest, AmountsWorkedOutByHand) {
  const CasoValores casos[] = {
      // On time, category 1, competence 2005-06 (R 20/07/2005, paid 01/07/2005).
      // 406: B 1000 at 8 %: deposit 80.00; contribution t2(1000 x 0.085) - 80 = 5.00;
      //      due Ant(07/07/2005) = 07/07/2005 (Thursday).
      // 407, 408: base 0, amounts 0, due date null.
      // 400 ("I2", contribution "N", on time): B = 0 + 80 (deposit plus JAM of 406)
      //      = 80; deposit t2(80 x 0.2) = 16.00; due Pos(21/07/2005) = 21/07/2005.
      {"no prazo competencia 2005-06",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(20, 7, 2005);
         e.dataPagamento = D(1, 7, 2005);
         e.codigoMovimentacao = "I2";
         e.remuneracaoAnterior = 1000;
       },
       {{{D(7, 7, 2005), 80, 0, 5, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(21, 7, 2005), 16, 0, 0, 0, 0}}},
       101},
      // The same with movement "L": the fine deposit is 40 %: t2(80 x 0.4) = 32.00.
      {"no prazo codigo L",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(20, 7, 2005);
         e.dataPagamento = D(1, 7, 2005);
         e.codigoMovimentacao = "L";
         e.remuneracaoAnterior = 1000;
       },
       {{{D(7, 7, 2005), 80, 0, 5, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(21, 7, 2005), 32, 0, 0, 0, 0}}},
       117},
      // Competence 2008-06 (R 21/07/2008): contribution "N", deposit 80.00 only;
      // 400: t2(80 x 0.2) = 16.00, due Pos(22/07/2008) = 22/07/2008.
      {"no prazo competencia 2008-06",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(21, 7, 2008);
         e.dataPagamento = D(1, 7, 2008);
         e.codigoMovimentacao = "I2";
         e.remuneracaoAnterior = 1000;
       },
       {{{D(7, 7, 2008), 80, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(22, 7, 2008), 16, 0, 0, 0, 0}}},
       96},
      // Category 4, R 20/02/2003: 406 (competence 2003-01) at 2 %: deposit 20.00,
      // contribution t2(25) - 20 = 5.00; 407 (competence 2003-02) at 8 %: 80.00 and
      // 5.00; 400: B = 20 + 80 = 100, "I2": t2(100 x 0.2) = 20.00.
      // Due: Ant(07/02/2003) = 07/02/2003; Pos(21/02/2003) = 21/02/2003.
      {"categoria 4 muda de 2 para 8 por cento",
       [](TEntradaCalculo& e) {
         e.chave.Categoria = 4;
         e.dataMovimentacao = D(20, 2, 2003);
         e.dataPagamento = D(3, 2, 2003);
         e.codigoMovimentacao = "I2";
         e.remuneracaoAnterior = 1000;
         e.remuneracaoRescisao = 1000;
       },
       {{{D(7, 2, 2003), 20, 0, 5, 0, 0},
         {D(21, 2, 2003), 80, 0, 5, 0, 0},
         {N, 0, 0, 0, 0, 0},
         {D(21, 2, 2003), 20, 0, 0, 0, 0}}},
       130},
      // Rescission fine on time, "I1", 2019: B 1000: deposit 400.00, contribution
      // t2(500) - 400 = 100.00. Due R+10 = 25/05/2019 (a Saturday, not moved).
      {"multa no prazo I1 em 2019",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 5, 2019);
         e.dataPagamento = D(1, 5, 2019);
         e.saldoRescisorio = 1000;
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(25, 5, 2019), 400, 0, 100, 0, 0}}},
       500},
      // The same in 2020: contribution t2(400) - 400 = 0.
      {"multa no prazo I1 em 2020",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 5, 2020);
         e.dataPagamento = D(1, 5, 2020);
         e.saldoRescisorio = 1000;
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(25, 5, 2020), 400, 0, 0, 0, 0}}},
       400},
      // "I3" on time: nothing owed on the fine; the due date stays (B 1000 > 0).
      {"multa I3 no prazo",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 5, 2019);
         e.dataPagamento = D(1, 5, 2019);
         e.codigoMovimentacao = "I3";
         e.saldoRescisorio = 1000;
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(25, 5, 2019), 0, 0, 0, 0, 0}}},
       0},
      // "I3" late (contribution "N"): every index is found, still nothing owed.
      {"multa I3 em atraso",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 5, 2019);
         e.codigoMovimentacao = "I3";
         e.saldoRescisorio = 1000;
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(25, 5, 2019), 0, 0, 0, 0, 0}}},
       0},
      // Late, contribution "S" (competences 2005), R 15/06/2005, worked notice:
      // 406: due Ant(07/06/2005) = 07/06/2005 = its regular due date, so the pro-rata
      //   index: 225 months from 2005-05 to 2024-02, f = 0.088; accrual set 1 (paid on
      //   the 15th) 2.4: I = t9(2.4 x 0.088) = 0.2112; S = JAM of 2005-05 = 0.9.
      //   X = t2(1000 x 0.2112 x 1.0625) = 224.40; deposit 80.00; contribution 5.00;
      //   JAM t2(80 x 0.9) = 72.00; Q = 224.40 - 157 = 67.40;
      //   contribution fine t2((67.40 + 72) / 17) = 8.20; fine 67.40 - 8.20 = 59.20.
      // 407: due Pos(16/06/2005) = 16/06/2005, before its regular 07/07/2005: guide
      //   index 0.2; S = 0.9. X = t2(2000 x 0.2 x 1.0625) = 425.00; deposit 160.00;
      //   contribution 10.00; JAM 144.00; Q = 111.00; contribution fine
      //   t2(255 / 17) = 15.00; fine 96.00.
      // 408: B 500: X = 106.25; deposit 40.00; contribution 2.50; JAM 36.00;
      //   Q = 27.75; contribution fine t2(63.75 / 17) = 3.75; fine 24.00.
      // 400 ("I1", contribution "S", R and D before 2020): B = 10000 + 152 + 304 + 76
      //   = 10532; fine index 1.25; S = 0.9. X = t2(10532 x 1.25) = 13165.00; deposit
      //   t2(4212.8) = 4212.80; contribution t2(1053.2) = 1053.20; JAM
      //   t2(4212.80 x 0.9) = 3791.52; Q = 13165 - 9057.52 = 4107.48; contribution
      //   fine t2((4107.48 + 3791.52) / 5) = 1579.80; fine 2527.68.
      {"atraso com contribuicao antes de 2020",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 6, 2005);
         e.remuneracaoAnterior = 1000;
         e.remuneracaoRescisao = 2000;
         e.valorAvisoPrevio = 500;
         e.saldoRescisorio = 10000;
       },
       {{{D(7, 6, 2005), 80, 72, 5, 8.20, 59.20},
         {D(16, 6, 2005), 160, 144, 10, 15, 96},
         {D(16, 6, 2005), 40, 36, 2.50, 3.75, 24},
         {D(16, 6, 2005), 4212.80, 3791.52, 1053.20, 1579.80, 2527.68}}},
       13920.65},
      // Late, category 7 (2 %), contribution "N" (2019), "I2", R 15/05/2019:
      // 406: pro-rata, 58 months: I = t9(1.2 x 0.088) = 0.1056; S 0.2.
      //   X = t2(1000 x 0.1056 x 0.25) = 26.40; deposit 20.00; JAM 4.00; fine 2.40.
      // 407: due R+10 = 25/05/2019 (Saturday) before the regular 07/06/2019: guide
      //   index of Ant(25/05) = 24/05/2019, 0.1; S 0.2. X = t2(2000 x 0.1 x 0.25)
      //   = 50.00; deposit 40.00; JAM 8.00; fine 2.00.
      // 408: base 0: all 0, due date null.
      // 400 ("I2", "N", R before 2020): B = 1000 + 24 + 48 = 1072; deposit
      //   t2(214.4) = 214.40; X = t2(1072 x 0.625 x 0.4) = 268.00; JAM
      //   t2(214.40 x 0.2) = 42.88; fine 268 - 214.40 - 42.88 = 10.72.
      {"atraso categoria 7 sem contribuicao",
       [](TEntradaCalculo& e) {
         e.chave.Categoria = 7;
         e.dataMovimentacao = D(15, 5, 2019);
         e.codigoMovimentacao = "I2";
         e.remuneracaoAnterior = 1000;
         e.remuneracaoRescisao = 2000;
         e.saldoRescisorio = 1000;
       },
       {{{D(7, 5, 2019), 20, 4, 0, 0, 2.40},
         {D(25, 5, 2019), 40, 8, 0, 0, 2},
         {N, 0, 0, 0, 0, 0},
         {D(25, 5, 2019), 214.40, 42.88, 0, 0, 10.72}}},
       344.40},
      // Late, R 15/05/2020, "I1":
      // 407: guide index of 25/05/2020, 0.1, S 0.2, 8 %, contribution "N":
      //   X = t2(1000 x 0.1) = 100.00; deposit 80.00; JAM 16.00; fine 4.00.
      // 400 (contribution "S", R from 2020): B = 1000 + 96 = 1096; fine index 0.5;
      //   X = t2(548) = 548.00; deposit t2(438.4) = 438.40; JAM t2(87.68) = 87.68;
      //   fine 548 - 438.40 - 87.68 = 21.92; no contribution.
      {"atraso multa I1 a partir de 2020",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 5, 2020);
         e.remuneracaoRescisao = 1000;
         e.saldoRescisorio = 1000;
       },
       {{{N, 0, 0, 0, 0, 0}, {D(25, 5, 2020), 80, 16, 0, 0, 4}, {N, 0, 0, 0, 0, 0},
         {D(25, 5, 2020), 438.40, 87.68, 0, 0, 21.92}}},
       648},
      // "I5" from 11/11/2017, late, R 2020: as "I2": deposit t2(1000 x 0.2) = 200.00;
      // X = t2(1000 x 0.5 x 0.5) = 250.00; JAM t2(200 x 0.2) = 40.00; fine 10.00.
      {"atraso I5 depois de 11/11/2017",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 5, 2020);
         e.codigoMovimentacao = "I5";
         e.saldoRescisorio = 1000;
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(25, 5, 2020), 200, 40, 0, 0, 10}}},
       250},
      // "I4", late, R 2020: deposit 400.00; X = t2(1000 x 0.5 x 1) = 500.00; JAM
      // 80.00; fine 20.00.
      {"atraso I4 depois de 2020",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 5, 2020);
         e.codigoMovimentacao = "I4";
         e.saldoRescisorio = 1000;
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(25, 5, 2020), 400, 80, 0, 0, 20}}},
       500},
      // "I5" before 11/11/2017 (R 15/05/2017, due Pos(16/05) = 16/05/2017), late:
      // nothing owed on the fine.
      {"atraso I5 antes de 11/11/2017",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 5, 2017);
         e.codigoMovimentacao = "I5";
         e.saldoRescisorio = 1000;
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(16, 5, 2017), 0, 0, 0, 0, 0}}},
       0},
      // Dissídio 20/01/2020 of a rescission of 15/10/2019: every due date is
      // Ant(07/02/2020) = 07/02/2020; the fine base is the dissídio value 1000 (the
      // balance and the complements are not used). Fine index 0.5; S = JAM of
      // 2020-01 = 0.2. X = 500.00; deposit 400.00; contribution t2(100) = 100.00;
      // JAM 80.00; fine 500 - 400 - 80 = 20.00; contribution fine
      // t2(1000 x 0.5 / 4) - 100 = 25.00.
      {"dissidio depois de 2020 com rescisao anterior",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 10, 2019);
         e.dataDissidio = D(20, 1, 2020);
         e.valorDissidio = 1000;
         e.saldoRescisorio = 5000;
         e.depositoComplementos = 300;
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(7, 2, 2020), 400, 80, 100, 25, 20}}},
       625},
      // The same dissídio with "I2" (contribution "N"): the fine index of a due date
      // in 2020 is on the 0.4 scale, so the deposit share is 0.5 as for a 2020
      // rescission: deposit t2(1000 x 0.2) = 200.00; X = t2(1000 x 0.5 x 0.5)
      // = 250.00; JAM t2(200 x 0.2) = 40.00; fine 10.00. (With the 0.4 share of a
      // 2019 rescission X would be 200.00 and the fine -40.00.)
      {"dissidio depois de 2020 sem contribuicao",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 10, 2019);
         e.dataDissidio = D(20, 1, 2020);
         e.valorDissidio = 1000;
         e.codigoMovimentacao = "I2";
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(7, 2, 2020), 200, 40, 0, 0, 10}}},
       250},
      // "I4" with that dissídio: deposit 400.00; X = t2(1000 x 0.5 x 1) = 500.00;
      // JAM 80.00; fine 20.00.
      {"dissidio depois de 2020 codigo I4",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 10, 2019);
         e.dataDissidio = D(20, 1, 2020);
         e.valorDissidio = 1000;
         e.codigoMovimentacao = "I4";
       },
       {{{N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {N, 0, 0, 0, 0, 0}, {D(7, 2, 2020), 400, 80, 0, 0, 20}}},
       500},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TEntradaCalculo e = Entrada();
    caso.ajustar(e);
    TCalculo calc(db->Sessao());
    ASSERT_TRUE(calc.Calcular(e)) << "codigo " << calc.CodigoErro;
    EXPECT_EQ(calc.CodigoErro, 0);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("parcela " + std::to_string(static_cast<int>(calc.Parcelas[i].tipo)));
      const auto& p = calc.Parcelas[i];
      const auto& x = caso.parcelas[i];
      EXPECT_TRUE(p.sucesso);
      EXPECT_EQ(Txt(p.dataDevida), Txt(x.devida));
      EXPECT_NEAR(p.deposito, x.deposito, 1e-9);
      EXPECT_NEAR(p.jam, x.jam, 1e-9);
      EXPECT_NEAR(p.contribuicao, x.contribuicao, 1e-9);
      EXPECT_NEAR(p.multaContribuicao, x.multaContribuicao, 1e-9);
      EXPECT_NEAR(p.multa, x.multa, 1e-9);
    }
    EXPECT_NEAR(calc.ValorTotal(), caso.total, 1e-9);
    // The worker's part, in whole cents: deposit and JAM of the four parcels.
    int64_t centavos = 0;
    for (const auto& x : caso.parcelas) centavos += std::llround(x.deposito * 100) + std::llround(x.jam * 100);
    EXPECT_EQ(calc.CentavosTrabalhador(), centavos);
  }
}

// The base of the fine adds the deposit plus JAM of the three monthly parcels.
TEST_F(CalculoTest, FineBaseAddsDepositPlusJamOfTheMonthlyParcels) {
  TEntradaCalculo e = Entrada();
  e.chave.Categoria = 7;
  e.dataMovimentacao = D(15, 5, 2019);
  e.codigoMovimentacao = "I2";
  e.remuneracaoAnterior = 1000;
  e.remuneracaoRescisao = 2000;
  e.saldoRescisorio = 1000;
  TCalculo calc(db->Sessao());
  ASSERT_TRUE(calc.Calcular(e));
  EXPECT_NEAR(calc.BaseSaldo, 1000, 1e-9);
  EXPECT_NEAR(calc.Parcelas[0].depositoMaisJam, 24, 1e-9);
  EXPECT_NEAR(calc.Parcelas[1].depositoMaisJam, 48, 1e-9);
  EXPECT_NEAR(calc.Parcelas[3].base, 1072, 1e-9);
  EXPECT_NEAR(calc.Parcelas[3].depositoMaisJam, 1072, 1e-9);
  EXPECT_EQ(calc.Edital, kEditalCalculo);
}

// --------------------------------------------------------------- due dates

TEST_F(CalculoTest, DueDatesByNoticeType) {
  struct Caso {
    const char* nome;
    TDataHora rescisao;
    int aviso;
    TDataHora dissidio;
    std::array<TDataHora, 4> devidas;
  };
  const Caso casos[] = {
      // R day below 7 after the cut-over: W = R+10 = 15/03 (day above 7, taken again
      // as R+10); X = 15/03 lies in R's month.
      {"05/03/2019 aviso 1", D(5, 3, 2019), 1, N, {D(15, 3, 2019), D(15, 3, 2019), D(15, 3, 2019), D(15, 3, 2019)}},
      // Friday before the cut-over: Pos(07/03) = 09/03 (day above 7), so parcel 1 is
      // Ant(07/03/2015) = 06/03/2015; X = Pos(07/03) = 09/03/2015.
      {"06/03/2015 aviso 1", D(6, 3, 2015), 1, N, {D(6, 3, 2015), D(9, 3, 2015), D(9, 3, 2015), D(9, 3, 2015)}},
      // Before the cut-over with W = Pos(03/03) = 03/03 (day 3): every parcel 03/03.
      {"02/03/2015 aviso 1", D(2, 3, 2015), 1, N, {D(3, 3, 2015), D(3, 3, 2015), D(3, 3, 2015), D(3, 3, 2015)}},
      {"03/12/2018 aviso 1",
       D(3, 12, 2018),
       1,
       N,
       {D(13, 12, 2018), D(13, 12, 2018), D(13, 12, 2018), D(13, 12, 2018)}},
      // Notice 0 after the cut-over: X = 09/04/2019 (another month, day above 7):
      // parcel 2 is the 7th of X's month, a Sunday, not moved.
      {"30/03/2019 aviso 0", D(30, 3, 2019), 0, N, {D(7, 3, 2019), D(7, 4, 2019), D(9, 4, 2019), D(9, 4, 2019)}},
      // Notice 2: X = 04/02/2018 (day 4): 2, 3, 4 on X; parcel 1 Ant(07/01/2018), a
      // Sunday, = 05/01/2018.
      {"25/01/2018 aviso 2", D(25, 1, 2018), 2, N, {D(5, 1, 2018), D(4, 2, 2018), D(4, 2, 2018), D(4, 2, 2018)}},
      // Notice 2: X = 08/02/2018 (day 8, another month): 2 and 3 on the 7th, 4 on X.
      {"29/01/2018 aviso 2", D(29, 1, 2018), 2, N, {D(5, 1, 2018), D(7, 2, 2018), D(7, 2, 2018), D(8, 2, 2018)}},
      // Notice 3 before the cut-over: X = Ant(09/11/2015) = 09/11; parcels 2 and 3
      // on Ant(07/11/2015), a Saturday, = 06/11/2015.
      {"30/10/2015 aviso 3", D(30, 10, 2015), 3, N, {D(7, 10, 2015), D(6, 11, 2015), D(6, 11, 2015), D(9, 11, 2015)}},
      // Notice 2 before the cut-over across the year: X = Ant(09/01/2017) = 09/01;
      // parcels 2 and 3 on Ant(07/01/2017), a Saturday, = 06/01/2017.
      {"30/12/2016 aviso 2", D(30, 12, 2016), 2, N, {D(7, 12, 2016), D(6, 1, 2017), D(6, 1, 2017), D(9, 1, 2017)}},
      // Dissídio after the rescission: all four on Ant(07/07/2019), a Sunday.
      {"dissidio 20/06/2019",
       D(15, 5, 2019),
       1,
       D(20, 6, 2019),
       {D(5, 7, 2019), D(5, 7, 2019), D(5, 7, 2019), D(5, 7, 2019)}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TEntradaCalculo e = Entrada();
    e.dataMovimentacao = c.rescisao;
    e.avisoPrevio = c.aviso;
    e.dataDissidio = c.dissidio;
    e.valorDissidio = c.dissidio > 0 ? 100 : 0;
    e.codigoMovimentacao = "I2";
    e.remuneracaoAnterior = e.remuneracaoRescisao = e.valorAvisoPrevio = e.saldoRescisorio = 100;
    e.dataPagamento = datas::InicioDoMes(c.rescisao);  // on time: no index is read
    TCalculo calc(db->Sessao());
    ASSERT_TRUE(calc.Calcular(e)) << calc.CodigoErro;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Txt(calc.Parcelas[i].dataDevida), Txt(c.devidas[i])) << "parcela " << i + 1;
  }
}

TEST_F(CalculoTest, UnknownNoticeTypeHasNoDueDateAndFailsOnTheIndex) {
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(15, 5, 2019);
  e.avisoPrevio = 4;
  e.remuneracaoAnterior = 100;
  TCalculo calc(db->Sessao());
  EXPECT_FALSE(calc.Calcular(e));
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
  for (const auto& p : calc.Parcelas) EXPECT_EQ(p.dataDevida, DataNula);
}

// ------------------------------------------------------------- competences

TEST_F(CalculoTest, CompetencesFollowTheRescissionOrTheDissidio) {
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(15, 5, 2019);
  e.dataPagamento = D(1, 5, 2019);
  e.remuneracaoAnterior = 100;
  TCalculo calc(db->Sessao());
  ASSERT_TRUE(calc.Calcular(e));
  EXPECT_EQ(calc.Parcelas[0].competencia, D(1, 4, 2019));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(calc.Parcelas[i].competencia, D(1, 5, 2019));
  // Regular due dates: parcel 2 takes parcel 4's competence.
  EXPECT_EQ(calc.Parcelas[0].vencimentoRegular, D(7, 5, 2019));
  EXPECT_EQ(calc.Parcelas[1].vencimentoRegular, D(7, 6, 2019));

  e.dataDissidio = D(20, 6, 2019);
  e.valorDissidio = 100;
  ASSERT_TRUE(calc.Calcular(e));
  EXPECT_EQ(calc.Parcelas[0].competencia, D(1, 5, 2019));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(calc.Parcelas[i].competencia, D(1, 6, 2019));
}

// With the pro-rata table ending on the 20th, parcel 2's competence goes back a
// month when Ant(its due date) falls before the 10th.
TEST_F(CalculoTest, Parcel2CompetenceUnderTheNewProRataRegime) {
  db->Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
  Indices(*db).Prorata(D(1, 3, 2024), D(20, 3, 2024), 0.084, 0.086, 0.088);
  struct Caso {
    TDataHora rescisao;
    TDataHora competencia2;
  };
  const Caso casos[] = {
      // X = R+10 = 04/02/2024, a Sunday: Ant = 02/02/2024, day 2 below 10 (R before
      // 10/03/2024): the month before R's month, December 2023.
      {D(25, 1, 2024), D(1, 12, 2023)},
      // X = 15/02/2024: day 15: R's month.
      {D(5, 2, 2024), D(1, 2, 2024)},
  };
  for (const auto& c : casos) {
    TEntradaCalculo e = Entrada();
    e.dataMovimentacao = c.rescisao;
    e.dataPagamento = D(1, 1, 2024);  // on time
    e.remuneracaoRescisao = 100;
    TCalculo calc(db->Sessao());
    ASSERT_TRUE(calc.Calcular(e)) << calc.CodigoErro;
    EXPECT_EQ(calc.Edital, D(1, 3, 2024));  // a payment before 21/04/2024: March 2024
    EXPECT_EQ(Txt(calc.Parcelas[1].competencia), Txt(c.competencia2)) << Txt(c.rescisao);
    EXPECT_EQ(calc.Parcelas[3].competencia, datas::InicioDoMes(c.rescisao));
  }
}

// ------------------------------------------------------ contribution flags

TEST_F(CalculoTest, SocialContributionFlags) {
  struct Caso {
    const char* nome;
    std::function<void(TEntradaCalculo&)> ajustar;
    const char* esperado;  // parcels 406, 407, 408, 400
  };
  const Caso casos[] = {
      {"todas as regras passam", [](TEntradaCalculo&) {}, "SSSS"},
      {"FPAS 868", [](TEntradaCalculo& e) { e.fpas = 868; }, "NNNN"},
      {"categoria 6", [](TEntradaCalculo& e) { e.chave.Categoria = 6; }, "NNNN"},
      {"SIMPLES 5", [](TEntradaCalculo& e) { e.simples = 5; }, "NNNN"},
      {"SIMPLES 6", [](TEntradaCalculo& e) { e.simples = 6; }, "NNNN"},
      {"FPAS 604 CEI SIMPLES 1",
       [](TEntradaCalculo& e) {
         e.fpas = 604;
         e.chave.TipoInscricao = 2;
       },
       "NNNS"},
      {"FPAS 604 CEI SIMPLES 3",
       [](TEntradaCalculo& e) {
         e.fpas = 604;
         e.chave.TipoInscricao = 2;
         e.simples = 3;
       },
       "SSSS"},
      {"FPAS 604 CNPJ SIMPLES 2",
       [](TEntradaCalculo& e) {
         e.fpas = 604;
         e.simples = 2;
       },
       "NNNS"},
      {"FPAS 604 CNPJ SIMPLES 3",
       [](TEntradaCalculo& e) {
         e.fpas = 604;
         e.simples = 3;
       },
       "SSSS"},
      {"FPAS 604 CNPJ SIMPLES 1", [](TEntradaCalculo& e) { e.fpas = 604; }, "SSSS"},
      {"outro FPAS SIMPLES 2", [](TEntradaCalculo& e) { e.simples = 2; }, "NNNS"},
      {"codigo I2", [](TEntradaCalculo& e) { e.codigoMovimentacao = "I2"; }, "SSSN"},
      {"codigo i1 minusculo com brancos", [](TEntradaCalculo& e) { e.codigoMovimentacao = " i1 "; }, "SSSS"},
      {"codigo I5", [](TEntradaCalculo& e) { e.codigoMovimentacao = "I5"; }, "NNNN"},
      {"codigo I6", [](TEntradaCalculo& e) { e.codigoMovimentacao = "I6"; }, "NNNN"},
      {"rescisao em 2001",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 12, 2001);
         e.dataPagamento = D(1, 12, 2001);
       },
       "NNNN"},
      {"rescisao em janeiro de 2002",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 1, 2002);
         e.dataPagamento = D(1, 1, 2002);
       },
       "NSSS"},
      {"rescisao em janeiro de 2007",
       [](TEntradaCalculo& e) {
         e.dataMovimentacao = D(15, 1, 2007);
         e.dataPagamento = D(1, 1, 2007);
       },
       "SNNS"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TEntradaCalculo e = Entrada();
    e.dataMovimentacao = D(15, 6, 2005);
    e.dataPagamento = D(1, 6, 2005);
    e.remuneracaoAnterior = e.remuneracaoRescisao = e.valorAvisoPrevio = e.saldoRescisorio = 100;
    c.ajustar(e);
    TCalculo calc(db->Sessao());
    ASSERT_TRUE(calc.Calcular(e)) << calc.CodigoErro;
    std::string flags;
    for (const auto& p : calc.Parcelas) flags += p.contribuicaoSocial ? 'S' : 'N';
    EXPECT_EQ(flags, c.esperado);
  }
}

// ------------------------------------------------------- balance and JAM

class CalculoSaldoTest : public CalculoTest {
 protected:
  void Conta(int situacao, TDataHora creditoJuros, int64_t numero) {
    db->Executar(
        "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
        "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
        "VR_SALDO_RESCISORIO, DT_CREDITO_JUROS) VALUES (1, 11222333000181, 12345678901, 1, '2000-01-02', " +
        std::to_string(numero) + ", " + std::to_string(situacao) + ", 1000, " + Sql(creditoJuros) + ")");
  }
  // A late "I2" link of 15/05/2019 whose only amounts are on the fine.
  TEntradaCalculo EntradaSaldo() {
    TEntradaCalculo e = Entrada();
    e.dataMovimentacao = D(15, 5, 2019);
    e.codigoMovimentacao = "I2";
    e.saldoRescisorio = 1000;
    e.origemSaldo = "C";
    e.depositoComplementos = 50;
    return e;
  }
};

// The interest credit of 10/03/2023 (the account of situation 3 is skipped) lies
// before the edition month: JamSaldo = t2(1000 x JAM of 2023-02, 0.1) = 100.00;
// BaseSaldo = 1000 + 100 + 50 (complements) = 1150. Fine ("I2", late): deposit
// t2(1150 x 0.2) = 230.00; X = t2(1150 x 0.625 x 0.4) = 287.50; JAM t2(230 x 0.2)
// = 46.00; fine 287.50 - 230 - 46 = 11.50.
TEST_F(CalculoSaldoTest, LoadedBalanceEarnsJamUpToTheEdition) {
  Conta(3, D(10, 1, 2022), 0);
  Conta(0, D(10, 3, 2023), 77);
  TCalculo calc(db->Sessao());
  ASSERT_TRUE(calc.Calcular(EntradaSaldo())) << calc.CodigoErro;
  EXPECT_NEAR(calc.JamSaldo, 100, 1e-9);
  EXPECT_NEAR(calc.BaseSaldo, 1150, 1e-9);
  const auto& multa = calc.Parcelas[3];
  EXPECT_NEAR(multa.deposito, 230, 1e-9);
  EXPECT_NEAR(multa.jam, 46, 1e-9);
  EXPECT_NEAR(multa.multa, 11.50, 1e-9);
  EXPECT_NEAR(multa.jamSaldo, 100, 1e-9);
}

TEST_F(CalculoSaldoTest, NoJamWhenTheCreditIsInTheEditionMonthOrThereIsNoAccount) {
  Conta(0, D(10, 2, 2024), 77);
  TCalculo calc(db->Sessao());
  ASSERT_TRUE(calc.Calcular(EntradaSaldo()));
  EXPECT_NEAR(calc.JamSaldo, 0, 1e-9);
  EXPECT_NEAR(calc.BaseSaldo, 1050, 1e-9);

  db->Executar("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK");
  ASSERT_TRUE(calc.Calcular(EntradaSaldo()));
  EXPECT_NEAR(calc.BaseSaldo, 1050, 1e-9);

  // A balance the employer informed ("E") never gets JAM.
  Conta(0, D(10, 3, 2023), 77);
  auto e = EntradaSaldo();
  e.origemSaldo = "E";
  ASSERT_TRUE(calc.Calcular(e));
  EXPECT_NEAR(calc.BaseSaldo, 1050, 1e-9);
}

// A missing simplified index for the balance fails the link (372) instead of
// turning the balance into nothing, and leaves the closing inconsistency.
TEST_F(CalculoSaldoTest, MissingBalanceIndexFailsWith372) {
  Conta(0, D(10, 1, 2022), 77);  // JAM of 2021-12: no row
  TCalculo calc(db->Sessao());
  auto e = EntradaSaldo();
  e.nomeEmpregado = "JOSE DA SILVA";
  EXPECT_FALSE(calc.Calcular(e));
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
  EXPECT_TRUE(calc.FalhaNoSaldo);
  for (const auto& p : calc.Parcelas) EXPECT_FALSE(p.sucesso);
  EXPECT_EQ(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3 AND "
                   "CO_PIS_INCONSISTENCIA = '12345678901' AND NO_EMPREGADO = 'JOSE DA SILVA' AND "
                   "DT_ADMISSAO_INCONSISTENCIA = '2000-01-02'"),
            1);

  // An option year before 1967 gives no index either.
  db->Executar("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK");
  Conta(0, D(10, 3, 2023), 77);
  e.dataOpcao = D(1, 1, 1960);
  e.chave.Categoria = 1;
  EXPECT_FALSE(calc.Calcular(e));
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
}

// ------------------------------------------------------------- failures

TEST_F(CalculoTest, MissingProRataFailsWith372AndStopsBeforeTheNextParcel) {
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(15, 5, 2019);
  e.dataPagamento = D(16, 2, 2024);  // no pro-rata row for this day
  e.remuneracaoAnterior = e.remuneracaoRescisao = e.valorAvisoPrevio = e.saldoRescisorio = 100;
  TCalculo calc(db->Sessao());
  EXPECT_FALSE(calc.Calcular(e));
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
  for (const auto& p : calc.Parcelas) EXPECT_FALSE(p.sucesso);
  EXPECT_DOUBLE_EQ(calc.Parcelas[1].deposito, 0);
}

TEST_F(CalculoTest, MissingGuideIndexFailsWith372) {
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(15, 5, 2019);
  e.remuneracaoRescisao = 100;
  db->Executar("DELETE FROM ZQMTBT16_INDICE_GUIA_RESCISORIA WHERE DT_VENCIMENTO = '2019-05-24'");
  TCalculo calc(db->Sessao());
  EXPECT_FALSE(calc.Calcular(e));
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
  EXPECT_FALSE(calc.FalhaNoSaldo);
  EXPECT_TRUE(calc.Parcelas[0].sucesso);
  EXPECT_FALSE(calc.Parcelas[1].sucesso);
}

TEST_F(CalculoTest, OptionBefore1967WithoutSimplifiedIndexFailsWith372) {
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(15, 5, 2019);
  e.dataOpcao = D(1, 1, 1960);
  e.remuneracaoAnterior = 100;
  TCalculo calc(db->Sessao());
  EXPECT_FALSE(calc.Calcular(e));
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
  EXPECT_FALSE(calc.Parcelas[0].sucesso);
  // Not a missing row: no inconsistency.
  EXPECT_EQ(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 0);
}

// R 14/06/2019: parcel 2 is due 24/06/2019, whose guide index 0.07 is below the
// deposit rate: X = t2(1000 x 0.07) = 70.00 < deposit 80.00 + JAM 16.00: 475.
TEST_F(CalculoTest, IndexBelowTheDepositGivesNegativeAmount475) {
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(14, 6, 2019);
  e.remuneracaoRescisao = 1000;
  e.valorAvisoPrevio = 100;
  TCalculo calc(db->Sessao());
  EXPECT_FALSE(calc.Calcular(e));
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroValorNegativo);
  EXPECT_TRUE(calc.Parcelas[0].sucesso);
  EXPECT_FALSE(calc.Parcelas[1].sucesso);
  EXPECT_FALSE(calc.Parcelas[2].sucesso);
  EXPECT_DOUBLE_EQ(calc.Parcelas[2].deposito, 0);  // not computed
}

// R on 02/01/2020: due 12/01/2020 (a Sunday). The index key is moved to 13/01/2020
// and, for a payment on 13/01/2020, the collection key to 14/01/2020.
// Fine ("I1", R from 2020): X = t2(1000 x 0.5) = 500; deposit 400; no JAM (the
// competence is not two months before the edition); fine 100.
TEST_F(CalculoTest, RescissionOnJanuary2nd2020UsesTheDueDateOfThe13th) {
  Indices ix(*db);
  const TDataHora edital = D(1, 1, 2020);
  ix.Prorata(edital, D(13, 1, 2020), 0.084, 0.086, 0.088);
  ix.Guia(edital, D(13, 1, 2020), D(14, 1, 2020), 0.1, 0.5);
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(2, 1, 2020);
  e.dataPagamento = D(13, 1, 2020);
  e.saldoRescisorio = 1000;
  TCalculo calc(db->Sessao());
  ASSERT_TRUE(calc.Calcular(e)) << calc.CodigoErro;
  EXPECT_EQ(calc.Parcelas[3].dataDevida, D(12, 1, 2020));
  EXPECT_NEAR(calc.Parcelas[3].deposito, 400, 1e-9);
  EXPECT_NEAR(calc.Parcelas[3].jam, 0, 1e-9);
  EXPECT_NEAR(calc.Parcelas[3].multa, 100, 1e-9);
  EXPECT_NEAR(calc.ValorTotal(), 500, 1e-9);

  // A rescission of 03/01/2020 is due on 13/01/2020 itself: paid that day, on time.
  e.dataMovimentacao = D(3, 1, 2020);
  EXPECT_TRUE(calc.Calcular(e));
  EXPECT_TRUE(calc.Parcelas[3].noPrazo);
}

// ------------------------------------------------------------ index lookups

class IndicesTest : public CalculoTest {
 protected:
  void SetUp() override {
    CalculoTest::SetUp();
    Indices ix(*db);
    // Competence 2010-01 with a different figure in every column.
    ix.Simplificado(
        kEditalCalculo, D(1, 1, 2010),
        {0.11, 0.12, 0.13, 0.14, 0.15, 0.16, 1.01, 1.03, 1.05, 1.07, 1.09, 1.11, 1.02, 1.04, 1.06, 1.08, 1.10, 1.12});
    ix.Prorata(kEditalCalculo, D(8, 3, 2024), 0.085, 0.087, 0.089);
    ix.Prorata(kEditalCalculo, D(5, 3, 2024), 0.0851, 0.0871, 0.0891);
  }
};

TEST_F(IndicesTest, SimplifiedIndexByCategoryAndOption) {
  struct Caso {
    int categoria;
    TDataHora opcao;
    double esperado;
  };
  const Caso casos[] = {
      {2, DataNula, 0.16},      {2, D(1, 1, 1960), 0.16},  {1, D(15, 3, 1967), 0.11}, {1, D(31, 12, 1968), 0.12},
      {1, D(1, 1, 1969), 0.13}, {1, D(30, 6, 1970), 0.14}, {1, D(22, 9, 1971), 0.15}, {1, D(23, 9, 1971), 0.16},
      {1, D(1, 1, 2000), 0.16}, {1, D(31, 12, 1966), -1},  {1, DataNula, -1},         {7, D(1, 1, 1971), 0.15},
  };
  TCalculo calc(db->Sessao());
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(calc.IndiceSimplificado(c.categoria, D(1, 1, 2010), c.opcao, kEditalCalculo), c.esperado)
        << "categoria " << c.categoria << " opcao " << Txt(c.opcao);
  EXPECT_EQ(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 0);
}

TEST_F(IndicesTest, SimplifiedIndexWithoutARowRecordsAnInconsistency) {
  TCalculo calc(db->Sessao());
  EXPECT_EQ(calc.IndiceSimplificado(1, D(1, 2, 2010), D(1, 1, 2000), kEditalCalculo), -1);
  EXPECT_EQ(calc.IndiceSimplificado(1, D(1, 1, 2010), D(1, 1, 2000), D(1, 3, 2024)), -1);  // other edition
  // Every lookup that finds nothing leaves one row, even when read from memory.
  EXPECT_EQ(calc.IndiceSimplificado(1, D(1, 2, 2010), D(1, 1, 2000), kEditalCalculo), -1);
  EXPECT_EQ(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3"), 3);
}

TEST_F(IndicesTest, ProRataIndex) {
  struct Caso {
    const char* nome;
    TDataHora competenciaIndice, pagamento, competencia, opcao;
    double esperado;
  };
  const TDataHora c2010 = D(1, 1, 2010);
  const Caso casos[] = {
      {"competencia do edital: atraso do mes", D(1, 2, 2024), kPagamentoCalculo, D(1, 2, 2024), D(1, 1, 1968), 0.084},
      {"um mes antes", D(1, 1, 2024), kPagamentoCalculo, D(1, 1, 2024), D(1, 1, 1968), 0.086},
      {"competencia depois do edital", D(1, 3, 2024), kPagamentoCalculo, D(1, 3, 2024), D(1, 1, 1968), 0},
      // Two months or more: accrual x IN_ATRASO_2_MESES, cut to nine decimals.
      {"dia 15: conjunto 1, opcao 1968", c2010, kPagamentoCalculo, c2010, D(1, 1, 1968), 0.09064},   // 1.03 x 0.088
      {"dia 8: conjunto 2, opcao 1968", c2010, D(8, 3, 2024), c2010, D(1, 1, 1968), 0.09256},        // 1.04 x 0.089
      {"dia 5: conjunto 1, opcao ate 09/71", c2010, D(5, 3, 2024), c2010, D(1, 1, 1971), 0.097119},  // 1.09 x 0.0891
      {"dia 5, competencia antes de 09/1989: conjunto 2", c2010, D(5, 3, 2024), D(1, 8, 1989), D(1, 1, 1971),
       0.09801},  // 1.10 x 0.0891
      {"opcao antes de 1967: acumulado 1", c2010, kPagamentoCalculo, c2010, D(1, 1, 1960), 0.088},
      {"sem linha do simplificado: 0", D(1, 2, 2010), kPagamentoCalculo, c2010, D(1, 1, 1968), 0},
      {"sem linha do prorata: 0", c2010, D(16, 2, 2024), c2010, D(1, 1, 1968), 0},
  };
  TCalculo calc(db->Sessao());
  for (const auto& c : casos)
    EXPECT_NEAR(calc.IndiceProrata(c.competenciaIndice, c.pagamento, c.competencia, c.opcao, kEditalCalculo),
                c.esperado, 1e-12)
        << c.nome;
}

// What was read from the index tables is kept for the life of the engine: a
// second link with the same keys reads nothing more, and the results stay.
TEST_F(CalculoTest, IndexesAreReadOncePerObject) {
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(15, 6, 2005);
  e.remuneracaoAnterior = 1000;
  e.remuneracaoRescisao = 2000;
  e.valorAvisoPrevio = 500;
  e.saldoRescisorio = 10000;
  TCalculo calc(db->Sessao());
  EXPECT_EQ(calc.ConsultasIndices(), 1u);  // the calendar
  ASSERT_TRUE(calc.Calcular(e));
  const double total = calc.ValorTotal();
  const uint64_t consultas = calc.ConsultasIndices();
  EXPECT_EQ(consultas, 5u);  // calendar, regime, pro-rata, simplified, guide
  const uint64_t comandos = db->Sessao().ContadorComandos();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(calc.Calcular(e));
    EXPECT_NEAR(calc.ValorTotal(), total, 1e-9);
  }
  EXPECT_EQ(calc.ConsultasIndices(), consultas);
  EXPECT_EQ(db->Sessao().ContadorComandos(), comandos);
}

// ----------------------------------------------------------------- storing

class GravacaoTest : public CalculoTest {
 protected:
  void Rescisao(const std::string& admissao, double dissidio = 0) {
    db->Executar(
        "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, VR_DISSIDIO, VR_JAM_SALDO_RESCISORIO, VR_DEPOSITO_MULTA_RESCISORIA) VALUES "
        "(1, 11222333000181, 12345678901, 1, " +
        admissao + ", " + Num(dissidio) + ", 999, 999)");
  }
  PResultado Linha() { return db->Sessao().AbrirConsulta("SELECT * FROM ZQMTBG06_INFORMACAO_RESCISAO"); }
};

TEST_F(GravacaoTest, StoresTheFourParcelsInTheRescissionRow) {
  Rescisao("'2000-01-02'");
  TParcelas parcelas;
  for (int i = 0; i < 4; ++i) {
    parcelas[i].dataDevida = D(10 + i, 3, 2024);
    parcelas[i].deposito = 100 * (i + 1) + 0.5;
    parcelas[i].jam = 10 * (i + 1) + 0.25;
    parcelas[i].multa = i + 0.01;
    parcelas[i].contribuicao = i + 0.02;
    parcelas[i].multaContribuicao = i + 0.03;
  }
  parcelas[2].dataDevida = DataNula;
  TChaveVinculo chave = Entrada().chave;
  EXPECT_EQ(TCalculo::GravarParcelas(db->Sessao(), chave, 12.34, parcelas), 1);
  auto r = Linha();
  EXPECT_DOUBLE_EQ(r->Campo("VR_JAM_SALDO_RESCISORIO").AsFloat(), 12.34);
  const char* infixos[] = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
  const char* multaContribuicao[] = {"VR_MULTA_CNTRO_ANTERIOR_RSCSO", "VR_MULTA_CNTRO_RESCISAO",
                                     "VR_MULTA_CNTRO_AVISO_PREVIO", "VR_MULTA_CNTRO_MULTA_RESCISORIA"};
  for (int i = 0; i < 4; ++i) {
    const std::string s = infixos[i];
    SCOPED_TRACE(s);
    if (i == 2)
      EXPECT_TRUE(r->Campo("DT_DEVIDA_" + s).IsNull());
    else
      EXPECT_EQ(r->Campo("DT_DEVIDA_" + s).AsData(), D(10 + i, 3, 2024));
    EXPECT_DOUBLE_EQ(r->Campo("VR_DEPOSITO_" + s).AsFloat(), 100 * (i + 1) + 0.5);
    EXPECT_DOUBLE_EQ(r->Campo("VR_JAM_" + s).AsFloat(), 10 * (i + 1) + 0.25);
    EXPECT_DOUBLE_EQ(r->Campo("VR_MULTA_" + s).AsFloat(), i + 0.01);
    EXPECT_DOUBLE_EQ(r->Campo("VR_CNTRO_" + s).AsFloat(), i + 0.02);
    EXPECT_DOUBLE_EQ(r->Campo(multaContribuicao[i]).AsFloat(), i + 0.03);
  }
  // Another link's key touches nothing.
  chave.Pis = 98765432100LL;
  EXPECT_EQ(TCalculo::GravarParcelas(db->Sessao(), chave, 0, parcelas), 0);
}

// The kind of each parcel (the code the user sees: 406 month before the
// rescission, 407 month of the rescission, 408 indemnified notice, 400
// rescission fine) names the columns its amounts are stored in.
TEST_F(GravacaoTest, EachParcelIsStoredInTheColumnsOfItsKind) {
  Rescisao("'2000-01-02'");
  const std::map<int, std::string> infixos = {
      {406, "ANTERIOR_RESCISAO"}, {407, "RESCISAO"}, {408, "AVISO_PREVIO"}, {400, "MULTA_RESCISORIA"}};
  TCalculo calc(db->Sessao());
  TParcelas parcelas = calc.Parcelas;
  for (int i = 0; i < 4; ++i) {
    parcelas[i].deposito = 100.0 * (i + 1);
    parcelas[i].multa = i + 0.5;
  }
  ASSERT_EQ(TCalculo::GravarParcelas(db->Sessao(), Entrada().chave, 0, parcelas), 1);
  auto r = Linha();
  std::set<int> tipos;
  for (const auto& p : parcelas) {
    const int tipo = static_cast<int>(p.tipo);
    SCOPED_TRACE(tipo);
    tipos.insert(tipo);
    ASSERT_EQ(infixos.count(tipo), 1u);
    EXPECT_DOUBLE_EQ(r->Campo("VR_DEPOSITO_" + infixos.at(tipo)).AsFloat(), p.deposito);
    EXPECT_DOUBLE_EQ(r->Campo("VR_MULTA_" + infixos.at(tipo)).AsFloat(), p.multa);
  }
  EXPECT_EQ(tipos.size(), 4u);
}

TEST_F(GravacaoTest, LinkWithoutAnAdmissionDateIsStoredToo) {
  Rescisao("NULL");
  TChaveVinculo chave = Entrada().chave;
  chave.DefinirAdmissao(DataNula);
  EXPECT_EQ(TCalculo::GravarParcelas(db->Sessao(), chave, 1, TParcelas{}), 1);
  EXPECT_DOUBLE_EQ(Linha()->Campo("VR_JAM_SALDO_RESCISORIO").AsFloat(), 1);
}

TEST_F(GravacaoTest, CalculateAndStoreReturnsTheTotalOrMinusOne) {
  Rescisao("'2000-01-02'");
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(15, 5, 2020);
  e.remuneracaoRescisao = 1000;
  e.saldoRescisorio = 1000;
  TCalculo calc(db->Sessao());
  EXPECT_NEAR(calc.CalcularEGravar(e), 648, 1e-9);
  auto r = Linha();
  EXPECT_DOUBLE_EQ(r->Campo("VR_DEPOSITO_MULTA_RESCISORIA").AsFloat(), 438.40);
  EXPECT_DOUBLE_EQ(r->Campo("VR_MULTA_MULTA_RESCISORIA").AsFloat(), 21.92);
  EXPECT_TRUE(r->Campo("DT_DEVIDA_ANTERIOR_RESCISAO").IsNull());  // base 0
  EXPECT_EQ(r->Campo("DT_DEVIDA_RESCISAO").AsData(), D(25, 5, 2020));
  EXPECT_DOUBLE_EQ(r->Campo("VR_JAM_SALDO_RESCISORIO").AsFloat(), 0);

  // A failing calculation writes nothing.
  db->Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_MULTA_RESCISORIA = 999");
  e.dataPagamento = D(16, 2, 2024);
  EXPECT_EQ(calc.CalcularEGravar(e), -1);
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
  EXPECT_DOUBLE_EQ(Linha()->Campo("VR_DEPOSITO_MULTA_RESCISORIA").AsFloat(), 999);

  // A link without a rescission row is not reported as stored.
  e.dataPagamento = kPagamentoCalculo;
  e.chave.Pis = 98765432100LL;
  EXPECT_EQ(calc.CalcularEGravar(e), -1);
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroGravacao);
}

// The balance JAM is stored as 0 when the link has a dissídio value, even when a
// value without a date left the balance (and its JAM) in the base.
TEST_F(GravacaoTest, BalanceJamIsStoredAsZeroWithADissidioValue) {
  Rescisao("'2000-01-02'", 1000);
  db->Executar(
      "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_SITUACAO_CONTA_EMPREGADO, DT_CREDITO_JUROS) VALUES "
      "(1, 11222333000181, 12345678901, 1, '2000-01-02', 0, '2023-03-10')");
  TEntradaCalculo e = Entrada();
  e.dataMovimentacao = D(15, 5, 2019);
  e.codigoMovimentacao = "I2";
  e.saldoRescisorio = 1000;
  e.origemSaldo = "C";
  e.valorDissidio = 1000;
  TCalculo calc(db->Sessao());
  // Fine base 1000 + JAM t2(1000 x 0.1) = 1100; deposit 220.00; X = t2(1100 x
  // 0.625 x 0.4) = 275.00; JAM t2(220 x 0.2) = 44.00; fine 11.00.
  EXPECT_NEAR(calc.CalcularEGravar(e), 275, 1e-9);
  EXPECT_NEAR(calc.JamSaldo, 100, 1e-9);
  EXPECT_DOUBLE_EQ(Linha()->Campo("VR_JAM_SALDO_RESCISORIO").AsFloat(), 0);
  e.valorDissidio = 0;
  EXPECT_NEAR(calc.CalcularEGravar(e), 275, 1e-9);
  EXPECT_DOUBLE_EQ(Linha()->Campo("VR_JAM_SALDO_RESCISORIO").AsFloat(), 100);
}

TEST_F(CalculoTest, PaymentDateComesFromTheMovementOpening) {
  TCalculo calc(db->Sessao());
  EXPECT_EQ(calc.DataPagamento(), DataNula);
  db->Executar(
      "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
      "VALUES (1, 11222333000181, '2024-02-15')");
  EXPECT_EQ(calc.DataPagamento(), kPagamentoCalculo);
}
