// The connection's statements and the prepared statement: a statement the engine
// refuses, at any step, gives its objects back and leaves the connection usable,
// however many times it fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "persistence/ComandoPreparado.h"
#include "persistence/ConexaoFb.h"
#include "persistence/EBancoDados.h"
#include "persistence/TransacaoFb.h"
#include "support/BancoTeste.h"

using namespace tuvo;

namespace {

class ConexaoFbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    db->Executar("CREATE TABLE T_TESTE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), TEXTO BLOB SUB_TYPE TEXT)");
    db->Executar("INSERT INTO T_TESTE VALUES (1, '10', 'um')");
    db->Executar("INSERT INTO T_TESTE VALUES (2, 'x', 'dois')");
  }
  TConexaoFb& Conexao() { return db->Sessao().Conexao(); }

  // Statements and transactions the engine holds for this connection, seen from a
  // fresh transaction of its own (the counting query itself included).
  int Abertos(const std::string& tabela) {
    TTransacaoFb tra(Conexao());
    tra.Iniciar();
    auto r = Conexao().Consultar(
        tra, "SELECT COUNT(*) AS N FROM " + tabela + " WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    const int n = r->Campo("N").AsInteger();
    tra.Confirmar();
    return n;
  }

  std::unique_ptr<teste::TBancoTeste> db;
};

struct CasoFalha {
  const char* nome;
  std::function<void(TConexaoFb&, TTransacaoFb&)> acao;
};

}  // namespace

TEST_F(ConexaoFbTest, FailingStatementsLeaveNothingOpenAndTheConnectionUsable) {
  const CasoFalha casos[] = {
      {"prepare", [](TConexaoFb& c, TTransacaoFb& t) { c.Consultar(t, "SELECT NADA FROM T_TESTE"); }},
      {"execute", [](TConexaoFb& c, TTransacaoFb& t) { c.Executar(t, "INSERT INTO T_TESTE (ID) VALUES (1)"); }},
      // The second row cannot be converted: the cursor fails after a first row and a blob.
      {"fetch",
       [](TConexaoFb& c, TTransacaoFb& t) {
         c.Consultar(t, "SELECT ID, TEXTO, CAST(NOME AS INTEGER) AS N FROM T_TESTE ORDER BY ID");
       }},
      {"prepared_prepare",
       [](TConexaoFb& c, TTransacaoFb& t) { TComandoPreparado cmd(c, t, "INSERT INTO NADA (ID) VALUES (?)"); }},
      {"prepared_execute",
       [](TConexaoFb& c, TTransacaoFb& t) {
         TComandoPreparado cmd(c, t, "INSERT INTO T_TESTE (ID, NOME) VALUES (?, ?)");
         const std::string id = "nao numero", nome = "y";
         cmd.Executar({&id, &nome});
       }},
  };
  const int comandos = Abertos("MON$STATEMENTS");
  const int transacoes = Abertos("MON$TRANSACTIONS");
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    for (int i = 0; i < 20; ++i) {
      TTransacaoFb tra(Conexao());
      tra.Iniciar();
      EXPECT_THROW(caso.acao(Conexao(), tra), EBancoDados);
      tra.Desfazer();
    }
    EXPECT_EQ(Abertos("MON$STATEMENTS"), comandos);
    EXPECT_EQ(Abertos("MON$TRANSACTIONS"), transacoes);
  }
  auto r = db->Sessao().AbrirConsulta("SELECT TEXTO FROM T_TESTE WHERE ID = 2");
  EXPECT_EQ(r->Campo("TEXTO").AsString(), "dois");
  EXPECT_EQ(db->Contar("T_TESTE"), 2);
}

// The prepared statement, its metadata and the cursors of many queries are given
// back once they are done with, not only when the connection goes.
TEST_F(ConexaoFbTest, SuccessfulStatementsLeaveNothingOpen) {
  const int comandos = Abertos("MON$STATEMENTS");
  for (int i = 0; i < 20; ++i) {
    TTransacaoFb tra(Conexao());
    tra.Iniciar();
    {
      TComandoPreparado cmd(Conexao(), tra, "INSERT INTO T_TESTE (ID, NOME) VALUES (?, ?)");
      const std::string id = std::to_string(100 + i);
      cmd.Executar({&id, nullptr});
    }
    Conexao().Consultar(tra, "SELECT ID, TEXTO FROM T_TESTE");
    Conexao().Executar(tra, "UPDATE T_TESTE SET NOME = 'z' WHERE ID = " + std::to_string(100 + i));
    tra.Confirmar();
  }
  EXPECT_EQ(Abertos("MON$STATEMENTS"), comandos);
  EXPECT_EQ(db->Contar("T_TESTE"), 22);
}
