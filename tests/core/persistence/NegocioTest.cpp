// The business-object base: navigation over the current result set, the calls
// it makes to Limpar and CarregarCampos, misuse without a set and the "0144"
// convention, shown through a small business class over the message catalogue.
#include <gtest/gtest.h>

#include <functional>

#include "persistence/IbxUtils.h"
#include "persistence/Negocio.h"
#include "support/BancoTeste.h"

using namespace tuvo;

namespace {

// A minimal business class, written the way every domain class is.
class TMensagemTeste : public TNegocio {
 public:
  // Calling Inicializar here sets SelectCampos and SelectTabelas before any query is built. The
  // test over a never-connected session shows that this step needs no database.
  explicit TMensagemTeste(TIbxUtils& sessao) : TNegocio(sessao) { Inicializar(); }

  // Resets the loaded values and the error code, and sets the two parts that SelectCompleto joins,
  // so each reload starts from the same state.
  void Inicializar() override {
    CodigoErro.clear();
    Numero = 0;
    Texto.clear();
    SelectCampos = "SELECT NU_MENSAGEM AS NUMERO, DE_MENSAGEM AS TEXTO";
    SelectTabelas = "FROM ZQMTBT13_MENSAGEM_SISTEMA";
  }
  // Only counts calls, so the tests can see when the base clears: once before a new set is taken,
  // and once when Primeiro finds an empty set.
  void Limpar() override { ++limpezas; }
  // The base part runs first. Then the current row is read through the aliases NUMERO and TEXTO
  // from SelectCampos, and cargas counts each fill so the tests can tell a row was loaded.
  void CarregarCampos() override {
    TNegocio::CarregarCampos();
    ++cargas;
    Numero = Campo("NUMERO").AsInteger();
    Texto = Campo("TEXTO").AsString();
  }

  // Loads the messages of a range, ordered by number; true when one was found.
  bool CarregarFaixa(int de, int ate) {
    // Clearing the code first keeps an earlier 0144 from outliving a load that works.
    CodigoErro.clear();
    // True only when the statement ran and found a row: the range 9100 to 9200 runs without error
    // and still answers false.
    return CarregarSQL(SelectCompleto("WHERE NU_MENSAGEM BETWEEN " + std::to_string(de) + " AND " +
                                      std::to_string(ate) + " ORDER BY NU_MENSAGEM")) &&
           TemRegistro();
  }
  // Passes the failure mode on: Responder leaves false and code 0144, while Relancar sets the same
  // code and throws EBancoDados, as the 0144 test shows.
  bool CarregarQualquer(const std::string& sql, FalhaBanco falha = FalhaBanco::Responder) {
    CodigoErro.clear();
    return CarregarSQL(sql, falha);
  }
  bool Apagar(int numero) {
    CodigoErro.clear();
    // The table named does not exist, so this statement always fails and ProtegerBanco turns that
    // into false with code 0144.
    return ProtegerBanco(
        [&] { Sessao().ExecutarSQL("DELETE FROM TABELA_INEXISTENTE WHERE N = " + std::to_string(numero)); });
  }
  using TNegocio::FalhaBanco;
  using TNegocio::SelectCompleto;

  int Numero = 0;
  std::string Texto;
  int limpezas = 0;
  int cargas = 0;
};

// Each test opens a copy named after itself. Deleting 9001 to 9010 before inserting makes the
// three rows the only ones in that range, whatever an earlier run left.
class NegocioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    db->Executar("DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM BETWEEN 9001 AND 9010");
    db->Executar("INSERT INTO ZQMTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (9001, 'um')");
    db->Executar("INSERT INTO ZQMTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (9002, 'dois')");
    db->Executar("INSERT INTO ZQMTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (9003, 'tres')");
  }
  std::unique_ptr<teste::TBancoTeste> db;
};

}  // namespace

TEST(NegocioWithoutData, ConstructionInitialisesAndTurnsRelatedLoadsOn) {
  TIbxUtils sessao;  // never connected: construction must not touch the database
  TMensagemTeste m(sessao);
  EXPECT_TRUE(m.CarregaRelacionados);
  EXPECT_TRUE(m.CodigoErro.empty());
  EXPECT_EQ(m.SelectCompleto("WHERE 1 = 1"),
            "SELECT NU_MENSAGEM AS NUMERO, DE_MENSAGEM AS TEXTO FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE 1 = 1");
  EXPECT_FALSE(m.TemDados());
  EXPECT_FALSE(m.TemRegistro());
}

TEST(NegocioWithoutData, OperationsThatNeedTheSetRaiseENegocio) {
  TIbxUtils sessao;
  TMensagemTeste m(sessao);
  // Every operation here reads the current set; each is paired with its name so a missing
  // exception says which one.
  const std::vector<std::pair<const char*, std::function<void()>>> operacoes = {
      {"Dados", [&] { m.Dados(); }},
      {"Campo", [&] { m.Campo("NUMERO"); }},
      {"ExisteCampo", [&] { m.ExisteCampo("NUMERO"); }},
      {"Primeiro", [&] { m.Primeiro(); }},
      {"Proximo", [&] { m.Proximo(); }},
      {"Fim", [&] { m.Fim(); }},
      {"QuantidadeRegistros", [&] { m.QuantidadeRegistros(); }},
      {"Localizar", [&] { m.Localizar("NUMERO", "1"); }},
  };
  for (const auto& [nome, op] : operacoes) {
    try {
      op();
      ADD_FAILURE() << nome << " não levantou ENegocio";
    } catch (const ENegocio& e) {
      EXPECT_STREQ(e.what(), "DataSet não inicializado") << nome;
    }
  }
  // Misuse raises before anything is cleared.
  EXPECT_EQ(m.limpezas, 0);
}

TEST_F(NegocioTest, LoadFillsTheFieldsFromTheFirstRowAndWalksTheSet) {
  TMensagemTeste m(db->Sessao());
  ASSERT_TRUE(m.CarregarFaixa(9001, 9003));
  EXPECT_EQ(m.QuantidadeRegistros(), 3);
  EXPECT_EQ(m.Numero, 9001);
  EXPECT_EQ(m.Texto, "um");
  EXPECT_TRUE(m.ExisteCampo("TEXTO"));
  EXPECT_FALSE(m.ExisteCampo("SOMA"));

  std::vector<int> vistos;
  // Primeiro loads the first row and each Proximo loads the next, so Numero follows the cursor.
  for (m.Primeiro(); !m.Fim(); m.Proximo()) vistos.push_back(m.Numero);
  EXPECT_EQ(vistos, (std::vector<int>{9001, 9002, 9003}));
}

TEST_F(NegocioTest, LocatingInTheMiddleFillsFromTheRowFound) {
  TMensagemTeste m(db->Sessao());
  ASSERT_TRUE(m.CarregarFaixa(9001, 9003));
  // Localizar moves the set to the row whose TEXTO equals the value and fills the fields from it.
  ASSERT_TRUE(m.Localizar("TEXTO", "dois"));
  EXPECT_EQ(m.Numero, 9002);
  EXPECT_EQ(m.Texto, "dois");
  // The row is current for the set too: the next row is the third.
  m.Proximo();
  EXPECT_EQ(m.Numero, 9003);
}

TEST_F(NegocioTest, LocateIsCaseSensitiveAndMovesNothingWhenNotFound) {
  TMensagemTeste m(db->Sessao());
  ASSERT_TRUE(m.CarregarFaixa(9001, 9003));
  ASSERT_TRUE(m.Localizar("NUMERO", "9003"));
  // Snapshot of the fills, so a failed search can be shown to load nothing.
  const int cargas = m.cargas;
  // An upper-case value and a prefix both miss: the match is exact and case-sensitive.
  EXPECT_FALSE(m.Localizar("TEXTO", "DOIS"));
  EXPECT_FALSE(m.Localizar("TEXTO", "do"));
  EXPECT_EQ(m.Numero, 9003);
  EXPECT_EQ(m.cargas, cargas);
}

TEST_F(NegocioTest, FirstOnAnEmptySetOnlyClears) {
  TMensagemTeste m(db->Sessao());
  EXPECT_FALSE(m.CarregarFaixa(9100, 9200));  // ran, but found nothing
  EXPECT_TRUE(m.CodigoErro.empty());
  EXPECT_TRUE(m.TemDados());
  EXPECT_EQ(m.cargas, 0);
  const int limpezas = m.limpezas;
  // On an empty set Primeiro calls Limpar once and never CarregarCampos, so Numero keeps the 0
  // from Inicializar.
  m.Primeiro();
  EXPECT_EQ(m.limpezas, limpezas + 1);
  EXPECT_EQ(m.cargas, 0);
  EXPECT_EQ(m.Numero, 0);
  EXPECT_TRUE(m.Fim());
  EXPECT_EQ(m.QuantidadeRegistros(), 0);
}

TEST_F(NegocioTest, SettingTheDataClearsBeforeSwitchingSets) {
  TMensagemTeste m(db->Sessao());
  ASSERT_TRUE(m.CarregarFaixa(9001, 9003));
  const int limpezas = m.limpezas;
  // DefinirDados calls Limpar exactly once before adopting the new set.
  m.DefinirDados(db->Sessao().AbrirConsulta("SELECT 7 AS NUMERO, 'sete' AS TEXTO FROM RDB$DATABASE"));
  EXPECT_EQ(m.limpezas, limpezas + 1);
  EXPECT_EQ(m.QuantidadeRegistros(), 1);
  EXPECT_EQ(m.Campo("TEXTO").AsString(), "sete");
  // A null set leaves the object without data, so Dados raises ENegocio again.
  m.DefinirDados(nullptr);
  EXPECT_FALSE(m.TemDados());
  EXPECT_THROW(m.Dados(), ENegocio);
}

TEST_F(NegocioTest, ADatabaseErrorInTheLoadBecomesCode0144) {
  TMensagemTeste m(db->Sessao());
  ASSERT_TRUE(m.CarregarFaixa(9001, 9003));
  // Responder is the default: the failure gives false and code 0144 and leaves the three-row set
  // current.
  EXPECT_FALSE(m.CarregarQualquer("SELECT X FROM TABELA_INEXISTENTE"));
  EXPECT_EQ(m.CodigoErro, "0144");
  // The set that was current stays.
  EXPECT_EQ(m.QuantidadeRegistros(), 3);

  EXPECT_THROW(m.CarregarQualquer("SELECT X FROM TABELA_INEXISTENTE", TMensagemTeste::FalhaBanco::Relancar),
               EBancoDados);
  EXPECT_EQ(m.CodigoErro, "0144");

  EXPECT_TRUE(
      m.CarregarQualquer("SELECT NU_MENSAGEM AS NUMERO, DE_MENSAGEM AS TEXTO FROM ZQMTBT13_MENSAGEM_SISTEMA "
                         "WHERE NU_MENSAGEM = 9002"));
  // A successful load clears the code left by the failures above.
  EXPECT_TRUE(m.CodigoErro.empty());
  EXPECT_EQ(m.Texto, "dois");
}

TEST_F(NegocioTest, GuardingTheDatabaseTurnsAFailureIntoACode) {
  TMensagemTeste m(db->Sessao());
  EXPECT_FALSE(m.Apagar(1));
  EXPECT_EQ(m.CodigoErro, "0144");
}
