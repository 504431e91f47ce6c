// The support command runs a single SELECT, read-only, unless leave to write
// was given: a second statement, a change or anything hidden behind a comment
// or a quote is refused before the database sees it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "flows/ComandoSuporte.h"
#include "persistence/ComandoSQL.h"
#include "persistence/EBancoDados.h"
#include "support/BancoTeste.h"

using namespace tuvo;

// A text that is empty once comments and semicolons are set aside is refused as vazio. A second
// statement is reported before the SELECT check, so EXECUTE BLOCK with an inner semicolon gets
// mais de um comando while EXECUTE PROCEDURE gets não é um SELECT. Semicolons inside quotes,
// double-quoted names and comments are ignored. One trailing semicolon is allowed but two are not.
// SELECT must be the first whole word, so SELECTED, a quoted SELECT or an opening parenthesis is
// refused.
TEST(ComandoSuporte, OnlyASingleSelectIsReadWithoutLeaveToWrite) {
  const struct {
    const char* sql;
    // Matched with find, so the refusal text may hold more than this piece.
    const char* recusa;  // a piece of the reason; nullptr: accepted
  } casos[] = {
      {"SELECT 1 FROM RDB$DATABASE", nullptr},
      {"  select 1 from rdb$database ;  ", nullptr},
      {"SELECT 1 FROM RDB$DATABASE; -- the end", nullptr},
      {"-- a note\n/* a; b */ WITH T AS (SELECT 1 AS A FROM RDB$DATABASE) SELECT A FROM T", nullptr},
      {"SELECT ';' FROM RDB$DATABASE", nullptr},
      {"SELECT 'it''s; here' FROM RDB$DATABASE", nullptr},
      {"SELECT 1 AS \"a;b\" FROM RDB$DATABASE", nullptr},
      {"", "vazio"},
      {"  -- nothing but a note", "vazio"},
      {";", "vazio"},
      {"UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X'", "não é um SELECT"},
      {"delete from ZQMTBG02_EMPRESA", "não é um SELECT"},
      {"/* SELECT */ DELETE FROM ZQMTBG02_EMPRESA", "não é um SELECT"},
      {"SELECTED 1", "não é um SELECT"},
      {"'SELECT' 1", "não é um SELECT"},
      {"(SELECT 1 FROM RDB$DATABASE)", "não é um SELECT"},
      {"SELECT 1 FROM RDB$DATABASE; DELETE FROM ZQMTBG02_EMPRESA", "mais de um comando"},
      {"SELECT 1 FROM RDB$DATABASE;;", "mais de um comando"},
      {"SELECT 1 FROM RDB$DATABASE\n;\nUPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X'", "mais de um comando"},
      {"SELECT 'x' FROM RDB$DATABASE;' DELETE", "mais de um comando"},
      {"EXECUTE BLOCK AS BEGIN DELETE FROM ZQMTBG02_EMPRESA; END", "mais de um comando"},
      {"EXECUTE PROCEDURE P", "não é um SELECT"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    const auto recusa = TComandoSuporte::RecusaLeitura(c.sql);
    if (!c.recusa) {
      // The streamed *recusa is evaluated only when the expectation fails, that is, when a refusal
      // is present, so it never dereferences an empty result.
      EXPECT_FALSE(recusa) << *recusa;
    } else {
      // The ASSERT stops the case before the find below could dereference an empty result.
      ASSERT_TRUE(recusa);
      EXPECT_NE(recusa->find(c.recusa), std::string::npos) << *recusa;
    }
  }
}

// Each test gets its own database holding one company named PADARIA to read and change.
class ComandoSuporteBanco : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    db->Executar(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'PADARIA', 'E')");
  }
  std::unique_ptr<teste::TBancoTeste> db;
};

// A SELECT without leave to write returns rows and leaves no transaction open. Refused texts throw
// invalid_argument. The final count shows the row unchanged after all three change attempts.
TEST_F(ComandoSuporteBanco, AReadRunsInATransactionThatRefusesEveryChange) {
  const TResultadoSuporte r =
      TComandoSuporte::Executar(db->Sessao(), "SELECT NO_RAZAO_SOCIAL FROM ZQMTBG02_EMPRESA;", false);
  ASSERT_TRUE(r.linhas);
  EXPECT_EQ(r.linhas->Campo("NO_RAZAO_SOCIAL").AsString(), "PADARIA");
  EXPECT_FALSE(db->Sessao().EmTransacao());

  EXPECT_THROW(TComandoSuporte::Executar(db->Sessao(), "UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X'", false),
               std::invalid_argument);
  EXPECT_THROW(
      TComandoSuporte::Executar(db->Sessao(),
                                "SELECT 1 FROM RDB$DATABASE; UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X'", false),
      std::invalid_argument);
  // The read-only transaction itself: the engine refuses a change through it.
  TComandoSQL leitura(db->Sessao(), /*somenteLeitura=*/true);
  EXPECT_THROW(db->Sessao().ExecutarSQL("UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X'", &leitura), EBancoDados);
  EXPECT_EQ(db->Contar("ZQMTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'PADARIA'"), 1);
}

// With leave to write, a change returns no rows but reports how many rows it changed, and a SELECT
// still returns rows.
TEST_F(ComandoSuporteBanco, WithLeaveToWriteAnyStatementRuns) {
  const TResultadoSuporte r =
      TComandoSuporte::Executar(db->Sessao(), "UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X';", true);
  EXPECT_FALSE(r.linhas);
  EXPECT_EQ(r.alteradas, 1);
  EXPECT_EQ(db->Contar("ZQMTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'X'"), 1);
  const TResultadoSuporte s =
      TComandoSuporte::Executar(db->Sessao(), "SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA", true);
  ASSERT_TRUE(s.linhas);
  EXPECT_EQ(s.linhas->Campo("N").AsInteger(), 1);
}
