// The calculation of a stored link: the inputs the adapter takes from the link,
// its rescission, its employer and the open movement; the amounts; the storing on
// the rescission row with the reload of the link's rescission; the failures; the
// names on a missing-index inconsistency; and what a run over a cursor of links
// reads per link. The index edition is a small fixture written by each test
// (February 2024, paid on 15/02/2024).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calculation/Calculo.h"
#include "core/domain/Cenario.h"
#include "domain/Rescisao.h"
#include "domain/Vinculo.h"
#include "persistence/ENegocio.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

const TDataHora kEditalFevereiro = D(1, 2, 2024);
const TDataHora kPagamentoFevereiro = D(15, 2, 2024);

std::string SqlData(TDataHora d) { return TChaveVinculo::SQLData(d); }

// The link of the hand-computed case: category 1 at CNPJ A, option in 1990
// (column "after 09/71"), movement "I1", worked notice, rescission on Friday
// 15/05/2020, remuneration of the rescission month 1000.00 and a balance of
// 1000.00 informed by the employer.
const TChaveVinculo kVinculo = Chave(CnpjA, PisA, 1, D(2, 1, 2000));

TVinculoTeste DadosVinculo() {
  TVinculoTeste v;
  v.movimentacao = "I1";
  v.opcao = D(1, 1, 1990);
  v.movimento = D(15, 5, 2020);
  v.aviso = 1;
  v.estado = 1;
  v.remuneracaoAnterior = 0;
  v.remuneracaoRescisao = 1000;
  v.saldo = 1000;
  v.origem = "E";
  return v;
}

class CalculoVinculoTest : public ::testing::Test {
 protected:
  CalculoVinculoTest() : db(NomeTesteAtual()) {}

  void SetUp() override {
    // The fixture edition: the factors of 15/02/2024 (old window: the last
    // collection day is below the 20th); simplified JAM 0.2 and accrual 1.2 / 1.25
    // for April and May 2020; the guide row of the due date 25/05/2020 (deposit
    // index 0.1, fine index on the 0.4 scale: 0.5).
    db.Executar(
        "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, "
        "IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES (" +
        SqlData(kEditalFevereiro) + ", " + SqlData(kPagamentoFevereiro) + ", 0.084, 0.086, 0.088)");
    for (const TDataHora c : {D(1, 4, 2020), D(1, 5, 2020)}) Simplificado(c);
    db.Executar(
        "INSERT INTO ZQMTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, "
        "VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES (" +
        SqlData(kEditalFevereiro) + ", '2020-05-25', " + SqlData(kPagamentoFevereiro) + ", 0.1, 0.5)");
    db.Executar(
        "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES "
        "(1, " +
        std::to_string(CnpjC) + ", " + SqlData(kPagamentoFevereiro) + ")");
    InserirEmpresa(db, 1, CnpjC, "R", "ESCRITORIO CONTABIL");
    InserirEmpresa(db, 1, CnpjA, "E", "EMPRESA A", 507, 1);
    InserirTrabalhador(db, PisA, "JOSE DA SILVA");
    InserirVinculo(db, kVinculo, DadosVinculo());
  }

  void Simplificado(TDataHora competencia) {
    std::string sql =
        "INSERT INTO ZQMTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
        "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
        "IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, "
        "IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
        "IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_68, "
        "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_2_OPCAO_ATE_0971, "
        "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES (" +
        SqlData(kEditalFevereiro) + ", " + SqlData(competencia);
    for (int i = 0; i < 6; ++i) sql += ", 0.2";
    for (int i = 0; i < 6; ++i) sql += ", 1.2";
    for (int i = 0; i < 6; ++i) sql += ", 1.25";
    db.Executar(sql + ")");
  }

  std::unique_ptr<TVinculo> Vinculo(const TChaveVinculo& c = kVinculo) {
    auto v = std::make_unique<TVinculo>(db.Sessao());
    EXPECT_TRUE(v->CarregarPorChave(c));
    return v;
  }

  PResultado LinhaRescisao(const TChaveVinculo& c = kVinculo) {
    return db.Sessao().AbrirConsulta("SELECT * FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " + c.Condicao());
  }

  TBancoTeste db;
};

}  // namespace

TEST_F(CalculoVinculoTest, InputIsTakenFromTheLinkItsRescissionEmployerAndMovement) {
  db.Executar(
      "UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2020-06-01', VR_DISSIDIO = 321.5, "
      "VR_REMUNERACAO_ANTERIOR_RSCSO = 11.11, VR_AVISO_PREVIO = 33.33, VR_DEPOSITO_CMPLO_SALDO = 44.44, "
      "IC_ORIGEM_SALDO_RESCISORIO = 'C'");
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_AVISO_PREVIO = 2, CO_MOVIMENTACAO = 'I2'");
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET NU_INSS = 604, NU_SIMPLES = 3 WHERE NU_INSCRICAO = " +
              std::to_string(CnpjA));
  auto v = Vinculo();
  TCalculo calc(db.Sessao());
  const TEntradaCalculo e = calc.EntradaDoVinculo(*v);
  EXPECT_EQ(e.chave, kVinculo);
  EXPECT_EQ(e.dataPagamento, kPagamentoFevereiro);
  EXPECT_EQ(e.dataMovimentacao, D(15, 5, 2020));
  EXPECT_EQ(e.dataOpcao, D(1, 1, 1990));
  EXPECT_EQ(e.codigoMovimentacao, "I2");
  EXPECT_EQ(e.avisoPrevio, 2);
  EXPECT_EQ(e.dataDissidio, D(1, 6, 2020));
  EXPECT_DOUBLE_EQ(e.valorDissidio, 321.5);
  EXPECT_DOUBLE_EQ(e.remuneracaoAnterior, 11.11);
  EXPECT_DOUBLE_EQ(e.remuneracaoRescisao, 1000);
  EXPECT_DOUBLE_EQ(e.valorAvisoPrevio, 33.33);
  EXPECT_DOUBLE_EQ(e.saldoRescisorio, 1000);
  EXPECT_EQ(e.origemSaldo, "C");
  EXPECT_DOUBLE_EQ(e.depositoComplementos, 44.44);
  EXPECT_EQ(e.fpas, 604);
  EXPECT_EQ(e.simples, 3);
}

// Only an employer row ("E" or "A") gives the codes; the responsible's own row
// ("R") of the same inscription does not.
TEST_F(CalculoVinculoTest, EmployerCodesComeOnlyFromAnEmployerRow) {
  const TChaveVinculo doResponsavel = Chave(CnpjC, PisB, 1, D(2, 1, 2000));
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET NU_INSS = 868, NU_SIMPLES = 5 WHERE NU_INSCRICAO = " +
              std::to_string(CnpjC));
  InserirTrabalhador(db, PisB);
  InserirVinculo(db, doResponsavel, DadosVinculo());
  TCalculo calc(db.Sessao());
  auto v = Vinculo(doResponsavel);
  const TEntradaCalculo e = calc.EntradaDoVinculo(*v);
  EXPECT_EQ(e.fpas, 0);
  EXPECT_EQ(e.simples, 0);
}

// Hand-computed (edition 02/2024, paid 15/02/2024, every parcel late):
// due dates: R 15/05/2020 (on or after 11/11/2017) with worked notice: X = R+10 =
//   25/05/2020; parcel 1 Ant(07/05/2020) = 07/05/2020 but base 0: null; parcel 3
//   base 0: null; parcels 2 and 4 on 25/05/2020.
// 407: competence 05/2020 (no contribution from 2007 on); regular due date
//   Ant(07/06/2020) = 05/06/2020, after the due date: guide index 0.1; JAM index
//   0.2 (05/2020 lies two months or more before the edition). X = t2(1000 x 0.1) =
//   100.00; deposit t2(1000 x 0.08) = 80.00; JAM t2(80 x 0.2) = 16.00; fine
//   100 - 80 - 16 = 4.00. Deposit plus JAM 96.00.
// 400: "I1" from 2002 on: contribution flag "S"; B = 1000 + 96 = 1096; R in 2020:
//   X = t2(1096 x 0.5) = 548.00; deposit t2(1096 x 0.4) = 438.40; JAM
//   t2(438.40 x 0.2) = 87.68; fine 548 - 438.40 - 87.68 = 21.92.
// Total 80 + 16 + 4 + 438.40 + 87.68 + 21.92 = 648.00.
TEST_F(CalculoVinculoTest, CalculatesTheStoredLink) {
  auto v = Vinculo();
  TCalculo calc(db.Sessao());
  ASSERT_TRUE(calc.Calcular(*v)) << calc.CodigoErro;
  EXPECT_EQ(calc.CodigoErro, 0);
  EXPECT_NEAR(calc.BaseSaldo, 1000, 1e-9);
  const auto& p = calc.Parcelas;
  EXPECT_EQ(p[0].dataDevida, DataNula);
  EXPECT_EQ(p[1].dataDevida, D(25, 5, 2020));
  EXPECT_EQ(p[2].dataDevida, DataNula);
  EXPECT_EQ(p[3].dataDevida, D(25, 5, 2020));
  EXPECT_NEAR(p[1].deposito, 80, 1e-9);
  EXPECT_NEAR(p[1].jam, 16, 1e-9);
  EXPECT_NEAR(p[1].multa, 4, 1e-9);
  EXPECT_NEAR(p[3].base, 1096, 1e-9);
  EXPECT_NEAR(p[3].deposito, 438.40, 1e-9);
  EXPECT_NEAR(p[3].jam, 87.68, 1e-9);
  EXPECT_NEAR(p[3].multa, 21.92, 1e-9);
  EXPECT_NEAR(p[3].contribuicao, 0, 1e-9);
  EXPECT_NEAR(calc.ValorTotal(), 648, 1e-9);
  // Computing touches no stored row.
  EXPECT_TRUE(LinhaRescisao()->Campo("VR_DEPOSITO_MULTA_RESCISORIA").IsNull());
}

// The values the link holds are the ones computed: an edited, unsaved
// rescission; and a link loaded without related objects still gets its
// rescission read.
TEST_F(CalculoVinculoTest, UsesTheRescissionTheLinkHolds) {
  auto v = Vinculo();
  v->Rescisao().VR_SALDO_RESCISORIO = 2000;  // B of 400: 2000 + 96 = 2096
  TCalculo calc(db.Sessao());
  ASSERT_TRUE(calc.Calcular(*v));
  EXPECT_NEAR(calc.Parcelas[3].base, 2096, 1e-9);

  TVinculo semRelacionados(db.Sessao());
  semRelacionados.CarregaRelacionados = false;
  ASSERT_TRUE(semRelacionados.CarregarPorChave(TChaveVinculo(1, CnpjA, PisA, 1, kVinculo.DataAdmissao())));
  ASSERT_TRUE(calc.Calcular(semRelacionados));
  EXPECT_NEAR(calc.ValorTotal(), 648, 1e-9);
}

TEST_F(CalculoVinculoTest, CalculateAndStoreStoresAndReloadsTheLinksRescission) {
  auto v = Vinculo();
  EXPECT_DOUBLE_EQ(v->Rescisao().VR_DEPOSITO_MULTA_RESCISORIA, 0);
  TCalculo calc(db.Sessao());
  EXPECT_NEAR(calc.CalcularEGravar(*v), 648, 1e-9);
  auto r = LinhaRescisao();
  EXPECT_TRUE(r->Campo("DT_DEVIDA_ANTERIOR_RESCISAO").IsNull());
  EXPECT_EQ(r->Campo("DT_DEVIDA_RESCISAO").AsData(), D(25, 5, 2020));
  EXPECT_TRUE(r->Campo("DT_DEVIDA_AVISO_PREVIO").IsNull());
  EXPECT_EQ(r->Campo("DT_DEVIDA_MULTA_RESCISORIA").AsData(), D(25, 5, 2020));
  EXPECT_DOUBLE_EQ(r->Campo("VR_DEPOSITO_RESCISAO").AsFloat(), 80);
  EXPECT_DOUBLE_EQ(r->Campo("VR_JAM_RESCISAO").AsFloat(), 16);
  EXPECT_DOUBLE_EQ(r->Campo("VR_MULTA_RESCISAO").AsFloat(), 4);
  EXPECT_DOUBLE_EQ(r->Campo("VR_DEPOSITO_MULTA_RESCISORIA").AsFloat(), 438.40);
  EXPECT_DOUBLE_EQ(r->Campo("VR_JAM_MULTA_RESCISORIA").AsFloat(), 87.68);
  EXPECT_DOUBLE_EQ(r->Campo("VR_MULTA_MULTA_RESCISORIA").AsFloat(), 21.92);
  EXPECT_DOUBLE_EQ(r->Campo("VR_JAM_SALDO_RESCISORIO").AsFloat(), 0);
  // The link's rescission shows what was stored.
  EXPECT_DOUBLE_EQ(v->Rescisao().VR_DEPOSITO_MULTA_RESCISORIA, 438.40);
  EXPECT_EQ(v->Rescisao().DT_DEVIDA_RESCISAO, D(25, 5, 2020));
  // The declared values are left alone.
  EXPECT_DOUBLE_EQ(r->Campo("VR_REMUNERACAO_RESCISAO").AsFloat(), 1000);
  EXPECT_DOUBLE_EQ(r->Campo("VR_SALDO_RESCISORIO").AsFloat(), 1000);
}

TEST_F(CalculoVinculoTest, AFailureStoresNothing) {
  db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_MULTA_RESCISORIA = 999");
  db.Executar("DELETE FROM ZQMTBT16_INDICE_GUIA_RESCISORIA");
  auto v = Vinculo();
  TCalculo calc(db.Sessao());
  EXPECT_EQ(calc.CalcularEGravar(*v), -1);
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
  EXPECT_DOUBLE_EQ(LinhaRescisao()->Campo("VR_DEPOSITO_MULTA_RESCISORIA").AsFloat(), 999);
  EXPECT_TRUE(LinhaRescisao()->Campo("DT_DEVIDA_RESCISAO").IsNull());
}

// A link without a rescission row computes with empty values (every base 0) but
// is not reported as stored.
TEST_F(CalculoVinculoTest, LinkWithoutARescissionRowIsNotReportedStored) {
  db.Executar("DELETE FROM ZQMTBG06_INFORMACAO_RESCISAO");
  auto v = Vinculo();
  TCalculo calc(db.Sessao());
  ASSERT_TRUE(calc.Calcular(*v));
  EXPECT_NEAR(calc.ValorTotal(), 0, 1e-9);
  EXPECT_EQ(calc.CalcularEGravar(*v), -1);
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroGravacao);
}

// Without an open movement there is no payment date: computing would take every
// parcel as paid on time and report it as success.
TEST_F(CalculoVinculoTest, WithoutAnOpenMovementNothingIsCalculated) {
  db.Executar("DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  auto v = Vinculo();
  TCalculo calc(db.Sessao());
  EXPECT_THROW(calc.Calcular(*v), ENegocio);
  EXPECT_THROW(calc.CalcularEGravar(*v), ENegocio);
  EXPECT_TRUE(LinhaRescisao()->Campo("VR_DEPOSITO_MULTA_RESCISORIA").IsNull());
  // Opened later, the same engine computes.
  db.Executar(
      "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES "
      "(1, 1, " +
      SqlData(kPagamentoFevereiro) + ")");
  EXPECT_TRUE(calc.Calcular(*v));
}

// A missing simplified index leaves a closing inconsistency naming the
// responsible, the employer and the worker of the link, read for it.
TEST_F(CalculoVinculoTest, MissingIndexRecordsTheNamesOfTheLink) {
  db.Executar("DELETE FROM ZQMTBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2020-05-01'");
  auto v = Vinculo();
  TCalculo calc(db.Sessao());
  EXPECT_FALSE(calc.Calcular(*v));
  EXPECT_EQ(calc.CodigoErro, TCalculo::ErroIndice);
  EXPECT_TRUE(calc.Parcelas[0].sucesso);
  EXPECT_FALSE(calc.Parcelas[1].sucesso);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3 AND "
                      "NO_EMPREGADO = 'JOSE DA SILVA' AND NO_RAZAO_SOCIAL = 'EMPRESA A' AND "
                      "NO_RAZAO_SOCIAL_RSPNL_INCNA = 'ESCRITORIO CONTABIL' AND CO_PIS_INCONSISTENCIA = '" +
                      std::to_string(PisA) + "'"),
            1);
}

// A run over the participating links with one cursor: the rescission rows of
// the participants are read in one query with the first link; after it, a link
// of an employer already seen costs no statement at all, and every link computes
// as it does alone. A link marked after that read, or one out of the movement,
// reads its own row.
TEST_F(CalculoVinculoTest, ParticipantCursorReadsTheRescissionsInOneQuery) {
  const TChaveVinculo segundo = Chave(CnpjA, PisB, 1, D(3, 4, 2005));
  const TChaveVinculo terceiro = Chave(CnpjA, PisC, 1, D(3, 4, 2005));
  TVinculoTeste dados = DadosVinculo();
  dados.saldo = 2000;
  InserirTrabalhador(db, PisB, "MARIA SOUZA");
  InserirVinculo(db, segundo, dados);
  TVinculo v(db.Sessao());
  ASSERT_TRUE(v.CarregarParticipantes(TEscopoVinculos::Todos()));
  ASSERT_EQ(v.QuantidadeRegistros(), 2);
  TCalculo calc(db.Sessao());
  auto& sessao = db.Sessao();

  ASSERT_EQ(v.Pis, PisB);  // ordered by the key: PIS B comes first
  ASSERT_TRUE(calc.Calcular(v));
  EXPECT_NEAR(calc.Parcelas[3].base, 2096, 1e-9);  // 2000 + 96
  const uint64_t consultas = calc.ConsultasIndices();

  v.Proximo();
  ASSERT_EQ(v.Pis, PisA);
  uint64_t antes = sessao.ContadorComandos();
  ASSERT_TRUE(calc.Calcular(v));
  EXPECT_EQ(sessao.ContadorComandos() - antes, 0u);
  EXPECT_EQ(calc.ConsultasIndices(), consultas);
  EXPECT_NEAR(calc.Parcelas[3].base, 1096, 1e-9);
  EXPECT_NEAR(calc.ValorTotal(), 648, 1e-9);
  EXPECT_DOUBLE_EQ(v.Rescisao().VR_SALDO_RESCISORIO, 1000);

  // Marked after the rows were read: its own row.
  dados.saldo = 3000;
  InserirTrabalhador(db, PisC, "ANA LIMA");
  InserirVinculo(db, terceiro, dados);
  ASSERT_TRUE(v.CarregarParticipantes(TEscopoVinculos::Todos()));
  ASSERT_EQ(v.QuantidadeRegistros(), 3);
  ASSERT_EQ(v.Pis, PisC);  // the lowest PIS
  antes = sessao.ContadorComandos();
  ASSERT_TRUE(calc.Calcular(v));
  EXPECT_EQ(sessao.ContadorComandos() - antes, 1u);
  EXPECT_NEAR(calc.Parcelas[3].base, 3096, 1e-9);

  // The same link out of the movement, on its own: its own row.
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
  db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = 500 WHERE NU_PIS = " +
              std::to_string(PisA));
  auto sozinho = Vinculo();
  ASSERT_TRUE(calc.Calcular(*sozinho));
  EXPECT_NEAR(calc.Parcelas[3].base, 596, 1e-9);
}
