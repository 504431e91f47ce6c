// The session: auto-commit and caller transactions, result sets, the SQL log and
// failures that must leave nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "persistence/ComandoSQL.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "ui/Janelas.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

// Every test gets a test database built from the current test's name, with T_TESTE created before
// the body runs. s() is the session that database holds, so each test starts with an empty table
// and no open transaction.
class SessaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    // The columns mix text, two numeric scales, a date, a timestamp, a one-character column and a
    // bigint, so that each kind of read can be checked. ID is the primary key the failure tests
    // collide on.
    db->Executar(
        "CREATE TABLE T_TESTE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), VALOR NUMERIC(18,2), "
        "FATOR NUMERIC(18,9), DIA DATE, MOMENTO TIMESTAMP, MARCA CHAR(1), GRANDE BIGINT)");
  }
  TIbxUtils& s() { return db->Sessao(); }
  int Linhas() { return db->Contar("T_TESTE"); }
  // Reads the whole SQL log in binary mode, so the lone carriage returns the log writes come back
  // unchanged for the line checks.
  std::string Log() {
    std::ifstream in(db->Pasta() / "MELQBD.log", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::unique_ptr<teste::TBancoTeste> db;
};

// Always reports the same active window caption, so a test can check that the caption heads each
// log entry.
struct JanelaFixa : ui::IJanelas {
  std::optional<std::string> TituloJanelaAtiva() const override { return "Abertura de Movimento"; }
};

}  // namespace

// An empty SELECT answers an empty set that is already at its end. Opening it leaves no
// transaction behind.
TEST_F(SessaoTest, QueryWithoutRowsGivesEmptySetNotError) {
  auto r = s().AbrirConsulta("SELECT ID FROM T_TESTE");
  EXPECT_TRUE(r->Vazio());
  EXPECT_EQ(r->QuantidadeRegistros(), 0);
  EXPECT_TRUE(r->Fim());
  EXPECT_FALSE(s().EmTransacao());
}

// ExecutarSQL answers the number of rows affected. With no caller transaction the statement
// commits by itself, so the later rollback has nothing to undo.
TEST_F(SessaoTest, StatementOutsideTransactionCommitsByItself) {
  EXPECT_EQ(s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)"), 1);
  EXPECT_FALSE(s().EmTransacao());
  s().DesfazerTransacao();  // nothing open: no effect
  EXPECT_EQ(Linhas(), 1);
}

TEST_F(SessaoTest, StatementInsideCallerTransactionIsUndoneByRollback) {
  s().IniciarTransacao();
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  // The count sees the uncommitted insert, so the query runs inside the caller's transaction
  // rather than a transaction of its own.
  auto dentro = s().AbrirConsulta("SELECT COUNT(*) AS N FROM T_TESTE");
  EXPECT_EQ(dentro->Campo("N").AsInteger(), 1);
  EXPECT_TRUE(s().EmTransacao());  // neither call committed the caller's transaction
  s().DesfazerTransacao();
  EXPECT_EQ(Linhas(), 0);
}

TEST_F(SessaoTest, UpdateMatchingNoRowAnswersZero) {
  EXPECT_EQ(s().ExecutarSQL("UPDATE T_TESTE SET NOME = 'X' WHERE ID = 99"), 0);
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (2)");
  // A DELETE with no WHERE over the two rows answers 2.
  EXPECT_EQ(s().ExecutarSQL("DELETE FROM T_TESTE"), 2);
}

// The second insert repeats key 1. The engine's message, checked by the word PRIMARY, reaches both
// the exception text and UltimaMensagemErro. A failing query replaces that message with its own.
TEST_F(SessaoTest, FailedStatementLeavesNothingAndCarriesEngineMessage) {
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  try {
    s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
    FAIL() << "duplicate key accepted";
  } catch (const EBancoDados& e) {
    EXPECT_NE(std::string(e.what()).find("PRIMARY"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(s().EmTransacao());
  EXPECT_NE(s().UltimaMensagemErro().find("PRIMARY"), std::string::npos);
  EXPECT_THROW(s().AbrirConsulta("SELECT NADA FROM T_TESTE"), EBancoDados);
  EXPECT_NE(s().UltimaMensagemErro().find("NADA"), std::string::npos);
  EXPECT_FALSE(s().EmTransacao());
  EXPECT_EQ(Linhas(), 1);
}

// A failed statement inside the caller's transaction does not roll that transaction back. The
// first insert is still there to commit, so one row remains.
TEST_F(SessaoTest, FailureInsideCallerTransactionLeavesEarlierWorkToCaller) {
  s().IniciarTransacao();
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  EXPECT_THROW(s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)"), EBancoDados);
  EXPECT_TRUE(s().EmTransacao());
  s().ConfirmarTransacao();
  EXPECT_EQ(Linhas(), 1);
}

TEST_F(SessaoTest, ValuesReadBackWithTheirKinds) {
  // The doubled quote is read by SQL as a single quote, and the accented letters must also come
  // back unchanged.
  s().ExecutarSQL(
      "INSERT INTO T_TESTE VALUES (1, 'JOANA D''ARC AÇAÍ', 1234.5, 1.123456789, '2024-03-15', "
      "'2024-03-15 13:45:07.250', 'S', 98765432109876)");
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (2)");
  auto r = s().AbrirConsulta("SELECT * FROM T_TESTE ORDER BY ID");
  EXPECT_EQ(r->Campo("NOME").AsString(), "JOANA D'ARC AÇAÍ");
  EXPECT_DOUBLE_EQ(r->Campo("VALOR").AsFloat(), 1234.5);
  // A decimal read as text uses a comma and drops the trailing zero. 1234.50 at scale 2 reads
  // "1234,5".
  EXPECT_EQ(r->Campo("VALOR").AsString(), "1234,5");
  EXPECT_DOUBLE_EQ(r->Campo("FATOR").AsFloat(), 1.123456789);
  EXPECT_EQ(r->Campo("DIA").AsDateTime(), datas::CodificarData(2024, 3, 15));
  EXPECT_EQ(r->Campo("DIA").AsString(), "15/03/2024");
  // The timestamp keeps its milliseconds: .250 survives the round trip.
  EXPECT_EQ(datas::Formatar("dd/mm/yyyy hh:nn:ss.zzz", r->Campo("MOMENTO").AsDateTime()), "15/03/2024 13:45:07.250");
  EXPECT_EQ(r->Campo("MARCA").AsString(), "S");
  EXPECT_EQ(r->Campo("GRANDE").AsInt64(), 98765432109876LL);
  // Row 2 has only its ID. Its NULL columns read as DataNula, an empty string and 0.0 instead of
  // throwing, while IsNull still tells them apart.
  r->Proximo();
  EXPECT_TRUE(r->Campo("DIA").IsNull());
  EXPECT_EQ(r->Campo("DIA").AsData(), DataNula);
  EXPECT_EQ(r->Campo("NOME").AsString(), "");
  EXPECT_EQ(r->Campo("VALOR").AsFloat(), 0.0);
  // An unknown field name is a result-set error (EResultado), not a database error.
  EXPECT_THROW(r->Campo("NAO_EXISTE"), EResultado);
}

TEST_F(SessaoTest, ResultSetNavigationAndLocate) {
  for (int i = 1; i <= 3; ++i)
    s().ExecutarSQL("INSERT INTO T_TESTE (ID, NOME) VALUES (" + std::to_string(i) + ", 'N" + std::to_string(i) + "')");
  auto r = s().AbrirConsulta("SELECT ID, NOME FROM T_TESTE ORDER BY ID");
  std::vector<int> ids;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) ids.push_back(r->Campo("ID").AsInteger());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  r->Ultimo();
  EXPECT_EQ(r->Campo("ID").AsInteger(), 3);
  r->Anterior();
  EXPECT_EQ(r->Campo("ID").AsInteger(), 2);
  // Localizar takes parallel lists of field names and values. On a match it moves to that row and
  // answers true.
  ASSERT_TRUE(r->Localizar({"NOME"}, {"N2"}));
  EXPECT_EQ(r->Campo("ID").AsInteger(), 2);
  r->Primeiro();
  // A failed search answers false and leaves the cursor on the row it was on.
  EXPECT_FALSE(r->Localizar({"NOME"}, {"n2"}));  // case-sensitive
  EXPECT_EQ(r->Campo("ID").AsInteger(), 1);      // stays where it was
}

// Logging starts switched off. Not even a failing statement creates the log file.
TEST_F(SessaoTest, NoLogWhenSwitchedOffEvenForFailures) {
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  EXPECT_THROW(s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)"), EBancoDados);
  EXPECT_FALSE(fs::exists(db->Pasta() / "MELQBD.log"));
}

// Each entry takes six lines: a blank line, the window caption, a stamped line, the SQL, the
// outcome and a blank line. So the SELECT's SQL is at 3 + 6 = 9 and the failure's at 15. The
// failure adds the engine's message, which is why at least 19 lines are expected.
TEST_F(SessaoTest, LogEntriesHaveTheirLinesAndSelectTiming) {
  s().DefinirLogSQL(true);
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  s().AbrirConsulta("SELECT ID FROM T_TESTE");
  EXPECT_THROW(s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)"), EBancoDados);

  std::vector<std::string> l;
  std::stringstream ss(Log());
  for (std::string x; std::getline(ss, x);) l.push_back(x);
  ASSERT_GE(l.size(), 19u);
  // Entry 1: the INSERT, with no window active (empty caption line) and no timing.
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "");
  // The 19 characters before the dashes are checked only by their length. The line is 19 + 23 = 42
  // characters: one space and 22 dashes.
  EXPECT_EQ(l[2].size(), 19u + 23u);
  EXPECT_EQ(l[2].substr(19), " ----------------------");
  EXPECT_EQ(l[3], "INSERT INTO T_TESTE (ID) VALUES (1)");
  EXPECT_EQ(l[4], "SUCESSO             ----------------------");
  EXPECT_EQ(l[5], "");
  // Entry 2: the SELECT, timing after a lone carriage return on the same line.
  EXPECT_EQ(l[9].rfind("SELECT ID FROM T_TESTE\rTempo ", 0), 0u) << l[9];
  EXPECT_NE(l[9].find(" a "), std::string::npos);
  EXPECT_NE(l[9].find(" Diferença "), std::string::npos);
  EXPECT_EQ(l[10], "SUCESSO             ----------------------");
  // Entry 3: the failure, with the engine's message on the next line.
  EXPECT_EQ(l[15], "INSERT INTO T_TESTE (ID) VALUES (1)");
  EXPECT_EQ(l[16], "ERRO              ----------------------");
  EXPECT_NE(l[17].find("violation"), std::string::npos) << l[17];
}

TEST_F(SessaoTest, LogNamesTheActiveWindow) {
  JanelaFixa janela;
  s().Janelas = &janela;
  s().DefinirLogSQL(true);
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  // The entry opens with a newline, then the caption, then a newline: 1 + 21 + 1 = 23 characters.
  EXPECT_EQ(Log().substr(0, 23), "\nAbertura de Movimento\n");
}

// A log that cannot be written fails the statement, and the transaction the call
// opened is rolled back before anything else (no transaction is left open).
TEST_F(SessaoTest, UnwritableLogFailsStatementAndRollsBackOwnTransaction) {
  s().DefinirLogSQL(true);
  // A log folder that does not exist makes writing the entry fail.
  s().PastaLog = db->Pasta() / "nao" / "existe";
  EXPECT_ANY_THROW(s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)"));
  EXPECT_FALSE(s().EmTransacao());
  EXPECT_ANY_THROW(s().AbrirConsulta("SELECT ID FROM T_TESTE"));
  EXPECT_FALSE(s().EmTransacao());
  // Logging is switched off before counting. The zero shows that the insert whose log write failed
  // was rolled back.
  s().DefinirLogSQL(false);
  EXPECT_EQ(Linhas(), 0);
}

// The statement object keeps a transaction apart from the session's. Row 2, committed through cmd,
// survives the session rollback that undoes row 1.
TEST_F(SessaoTest, StatementObjectHasItsOwnTransaction) {
  TComandoSQL cmd(s());
  s().IniciarTransacao();
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  cmd.IniciarTransacao();
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (2)", &cmd);
  cmd.ConfirmarTransacao();
  s().DesfazerTransacao();
  auto r = s().AbrirConsulta("SELECT ID FROM T_TESTE");
  ASSERT_EQ(r->QuantidadeRegistros(), 1);
  EXPECT_EQ(r->Campo("ID").AsInteger(), 2);
  // Without an open transaction the statement object commits by itself too.
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (3)", &cmd);
  EXPECT_FALSE(cmd.EmTransacao());
  EXPECT_EQ(Linhas(), 2);
}

// Encerrar rolls back the open insert and disconnects. Queries are refused until Conectar runs
// again.
TEST_F(SessaoTest, ClosingRollsBackAndDisconnects) {
  s().IniciarTransacao();
  s().ExecutarSQL("INSERT INTO T_TESTE (ID) VALUES (1)");
  s().Encerrar();
  EXPECT_FALSE(s().Conectado);
  EXPECT_THROW(s().AbrirConsulta("SELECT 1 FROM RDB$DATABASE"), EBancoDados);
  s().Conectar();
  EXPECT_EQ(Linhas(), 0);
}

namespace {

// The answers the session keeps of a reference table follow every way the
// table changes: a statement of the session, a rolled-back transaction, a
// statement object, and a change through the connection the caller announces.
TEST_F(SessaoTest, KeptTableAnswersFollowEveryWayTheTableChanges) {
  const std::string sql = "SELECT COUNT(*) AS N FROM ZQMTBT15_DIA_UTIL WHERE DT_UTIL = '2099-12-31'";
  // ConsultarTabela answers from what the session keeps for this SQL text, and goes to the engine
  // only when that answer may be stale.
  auto n = [&] { return s().ConsultarTabela(sql)->Campo("N").AsInteger(); };
  const std::string inserir = "INSERT INTO ZQMTBT15_DIA_UTIL (DT_UTIL) VALUES ('2099-12-31')";
  const std::string apagar = "DELETE FROM ZQMTBT15_DIA_UTIL WHERE DT_UTIL = '2099-12-31'";

  EXPECT_EQ(n(), 0);
  // ContadorConsultas counts queries sent to the engine. An unchanged count after the second call
  // shows that the kept answer was reused.
  const uint64_t consultas = s().ContadorConsultas();
  EXPECT_EQ(n(), 0);
  EXPECT_EQ(s().ContadorConsultas(), consultas);  // kept

  s().ExecutarSQL(inserir);
  EXPECT_EQ(n(), 1);

  // Inside the transaction that changed it, and after its rollback.
  s().IniciarTransacao();
  s().ExecutarSQL(apagar);
  // Inside the transaction that deleted the row, the kept answer is dropped and the count drops to
  // 0. After the rollback it is read again as 1.
  EXPECT_EQ(n(), 0);
  s().DesfazerTransacao();
  EXPECT_EQ(n(), 1);

  TComandoSQL cmd(s());
  // Statements run through a statement object also invalidate the kept answer.
  s().ExecutarSQL(apagar, &cmd);
  EXPECT_EQ(n(), 0);
  s().ExecutarSQL(inserir, &cmd);
  EXPECT_EQ(n(), 1);

  // Through the connection: the session cannot see it until told.
  s().IniciarTransacao();
  // A statement run straight on the connection, even in the session's transaction, goes unseen by
  // the session. TabelasAlteradas must be called before n() gives the new count.
  s().Conexao().Executar(s().Transacao(), apagar);
  s().TabelasAlteradas();
  EXPECT_EQ(n(), 0);
  s().DesfazerTransacao();
  EXPECT_EQ(n(), 1);
}

TEST_F(SessaoTest, RowCopyWithTheFirstColumnsOnly) {
  s().ExecutarSQL("INSERT INTO T_TESTE (ID, NOME, VALOR) VALUES (1, 'um', 2.5)");
  auto r = s().AbrirConsulta("SELECT ID, NOME, VALOR FROM T_TESTE");
  // CopiaDaLinha(row, n) copies one row with at most its first n columns.
  auto copia = r->CopiaDaLinha(0, 2);
  ASSERT_EQ(copia->Colunas().size(), 2u);
  EXPECT_EQ(copia->QuantidadeRegistros(), 1);
  EXPECT_EQ(copia->Campo("NOME").AsString(), "um");
  EXPECT_FALSE(copia->ExisteCampo("VALOR"));
  // Row -1 gives the columns with no rows. A limit above the column count keeps all 3, and row 1
  // is past the single row, so it throws.
  auto vazia = r->CopiaDaLinha(-1, 2);
  EXPECT_TRUE(vazia->Vazio());
  EXPECT_EQ(vazia->Colunas().size(), 2u);
  EXPECT_EQ(r->CopiaDaLinha(0, 10)->Colunas().size(), 3u);
  EXPECT_THROW(r->CopiaDaLinha(1, 2), EResultado);
}

}  // namespace

// Statements with parameters: prepared once per text and connection, run like
// text statements (own transaction or the caller's), values that stay values.
TEST_F(SessaoTest, ParameterStatementIsPreparedOnceAndRunsLikeText) {
  const std::string inclusao = "INSERT INTO T_TESTE (ID, NOME, VALOR, DIA, MOMENTO) VALUES (?, ?, ?, ?, ?)";
  // The name looks like SQL, but passed as a parameter it is stored word for word and never run.
  // Values go in as text, with dotted decimals and ISO dates.
  EXPECT_EQ(s().ExecutarParametros(
                inclusao, {"1", "D'AVILA'); DELETE FROM T_TESTE; --", "12.50", "2024-03-15", "2024-03-15 10:20:30"}),
            1);
  EXPECT_FALSE(s().EmTransacao());
  EXPECT_EQ(s().ExecutarParametros(inclusao, {"2", std::nullopt, std::nullopt, std::nullopt, std::nullopt}), 1);
  // The same text run twice is prepared only once.
  EXPECT_EQ(s().QuantidadePreparados(), 1u);
  auto r = s().AbrirConsulta("SELECT NOME, VALOR, DIA, MOMENTO FROM T_TESTE ORDER BY ID");
  EXPECT_EQ(r->Campo("NOME").AsString(), "D'AVILA'); DELETE FROM T_TESTE; --");
  EXPECT_DOUBLE_EQ(r->Campo("VALOR").AsFloat(), 12.5);
  EXPECT_EQ(r->Campo("DIA").AsData(), datas::CodificarData(2024, 3, 15));
  EXPECT_EQ(r->Campo("MOMENTO").AsDateTime(), datas::CodificarData(2024, 3, 15) + datas::CodificarHora(10, 20, 30));
  r->Proximo();
  EXPECT_TRUE(r->Campo("NOME").IsNull());

  // In the caller's transaction; the rows changed are answered.
  s().IniciarTransacao();
  s().ExecutarParametros(inclusao, {"3", "X", "1", "2024-01-01", std::nullopt});
  // ID > 1 matches rows 2 and 3, so the UPDATE answers 2. The rollback then undoes both row 3 and
  // the update.
  EXPECT_EQ(s().ExecutarParametros("UPDATE T_TESTE SET NOME = ? WHERE ID > ?", {"Y", "1"}), 2);
  s().DesfazerTransacao();
  EXPECT_EQ(Linhas(), 2);
  EXPECT_EQ(db->Contar("T_TESTE WHERE NOME = 'Y'"), 0);

  // A failure leaves no transaction behind; a wrong number of values is one.
  EXPECT_THROW(s().ExecutarParametros(inclusao, {"1", "A", "1", "2024-01-01", std::nullopt}), EBancoDados);
  EXPECT_THROW(s().ExecutarParametros(inclusao, {"9"}), EBancoDados);
  EXPECT_FALSE(s().EmTransacao());

  // A new connection prepares again.
  s().Conectar();
  EXPECT_EQ(s().QuantidadePreparados(), 0u);
  EXPECT_EQ(s().ExecutarParametros(inclusao, {"4", "Z", "1", "2024-01-01", std::nullopt}), 1);
  EXPECT_EQ(Linhas(), 3);
}

TEST_F(SessaoTest, LogShowsTheValuesOfAParameterStatement) {
  s().DefinirLogSQL(true);
  s().ExecutarParametros("INSERT INTO T_TESTE (ID, NOME) VALUES (?, ?)", {"1", std::nullopt});
  // After the text, a \r and "Valores:" list each value in quotes. NULL is written without quotes.
  EXPECT_NE(Log().find("INSERT INTO T_TESTE (ID, NOME) VALUES (?, ?)\rValores: '1' NULL"), std::string::npos);
}

namespace {

// Another copy of the program on the same database: a second session whose open
// transaction holds a row of T_TESTE.
class SessaoConcorrenteTest : public SessaoTest {
 protected:
  // A second session on the same database file updates row 1 and keeps its transaction open,
  // holding the row. The callback records true when waiting for the other copy begins and false
  // when it ends.
  void SetUp() override {
    SessaoTest::SetUp();
    db->Executar("INSERT INTO T_TESTE (ID, NOME) VALUES (1, 'A')");
    outra = std::make_unique<TIbxUtils>();
    outra->CaminhoBanco = db->Arquivo().string();
    outra->Conectar();
    outra->IniciarTransacao();
    outra->ExecutarSQL("UPDATE T_TESTE SET NOME = 'OUTRA' WHERE ID = 1");
    s().AguardandoOutraCopia = [this](bool aguardando) { avisos.push_back(aguardando); };
  }
  // The releasing thread uses outra, so it is joined before outra is destroyed.
  void TearDown() override {
    if (liberador.joinable()) liberador.join();
    outra.reset();
  }
  // The other copy commits (or rolls back) a little later, from another thread.
  void Liberar(bool confirmar) {
    // After 1500 ms the other copy commits or rolls back, letting a waiting statement go on.
    liberador = std::thread([this, confirmar] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      if (confirmar)
        outra->ConfirmarTransacao();
      else
        outra->DesfazerTransacao();
    });
  }
  std::unique_ptr<TIbxUtils> outra;
  std::vector<bool> avisos;
  std::thread liberador;
};

TEST_F(SessaoConcorrenteTest, AStatementWaitsForTheHeldRowSaysSoAndIsRefusedAsAConflictAfterTheBound) {
  // Nothing releases the row here, so the wait reaches its 2500 ms bound. The update is then
  // refused as a conflict on a busy lock.
  s().EsperaMaxima = std::chrono::milliseconds(2500);
  // The command count taken before the statement lets ConcorrenciaDesde ask whether a conflict
  // happened since then.
  const uint64_t marca = s().ContadorComandos();
  try {
    s().ExecutarSQL("UPDATE T_TESTE SET NOME = 'ESTA' WHERE ID = 1");
    FAIL() << "the held row was written";
  } catch (const EBancoDados& e) {
    EXPECT_TRUE(e.Concorrencia()) << e.what();
    EXPECT_TRUE(e.TravaOcupada()) << e.what();
  }
  EXPECT_EQ(avisos, (std::vector<bool>{true, false}));
  EXPECT_TRUE(s().ConcorrenciaDesde(marca));
  EXPECT_TRUE(s().UltimoErroConcorrencia());
  EXPECT_FALSE(s().EmTransacao());
  outra->DesfazerTransacao();
  // With the other copy rolled back as well, the name is still 'A': neither write was kept.
  EXPECT_EQ(db->Sessao().AbrirConsulta("SELECT NOME FROM T_TESTE")->Campo("NOME").AsString(), "A");
}

TEST_F(SessaoConcorrenteTest, AfterTheOtherCopyCommitsAStatementOfItsOwnOrReadingTheLatestRowsGoesOn) {
  struct TCaso {
    const char* nome;
    std::optional<IsolamentoTransacao> transacao;  // none: the statement's own
  };
  for (const TCaso& caso :
       {TCaso{"own", std::nullopt}, TCaso{"read committed", IsolamentoTransacao::LeituraConfirmada}}) {
    SCOPED_TRACE(caso.nome);
    // A previous case committed the other copy's update, so the row is held again before each
    // case.
    if (!outra->EmTransacao()) {
      outra->IniciarTransacao();
      outra->ExecutarSQL("UPDATE T_TESTE SET NOME = 'OUTRA' WHERE ID = 1");
    }
    avisos.clear();
    if (caso.transacao) s().IniciarTransacao(*caso.transacao);
    Liberar(true);
    // The release comes at 1500 ms, inside the wait. The update then runs on the committed 'OUTRA'
    // and appends to it.
    EXPECT_EQ(s().ExecutarSQL("UPDATE T_TESTE SET NOME = NOME || '+ESTA' WHERE ID = 1"), 1);
    if (caso.transacao) s().ConfirmarTransacao();
    // Joining here matters: the next Liberar assigns liberador, and assigning to a thread that is
    // still joinable calls std::terminate.
    liberador.join();
    // Whatever was said while it waited ends with "goes on".
    if (!avisos.empty()) {
      EXPECT_FALSE(avisos.back());
    }
    // The statement ran on the row the other copy committed.
    EXPECT_EQ(db->Sessao().AbrirConsulta("SELECT NOME FROM T_TESTE")->Campo("NOME").AsString(), "OUTRA+ESTA");
    // Resets the name through the test database for the next case.
    db->Executar("UPDATE T_TESTE SET NOME = 'A' WHERE ID = 1");
  }
}

TEST_F(SessaoConcorrenteTest, ASnapshotThatBeganBeforeTheOtherCopysCommitIsRefused) {
  // A transaction begun with no argument is a snapshot, and it counts as having no commands until
  // its first query.
  s().IniciarTransacao();
  EXPECT_TRUE(s().TransacaoSemComandos());
  EXPECT_EQ(s().Isolamento(), IsolamentoTransacao::Instantaneo);
  s().AbrirConsulta("SELECT COUNT(*) FROM T_TESTE");
  EXPECT_FALSE(s().TransacaoSemComandos());
  Liberar(true);
  // The inner catch checks the conflict flag and rethrows, so EXPECT_THROW still sees the
  // EBancoDados.
  EXPECT_THROW(
      try { s().ExecutarSQL("UPDATE T_TESTE SET NOME = 'ESTA' WHERE ID = 1"); } catch (const EBancoDados& e) {
        EXPECT_TRUE(e.Concorrencia());
        throw;
      },
      EBancoDados);
  s().DesfazerTransacao();
}

TEST_F(SessaoConcorrenteTest, ARowTheOtherCopyReleasesWithoutChangingIsWrittenAfterTheWait) {
  s().IniciarTransacao();
  Liberar(false);
  // The other copy rolls back without changing the row. The waiting update then writes it and
  // answers 1.
  EXPECT_EQ(s().ExecutarSQL("UPDATE T_TESTE SET NOME = 'ESTA' WHERE ID = 1"), 1);
  s().ConfirmarTransacao();
  if (!avisos.empty()) {
    EXPECT_FALSE(avisos.back());
  }
}

TEST(EBancoDadosTest, ConflictsWithAnotherCopyAreTheLockAndKeyCodesAndTheProgramsOwn) {
  struct TCaso {
    long codigo;
    bool concorrencia, trava;
  };
  for (const TCaso& c : {TCaso{335544336, true, true},   // deadlock (also a lock time-out)
                         TCaso{335544451, true, true},   // update conflict
                         TCaso{335544345, true, true},   // lock conflict
                         TCaso{335544510, true, true},   // lock time-out
                         TCaso{335544349, true, false},  // unique index
                         TCaso{335544665, true, false},  // primary or unique key
                         TCaso{335544321, false, false}, TCaso{0, false, false}}) {
    SCOPED_TRACE(c.codigo);
    // Only the code, the third argument, decides the classification. Every conflict code counts as
    // concurrency, only the lock ones as a busy lock, and 0 as neither.
    const EBancoDados e("x", 0, c.codigo);
    EXPECT_EQ(e.Concorrencia(), c.concorrencia);
    EXPECT_EQ(e.TravaOcupada(), c.trava);
  }
  // OutraCopia builds a concurrency error that is not a busy lock.
  EXPECT_TRUE(EBancoDados::OutraCopia("os vínculos mudaram").Concorrencia());
  EXPECT_FALSE(EBancoDados::OutraCopia("os vínculos mudaram").TravaOcupada());
}

}  // namespace
