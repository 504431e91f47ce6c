// Inconsistency records: the catalogue check, the stored shapes of content, line
// and admission date, deletion by kind, listing in recording order, and rows that
// survive the rollback of the session's transaction.
#include <gtest/gtest.h>

#include "domain/Inconsistencia.h"
#include "persistence/ComandoSQL.h"
#include "support/BancoTeste.h"

using namespace tuvo;

namespace {

class InconsistenciaTest : public ::testing::Test {
 protected:
  // db is declared before inc, so it is built first, and inc can take its session in the
  // initializer list.
  InconsistenciaTest() : db(teste::NomeTesteAtual()), inc(db.Sessao()) {}

  // Fills a record with fixed employer, PIS, record type "40" and a name with an apostrophe, and
  // returns the code from inc.Gravar.
  int Gravar(int mensagem, int tipo, const std::string& conteudo = "X", int linha = 3,
             const std::string& admissao = "25122020") {
    TDadosInconsistencia d;
    d.numeroMensagem = mensagem;
    d.tipoRegistro = "40";
    d.linha = linha;
    d.conteudo = conteudo;
    d.inscricaoEmpresa = "00191000000191";
    d.pis = "12345678901";
    d.dataAdmissao = admissao;
    d.nomeTrabalhador = "JOANA D'ARC";
    return inc.Gravar(d, tipo);
  }

  teste::TBancoTeste db;
  TInconsistencia inc;
};

}  // namespace

TEST_F(InconsistenciaTest, UnknownMessageNumberInsertsNothingAndAnswers396) {
  // Message 9999 has no catalogue row, so nothing is inserted; 144 is known and is stored.
  EXPECT_EQ(Gravar(9999, ArquivoFolha), TInconsistencia::MensagemDesconhecida);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 0);
  EXPECT_EQ(Gravar(144, ArquivoFolha), TInconsistencia::GravacaoOk);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 1);
}

TEST_F(InconsistenciaTest, StoredShapes) {
  struct Caso {
    std::string conteudo;
    int linha;
    std::string admissao;
    std::string conteudoLido;
    bool linhaNula;
    std::string admissaoLida;
  };
  const Caso casos[] = {
      {std::string(100, 'A'), 7, "25122020", std::string(70, 'A'), false, "25/12/2020"},
      {"ABCDE", 0, "00000000", "ABCDE" + std::string(65, ' '), true, ""},
      {"ÇÃO", 1, "", "ÇÃO" + std::string(67, ' '), false, ""},
      {"X", 2, "31022020", "X" + std::string(69, ' '), false, ""},  // not a date: NULL
  };
  for (const auto& c : casos) {
    // The table is cleared for each case, so the query reads only that case's row.
    db.Executar("DELETE FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
    ASSERT_EQ(Gravar(144, ArquivoFolha, c.conteudo, c.linha, c.admissao), 1) << c.conteudo;
    auto r = db.Sessao().AbrirConsulta(
        "SELECT DE_CONTEUDO_CAMPO, NU_LINHA_ERRO, DT_ADMISSAO_INCONSISTENCIA, NO_EMPREGADO, CO_REGISTRO "
        "FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
    EXPECT_EQ(r->Campo("DE_CONTEUDO_CAMPO").AsString(), c.conteudoLido);
    EXPECT_EQ(r->Campo("NU_LINHA_ERRO").IsNull(), c.linhaNula);
    EXPECT_EQ(r->Campo("DT_ADMISSAO_INCONSISTENCIA").AsString(), c.admissaoLida);
    EXPECT_EQ(r->Campo("NO_EMPREGADO").AsString(), "JOANA D'ARC");
    EXPECT_EQ(r->Campo("CO_REGISTRO").AsString(), "40");
  }
}

TEST_F(InconsistenciaTest, DeletingOneKindLeavesTheOthers) {
  // One record of each kind from 1 to 5; deleting the ArquivoFolha kind leaves four, none with
  // NU_ARQUIVO 1.
  for (int tipo = 1; tipo <= 5; ++tipo) ASSERT_EQ(Gravar(144, tipo), 1);
  inc.NumeroArquivo = ArquivoFolha;
  EXPECT_TRUE(inc.ExcluirPorTipoArquivo());
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 4);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1"), 0);
}

TEST_F(InconsistenciaTest, ListingIsPerKindInRecordingOrderWithCatalogueText) {
  // An empty table lists nothing and returns false.
  EXPECT_FALSE(inc.ListarFechamento());
  ASSERT_EQ(Gravar(396, ArquivoFechamento, "segundo?"), 1);
  ASSERT_EQ(Gravar(144, ArquivoFechamento, "primeiro?"), 1);
  ASSERT_EQ(Gravar(144, ArquivoFolha), 1);
  // A row inserted directly with message 9999 bypasses the catalogue check of Gravar.
  db.Executar(
      "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO) "
      "VALUES (GEN_ID(GEN_ZQMTBG18_ARQUIVO_ID, 1), 9999, 3)");
  ASSERT_TRUE(inc.ListarFechamento());
  EXPECT_EQ(inc.QuantidadeRegistros(), 3);
  std::vector<int> mensagens;
  for (inc.Primeiro(); !inc.Fim(); inc.Proximo()) {
    mensagens.push_back(inc.NumeroMensagem);
    EXPECT_EQ(inc.NumeroArquivo, 3);
    if (inc.NumeroMensagem == 9999)
      EXPECT_EQ(inc.DescricaoMensagem, "");  // listed even without a catalogue row
    else
      EXPECT_FALSE(inc.DescricaoMensagem.empty());
  }
  // The order follows recording, with 396 before 144, and not message number; the ArquivoFolha row
  // is left out.
  EXPECT_EQ(mensagens, (std::vector<int>{396, 144, 9999}));
  // Listar with an empty argument brings every kind, so four rows.
  inc.Listar("");
  EXPECT_EQ(inc.QuantidadeRegistros(), 4);
}

TEST_F(InconsistenciaTest, ClosingInconsistencyThroughOwnTransactionSurvivesRollback) {
  // The record is written through a separate command, so the later rollback of the session's
  // transaction undoes the employer insert but not this record.
  TComandoSQL proprio(db.Sessao());
  db.Sessao().IniciarTransacao();
  db.Sessao().ExecutarSQL(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) VALUES (1, 191, 'E')");
  TDadosInconsistencia d;
  d.numeroMensagem = TDadosInconsistencia::NumeroDoCodigo("FE0372");
  d.DefinirResponsavel("1", "00191000000191", "RESP");
  d.DefinirVinculo(TChaveVinculo(1, 191000000191, 12345678901, 1, datas::CodificarData(2020, 1, 1)), "EMPRESA", "NOME");
  ASSERT_EQ(inc.Gravar(d, ArquivoFechamento, &proprio), TInconsistencia::GravacaoOk);
  db.Sessao().DesfazerTransacao();
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 0);
  ASSERT_TRUE(inc.ListarFechamento());
  // "FE0372" becomes message 372, and with no record code or line, the admission date comes from
  // the link key.
  EXPECT_EQ(inc.NumeroMensagem, 372);
  EXPECT_EQ(inc.CodigoRegistro, "");
  EXPECT_EQ(inc.LinhaErro, 0);
  EXPECT_EQ(inc.DataAdmissao, "01/01/2020");
}

// Every writer names a link the same way: the closing's validation, the
// simulation's calculation and a dateless link all give one key form, with the
// category as stored.
TEST_F(InconsistenciaTest, ALinkIsNamedInOneFormByEveryWriter) {
  struct Caso {
    TChaveVinculo chave;
    std::string inscricao, pis, categoria, admissao;
  };
  // The inscription is padded to 14 digits, the PIS to 11 and the category to 2; a link without a
  // date gives an empty date.
  const Caso casos[] = {
      {TChaveVinculo(1, 191000000191, 12345678901, 1, datas::CodificarData(2020, 1, 1)), "00191000000191",
       "12345678901", "01", "01/01/2020"},
      {TChaveVinculo(2, 12345678901, 1234, 11, DataNula), "00012345678901", "00000001234", "11", ""},
      // Category 0 as stored (a restored or older database), never blank.
      {TChaveVinculo(1, 191000000191, 12345678901, 0, datas::CodificarData(2020, 1, 1)), "00191000000191",
       "12345678901", "00", "01/01/2020"},
  };
  for (const auto& c : casos) {
    db.Executar("DELETE FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
    TDadosInconsistencia d;
    d.numeroMensagem = 144;
    d.DefinirVinculo(c.chave, "EMPRESA", "NOME");
    ASSERT_EQ(inc.Gravar(d, ArquivoFechamento), TInconsistencia::GravacaoOk);
    ASSERT_TRUE(inc.ListarFechamento());
    EXPECT_EQ(inc.TipoInscricaoEmpresa, std::to_string(c.chave.TipoInscricao));
    EXPECT_EQ(inc.InscricaoEmpresa, c.inscricao);
    EXPECT_EQ(inc.Pis, c.pis);
    EXPECT_EQ(inc.Categoria, c.categoria);
    EXPECT_EQ(inc.DataAdmissao, c.admissao);
  }
}

TEST_F(InconsistenciaTest, DatabaseFailureIsAbsorbed) {
  TDadosInconsistencia d;
  d.numeroMensagem = 144;
  // The first write runs while the session is open, so the catalogue is read then.
  ASSERT_EQ(inc.Gravar(d, ArquivoFolha), 1);  // catalogue read while the database is there
  db.Sessao().Encerrar();
  // After the session is ended, a write returns GravacaoFalhou instead of throwing.
  EXPECT_EQ(inc.Gravar(d, ArquivoFolha), TInconsistencia::GravacaoFalhou);
}

TEST_F(InconsistenciaTest, CatalogueIsReadOncePerObject) {
  ASSERT_EQ(Gravar(144, ArquivoCargaSaldo), 1);
  const auto antes = db.Sessao().ContadorComandos();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Gravar(144, ArquivoCargaSaldo), 1);
  // Five more writes cost exactly five commands, so after the first write, the catalogue is not
  // read again by this object.
  EXPECT_EQ(db.Sessao().ContadorComandos() - antes, 5u);  // the inserts only
}
