// A database made by an earlier version, brought up to this one at start: the
// keys that keep the open movement and the responsible one row each (a database
// already holding two of either is reconciled first) and the catalogue messages
// it lacks; the choice of the responsible that stays.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/domain/Cenario.h"
#include "domain/AtualizacaoBanco.h"
#include "persistence/EBancoDados.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

using R = TAtualizacaoBanco::TResponsavelEncontrado;

// Each case gives the candidate rows as (type, inscription, state letter), the opening's (type,
// inscription) if there is one, and the index expected back, with nullopt when nothing is chosen.
// In "same inscription, other type" the opening names (1, 8), but inscription 8 has type 2, so
// there is no match and the first "R", at index 0, wins. In "first A" the opening names 99, which
// no row has, and no row is "R", so index 0 is chosen.
TEST(AtualizacaoBancoEscolha, TheResponsibleTheOpeningNamesElseTheFirstRElseTheFirstA) {
  struct TCaso {
    const char* nome;
    std::vector<R> linhas;
    std::optional<std::pair<int, int64_t>> abertura;
    std::optional<size_t> escolhido;
  };
  const std::vector<TCaso> casos = {
      {"none", {}, std::nullopt, std::nullopt},
      {"one", {{1, 7, "A"}}, std::nullopt, 0},
      {"the opening's", {{1, 7, "R"}, {1, 8, "A"}}, std::make_pair(1, int64_t{8}), 1},
      {"same inscription, other type", {{1, 7, "R"}, {2, 8, "A"}}, std::make_pair(1, int64_t{8}), 0},
      {"first R", {{1, 7, "A"}, {1, 8, "R"}, {1, 9, "R"}}, std::nullopt, 1},
      {"first A", {{1, 7, "A"}, {1, 8, "A"}}, std::make_pair(1, int64_t{99}), 0},
  };
  for (const TCaso& c : casos) {
    // Without this label every failing case would be reported from the same line of the loop.
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(TAtualizacaoBanco::EscolherResponsavel(c.linhas, c.abertura), c.escolhido);
  }
}

// Reads the delivered schema from the source tree and requires each key's creation command,
// followed by a semicolon, to appear in it verbatim. The keys the upgrade creates must therefore
// match the ones a new database gets. If the file is missing, the text is empty and every key
// fails with its name.
TEST(AtualizacaoBancoEsquema, TheKeysAreTheDeliveredSchemasOwn) {
  std::ifstream in(std::filesystem::path(TUVO_SOURCE_DIR) / "db" / "schema.sql");
  std::stringstream ss;
  ss << in.rdbuf();
  for (const auto& indice : TAtualizacaoBanco::IndicesUnicos())
    EXPECT_NE(ss.str().find(std::string(indice.comando) + ";"), std::string::npos) << indice.nome;
}

// Gives each test its own database, named after the test, so rows written by one test never reach
// another.
class AtualizacaoBancoTest : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};

  // The database as an earlier version left it: without the keys.
  void SemChaves() {
    // Drops every key by name, which presumes the keys are present, as they are in a newly made
    // copy.
    for (const auto& indice : TAtualizacaoBanco::IndicesUnicos()) db.Executar(std::string("DROP INDEX ") + indice.nome);
  }
  int Indices() {
    // Counts which of the two named keys exist in the catalogue table, so the result is 0, 1 or 2.
    return db.Contar("RDB$INDICES WHERE RDB$INDEX_NAME IN ('UK_ZQMTBG01_ABERTURA', 'UK_ZQMTBG02_RESPONSAVEL')");
  }
  std::filesystem::path PastaDb() { return std::filesystem::path(TUVO_SOURCE_DIR) / "db"; }
};

// Builds rows the keys would refuse: "R" employers under two different keys and two openings of
// type 1, so Atualizar has to reconcile before it can create the keys.
TEST_F(AtualizacaoBancoTest, TwoOpeningsAndTwoResponsiblesAreReconciledAndTheKeysCreated) {
  SemChaves();
  InserirEmpresa(db, 1, CnpjA, "A", "PRIMEIRO");
  InserirEmpresa(db, 1, CnpjB, "R", "SEGUNDO");
  InserirEmpresa(db, 2, CeiA, "R", "TERCEIRO");
  InserirEmpresa(db, 1, CnpjC, "E", "LOJA");
  for (const auto& [inscricao, data] : {std::pair{CnpjB, "2024-04-10"}, std::pair{CnpjA, "2024-04-11"}})
    db.Executar(
        "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, " +
        std::to_string(inscricao) + ", '" + data + "')");

  const auto r = TAtualizacaoBanco::Atualizar(db.Sessao(), PastaDb());
  // The streamed front() is evaluated only when the expectation fails, that is, only when the list
  // is not empty.
  EXPECT_TRUE(r.falhas.empty()) << r.falhas.front();
  EXPECT_TRUE(r.reconciliou);
  EXPECT_EQ(r.indicesCriados.size(), 2u);
  EXPECT_EQ(Indices(), 2);
  // The first opening stays; the responsible it names stays; the other "R"
  // goes and the other "A" stays an employer.
  EXPECT_EQ(db.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2024-04-10' AND NU_INSCRICAO = " +
                      std::to_string(CnpjB)),
            1);
  EXPECT_EQ(db.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_INSCRICAO = " + std::to_string(CnpjB)), 1);
  // The second "A" employer is not deleted but turned into an ordinary "E" employer.
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E' AND NU_INSCRICAO = " + std::to_string(CnpjA)), 1);
  // The "R" that the kept opening does not name (type 2) is removed entirely.
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = " + std::to_string(CeiA)), 0);
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E' AND NU_INSCRICAO = " + std::to_string(CnpjC)), 1);

  // Now kept by the database; a second run has nothing to do.
  EXPECT_THROW(db.Executar("INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA) VALUES (1)"), EBancoDados);
  // The keys now exist and nothing is duplicated, so all three results report no work.
  const auto outra = TAtualizacaoBanco::Atualizar(db.Sessao(), PastaDb());
  EXPECT_TRUE(outra.indicesCriados.empty());
  EXPECT_FALSE(outra.reconciliou);
  EXPECT_EQ(outra.mensagensIncluidas, 0);
}

// The single opening names inscription 5, which no employer row has, and there is one "E"
// employer. Nothing is duplicated, so nothing is reconciled, the opening stays, and the keys are
// still created.
TEST_F(AtualizacaoBancoTest, AnOpeningWithoutAResponsibleAndSingleRowsAreLeftAlone) {
  SemChaves();
  InserirEmpresa(db, 1, CnpjA, "E", "LOJA");
  db.Executar(
      "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, 5, "
      "'2024-04-10')");
  const auto r = TAtualizacaoBanco::Atualizar(db.Sessao(), PastaDb());
  EXPECT_FALSE(r.reconciliou);
  EXPECT_EQ(Indices(), 2);
  EXPECT_EQ(db.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE NU_INSCRICAO = 5"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'"), 1);
}

// Removes message 521 and context row 485 and edits message 62 locally. Only missing rows are
// added, so the count is 2, 521 returns with the delivered text and 62 keeps the local one.
TEST_F(AtualizacaoBancoTest, CatalogueMessagesTheDatabaseLacksAreAddedAndTheOthersKept) {
  db.Executar("DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 521");
  db.Executar("UPDATE ZQMTBT13_MENSAGEM_SISTEMA SET DE_MENSAGEM = 'TEXTO LOCAL' WHERE NU_MENSAGEM = 62");
  db.Executar("DELETE FROM ZQMTBT13_MENSAGEM_CONTEXTO WHERE NU_MENSAGEM = 485");
  const auto r = TAtualizacaoBanco::Atualizar(db.Sessao(), PastaDb());
  EXPECT_TRUE(r.falhas.empty()) << r.falhas.front();
  EXPECT_EQ(r.mensagensIncluidas, 2);
  EXPECT_EQ(Texto(db, "SELECT DE_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 521", "DE_MENSAGEM"),
            "Outra cópia do programa está alterando os mesmos dados. Nada foi gravado; repita a operação quando a "
            "outra cópia terminar.");
  EXPECT_EQ(Texto(db, "SELECT DE_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 62", "DE_MENSAGEM"),
            "TEXTO LOCAL");
  EXPECT_EQ(db.Contar("ZQMTBT13_MENSAGEM_CONTEXTO WHERE NU_MENSAGEM = 485"), 1);
  // Without the delivered files the step is skipped.
  db.Executar("DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 521");
  // With a folder that holds no delivered files, the message step adds nothing, although 521 is
  // missing again.
  EXPECT_EQ(TAtualizacaoBanco::Atualizar(db.Sessao(), db.Pasta() / "sem-db").mensagensIncluidas, 0);
}

}  // namespace
