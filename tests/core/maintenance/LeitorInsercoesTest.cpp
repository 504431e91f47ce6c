// The INSERT-statement reader: the accepted forms give the columns and each
// value as its text; everything else is refused naming the entry, the line and
// the reason.
#include <gtest/gtest.h>

#include <cstring>

#include "maintenance/LeitorInsercoes.h"

using namespace tuvo;

namespace {

// A reader over a text, handed out in blocks of `bloco` bytes so that tokens
// cross the block borders.
TLeitorInsercoes Leitor(const std::string& texto, size_t bloco = 3) {
  auto posicao = std::make_shared<size_t>(0);
  return TLeitorInsercoes("T.txt", "T", {"A", "B", "C"}, [texto, posicao, bloco](char* d, size_t n) {
    const size_t k = std::min({n, bloco, texto.size() - *posicao});
    std::memcpy(d, texto.data() + *posicao, k);
    *posicao += k;
    return k;
  });
}

std::vector<TInsercao> LerTodas(const std::string& texto) {
  auto leitor = Leitor(texto);
  std::vector<TInsercao> r;
  for (TInsercao i; leitor.Proxima(i);) r.push_back(i);
  return r;
}

using V = std::vector<std::optional<std::string>>;

TEST(LeitorInsercoes, ReadsEveryAcceptedForm) {
  const auto lidas = LerTodas(
      "INSERT INTO T (A, B, C) VALUES (1, 'x', NULL);\r\n"
      "\r\n"
      "  insert into t (c, a) values (-12.50, +3e-2)\n"
      "INSERT INTO T VALUES ('D''\xC1vila', DATE '03/15/2024', timestamp '03/15/2024 13:45:07.1234');"
      "INSERT INTO \"T\" (B) VALUES ('linha 1\r\nlinha 2\n');\r\n"
      "INSERT INTO T (A) VALUES (123456789012345678);\r\n"
      "INSERT INTO T (A) VALUES (.5);\r\n");
  ASSERT_EQ(lidas.size(), 6u);
  EXPECT_EQ(lidas[0].linha, 1);
  EXPECT_EQ(lidas[0].colunas, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(lidas[0].valores, (V{"1", "x", std::nullopt}));
  EXPECT_EQ(lidas[1].linha, 3);
  EXPECT_EQ(lidas[1].colunas, (std::vector<std::string>{"C", "A"}));
  EXPECT_EQ(lidas[1].valores, (V{"-12.50", "+3e-2"}));
  EXPECT_EQ(lidas[2].linha, 4);
  EXPECT_EQ(lidas[2].colunas, (std::vector<std::string>{"A", "B", "C"}));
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

}  // namespace
