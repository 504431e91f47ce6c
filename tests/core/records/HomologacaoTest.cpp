// The identification-key occurrence records: the identifier each stored file
// draws, the three levels read back, and the deletes, which take the rows below
// them (the tables have no cascades).
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "persistence/EBancoDados.h"
#include "records/EmpregadoHmlgo.h"
#include "records/EmpresaHmlgo.h"
#include "records/ResponsavelHmlgo.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

class HomologacaoTest : public ::testing::Test {
 protected:
  // A responsible with one employer at each line and two workers under each.
  std::string Arquivo(const std::vector<int>& linhasEmpresa = {2, 5}) {
    TResponsavelHmlgo r(db.Sessao());
    r.TipoInscricao = 1;
    r.Inscricao = CnpjA;
    r.RazaoSocial = "ESCRITORIO CENTRAL";
    r.DataRetorno = D(15, 3, 2024);
    r.Estado = "1";
    r.CodigoMensagem = "0000";
    r.DescricaoMensagem = "ARQUIVO PROCESSADO";
    EXPECT_TRUE(r.Incluir());
    int linhaTrabalhador = 100;
    for (int linha : linhasEmpresa) {
      TEmpresaHmlgo e(db.Sessao());
      e.Identificador = r.Identificador;
      e.LinhaEmpresa = linha;
      e.IdentificadorGuia = 12345678901234567;
      e.Estabelecimento = 0;
      e.TipoInscricao = 1;
      e.Inscricao = CnpjB;
      e.RazaoSocial = "PADARIA CENTRAL";
      EXPECT_TRUE(e.Incluir());
      for (int64_t pis : {PisA, PisB}) {
        TEmpregadoHmlgo t(db.Sessao());
        t.Identificador = r.Identificador;
        t.LinhaEmpresa = linha;
        t.Pis = pis;
        t.LinhaEmpregado = ++linhaTrabalhador;
        t.CodigoEmpregado = 99999999999;
        t.DataAdmissao = D(2, 1, 2020);
        t.Categoria = 1;
        t.Nome = "ANA SILVA";
        t.ChaveIdentificacao = "12345678901234567890123";
        EXPECT_TRUE(t.Incluir());
      }
    }
    return r.Identificador;
  }

  int Contar(const std::string& tabela, const std::string& id) {
    return db.Contar(tabela + " WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'");
  }

  TBancoTeste db{NomeTesteAtual()};
};

}  // namespace

TEST_F(HomologacaoTest, IdentifiersAreNeverZeroAndGrow) {
  const std::string a = Arquivo(), b = Arquivo();
  EXPECT_NE(a, "0");
  EXPECT_GT(std::stoll(a), 0);
  EXPECT_GT(std::stoll(b), std::stoll(a));
}

// The sequence does not know of rows restored from a backup or written by other
// means: the identifier still lands above every stored one.
TEST_F(HomologacaoTest, TheIdentifierLandsAboveTheLargestStored) {
  db.Executar("INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('500')");
  db.Executar("INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('ABC')");
  EXPECT_EQ(Arquivo({}), "501");
  EXPECT_EQ(Arquivo({}), "502");
}

TEST_F(HomologacaoTest, TheThreeLevelsReadBack) {
  const std::string id = Arquivo();
  TResponsavelHmlgo r(db.Sessao());
  r.CarregarTodos();
  ASSERT_TRUE(r.LocalizarIdentificador(id));
  EXPECT_EQ(r.Inscricao, CnpjA);
  EXPECT_EQ(r.RazaoSocial, "ESCRITORIO CENTRAL");
  EXPECT_EQ(r.DataRetorno, D(15, 3, 2024));
  EXPECT_EQ(r.Estado, "1");
  EXPECT_EQ(r.DescricaoMensagem, "ARQUIVO PROCESSADO");

  TEmpresaHmlgo& e = r.Empresas();
  EXPECT_EQ(e.QuantidadeRegistros(), 2);
  ASSERT_TRUE(e.LocalizarLinha(id, 5));
  EXPECT_EQ(e.IdentificadorGuia, 12345678901234567);
  EXPECT_FALSE(e.LocalizarLinha(id, 3));

  TEmpregadoHmlgo& t = e.Trabalhadores();
  EXPECT_EQ(t.QuantidadeRegistros(), 2);
  EXPECT_EQ(t.LinhaEmpresa, 5);
  EXPECT_EQ(t.CodigoEmpregado, 99999999999);  // eleven digits kept
  EXPECT_EQ(t.ChaveIdentificacao, "12345678901234567890123");
  EXPECT_FALSE(t.LocalizarLinha(-1));
}

TEST_F(HomologacaoTest, AnEmptyIdentifierIsNotLookedFor) {
  Arquivo();
  TResponsavelHmlgo r(db.Sessao());
  r.CarregarTodos();
  const std::string atual = r.Identificador;
  EXPECT_FALSE(r.LocalizarIdentificador(""));
  EXPECT_EQ(r.Identificador, atual);
}

// An employer stored without a line keeps NULL there and is still found with
// its workers.
TEST_F(HomologacaoTest, AnEmployerWithoutLineKeepsItsWorkers) {
  const std::string id = Arquivo({0});
  EXPECT_EQ(db.Contar("ZQMTBG20_EMPRESA_HMLGO WHERE NU_LINHA_ARQUIVO_EMPRESA IS NULL"), 1);
  TEmpregadoHmlgo t(db.Sessao());
  t.CarregarPorEmpresa(id, 0);
  EXPECT_EQ(t.QuantidadeRegistros(), 2);
  TEmpresaHmlgo e(db.Sessao());
  e.Identificador = id;
  EXPECT_TRUE(e.ExcluirLinha(0));
  EXPECT_EQ(Contar("ZQMTBG21_EMPREGADO_HMLGO", id), 0);
}

TEST_F(HomologacaoTest, DeletingAFileTakesItsEmployersAndWorkersOnly) {
  const std::string a = Arquivo(), b = Arquivo();
  TResponsavelHmlgo r(db.Sessao());
  EXPECT_TRUE(r.Excluir(a));
  for (const char* tabela : {"ZQMTBG19_RESPONSAVEL_HMLGO", "ZQMTBG20_EMPRESA_HMLGO", "ZQMTBG21_EMPREGADO_HMLGO"}) {
    SCOPED_TRACE(tabela);
    EXPECT_EQ(Contar(tabela, a), 0);
    EXPECT_GT(Contar(tabela, b), 0);
  }
  EXPECT_FALSE(r.Excluir(a));
}

TEST_F(HomologacaoTest, DeletingAnEmployerLineTakesItsWorkersOnly) {
  const std::string id = Arquivo();
  TEmpresaHmlgo e(db.Sessao());
  e.Identificador = id;
  EXPECT_TRUE(e.ExcluirLinha(2));
  EXPECT_EQ(Contar("ZQMTBG20_EMPRESA_HMLGO", id), 1);
  EXPECT_EQ(db.Contar("ZQMTBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPRESA = 2"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPRESA = 5"), 2);
}

// Inside the caller's transaction a delete that fails undoes its own
// statements and is raised, so that the caller rolls back.
TEST_F(HomologacaoTest, AFailedDeleteIsRaisedWithTheDatabaseCode) {
  const std::string id = Arquivo();
  db.Executar("CREATE EXCEPTION E_HMLGO 'recusado'");
  db.Executar("CREATE TRIGGER T_HMLGO FOR ZQMTBG19_RESPONSAVEL_HMLGO BEFORE DELETE AS BEGIN EXCEPTION E_HMLGO; END");
  db.Sessao().IniciarTransacao();
  TResponsavelHmlgo r(db.Sessao());
  EXPECT_THROW(r.Excluir(id), EBancoDados);
  EXPECT_EQ(r.CodigoErro, "0144");
  ASSERT_TRUE(db.Sessao().EmTransacao());
  db.Sessao().DesfazerTransacao();
  EXPECT_EQ(Contar("ZQMTBG21_EMPREGADO_HMLGO", id), 4);
}
