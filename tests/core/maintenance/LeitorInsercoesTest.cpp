// The INSERT-statement reader: the accepted forms give the columns and each
// value as its text; everything else is refused naming the entry, the line and
// the reason. Run into a table, a text costs one prepared statement however
// many column orders it writes, and a statement naming other columns than the
// first is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "maintenance/LeitorInsercoes.h"
#include "support/BancoTeste.h"

using namespace tuvo;

namespace {

// A reader over a text, handed out in blocks of `bloco` bytes so that tokens
// cross the block borders.
TLeitorInsercoes Leitor(const std::string& texto, size_t bloco = 3, const std::string& tabela = "T",
                        std::vector<std::string> colunas = {"A", "B", "C"}) {
  // The lambda's call operator is const, so the read position lives behind a shared_ptr that every
  // copy of the callback shares and can advance.
  auto posicao = std::make_shared<size_t>(0);
  return TLeitorInsercoes("T.txt", tabela, std::move(colunas), [texto, posicao, bloco](char* d, size_t n) {
    // Each call gives at most bloco bytes, and 0 once the text is used up. With bloco 3, "INSERT"
    // arrives as "INS" and "ERT".
    const size_t k = std::min({n, bloco, texto.size() - *posicao});
    std::memcpy(d, texto.data() + *posicao, k);
    *posicao += k;
    return k;
  });
}

// A refused statement throws ELeitorInsercoes out of this function.
std::vector<TInsercao> LerTodas(const std::string& texto) {
  auto leitor = Leitor(texto);
  std::vector<TInsercao> r;
  for (TInsercao i; leitor.Proxima(i);) r.push_back(i);
  return r;
}

using V = std::vector<std::optional<std::string>>;

TEST(LeitorInsercoes, ReadsEveryAcceptedForm) {
  // The text covers lowercase keywords, an LF-only ending, a statement without a semicolon, no
  // column list, DATE and TIMESTAMP literals, a quoted table name and two statements on one line.
  const auto lidas = LerTodas(
      "INSERT INTO T (A, B, C) VALUES (1, 'x', NULL);\r\n"
      "\r\n"
      "  insert into t (c, a) values (-12.50, +3e-2)\n"
      "INSERT INTO T VALUES ('D''\xC1vila', DATE '03/15/2024', timestamp '03/15/2024 13:45:07.1234');"
      "INSERT INTO \"T\" (B) VALUES ('linha 1\r\nlinha 2\n');\r\n"
      "INSERT INTO T (A) VALUES (123456789012345678);\r\n"
      "INSERT INTO T (A) VALUES (.5);\r\n");
  ASSERT_EQ(lidas.size(), 6u);
  // linha is the line where the statement starts; the blank second line is skipped.
  EXPECT_EQ(lidas[0].linha, 1);
  EXPECT_EQ(lidas[0].colunas, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(lidas[0].valores, (V{"1", "x", std::nullopt}));
  EXPECT_EQ(lidas[1].linha, 3);
  EXPECT_EQ(lidas[1].colunas, (std::vector<std::string>{"C", "A"}));
  // Names are taken case-insensitively and come out uppercase. Numbers keep their text as written,
  // sign and exponent included.
  EXPECT_EQ(lidas[1].valores, (V{"-12.50", "+3e-2"}));
  EXPECT_EQ(lidas[2].linha, 4);
  // With no column list, the columns are all of the reader's columns in their given order.
  EXPECT_EQ(lidas[2].colunas, (std::vector<std::string>{"A", "B", "C"}));
  // The doubled quote collapses to one, and the DATE and TIMESTAMP keywords drop away, leaving the
  // literal's text.
  EXPECT_EQ(lidas[2].valores, (V{"D'Ávila", "03/15/2024", "03/15/2024 13:45:07.1234"}));
  EXPECT_EQ(lidas[3].linha, 4);
  EXPECT_EQ(lidas[3].valores, (V{"linha 1\r\nlinha 2\n"}));
  EXPECT_EQ(lidas[4].linha, 7);  // after the two line breaks of the text
  EXPECT_EQ(lidas[4].valores, (V{"123456789012345678"}));
  EXPECT_EQ(lidas[5].valores, (V{".5"}));
  EXPECT_TRUE(LerTodas("").empty());
  EXPECT_TRUE(LerTodas("\r\n\r\n  \n").empty());
}

TEST(LeitorInsercoes, RefusesAnythingElseNamingTheLineAndTheReason) {
  // A case with an empty motivo is complete text that must not throw. The others give the reason,
  // the statement's line and the entry name, and what() joins them as "entry, linha N: reason".
  // The malformed number is quoted only up to the point where it failed.
  const struct {
    std::string texto;
    int64_t linha;
    std::string motivo;
  } casos[] = {
      {"DELETE FROM T;", 1, "esperava INSERT e encontrou \"DELETE\""},
      {"INSERT INTO T (A) VALUES (1);\r\nUPDATE T SET A = 2;", 2, "esperava INSERT e encontrou \"UPDATE\""},
      {"INSERT INTO U (A) VALUES (1);", 1, "inserção em outra tabela (U)"},
      {"\nINSERT INTO T (D) VALUES (1);", 2, "coluna desconhecida: D"},
      {"INSERT INTO T (A, a) VALUES (1, 2);", 1, "coluna repetida: A"},
      {"INSERT INTO T (A, B) VALUES (1);", 1, "1 valor(es) para 2 coluna(s)"},
      {"INSERT INTO T VALUES (1, 2);", 1, "2 valor(es) para 3 coluna(s)"},
      {"INSERT INTO T (A) VALUES ('aberto);", 1, "texto sem a aspa de fechamento"},
      {"INSERT INTO T (A) VALUES (GEN_ID(G, 1));", 1, "valor não aceito: \"GEN_ID\""},
      {"INSERT INTO T (A) VALUES (1 + 1);", 1, "esperava \")\" ou \",\" e encontrou \"+\""},
      {"INSERT INTO T (A) VALUES ((SELECT 1 FROM RDB$DATABASE));", 1, "valor não aceito: encontrou \"(\""},
      {"INSERT INTO T (A) VALUES (1e);", 1, "expoente sem dígitos no número \"1e\""},
      {"INSERT INTO T (A) VALUES (1.2.3);", 1, "número malformado: \"1.2.\""},
      {"INSERT INTO T (A) VALUES (1) ; DROP TABLE T;", 1, "esperava INSERT e encontrou \"DROP\""},
      {"INSERT INTO T (A) VALUES (1)", 1, ""},  // complete: no refusal
      {"INSERT INTO T (A) VALUES (1", 1, "esperava \")\" ou \",\" e encontrou o fim do arquivo"},
      {"INSERT INTO T (A) VALUES ('" + std::string(TLeitorInsercoes::TamanhoMaximo, 'x') + "');", 1,
       "comando maior que 1048576 bytes"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.substr(0, 60));
    try {
      LerTodas(c.texto);
      EXPECT_EQ(c.motivo, "");
    } catch (const ELeitorInsercoes& e) {
      EXPECT_EQ(e.Motivo(), c.motivo);
      EXPECT_EQ(e.Linha(), c.linha);
      EXPECT_EQ(e.Entrada(), "T.txt");
      EXPECT_EQ(std::string(e.what()), "T.txt, linha " + std::to_string(c.linha) + ": " + c.motivo);
    }
  }
}

// The inconsistency table: 16 columns, enough for thousands of orders.
const std::string Tabela = "ZQMTBG18_INCONSISTENCIA_ARQUIVO";

// The columns are read from RDB$RELATION_FIELDS in position order, so a statement without a column
// list maps onto the table's own order. TRIM drops the blanks that pad the system names.
class LeitorInsercoesBanco : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    db->Executar("DELETE FROM " + Tabela);
    auto r = s().AbrirConsulta("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" +
                               Tabela + "' ORDER BY RDB$FIELD_POSITION");
    for (; !r->Fim(); r->Proximo()) colunas.push_back(r->Campo(0).AsString());
  }
  TIbxUtils& s() { return db->Sessao(); }

  // Runs the text into the table in a transaction left open; answers the rows.
  int64_t Executar(const std::string& texto) {
    // Blocks of 4096 bytes keep the large text from being fed three bytes at a time.
    auto leitor = Leitor(texto, 4096, Tabela, colunas);
    // A transaction is opened only if none is already open, and it is left open so the test
    // decides whether to commit or roll back.
    if (!s().EmTransacao()) s().IniciarTransacao();
    // Executar returns the number of rows inserted.
    return leitor.Executar(s());
  }

  std::unique_ptr<teste::TBancoTeste> db;
  std::vector<std::string> colunas;
};

// A value of row `n` for the column at `i` in the table's order, telling the
// rows and the columns apart (quoted for the text columns).
std::string ValorDe(const std::string& coluna, size_t i, int n) {
  if (coluna == "NU_INCONSISTENCIA") return std::to_string(n);
  if (coluna == "DT_ADMISSAO_INCONSISTENCIA") return "DATE '03/15/2024'";
  if (coluna == "NU_ARQUIVO") return std::to_string(n % 5 + 1);
  if (coluna == "CO_REGISTRO") return "'" + std::to_string(n % 90 + 10) + "'";
  const std::string v = std::to_string(n * 20 + static_cast<int>(i));
  return coluna.substr(0, 3) == "NU_" && coluna.find("INSCRICAO") == std::string::npos ? v : "'" + v + "'";
}

TEST_F(LeitorInsercoesBanco, ThousandsOfColumnOrdersShareOnePreparedStatement) {
  ASSERT_EQ(colunas.size(), 16u);
  // 3,000 statements, each naming the columns in an order of its own.
  std::vector<size_t> ordem(colunas.size());
  // ordem starts as 0 to 15. Each next_permutation gives the following row a distinct order, and
  // 16! far exceeds 3,000.
  std::iota(ordem.begin(), ordem.end(), 0);
  std::string texto;
  constexpr int Linhas = 3000;
  for (int n = 1; n <= Linhas; ++n) {
    std::string nomes, valores;
    for (size_t i = 0; i < ordem.size(); ++i) {
      nomes += (i ? ", " : "") + colunas[ordem[i]];
      valores += (i ? ", " : "") + ValorDe(colunas[ordem[i]], ordem[i], n);
    }
    texto += "INSERT INTO " + Tabela + " (" + nomes + ") VALUES (" + valores + ");\r\n";
    std::next_permutation(ordem.begin(), ordem.end());
  }
  const size_t preparados = s().QuantidadePreparados();
  EXPECT_EQ(Executar(texto), Linhas);
  // Allowing at most one new prepared statement proves that all 3,000 column orders reuse a single
  // one.
  EXPECT_LE(s().QuantidadePreparados(), preparados + 1);
  s().ConfirmarTransacao();

  // Every value landed in its own column.
  EXPECT_EQ(db->Contar(Tabela), Linhas);
  // WHERE 1 = 0 followed by one OR per column counts the rows where any column differs from the
  // value ValorDe gave it; none may.
  std::string condicao;
  for (size_t i = 0; i < colunas.size(); ++i) {
    const std::string& c = colunas[i];
    if (c == "DT_ADMISSAO_INCONSISTENCIA")
      condicao += " OR " + c + " <> DATE '2024-03-15'";
    else if (c == "NU_ARQUIVO")
      condicao += " OR " + c + " <> MOD(NU_INCONSISTENCIA, 5) + 1";
    else if (c == "CO_REGISTRO")
      condicao += " OR " + c + " <> MOD(NU_INCONSISTENCIA, 90) + 10";
    else if (c != "NU_INCONSISTENCIA")
      condicao += " OR " + c + " <> NU_INCONSISTENCIA * 20 + " + std::to_string(i);
  }
  EXPECT_EQ(db->Contar(Tabela + " WHERE 1 = 0" + condicao), 0);
}

TEST_F(LeitorInsercoesBanco, AStatementNamingOtherColumnsThanTheFirstIsRefused) {
  const std::string inicio = "INSERT INTO " + Tabela + " ";
  const struct {
    std::string caso, texto;
    int64_t linha;  // of the refused statement; 0 when accepted
  } casos[] = {
      {"fewer columns",
       inicio + "(NU_INCONSISTENCIA, NU_MENSAGEM) VALUES (1, 2);\n" + inicio + "(NU_INCONSISTENCIA) VALUES (2);", 2},
      {"more columns",
       inicio + "(NU_INCONSISTENCIA) VALUES (1);\n\n" + inicio + "(NU_MENSAGEM, NU_INCONSISTENCIA) VALUES (2, 3);", 3},
      {"as many, one other",
       inicio + "(NU_INCONSISTENCIA, NU_MENSAGEM) VALUES (1, 2);\n" + inicio +
           "(NU_INCONSISTENCIA, NU_ARQUIVO) VALUES (2, 3);",
       2},
      {"all of them, then fewer",
       inicio +
           "VALUES (1, 2, 3, '1', 4, 'x', '1', '2', 'r', '1', '2', 'e', 'p', NULL, "
           "'1', 'w');\n" +
           inicio + "(NU_INCONSISTENCIA) VALUES (2);",
       2},
      {"the same in another order",
       inicio + "(NU_MENSAGEM, NU_INCONSISTENCIA) VALUES (7, 1);\n" + inicio +
           "(NU_INCONSISTENCIA, NU_MENSAGEM) VALUES (2, 8);",
       0},
  };
  // An accepted text inserts two rows. NU_MENSAGEM = NU_INCONSISTENCIA + 6 holds for both only if
  // each value reached its named column despite the swapped order.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    try {
      EXPECT_EQ(Executar(c.texto), 2);
      EXPECT_EQ(c.linha, 0);
      s().ConfirmarTransacao();
      EXPECT_EQ(db->Contar(Tabela + " WHERE NU_MENSAGEM = NU_INCONSISTENCIA + 6"), 2);
    } catch (const ELeitorInsercoes& e) {
      // The refusal names the line of the offending statement. The rollback discards rows already
      // inserted before the next case runs.
      EXPECT_EQ(e.Linha(), c.linha);
      EXPECT_EQ(e.Motivo(), "as colunas diferem das da primeira inserção (linha 1)");
      s().DesfazerTransacao();
    }
    // The table is cleared so each case starts empty.
    db->Executar("DELETE FROM " + Tabela);
  }
}

}  // namespace
