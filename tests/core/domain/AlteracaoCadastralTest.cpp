// Cadastral changes of a link: insert, update and the narrowing deletes, the name
// comparison, the existence question, and the user's decision on a pending name
// change (adopt the bank's name or confirm the registered one).
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/AlteracaoCadastral.h"
#include "domain/Trabalhador.h"
#include "persistence/ENegocio.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

const TChaveVinculo kVinculoA = Chave(CnpjA, PisA, 1, D(2, 1, 2000));
const TChaveVinculo kOutroVinculoA = Chave(CnpjA, PisB, 1, D(3, 4, 2005));
const TChaveVinculo kVinculoB = Chave(CnpjB, PisA, 1, D(2, 1, 2000));
// A link of category 2 without an admission date (stored as NULL).
const TChaveVinculo kSemAdmissao = Chave(CnpjA, PisC, 2, DataNula);

class AlteracaoCadastralTest : public ::testing::Test {
 protected:
  AlteracaoCadastralTest() : db(NomeTesteAtual()) {}

  // A change row written straight into the table.
  void Inserir(const TChaveVinculo& c, int tipo, const std::string& conteudo, const std::string& confirmacao,
               int64_t empregadoBanco) {
    db.Executar(std::string("INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (") + ColunasChave() +
                ", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPRESA_TORVI_ALT_CADASTRAL, "
                "NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES (" +
                ValoresChave(c) + ", " + std::to_string(tipo) + ", " + TUtilitarios::SQLTexto(conteudo) + ", " +
                TUtilitarios::SQLTexto(confirmacao) + ", 777, " + std::to_string(empregadoBanco) + ")");
  }

  int Linhas(const TChaveVinculo& c, const std::string& filtro = {}) {
    return db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL WHERE " + c.Condicao() + (filtro.empty() ? "" : " AND " + filtro));
  }

  // An object describing a change of a link.
  std::unique_ptr<TAlteracaoCadastral> Alteracao(const TChaveVinculo& c, const std::string& conteudo = "JOSE SILVA",
                                                 const std::string& empregadoBanco = "888") {
    auto a = std::make_unique<TAlteracaoCadastral>(db.Sessao());
    a->DefinirChave(c);
    a->TipoAlteracao = "406";
    a->ConteudoAnterior = conteudo;
    a->Confirmacao = "N";
    a->EmpresaBanco = "777";
    a->EmpregadoBanco = empregadoBanco;
    return a;
  }

  TBancoTeste db;
};

}  // namespace

TEST_F(AlteracaoCadastralTest, InsertsAndLoadsByTheLink) {
  auto a = Alteracao(kVinculoA);
  ASSERT_TRUE(a->Incluir());
  TAlteracaoCadastral lida(db.Sessao());
  ASSERT_TRUE(lida.CarregarPorVinculo(kVinculoA));
  EXPECT_EQ(lida.TipoInscricao, "1");
  EXPECT_EQ(lida.Inscricao, std::to_string(CnpjA));
  EXPECT_EQ(lida.Pis, std::to_string(PisA));
  EXPECT_EQ(lida.Categoria, "1");
  EXPECT_EQ(lida.DataAdmissao, D(2, 1, 2000));
  EXPECT_EQ(lida.TipoAlteracao, "406");
  EXPECT_EQ(lida.ConteudoAnterior, "JOSE SILVA");
  EXPECT_EQ(lida.Confirmacao, "N");
  EXPECT_EQ(lida.EmpresaBanco, "777");
  EXPECT_EQ(lida.EmpregadoBanco, "888");
  EXPECT_EQ(lida.Chave(), kVinculoA);

  // The same link, type and bank worker number again: the unique key refuses it,
  // answered as false, not raised.
  EXPECT_FALSE(a->Incluir());
  EXPECT_EQ(Linhas(kVinculoA), 1);
  EXPECT_TRUE(a->CodigoErro.empty());
}

TEST_F(AlteracaoCadastralTest, LinkWithoutAnAdmissionDate) {
  auto a = Alteracao(kSemAdmissao);
  ASSERT_TRUE(a->Incluir());
  EXPECT_EQ(db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL WHERE DT_ADMISSAO_VINCULO IS NULL"), 1);
  TAlteracaoCadastral lida(db.Sessao());
  ASSERT_TRUE(lida.CarregarPorVinculo(kSemAdmissao));
  EXPECT_EQ(lida.DataAdmissao, DataNula);

  // The update and the question find the row although its date is NULL.
  a->ConteudoAnterior = "OUTRO NOME";
  ASSERT_TRUE(a->Alterar());
  EXPECT_EQ(Linhas(kSemAdmissao, "DE_CONTEUDO_ANTERIOR = 'OUTRO NOME'"), 1);
  EXPECT_TRUE(a->ExisteAlteracaoNome());
}

// Key texts are written as numbers: text that is not one cannot leave its
// literal; the insert fails on the required key and writes nothing.
TEST_F(AlteracaoCadastralTest, TextThatIsNotANumberNeverEntersTheStatement) {
  auto a = Alteracao(kVinculoA);
  a->Pis = "1) ; DELETE FROM ZQMTBG03_EMPREGADO --";
  EXPECT_FALSE(a->Incluir());
  EXPECT_EQ(db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL"), 0);
  Inserir(kVinculoA, 406, "JOSE SILVA", "N", 888);
  a = Alteracao(kVinculoA, "OUTRO");
  a->EmpregadoBanco = "888 OR 1 = 1";
  EXPECT_TRUE(a->Alterar());
  EXPECT_EQ(Linhas(kVinculoA, "DE_CONTEUDO_ANTERIOR = 'JOSE SILVA'"), 1);
}

TEST_F(AlteracaoCadastralTest, UpdateChangesOnlyTheRowOfTheSameTypeAndBankNumber) {
  Inserir(kVinculoA, 406, "NOME UM", "S", 888);
  Inserir(kVinculoA, 406, "NOME DOIS", "N", 999);
  Inserir(kVinculoB, 406, "NOME UM", "S", 888);
  auto a = Alteracao(kVinculoA, "NOME NOVO", "888");
  a->EmpresaBanco = "555";
  ASSERT_TRUE(a->Alterar());
  EXPECT_EQ(Linhas(kVinculoA,
                   "NU_EMPREGADO_TORVI_ALT_CDSTL = 888 AND DE_CONTEUDO_ANTERIOR = 'NOME NOVO' AND "
                   "IC_CONFIRMACAO = 'N' AND NU_EMPRESA_TORVI_ALT_CADASTRAL = 555"),
            1);
  EXPECT_EQ(Linhas(kVinculoA, "DE_CONTEUDO_ANTERIOR = 'NOME DOIS'"), 1);
  EXPECT_EQ(Linhas(kVinculoB, "DE_CONTEUDO_ANTERIOR = 'NOME UM' AND IC_CONFIRMACAO = 'S'"), 1);
}

TEST_F(AlteracaoCadastralTest, DeletesByTheFilledKeys) {
  auto preparar = [&] {
    db.Executar("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL");
    Inserir(kVinculoA, 406, "A", "N", 1);
    Inserir(kVinculoA, 407, "A", "N", 1);
    Inserir(kOutroVinculoA, 406, "B", "N", 2);
    Inserir(kVinculoB, 406, "C", "N", 3);
  };
  // Type and inscription only: every change of that employer.
  preparar();
  TAlteracaoCadastral a(db.Sessao());
  a.TipoInscricao = "1";
  a.Inscricao = std::to_string(CnpjA);
  ASSERT_TRUE(a.Excluir(false));
  EXPECT_EQ(db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL"), 1);
  EXPECT_EQ(Linhas(kVinculoB), 1);

  // The five key values and type 406: only that link's name changes.
  preparar();
  auto b = Alteracao(kVinculoA);
  ASSERT_TRUE(b->Excluir(false));
  EXPECT_EQ(Linhas(kVinculoA), 1);
  EXPECT_EQ(Linhas(kVinculoA, "NU_TIPO_ALTERACAO = 407"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL"), 3);

  // No employer given: nothing is deleted (not every employer's rows).
  preparar();
  TAlteracaoCadastral vazia(db.Sessao());
  EXPECT_TRUE(vazia.Excluir(false));
  EXPECT_EQ(db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL"), 4);

  // todas: every row.
  EXPECT_TRUE(vazia.Excluir(true));
  EXPECT_EQ(db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL"), 0);
}

TEST_F(AlteracaoCadastralTest, SameNameRegardlessOfCase) {
  InserirTrabalhador(db, PisA, "JOÃO DA SILVA");
  TAlteracaoCadastral a(db.Sessao());
  struct Caso {
    const char* nome;
    int64_t pis;
    bool mesmo;
  };
  const Caso casos[] = {
      {"JOÃO DA SILVA", PisA, true},
      {"joão da silva", PisA, true},
      {"João da Silva ", PisA, true},
      {"JOAO DA SILVA", PisA, false},
      {"JOÃO SILVA", PisA, false},
      {"", PisA, false},
      {"", PisB, true},  // a PIS without a worker row compares with an empty name
      {"JOSE", PisB, false},
  };
  for (const auto& c : casos) EXPECT_EQ(a.MesmoNome(c.nome, c.pis), c.mesmo) << c.nome << " / " << c.pis;
}

TEST_F(AlteracaoCadastralTest, NameChangeExistsWhetherPendingOrConfirmed) {
  auto a = Alteracao(kVinculoA, "X", "");
  EXPECT_FALSE(a->ExisteAlteracaoNome());
  Inserir(kVinculoA, 407, "X", "N", 888);  // another type does not count
  EXPECT_FALSE(a->ExisteAlteracaoNome());
  Inserir(kVinculoA, 406, "X", "S", 888);  // confirmed
  EXPECT_TRUE(a->ExisteAlteracaoNome());
  a->EmpregadoBanco = "888";
  EXPECT_TRUE(a->ExisteAlteracaoNome());
  a->EmpregadoBanco = "999";  // narrowed to another bank worker number
  EXPECT_FALSE(a->ExisteAlteracaoNome());
  EXPECT_FALSE(Alteracao(kOutroVinculoA, "X", "")->ExisteAlteracaoNome());
}

class ConfirmarTest : public AlteracaoCadastralTest {
 protected:
  void SetUp() override {
    InserirTrabalhador(db, PisA, "JOSE DA SILVA");
    InserirConta(db, kVinculoA, 888, 100);  // carries the name "JOSE DA SILVA"
    InserirConta(db, kVinculoA, 999, 100);
    db.Executar("UPDATE ZQMTBG10_CONTA_EMPREGADO_VELK SET NO_EMPREGADO = 'JOSE SILVA' WHERE NU_EMPREGADO_TORVI = 999");
    Inserir(kVinculoA, 406, "JOSE SILVA", "N", 999);
    Inserir(kVinculoA, 406, "J DA SILVA", "N", 777);
    Inserir(kVinculoB, 406, "JOSE SILVA", "N", 999);  // the same worker at another employer
  }
};

TEST_F(ConfirmarTest, AdoptingTheBanksNameRenamesTheWorkerAndDeletesTheLinksChanges) {
  TAlteracaoCadastral a(db.Sessao());
  a.Confirmar(TChaveVinculo(1, CnpjA, PisA, 1, kVinculoA.DataAdmissao()), 'N', "JOSE SILVA");
  EXPECT_EQ(
      Texto(db, "SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(PisA), "NO_EMPREGADO"),
      "JOSE SILVA");
  EXPECT_EQ(Linhas(kVinculoA), 0);
  EXPECT_EQ(Linhas(kVinculoB), 1);
}

TEST_F(ConfirmarTest, KeepingTheNameConfirmsTheAccountsChangeAndDeletesTheOtherPendingOnes) {
  TAlteracaoCadastral a(db.Sessao());
  a.Confirmar(TChaveVinculo(1, CnpjA, PisA, 1, kVinculoA.DataAdmissao()), 'S', "JOSE SILVA");
  EXPECT_EQ(
      Texto(db, "SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(PisA), "NO_EMPREGADO"),
      "JOSE DA SILVA");
  EXPECT_EQ(Linhas(kVinculoA), 1);
  EXPECT_EQ(Linhas(kVinculoA, "NU_EMPREGADO_TORVI_ALT_CDSTL = 999 AND IC_CONFIRMACAO = 'S'"), 1);
  EXPECT_EQ(Linhas(kVinculoB, "IC_CONFIRMACAO = 'N'"), 1);
}

TEST_F(ConfirmarTest, ABlankNameIsNotAdopted) {
  TAlteracaoCadastral a(db.Sessao());
  EXPECT_THROW(a.Confirmar(TChaveVinculo(1, CnpjA, PisA, 1, kVinculoA.DataAdmissao()), 'N', "  "), ENegocio);
  EXPECT_EQ(
      Texto(db, "SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(PisA), "NO_EMPREGADO"),
      "JOSE DA SILVA");
  EXPECT_EQ(Linhas(kVinculoA), 2);
}

TEST_F(AlteracaoCadastralTest, WorkerIsLoadedByThePis) {
  InserirEmpresa(db, 1, CnpjA, "E");
  InserirTrabalhador(db, PisA, "MARIA SOUZA");
  InserirVinculo(db, kVinculoA);
  auto a = Alteracao(kVinculoA);
  EXPECT_EQ(a->Trabalhador().Nome, "MARIA SOUZA");
  // Without related loads the worker comes empty (the main window checks a name on it).
  TAlteracaoCadastral vazia(db.Sessao());
  vazia.Pis = std::to_string(PisA);
  vazia.CarregaRelacionados = false;
  EXPECT_TRUE(vazia.Trabalhador().Nome.empty());
  EXPECT_TRUE(vazia.Trabalhador().Pis.empty());
}
