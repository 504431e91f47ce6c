// Rows inserted in groups: every row stored with the values a single INSERT
// stores, whatever the number of rows against the size of a block (none, one,
// a tail, full blocks), and a refused row that undoes the whole send and is
// found as if the rows had gone one at a time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/LoteInsercoes.h"
#include "support/BancoTeste.h"

using namespace tuvo;

namespace {

class LoteInsercoesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    db->Executar(
        "CREATE TABLE T_LOTE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), VALOR NUMERIC(18,2), DIA DATE)");
    db->Executar("CREATE TABLE T_OUTRA (ID INTEGER NOT NULL PRIMARY KEY, MARCA CHAR(1))");
  }
  TIbxUtils& s() { return db->Sessao(); }

  // A row of T_LOTE whose values tell its id.
  static TLoteInsercoes::TValores Linha(int id) {
    if (id % 5 == 0) return {std::to_string(id), std::nullopt, std::nullopt, std::nullopt};
    return {std::to_string(id), "Nome D'" + std::to_string(id) + " ção", std::to_string(id) + ".25",
            "2024-03-" + std::to_string(1 + id % 28)};
  }
  // Whether T_LOTE holds exactly ids [primeiro, ultimo] with their values.
  void ConferirLinhas(int primeiro, int ultimo) {
    auto r = s().AbrirConsulta("SELECT ID, NOME, VALOR, DIA FROM T_LOTE ORDER BY ID");
    for (int id = primeiro; id <= ultimo; ++id, r->Proximo()) {
      ASSERT_FALSE(r->Fim()) << id;
      const auto esperado = Linha(id);
      EXPECT_EQ(r->Campo("ID").AsInteger(), id);
      if (!esperado[1]) {
        EXPECT_TRUE(r->Campo("NOME").IsNull()) << id;
        EXPECT_TRUE(r->Campo("VALOR").IsNull()) << id;
        EXPECT_TRUE(r->Campo("DIA").IsNull()) << id;
        continue;
      }
      EXPECT_EQ(r->Campo("NOME").AsString(), *esperado[1]) << id;
      EXPECT_DOUBLE_EQ(r->Campo("VALOR").AsFloat(), id + 0.25) << id;
      EXPECT_EQ(r->Campo("DIA").AsData(), datas::CodificarData(2024, 3, 1 + id % 28)) << id;
    }
    EXPECT_TRUE(r->Fim());
  }

  std::unique_ptr<teste::TBancoTeste> db;
};

const std::vector<std::string> kColunas{"ID", "NOME", "VALOR", "DIA"};

}  // namespace

TEST_F(LoteInsercoesTest, EveryRowIsStoredWhateverTheTailOfTheBlocks) {
  // Four values a row, 16 a block: 4 rows a block, tails in 2 and 1.
  struct Caso {
    int linhas;
    uint64_t comandos;  // blocks, plus the savepoint's two when more than one
  };
  const std::vector<Caso> casos{{0, 0}, {1, 1}, {2, 1}, {3, 2 + 2}, {4, 1}, {5, 2 + 2}, {11, 4 + 2}, {12, 3 + 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linhas);
    db->Executar("DELETE FROM T_LOTE");
    TLoteInsercoes lote(s(), 16);
    const size_t tipo = lote.Tabela("T_LOTE", kColunas);
    EXPECT_EQ(lote.LinhasPorBloco(tipo), 4u);
    s().IniciarTransacao();
    for (int id = 1; id <= c.linhas; ++id) lote.Acrescentar(tipo, Linha(id), static_cast<size_t>(id));
    EXPECT_EQ(lote.Pendentes(), static_cast<size_t>(c.linhas));
    const uint64_t antes = s().ContadorComandos();
    lote.Enviar();
    EXPECT_EQ(s().ContadorComandos() - antes, c.comandos);
    EXPECT_EQ(lote.Pendentes(), 0u);
    EXPECT_FALSE(lote.OrigemFalha());
    s().ConfirmarTransacao();
    ConferirLinhas(1, c.linhas);
  }
  // A block of each size is prepared once and kept.
  const size_t preparados = s().QuantidadePreparados();
  TLoteInsercoes lote(s(), 16);
  const size_t tipo = lote.Tabela("T_LOTE", kColunas);
  s().IniciarTransacao();
  for (int id = 100; id < 111; ++id) lote.Acrescentar(tipo, Linha(id), 0);
  lote.Enviar();
  s().DesfazerTransacao();
  EXPECT_EQ(s().QuantidadePreparados(), preparados);
}

TEST_F(LoteInsercoesTest, ASendWithoutATransactionIsWholeOrNothing) {
  TLoteInsercoes lote(s(), 8);
  const size_t tipo = lote.Tabela("T_LOTE", kColunas);
  for (int id = 1; id <= 5; ++id) lote.Acrescentar(tipo, Linha(id), 0);
  lote.Enviar();
  EXPECT_FALSE(s().EmTransacao());
  ConferirLinhas(1, 5);

  for (int id : {6, 7, 3, 8}) lote.Acrescentar(tipo, Linha(id), static_cast<size_t>(id));
  EXPECT_THROW(lote.Enviar(), EBancoDados);
  EXPECT_FALSE(s().EmTransacao());
  EXPECT_EQ(lote.OrigemFalha(), 3u);
  ConferirLinhas(1, 5);
}

// A refused row anywhere in a send (first, inside a block, in the tail, in
// another table's block) undoes the send, keeps what earlier sends wrote, and
// is told as the first refused row in the order the rows were queued.
TEST_F(LoteInsercoesTest, ARefusedRowUndoesTheSendAndIsFoundInQueueOrder) {
  struct Caso {
    std::string nome;
    std::vector<int> ids;           // rows of T_LOTE, in queue order (1..3 are stored already)
    std::optional<int> outraAntes;  // a T_OUTRA row queued before them (1 is stored already)
    size_t origem;                  // the mark of the first refused row
  };
  const std::vector<Caso> casos{
      {"first row", {2, 10, 11, 12, 13}, std::nullopt, 0},
      {"middle of a full block", {10, 11, 12, 1, 13, 14, 15, 16}, std::nullopt, 3},
      {"tail", {10, 11, 12, 13, 14, 15, 16, 17, 18, 3}, std::nullopt, 9},
      {"within the send twice", {10, 11, 10, 12, 11}, std::nullopt, 2},
      {"other table first", {10, 11, 12, 2}, 1, 100},
      {"other table later", {10, 3, 12, 13}, 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    db->Executar("DELETE FROM T_LOTE");
    db->Executar("DELETE FROM T_OUTRA");
    TLoteInsercoes lote(s(), 16);
    const size_t tipo = lote.Tabela("T_LOTE", kColunas);
    const size_t outra = lote.Tabela("T_OUTRA", {"ID", "MARCA"});
    s().IniciarTransacao();
    for (int id = 1; id <= 3; ++id) lote.Acrescentar(tipo, Linha(id), 0);
    lote.Acrescentar(outra, {"1", "S"}, 0);
    lote.Enviar();
    // In queue order the T_OUTRA row (mark 100) comes after the T_LOTE row of
    // mark 1 in the last case, before every row in the fifth.
    const bool outraPrimeiro = c.nome == "other table first";
    if (c.outraAntes && outraPrimeiro) lote.Acrescentar(outra, {std::to_string(*c.outraAntes), "N"}, 100);
    for (size_t i = 0; i < c.ids.size(); ++i) {
      lote.Acrescentar(tipo, Linha(c.ids[i]), i);
      if (c.outraAntes && !outraPrimeiro && i == 1) lote.Acrescentar(outra, {std::to_string(*c.outraAntes), "N"}, 100);
    }
    EXPECT_THROW(lote.Enviar(), EBancoDados);
    EXPECT_EQ(lote.OrigemFalha(), c.origem);
    EXPECT_EQ(lote.Pendentes(), 0u);
    ASSERT_TRUE(s().EmTransacao());
    ConferirLinhas(1, 3);
    EXPECT_EQ(s().AbrirConsulta("SELECT COUNT(*) AS N FROM T_OUTRA")->Campo("N").AsInteger(), 1);
    // The transaction goes on: a later send writes.
    lote.Acrescentar(tipo, Linha(4), 0);
    lote.Enviar();
    s().ConfirmarTransacao();
    ConferirLinhas(1, 4);
  }
}

TEST_F(LoteInsercoesTest, AFullQueueIsSentByItself) {
  TLoteInsercoes lote(s());
  const size_t tipo = lote.Tabela("T_LOTE", kColunas);
  s().IniciarTransacao();
  const int total = static_cast<int>(TLoteInsercoes::LinhasPendentesMaximas) + 3;
  for (int id = 1; id <= total; ++id) lote.Acrescentar(tipo, Linha(id), 0);
  EXPECT_EQ(lote.Pendentes(), 3u);
  lote.Enviar();
  s().ConfirmarTransacao();
  ConferirLinhas(1, total);
}

// A table of two columns: the block's rows stay within what one statement of
// the engine holds, so a thousand rows go in a handful of blocks.
TEST_F(LoteInsercoesTest, ATableOfFewColumnsIsSentInBlocksTheEngineTakes) {
  TLoteInsercoes lote(s());
  const size_t tipo = lote.Tabela("T_OUTRA", {"ID", "MARCA"});
  EXPECT_EQ(lote.LinhasPorBloco(tipo), TLoteInsercoes::LinhasPorBlocoMaximas);
  s().IniciarTransacao();
  for (int id = 1; id <= 1000; ++id) lote.Acrescentar(tipo, {std::to_string(id), "S"}, static_cast<size_t>(id));
  const uint64_t antes = s().ContadorComandos();
  lote.Enviar();
  EXPECT_EQ(s().ContadorComandos() - antes, 4u + 2u);  // four full blocks and the savepoint's two
  s().ConfirmarTransacao();
  EXPECT_EQ(db->Contar("T_OUTRA WHERE MARCA = 'S'"), 1000);
}

TEST_F(LoteInsercoesTest, ARowWithTheWrongNumberOfValuesIsRefusedAtOnce) {
  TLoteInsercoes lote(s());
  const size_t tipo = lote.Tabela("T_LOTE", kColunas);
  EXPECT_THROW(lote.Acrescentar(tipo, {"1", "A"}, 0), EBancoDados);
  EXPECT_EQ(lote.Pendentes(), 0u);
}

// In a block of many values a number's text has little room; one longer than
// that still reaches the engine, row by row, and is refused as its own row.
TEST_F(LoteInsercoesTest, ALongNumberTextInALargeBlockIsRefusedOnItsOwnRow) {
  TLoteInsercoes lote(s());
  const size_t tipo = lote.Tabela("T_LOTE", kColunas);
  s().IniciarTransacao();
  for (int id = 1; id <= 40; ++id) {
    auto linha = Linha(id);
    if (id == 17) linha[2] = "1" + std::string(70, '0');
    lote.Acrescentar(tipo, linha, static_cast<size_t>(id));
  }
  EXPECT_THROW(lote.Enviar(), EBancoDados);
  EXPECT_EQ(lote.OrigemFalha(), 17u);
  s().DesfazerTransacao();
  EXPECT_EQ(db->Contar("T_LOTE"), 0);
}
