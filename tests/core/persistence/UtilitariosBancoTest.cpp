// The utilities' operations that read the database or reach the user: message
// catalogue and message port, SQL values round-tripped through the engine,
// business days, pro-rata window, system version, choice lists, grid search,
// configured folders.
#include <gtest/gtest.h>

#include <fstream>

#include "domain/EdicaoIndices.h"
#include "persistence/ENegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/DatasTeste.h"
#include "support/MensageiroRoteiro.h"

using namespace tuvo;
using U = TUtilitarios;
namespace fs = std::filesystem;

namespace {

using tuvo::teste::D;

// Makes sure a reference table exists in the test copy and is empty.
void TabelaVazia(teste::TBancoTeste& db, const std::string& tabela, const std::string& colunas) {
  // Asks the engine's catalogue of relations whether the table exists. When it does not, the table
  // is created with the given columns; otherwise its rows are deleted, so either way the test
  // starts from an empty table.
  auto r =
      db.Sessao().AbrirConsulta("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + tabela + "'");
  if (r->Campo("N").AsInteger() == 0)
    db.Executar("CREATE TABLE " + tabela + " (" + colunas + ")");
  else
    db.Executar("DELETE FROM " + tabela);
}

void GravarMensagem(teste::TBancoTeste& db, int numero, const std::string& texto) {
  // UPDATE OR INSERT matching on the number writes the row whether or not it already exists, so
  // SetUp can run on a copy that has it; SQLTexto quotes the text.
  db.Executar("UPDATE OR INSERT INTO ZQMTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (" +
              std::to_string(numero) + ", " + U::SQLTexto(texto) + ") MATCHING (NU_MENSAGEM)");
}

class UtilitariosBancoTest : public ::testing::Test {
 protected:
  // The utilities are built over the test session and the scripted message port, whose recorded
  // messages the tests read back through Ultima and Mensagens.
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    util = std::make_unique<U>(db->Sessao(), roteiro);
    // Message 224 carries two & placeholders that the parameter tests fill.
    GravarMensagem(*db, 224, "Texto & e &");
    GravarMensagem(*db, 82, "Mensagem oitenta e dois");
    GravarMensagem(*db, 92, "Registro não encontrado");
    GravarMensagem(*db, 50, "Informe a data");
    GravarMensagem(*db, 51, "Data inválida");
    // Removing 9999 keeps it a number the catalogue lacks, for the missing-message tests.
    db->Executar("DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9999");
  }

  std::unique_ptr<teste::TBancoTeste> db;
  teste::TMensageiroRoteiro roteiro;
  // Declared last, util is destroyed first, before the message port and the database it was built
  // on.
  std::unique_ptr<U> util;
};

}  // namespace

// ---------------------------------------------------------------- messages

TEST_F(UtilitariosBancoTest, ASixCharacterCodeIsShownInFrontAndAFourCharacterOneIsNot) {
  struct Caso {
    std::string codigo;
    std::vector<std::string> parametros;
    std::string texto;
  };
  // Six characters show the code in front as "FE0224 - "; four do not. Parameters fill each & from
  // left to right, surplus ones are dropped and missing ones leave the &. With X&Y then Z, the
  // first & becomes X&Y, giving "Texto X&Y e &", and the next & found is the one just inserted,
  // giving "Texto XZY e &".
  const Caso casos[] = {
      {"FE0224", {}, "FE0224 - Texto & e &"},  {"0224", {}, "Texto & e &"},
      {"82", {}, "Mensagem oitenta e dois"},   {"FE0224", {"A", "B"}, "FE0224 - Texto A e B"},
      {"0224", {"A"}, "Texto A e &"},          {"0224", {"A", "B", "C"}, "Texto A e B"},
      {"0224", {"X&Y", "Z"}, "Texto XZY e &"},  // a parameter holding "&" is hit by the next one
  };
  for (const auto& c : casos) {
    util->ExibirMensagem(c.codigo, ui::TipoMensagem::Aviso, 0, "", ui::BotaoSim, c.parametros, ui::BotoesOK);
    EXPECT_EQ(roteiro.Ultima().texto, c.texto) << c.codigo;
    EXPECT_EQ(roteiro.Ultima().tipo, ui::TipoMensagem::Aviso);
    // Aviso is shown under the title Atenção.
    EXPECT_EQ(roteiro.Ultima().titulo, "Atenção");
  }
}

TEST_F(UtilitariosBancoTest, AConfirmationWithNoAsDefaultAnswers7) {
  // No answer is queued on the port here, and the result is the No given as default.
  const int r =
      util->ExibirMensagemSimples("FE0224", ui::TipoMensagem::Confirmacao, 0, "", ui::BotaoNao, ui::BotoesSimNao);
  EXPECT_EQ(r, ui::ResultadoNao);
  const auto& p = roteiro.Ultima();
  EXPECT_EQ(p.titulo, "Confirma");
  // BotoesSimNao is 3, the same value the second call passes as a literal.
  EXPECT_EQ(p.botoes, 3u);
  EXPECT_EQ(ui::BotaoPadraoEfetivo(p), ui::BotaoNao);
  EXPECT_STREQ(ui::LegendaBotao(ui::BotaoPadraoEfetivo(p)), "&Não");

  // A queued Sim is returned even though No is the default.
  roteiro.Responder(ui::ResultadoSim);
  EXPECT_EQ(util->ExibirMensagemSimples("0224", ui::TipoMensagem::Confirmacao, 0, "", ui::BotaoNao, 3),
            ui::ResultadoSim);
}

TEST_F(UtilitariosBancoTest, AGivenTextNeedsNoCatalogue) {
  // A given text skips the catalogue, so the absent 9999 raises nothing; & is still filled and the
  // help context 7 reaches the port.
  util->ExibirMensagem("9999", ui::TipoMensagem::Informacao, 7, "Texto livre &", ui::BotaoOK, {"X"}, ui::BotoesOK);
  EXPECT_EQ(roteiro.Ultima().texto, "Texto livre X");
  EXPECT_EQ(roteiro.Ultima().tipo, ui::TipoMensagem::Informacao);
  EXPECT_EQ(roteiro.Ultima().contextoAjuda, 7);
}

TEST_F(UtilitariosBancoTest, AMissingMessageBecomesAnError) {
  // A missing number is shown as "Mensagem não encontrada - " plus the code, as an Erro titled
  // Erro whatever type was asked. The statement-like code is shown as given, and row 224 still
  // being there afterwards shows it did not run.
  const std::pair<std::string, std::string> casos[] = {
      {"9999", "Mensagem não encontrada - 9999"},
      {"FE9999", "Mensagem não encontrada - FE9999"},
      {"FE999", "Mensagem não encontrada - FE0999"},   // a short code is shown padded
      {"FEAB12", "Mensagem não encontrada - FEAB12"},  // never reaches the statement
      {"FEA12", "Mensagem não encontrada - FEA12"},    // a three-character prefix is no prefix
      {"1; DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA",
       "Mensagem não encontrada - 1; DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA"},
  };
  for (const auto& [codigo, texto] : casos) {
    util->ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
    EXPECT_EQ(roteiro.Ultima().texto, texto);
    EXPECT_EQ(roteiro.Ultima().tipo, ui::TipoMensagem::Erro);
    EXPECT_EQ(roteiro.Ultima().titulo, "Erro");
  }
  EXPECT_EQ(db->Contar("ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 224"), 1);
}

// A number shown with one code in several situations: each context reads its own
// row of ZQMTBT13_MENSAGEM_CONTEXTO, and whatever has no row of its own reads the
// rule's text, prefix and parameters handled the same way.
TEST_F(UtilitariosBancoTest, TheContextChoosesTheTextAndFallsBackToTheRulesWithoutARowOfItsOwn) {
  // Writes one context row, keyed by the number and the code CodigoContexto gives for the context.
  auto contexto = [&](int numero, ContextoMensagem c, const std::string& texto) {
    db->Executar("INSERT INTO ZQMTBT13_MENSAGEM_CONTEXTO (NU_MENSAGEM, CO_CONTEXTO, DE_MENSAGEM) VALUES (" +
                 std::to_string(numero) + ", " + U::SQLTexto(U::CodigoContexto(c)) + ", " + U::SQLTexto(texto) + ")");
  };
  // After these two deletes, 9103 exists only as a context row, and 9101 to 9103 carry no context
  // rows from earlier runs.
  db->Executar("DELETE FROM ZQMTBT13_MENSAGEM_CONTEXTO WHERE NU_MENSAGEM BETWEEN 9101 AND 9103");
  db->Executar("DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9103");
  GravarMensagem(*db, 9101, "Regra: &");
  GravarMensagem(*db, 9102, "Outra regra");
  contexto(9101, ContextoMensagem::Envelope, "Envelope: &");
  contexto(9101, ContextoMensagem::AssinaturaRecibo, "Assinatura");
  contexto(9103, ContextoMensagem::Envelope, "Sem linha na regra");

  using C = ContextoMensagem;
  struct Caso {
    std::string codigo;
    C contexto;
    std::vector<std::string> parametros;
    std::string esperado;
    ui::TipoMensagem tipo = ui::TipoMensagem::Aviso;
  };
  // The prefix goes in front for six-character codes as with plain messages, and & is filled only
  // when parameters are given, so FE9101 under RegraNegocio keeps "Regra: &".
  const Caso casos[] = {
      {"9101", C::RegraNegocio, {"x"}, "Regra: x"},
      {"9101", C::Envelope, {"x"}, "Envelope: x"},
      {"AE9101", C::Envelope, {"salvo"}, "AE9101 - Envelope: salvo"},
      {"FE9101", C::AssinaturaRecibo, {}, "FE9101 - Assinatura"},
      {"FE9101", C::RegraNegocio, {}, "FE9101 - Regra: &"},
      {"9101", C::TotalSimulacao, {"x"}, "Regra: x"},       // the number has no row for this context
      {"009102", C::Envelope, {}, "009102 - Outra regra"},  // nor any context row at all
      // A context row does not make a number the catalogue lacks known.
      {"9103", C::Envelope, {}, "Mensagem não encontrada - 9103", ui::TipoMensagem::Erro},
      {"FEAB12", C::Envelope, {}, "Mensagem não encontrada - FEAB12", ui::TipoMensagem::Erro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo + " em " + U::CodigoContexto(c.contexto));
    // MontarMensagem returns the text and the type as a pair; only the pair is checked here.
    const auto [texto, tipo] = util->MontarMensagem(c.codigo, c.contexto, ui::TipoMensagem::Aviso, "", c.parametros);
    EXPECT_EQ(texto, c.esperado);
    EXPECT_EQ(tipo, c.tipo);
  }

  // The old entry points are the rule's context; a given text still wins.
  EXPECT_EQ(util->MontarMensagem("9101", ui::TipoMensagem::Aviso, "", {"x"}).first, "Regra: x");
  EXPECT_EQ(util->MontarMensagem("9101", C::Envelope, ui::TipoMensagem::Aviso, "Livre", {}).first, "Livre");
  // The same number through ExibirMensagemSimples with the Envelope context and no parameters, so
  // the & stays.
  util->ExibirMensagemSimples("FE9101", C::Envelope, ui::TipoMensagem::Erro);
  EXPECT_EQ(roteiro.Ultima().texto, "FE9101 - Envelope: &");
  EXPECT_EQ(roteiro.Ultima().tipo, ui::TipoMensagem::Erro);
}

TEST_F(UtilitariosBancoTest, ABlankCodeRaisesENegocio) {
  try {
    // The code is trimmed before it is checked, so two spaces are reported as '' and nothing
    // reaches the port.
    util->ExibirMensagemSimples("  ");
    FAIL() << "esperava ENegocio";
  } catch (const ENegocio& e) {
    EXPECT_STREQ(e.what(), "Código de mensagem inválida: ''");
  }
  EXPECT_TRUE(roteiro.Mensagens().empty());
}

TEST(UtilitariosMensagens, ADatabaseFailureShowsTheAccessError) {
  // A session that never connected makes the catalogue lookup fail; the failure is shown as an
  // access error of type Erro instead of escaping.
  TIbxUtils semConexao;
  teste::TMensageiroRoteiro roteiro;
  U util(semConexao, roteiro);
  util.ExibirMensagemSimples("FE0224", ui::TipoMensagem::Informacao);
  EXPECT_EQ(roteiro.Ultima().texto, "Não foi possível acessar a base de dados");
  EXPECT_EQ(roteiro.Ultima().tipo, ui::TipoMensagem::Erro);
}

TEST(UtilitariosMensagens, WithoutAMessagePortShowingAMessageIsAProgrammingError) {
  TIbxUtils semConexao;
  // Built without a port, the utilities raise logic_error even when the text is given and no
  // lookup is needed.
  U util(semConexao);
  EXPECT_THROW(util.ExibirMensagemSimples("0224", ui::TipoMensagem::Aviso, 0, "texto"), std::logic_error);
}

TEST_F(UtilitariosBancoTest, CompletionMessageBySituation) {
  // Situations 0, 1 and 2 read messages 78, 1 and 68; situation 3 shows nothing, as the count of
  // three below proves. The prefix 10 and the padded number make the six-character codes 100078,
  // 100001 and 100068, which are shown in front.
  GravarMensagem(*db, 78, "Incluído");
  GravarMensagem(*db, 1, "Alterado");
  GravarMensagem(*db, 68, "Excluído");
  util->MensagemConclusao("10", 0);
  util->MensagemConclusao("10", 1);
  util->MensagemConclusao("10", 2);
  util->MensagemConclusao("10", 3);
  ASSERT_EQ(roteiro.Mensagens().size(), 3u);
  EXPECT_EQ(roteiro.Mensagens()[0].texto, "100078 - Incluído");
  EXPECT_EQ(roteiro.Mensagens()[1].texto, "100001 - Alterado");
  EXPECT_EQ(roteiro.Mensagens()[2].texto, "100068 - Excluído");
  for (const auto& m : roteiro.Mensagens()) {
    EXPECT_EQ(m.tipo, ui::TipoMensagem::Informacao);
    EXPECT_EQ(m.botoes, ui::BotoesOK);
  }
}

TEST_F(UtilitariosBancoTest, ChecksATypedDate) {
  struct Caso {
    std::string texto;
    std::string codigoVazia;
    bool aceita;
    std::string mensagem;  // empty: none shown
  };
  // Arguments are the text, the prefix FE, the code for an empty date and 0051 for an invalid one.
  // A blank mask reports FE0050 and an impossible or partly typed date FE0051, while the empty
  // string with an empty code and the all-zero date are accepted without a message.
  const Caso casos[] = {
      {"15/03/2024", "0050", true, ""},
      {"31/02/2024", "0050", false, "FE0051 - Data inválida"},
      {"12/03/20", "0050", false, "FE0051 - Data inválida"},  // partly typed
      {"  /  /    ", "0050", false, "FE0050 - Informe a data"},
      {"", "", true, ""},
      {"00/00/0000", "0050", true, ""},
  };
  for (const auto& c : casos) {
    // Cleared per case, so each count of messages is that case's own.
    roteiro.Limpar();
    EXPECT_EQ(util->ValidarDataDigitada(c.texto, "FE", c.codigoVazia, "0051"), c.aceita) << c.texto;
    if (c.mensagem.empty()) {
      EXPECT_TRUE(roteiro.Mensagens().empty()) << c.texto;
    } else {
      ASSERT_EQ(roteiro.Mensagens().size(), 1u) << c.texto;
      EXPECT_EQ(roteiro.Ultima().texto, c.mensagem);
      EXPECT_EQ(roteiro.Ultima().tipo, ui::TipoMensagem::Erro);
    }
  }
}

// ------------------------------------------------- values through the engine

TEST_F(UtilitariosBancoTest, TextsReadBackUnchangedFromTheDatabase) {
  const int antes = db->Contar("ZQMTBT13_MENSAGEM_SISTEMA");
  // Quotes, a statement-like text, accented letters, colons and a backslash must all come back
  // exactly as written through SQLTexto.
  const std::string textos[] = {
      "JOANA D'ARC",
      "''",
      "a'b'c",
      "x' OR '1'='1",
      "'); DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA; --",
      "ação d'água",
      "dois:pontos :p",
      "barra \\ invertida",
  };
  int numero = 9500;
  for (const auto& t : textos) {
    db->Executar("INSERT INTO ZQMTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (" + U::SQLInteiro(numero) +
                 ", " + U::SQLTexto(t) + ")");
    auto r = db->Sessao().AbrirConsulta("SELECT DE_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = " +
                                        U::SQLInteiro(numero));
    EXPECT_EQ(r->Campo("DE_MENSAGEM").AsString(), t);
    ++numero;
  }
  // The count grows by exactly the number of texts, so no text ran as a statement of its own.
  EXPECT_EQ(db->Contar("ZQMTBT13_MENSAGEM_SISTEMA"), antes + static_cast<int>(std::size(textos)));
}

TEST_F(UtilitariosBancoTest, DatesAndAmountsReadBackFromTheDatabase) {
  // The moment is 15/03/2024 10:20:30.123. The second argument of SQLData asks for the date alone
  // and the third keeps the milliseconds: without it the timestamp reads back as 10:20:30.000.
  // DataNula in the date-only form reads back as NULL.
  const TDataHora momento = D(15, 3, 2024) + datas::CodificarHora(10, 20, 30, 123);
  auto r = db->Sessao().AbrirConsulta("SELECT CAST(" + U::SQLData(momento, true) + " AS DATE) AS SO_DATA, CAST(" +
                                      U::SQLData(momento) + " AS TIMESTAMP) AS SEM_MS, CAST(" +
                                      U::SQLData(momento, false, true) + " AS TIMESTAMP) AS COM_MS, CAST(" +
                                      U::SQLData(DataNula, true) + " AS DATE) AS NULA, " + U::SQLValor(1234.5) +
                                      " AS VALOR, " + U::SQLNumero(0.125) + " AS FATOR FROM RDB$DATABASE");
  EXPECT_EQ(r->Campo("SO_DATA").AsData(), D(15, 3, 2024));
  EXPECT_EQ(datas::Formatar("dd/mm/yyyy hh:nn:ss.zzz", r->Campo("SEM_MS").AsDateTime()), "15/03/2024 10:20:30.000");
  EXPECT_EQ(datas::Formatar("dd/mm/yyyy hh:nn:ss.zzz", r->Campo("COM_MS").AsDateTime()), "15/03/2024 10:20:30.123");
  EXPECT_TRUE(r->Campo("NULA").IsNull());
  // 1234.5 and 0.125 are exact binary fractions, so they survive the round trip unchanged.
  EXPECT_DOUBLE_EQ(r->Campo("VALOR").AsFloat(), 1234.5);
  EXPECT_DOUBLE_EQ(r->Campo("FATOR").AsFloat(), 0.125);
}

TEST_F(UtilitariosBancoTest, ServerDateTimeAndIdentifier) {
  // With false the server value has no time part. The full value must lie within 1.0 of the local
  // clock, which is one day in these values, where a whole day is 1.
  const TDataHora completa = util->DataHoraBanco(true);
  const TDataHora soData = util->DataHoraBanco(false);
  EXPECT_EQ(soData, datas::SoData(soData));
  EXPECT_NEAR(completa, datas::Agora(), 1.0);
  EXPECT_LE(soData, completa);

  // The identifier is 30 digits whose last 13 are zeros.
  const std::string id = util->GerarIdentificador("");
  ASSERT_EQ(id.size(), 30u);
  EXPECT_TRUE(U::SoDigitos(id));
  EXPECT_EQ(id.substr(17), std::string(13, '0'));
}

// ----------------------------------------------------- index-table helpers

TEST_F(UtilitariosBancoTest, IsBusinessDayReadsTheTable) {
  // The table is made empty and given one date. A time of day on that date still counts; the next
  // day and DataNula do not.
  TabelaVazia(*db, "ZQMTBT15_DIA_UTIL", "DT_UTIL DATE NOT NULL");
  db->Executar("INSERT INTO ZQMTBT15_DIA_UTIL (DT_UTIL) VALUES ('2024-03-15')");
  EXPECT_TRUE(util->EhDiaUtil(D(15, 3, 2024)));
  EXPECT_TRUE(util->EhDiaUtil(D(15, 3, 2024) + 0.5));
  EXPECT_FALSE(util->EhDiaUtil(D(16, 3, 2024)));
  EXPECT_FALSE(util->EhDiaUtil(DataNula));
}

class ProrataTest : public UtilitariosBancoTest {
 protected:
  void SetUp() override {
    UtilitariosBancoTest::SetUp();
    // Each prorata test starts from an empty index table. The session's EditalProrata is saved
    // because the tests change it, and TearDown puts it back.
    TabelaVazia(*db, "ZQMTBT18_INDICE_PRORATA",
                "DT_EDITAL_PRORATA DATE, DT_RECOLHIMENTO_PRORATA DATE, IN_ATRASO_MES DOUBLE PRECISION, "
                "IN_ATRASO_1_MES DOUBLE PRECISION, IN_ATRASO_2_MESES DOUBLE PRECISION");
    editalAnterior = db->Sessao().Datas().EditalProrata;
  }
  void TearDown() override { db->Sessao().Datas().EditalProrata = editalAnterior; }
  // Adds a payment date under a fixed edition date.
  void Recolhimento(const std::string& data) {
    db->Executar(
        "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES "
        "('2024-03-01', '" +
        data + "')");
  }
  TDataHora editalAnterior = DataNula;
};

TEST_F(ProrataTest, AnEmptyTableUsesTheEditionMonth) {
  // With no rows the range runs from day 10 of the edition month to day 9 of the next: 15/03/2024
  // gives 10/03/2024 to 09/04/2024, and 05/12/2023 crosses the year into 09/01/2024. The first
  // form joins the dates with "à"; the second wraps them in "(entre ... e ...)".
  db->Sessao().Datas().EditalProrata = D(15, 3, 2024);
  EXPECT_EQ(TEdicaoIndices::FaixaProrata(db->Sessao(), true), "10/03/2024 à 09/04/2024");
  EXPECT_EQ(TEdicaoIndices::FaixaProrata(db->Sessao(), false), "(entre 10/03/2024 e 09/04/2024)");
  db->Sessao().Datas().EditalProrata = D(5, 12, 2023);
  EXPECT_EQ(TEdicaoIndices::FaixaProrata(db->Sessao(), true), "10/12/2023 à 09/01/2024");
  db->Sessao().Datas().EditalProrata = DataNula;
  // A null edition gives zeroed dates, and neither the day-19 check nor the window then accepts
  // anything.
  EXPECT_EQ(TEdicaoIndices::FaixaProrata(db->Sessao(), true), "00/00/0000 à 00/00/0000");
  EXPECT_FALSE(TEdicaoIndices::ProrataAposDia19(db->Sessao()));
  EXPECT_FALSE(TEdicaoIndices::DentroFaixaProrata(db->Sessao(), D(15, 3, 2024)));
}

TEST_F(ProrataTest, TheRangeComesFromTheEarliestAndLatestDates) {
  // The rows are not in date order, and the range is still the earliest to the latest payment
  // date.
  Recolhimento("2024-03-15");
  Recolhimento("2024-04-09");
  Recolhimento("2024-03-10");
  EXPECT_EQ(TEdicaoIndices::FaixaProrata(db->Sessao(), true), "10/03/2024 à 09/04/2024");
  EXPECT_EQ(TEdicaoIndices::FaixaProrata(db->Sessao(), false), "(entre 10/03/2024 e 09/04/2024)");
  EXPECT_FALSE(TEdicaoIndices::ProrataAposDia19(db->Sessao()));
  // A latest date on day 20 turns the day-19 check true; day 9 did not.
  Recolhimento("2024-04-20");
  EXPECT_TRUE(TEdicaoIndices::ProrataAposDia19(db->Sessao()));
}

TEST_F(ProrataTest, TheWindowIsThePeriodShown) {
  Recolhimento("2024-03-15");
  Recolhimento("2024-04-09");
  // The window holds both ends and the whole last day: 09/04 plus 0.99 is in, 10/04 is out, and
  // the day before the first date is out.
  const std::pair<TDataHora, bool> casos[] = {
      {D(14, 3, 2024), false}, {D(15, 3, 2024), true},       {D(30, 3, 2024), true},
      {D(10, 4, 2024), false}, {D(9, 4, 2024) + 0.99, true}, {DataNula, false},
  };
  for (const auto& [d, esperado] : casos) EXPECT_EQ(TEdicaoIndices::DentroFaixaProrata(db->Sessao(), d), esperado) << d;
  EXPECT_EQ(TEdicaoIndices::FaixaProrata(db->Sessao(), true), "15/03/2024 à 09/04/2024");
}

TEST_F(ProrataTest, WithoutAnEditionTheWindowComesFromTheEditionMonth) {
  // With the table empty, the window is the edition-month range, 10/03 to 09/04 inclusive.
  db->Sessao().Datas().EditalProrata = D(15, 3, 2024);
  EXPECT_TRUE(TEdicaoIndices::DentroFaixaProrata(db->Sessao(), D(10, 3, 2024)));
  EXPECT_TRUE(TEdicaoIndices::DentroFaixaProrata(db->Sessao(), D(9, 4, 2024)));
  EXPECT_FALSE(TEdicaoIndices::DentroFaixaProrata(db->Sessao(), D(10, 4, 2024)));
  db->Sessao().Datas().EditalProrata = DataNula;
}

TEST_F(UtilitariosBancoTest, TheSystemVersionIsTheOneWithTheLatestDate) {
  TabelaVazia(*db, "ZQMTBT22_PARAMETRO_SISTEMA", "CO_VERSAO_SISTEMA VARCHAR(20), DT_VERSAO_SISTEMA DATE");
  // An empty table gives an empty version.
  EXPECT_EQ(util->VersaoSistema(true), "");
  db->Executar(
      "INSERT INTO ZQMTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('1.0.0', '2023-01-01')");
  db->Executar(
      "INSERT INTO ZQMTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES (' 1.2.0 ', '2024-03-15')");
  db->Executar(
      "INSERT INTO ZQMTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('1.1.0', '2023-06-01')");
  db->Executar("INSERT INTO ZQMTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('9.9.9', NULL)");
  // The row with the latest date wins and the NULL-dated row is passed over. " 1.2.0 " comes back
  // as "1.2.0 ", with the leading space gone and the trailing one kept, so the dated form shows
  // two spaces before the dash.
  EXPECT_EQ(util->VersaoSistema(false), "1.2.0 ");
  EXPECT_EQ(util->VersaoSistema(true), "1.2.0  - 15/03/2024");
}

// ------------------------------------------------------------ choice lists

class ListaTest : public UtilitariosBancoTest {
 protected:
  // Three texts for the list tests, one padded with spaces and one in lower case, to show trimming
  // and ordering.
  void SetUp() override {
    UtilitariosBancoTest::SetUp();
    db->Executar("DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM BETWEEN 9001 AND 9009");
    GravarMensagem(*db, 9001, " Beta ");
    GravarMensagem(*db, 9002, "alfa");
    GravarMensagem(*db, 9003, "Gama");
  }
  // The second column, the number, becomes each entry's tag.
  static std::string Sql(int ate) {
    return "SELECT DE_MENSAGEM, NU_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM BETWEEN 9001 AND " +
           std::to_string(ate);
  }
  static std::vector<std::string> Textos(const TListaEscolha& l) {
    std::vector<std::string> r;
    for (const auto& i : l.itens) r.push_back(i.texto);
    return r;
  }
};

TEST_F(ListaTest, EntriesTrimmedSortedAndTagged) {
  // Entries are trimmed and ordered without regard to case, alfa before Beta, each tagged with its
  // number; several entries leave nothing selected.
  const TListaEscolha l = util->PreencherLista("cmbTeste", Sql(9003), false, false);
  ASSERT_EQ(l.itens.size(), 3u);
  EXPECT_EQ(l.itens[0], (TItemLista{"alfa", 9002}));
  EXPECT_EQ(l.itens[1], (TItemLista{"Beta", 9001}));
  EXPECT_EQ(l.itens[2], (TItemLista{"Gama", 9003}));
  EXPECT_EQ(l.selecionado, -1);

  // The list named cmbCBO keeps the texts untrimmed and unsorted.
  const TListaEscolha cbo = util->PreencherLista("cmbCBO", Sql(9003), false, false);
  EXPECT_EQ(Textos(cbo), (std::vector<std::string>{" Beta ", "alfa", "Gama"}));
}

TEST_F(ListaTest, EmptyEntryAllEntryAndSelection) {
  struct Caso {
    int ate;
    bool vazio;
    bool todos;
    std::vector<std::string> textos;
    int selecionado;
  };
  const Caso casos[] = {
      {9003, true, false, {"", "alfa", "Beta", "Gama"}, -1},
      {9003, false, true, {"Todos", "alfa", "Beta", "Gama"}, -1},
      {9003, true, true, {"Todos", "", "alfa", "Beta", "Gama"}, -1},
      {9001, false, true, {"Beta"}, 0},  // one entry: no "Todos", selected
      {9001, true, false, {"", "Beta"}, -1},
      {9000, true, true, {}, -1},
  };
  for (const auto& c : casos) {
    const TListaEscolha l = util->PreencherLista("cmbTeste", Sql(c.ate), c.vazio, c.todos);
    EXPECT_EQ(Textos(l), c.textos) << c.ate << c.vazio << c.todos;
    EXPECT_EQ(l.selecionado, c.selecionado);
  }
  // A query with one column gives entries with no tag.
  const TListaEscolha semTag = util->PreencherLista(
      "cmbTeste", "SELECT DE_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9002", false, false);
  ASSERT_EQ(semTag.itens.size(), 1u);
  EXPECT_FALSE(semTag.itens[0].tag.has_value());
}

TEST_F(ListaTest, ListWithLeadingZeros) {
  GravarMensagem(*db, 9004, "7");
  GravarMensagem(*db, 9005, "12");
  GravarMensagem(*db, 9006, "3");
  // Texts are padded with zeros to four digits, and the list comes out in numeric order, 3 before
  // 12.
  const TListaEscolha l = util->PreencherListaZeros(
      "cmbTeste", "SELECT DE_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM BETWEEN 9004 AND 9006", 4);
  EXPECT_EQ(Textos(l), (std::vector<std::string>{"0003", "0007", "0012"}));
}

// ------------------------------------------------------------- grid search

namespace {

// Three rows and four columns, built without the database. Row 1's inscription has 13 digits, so a
// leading zero in the criterion still has to match it.
PResultado Grade() {
  auto r = std::make_unique<TResultado>(std::vector<TColuna>{{"NU_INSCRICAO", TipoColuna::Inteiro},
                                                             {"NO_RAZAO_SOCIAL", TipoColuna::Texto},
                                                             {"NO_EMPREGADO", TipoColuna::Texto},
                                                             {"NU_PIS", TipoColuna::Inteiro}});
  r->AcrescentarLinha(
      {int64_t{11222333000181}, std::string("EMPRESA A LTDA"), std::string("JOSE DA SILVA"), int64_t{12345678901}});
  r->AcrescentarLinha(
      {int64_t{1234567000195}, std::string("Comércio B"), std::string("MARIA SOUZA"), int64_t{10987654321}});
  r->AcrescentarLinha(
      {int64_t{11444777000161}, std::string("INDÚSTRIA C"), std::string("JOÃO SOUZA"), int64_t{12312312312}});
  return r;
}

}  // namespace

TEST_F(UtilitariosBancoTest, LocatesInTheGridByCriterion) {
  struct Caso {
    std::string criterio;
    bool parcial;
    int linha;  // -1: not found
  };
  // A criterion is a tag, a dash and a value, and the tag picks the column. Numbers compare as
  // numbers, so 01234567000195 finds row 1, and letter case is ignored, accented letters included.
  // With partial search, SOUZA finds row 1 although the grid sits on row 2, so the search starts
  // from the top.
  const Caso casos[] = {
      {"INSCRICAO-1234567000195", false, 1},
      {"INSCRICAO-01234567000195", false, 1},
      {"RAZAO-COMÉRCIO B", false, 1},
      {"RAZAO-indústria c", false, 2},
      {"RAZAO-LTDA", true, 0},
      {"RAZAO-LTDA", false, -1},
      {"NOME-SOUZA", true, 1},
      {"NOME-joão souza", false, 2},
      {"PIS/PASEP-12312312312", false, 2},
      {"PIS/PASEP-123", true, -1},  // numbers are always compared whole
  };
  for (const auto& c : casos) {
    auto grade = Grade();
    // Placing the grid on row 2 before each search shows where a failed search leaves it.
    grade->IrPara(2);
    roteiro.Limpar();
    const bool achou = util->LocalizarNaGrade(*grade, "ZU", c.parcial, c.criterio);
    EXPECT_EQ(achou, c.linha >= 0) << c.criterio;
    if (achou) {
      EXPECT_EQ(grade->Posicao(), c.linha) << c.criterio;
      EXPECT_TRUE(roteiro.Mensagens().empty());
    } else {
      EXPECT_EQ(grade->Posicao(), 2) << c.criterio;  // back on the row it was on
      ASSERT_EQ(roteiro.Mensagens().size(), 1u);
      // A failed search shows message 92 under the prefix passed, as Informacao.
      EXPECT_EQ(roteiro.Ultima().texto, "ZU0092 - Registro não encontrado");
      EXPECT_EQ(roteiro.Ultima().tipo, ui::TipoMensagem::Informacao);
    }
  }
}

TEST_F(UtilitariosBancoTest, LocatingInTheGridWithAnUnknownTagRaises) {
  auto grade = Grade();
  try {
    // A tag none of the columns answers to raises ENegocio with this exact text.
    util->LocalizarNaGrade(*grade, "ZU", false, "PROTOCOLO-123");
    FAIL() << "esperava ENegocio";
  } catch (const ENegocio& e) {
    EXPECT_STREQ(e.what(), "Campo não localizado na Coleção.");
  }
}

// ------------------------------------------------------- folders and files

TEST(PastasConfiguradas, SectionOfTheConfigurationFile) {
  const fs::path programa = teste::PastaTeste(teste::NomeTesteAtual());
  fs::create_directories(programa / "Indices");
  fs::create_directories(programa / "Outros");
  const std::string p = programa.string();
  // Without a configuration file, each key gets the program folder.
  EXPECT_EQ(U::PastasConfiguradas(programa, "Ambiente\\", {"Caminho"}), std::vector<std::string>{p});  // no file

  // The file is written with CRLF line ends, a line before any section, a lower-case section
  // header and spaces around one "=".
  std::ofstream(programa / "MELQ.ini") << "LOGSQL=N\r\n"
                                       << "[ambiente]\r\n"
                                       << "Caminho = " << (programa / "Indices").string() << "\r\n"
                                       << "Inexistente=" << (programa / "nao_existe").string() << "\r\n"
                                       << "[Outra]\r\n"
                                       << "Falta=" << (programa / "Outros").string() << "\r\n";
  // Section and key names match without regard to case, and a trailing backslash on the section
  // name does not stop the match. A folder that does not exist and a key found only in another
  // section both fall back to the program folder.
  EXPECT_EQ(U::PastasConfiguradas(programa, "Ambiente\\", {"CAMINHO", "Inexistente", "Falta"}),
            (std::vector<std::string>{(programa / "Indices").string(), p, p}));
  EXPECT_EQ(U::PastasConfiguradas(programa, "Outra", {"Falta"}),
            std::vector<std::string>{(programa / "Outros").string()});
  // A section missing from the file also gives the program folder.
  EXPECT_EQ(U::PastasConfiguradas(programa, "Sem Secao", {"Caminho"}), std::vector<std::string>{p});
}

TEST(LimparPasta, DeletesFilesAndKeepsSubfolders) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual());
  std::ofstream(pasta / "a.txt") << "a";
  std::ofstream(pasta / "sem_extensao") << "b";
  fs::create_directories(pasta / "sub");
  std::ofstream(pasta / "sub" / "c.txt") << "c";
  // Files go whether or not they have an extension; the subfolder and the file inside it stay.
  U::LimparPasta(pasta);
  EXPECT_FALSE(fs::exists(pasta / "a.txt"));
  EXPECT_FALSE(fs::exists(pasta / "sem_extensao"));
  EXPECT_TRUE(fs::exists(pasta / "sub" / "c.txt"));
  // A folder that does not exist raises nothing.
  EXPECT_NO_THROW(U::LimparPasta(pasta / "nao_existe"));
}
