// What follows a new index edition: the open movement goes, the complements of
// open links are valued with the new edition and their totals rewritten, the
// process dates are read again; a database error undoes all of it.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "core/tree/CenarioArvore.h"
#include "domain/ComplementoSaldo.h"
#include "flows/NovaEdicaoIndices.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "support/EdicaoTeste.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

const TChaveVinculo kAnaEdicao = Chave(CnpjB, PisA, 1, D(1, 2, 2010));

class NovaEdicaoIndices : public ::testing::Test {
 protected:
  void SetUp() override {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirTrabalhador(db, PisA, "ANA LIMA");
    InserirVinculo(db, kAnaEdicao, VinculoParticipavel());
    // The March 2024 edition values ANA's January 2023 complement at 120.00.
    Edicao(D(1, 3, 2024), 0.5);
    TComplementoSaldo c(db.Sessao());
    c.DataEdital = D(1, 3, 2024);
    c.DefinirChave(kAnaEdicao);
    c.NumeroComplemento = "1";
    c.AnoCompetencia = "2023";
    c.MesCompetencia = "01";
    c.Remuneracao = 1000;
    ASSERT_TRUE(c.Incluir()) << c.CodigoErro;
    GravarAbertura(db, D(15, 3, 2024));
    db.Sessao().Datas().Pagamento = D(15, 3, 2024);
    db.Sessao().Datas().EditalProrata = D(1, 3, 2024);
  }
  void TearDown() override {
    db.Sessao().Datas().Pagamento = DataNula;
    db.Sessao().Datas().EditalProrata = DataNula;
  }
  // Replaces the edition by one of that month whose January 2023 JAM index is given.
  void Edicao(TDataHora edital, double jam) {
    db.Executar("DELETE FROM ZQMTBT17_INDICE_SIMPLIFICADO");
    db.Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
    InserirProrata(db, edital, {edital + 14});
    InserirSimplificado(db, edital, D(1, 1, 2023), jam);
  }
  double Coluna(const std::string& tabela, const std::string& coluna) {
    return db.Sessao()
        .AbrirConsulta("SELECT " + coluna + " FROM " + tabela + " WHERE " + kAnaEdicao.Condicao())
        ->Campo(coluna)
        .AsFloat();
  }

  TBancoTeste db{NomeTesteAtual()};
};

TEST_F(NovaEdicaoIndices, TheOpeningGoesAndTheComplementsTakeTheNewEdition) {
  ASSERT_DOUBLE_EQ(Coluna("ZQMTBG07_COMPLEMENTO_SALDO", "VR_DEPOSITO"), 120.0);
  db.Sessao().IniciarTransacao();
  Edicao(D(1, 4, 2024), 0.25);
  EXPECT_EQ(TNovaEdicaoIndices::AplicarNaTransacao(db.Sessao()), 1);
  db.Sessao().ConfirmarTransacao();
  TNovaEdicaoIndices::RecarregarDatas(db.Sessao());

  EXPECT_EQ(db.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
  EXPECT_DOUBLE_EQ(Coluna("ZQMTBG07_COMPLEMENTO_SALDO", "VR_DEPOSITO"), 100.0);
  EXPECT_DOUBLE_EQ(Coluna("ZQMTBG06_INFORMACAO_RESCISAO", "VR_DEPOSITO_CMPLO_SALDO"), 100.0);
  EXPECT_EQ(db.Sessao().Datas().EditalProrata, D(1, 4, 2024));
  EXPECT_EQ(db.Sessao().Datas().Pagamento, DataNula);
}

// The command line loads an edition through the connection, where the session
// does not see it: the recomputation still takes the new indexes, not the ones
// read before.
TEST_F(NovaEdicaoIndices, AnEditionWrittenThroughTheConnectionIsTheOneValued) {
  TIbxUtils& s = db.Sessao();
  s.IniciarTransacao();
  s.Conexao().Executar(s.Transacao(),
                       "UPDATE ZQMTBT17_INDICE_SIMPLIFICADO SET IN_JAM_OPCAO_67 = 0.25, IN_JAM_OPCAO_68 = 0.25, "
                       "IN_JAM_OPCAO_69 = 0.25, IN_JAM_OPCAO_70 = 0.25, IN_JAM_OPCAO_ATE_0971 = 0.25, "
                       "IN_JAM_OPCAO_MAIOR_0971 = 0.25");
  TNovaEdicaoIndices::AplicarNaTransacao(s);
  s.ConfirmarTransacao();
  TNovaEdicaoIndices::RecarregarDatas(s);
  EXPECT_DOUBLE_EQ(Coluna("ZQMTBG07_COMPLEMENTO_SALDO", "VR_DEPOSITO"), 100.0);
}

TEST_F(NovaEdicaoIndices, ADatabaseErrorIsRaisedAndTheCallerUndoesEverything) {
  db.Sessao().IniciarTransacao();
  Edicao(D(1, 4, 2024), 0.25);
  // The aliquot table the deposits need is gone: a database error, not a
  // missing index.
  db.Sessao().ExecutarSQL("DELETE FROM ZQMTBT14_ALIQUOTA_CALCULO_DPSTO");
  db.Sessao().ConfirmarTransacao();
  db.Executar("DROP TABLE ZQMTBT14_ALIQUOTA_CALCULO_DPSTO");
  db.Sessao().IniciarTransacao();
  EXPECT_THROW(TNovaEdicaoIndices::AplicarNaTransacao(db.Sessao()), EBancoDados);
  db.Sessao().DesfazerTransacao();
  TNovaEdicaoIndices::RecarregarDatas(db.Sessao());
  EXPECT_EQ(db.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_DOUBLE_EQ(Coluna("ZQMTBG07_COMPLEMENTO_SALDO", "VR_DEPOSITO"), 120.0);
  EXPECT_EQ(db.Sessao().Datas().Pagamento, D(15, 3, 2024));
}

}  // namespace
