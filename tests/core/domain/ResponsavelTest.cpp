// The responsible party: contact check, load, and the save that moves the
// responsible role between rows ("R", "A", "E") and updates the open movement,
// as one unit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/domain/Cenario.h"
#include "domain/Responsavel.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

struct CasoContato {
  const char* contato;
  const char* codigo;
};

class ContatoResponsavel : public ::testing::TestWithParam<CasoContato> {};

TEST_P(ContatoResponsavel, NameOfLettersWithoutRepeats) {
  TIbxUtils sessao;
  TResponsavel r(sessao);
  r.Contato = GetParam().contato;
  EXPECT_EQ(r.ValidarContato(), std::string(GetParam().codigo).empty()) << GetParam().contato;
  EXPECT_EQ(r.CodigoErro, GetParam().codigo);
}

// "MARIA SOUZA" and a mixed-case name with trailing spaces pass. An empty name, a digit, two
// spaces inside the name and the accented "É" give "0097"; three A's in a row give "0177".
INSTANTIATE_TEST_SUITE_P(Cases, ContatoResponsavel,
                         ::testing::Values(CasoContato{"MARIA SOUZA", ""}, CasoContato{"Maria Souza  ", ""},
                                           CasoContato{"", "0097"}, CasoContato{"MARIA 2", "0097"},
                                           CasoContato{"MARIA  SOUZA", "0097"}, CasoContato{"ISAAAC", "0177"},
                                           CasoContato{"JOSÉ", "0097"}));

class ResponsavelTest : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};

  // Fills every field of a responsible; the inscription is zero-padded to 14 digits, so CeiA reads
  // back as "00123456789010".
  void Preencher(TResponsavel& r, int tipo, int64_t inscricao, const std::string& nome) {
    r.TipoInscricao = tipo;
    r.Inscricao = TUtilitarios::CompletarZeros(std::to_string(inscricao), 14);
    r.RazaoSocial = nome;
    r.Endereco().Logradouro = "RUA DAS FLORES 100";
    r.Endereco().Bairro = "CENTRO";
    r.Endereco().CEP = "70040010";
    r.Endereco().Localidade = "BRASILIA";
    r.Endereco().UF = "DF";
    r.DDD = "61";
    r.Telefone = "32345678";
    r.Contato = "MARIA SOUZA";
    r.Email = "maria@contabil.com";
  }
  // State of the company row with this type and inscription, or "<nenhuma linha>" when no row
  // matches.
  std::string Estado(int tipo, int64_t inscricao) {
    return Texto(db,
                 "SELECT IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
                     " AND NU_INSCRICAO = " + std::to_string(inscricao),
                 "IC_ESTADO_EMPRESA");
  }
  // The opening row's type and inscription joined by "-", as "1-" followed by the CNPJ.
  std::string InscricaoAbertura() {
    return Texto(db, "SELECT NU_TIPO_INSO_EMPRA || '-' || NU_INSCRICAO AS K FROM ZQMTBG01_ABERTURA_RECOLHIMENTO", "K");
  }
  void AbrirMovimento(int tipo, int64_t inscricao) {
    db.Executar("INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (" +
                std::to_string(tipo) + ", " + std::to_string(inscricao) + ", '2024-04-10')");
  }
};

TEST_F(ResponsavelTest, SavingWithoutAResponsibleInsertsInStateR) {
  TResponsavel r(db.Sessao());
  Preencher(r, 2, CeiA, "ESCRITORIO D'AVILA");
  // With no responsible stored, the save inserts this one in state "R" and leaves no transaction
  // open.
  ASSERT_TRUE(r.Gravar()) << r.CodigoErro;
  EXPECT_EQ(r.Estado, "R");

  TResponsavel lido(db.Sessao());
  ASSERT_TRUE(lido.CarregarResponsavel());
  ASSERT_TRUE(lido.TemRegistro());
  EXPECT_EQ(lido.RazaoSocial, "ESCRITORIO D'AVILA");
  EXPECT_EQ(lido.Inscricao, "00123456789010");
  EXPECT_EQ(lido.Contato, "MARIA SOUZA");
  EXPECT_EQ(lido.Email, "maria@contabil.com");
  EXPECT_EQ(lido.Estado, "R");
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

TEST_F(ResponsavelTest, ANewResponsibleDeletesThePreviousOneThatWasOnlyResponsible) {
  InserirEmpresa(db, 1, CnpjA, "R", "ANTIGO");
  AbrirMovimento(1, CnpjA);
  TResponsavel r(db.Sessao());
  Preencher(r, 1, CnpjB, "NOVO");
  // The old "R" row is deleted, the new inscription is stored as "R", and the open movement now
  // points at it.
  ASSERT_TRUE(r.Gravar());
  EXPECT_EQ(Estado(1, CnpjA), "<nenhuma linha>");
  EXPECT_EQ(Estado(1, CnpjB), "R");
  EXPECT_EQ(InscricaoAbertura(), "1-" + std::to_string(CnpjB));
}

TEST_F(ResponsavelTest, ANewResponsibleLeavesThePreviousOneAsAnEmployer) {
  InserirEmpresa(db, 1, CnpjA, "A", "ANTIGO");
  TResponsavel r(db.Sessao());
  Preencher(r, 1, CnpjB, "NOVO");
  // An old responsible in "A" is also an employer, so it stays, as "E".
  ASSERT_TRUE(r.Gravar());
  EXPECT_EQ(Estado(1, CnpjA), "E");
  EXPECT_EQ(Estado(1, CnpjB), "R");
}

TEST_F(ResponsavelTest, AnEmployerBecomingTheResponsibleTurnsA) {
  InserirEmpresa(db, 1, CnpjA, "R", "ANTIGO");
  InserirEmpresa(db, 1, CnpjB, "E", "LOJA");
  AbrirMovimento(1, CnpjA);
  TResponsavel r(db.Sessao());
  Preencher(r, 1, CnpjB, "LOJA E ESCRITORIO");
  // The employer row itself becomes the responsible, in "A", taking the new name and contact; the
  // old "R" row is deleted and the opening moves to CnpjB.
  ASSERT_TRUE(r.Gravar());
  EXPECT_EQ(Estado(1, CnpjA), "<nenhuma linha>");
  EXPECT_EQ(Estado(1, CnpjB), "A");
  EXPECT_EQ(r.Estado, "A");
  EXPECT_EQ(InscricaoAbertura(), "1-" + std::to_string(CnpjB));
  EXPECT_EQ(Texto(db, "SELECT NO_CONTATO FROM ZQMTBG02_EMPRESA", "NO_CONTATO"), "MARIA SOUZA");
  EXPECT_EQ(Texto(db, "SELECT NO_RAZAO_SOCIAL FROM ZQMTBG02_EMPRESA", "NO_RAZAO_SOCIAL"), "LOJA E ESCRITORIO");
}

TEST_F(ResponsavelTest, TheSameResponsibleOnlyUpdatesTheFields) {
  InserirEmpresa(db, 1, CnpjA, "A", "ANTIGO");
  TResponsavel r(db.Sessao());
  Preencher(r, 1, CnpjA, "NOME NOVO");
  // Saving the inscription that is already responsible keeps state "A" and one row, changing only
  // the fields.
  ASSERT_TRUE(r.Gravar());
  EXPECT_EQ(Estado(1, CnpjA), "A");
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
  EXPECT_EQ(Texto(db, "SELECT NO_RAZAO_SOCIAL FROM ZQMTBG02_EMPRESA", "NO_RAZAO_SOCIAL"), "NOME NOVO");
}

// The save used to leave two responsible rows behind when a later statement
// failed; now it is undone as a whole.
TEST_F(ResponsavelTest, ASaveFailingHalfwayLeavesNothingAndGives0144) {
  InserirEmpresa(db, 1, CnpjA, "R", "ANTIGO");
  db.Executar("DROP TABLE ZQMTBG01_ABERTURA_RECOLHIMENTO");  // fails after the insert
  TResponsavel r(db.Sessao());
  Preencher(r, 1, CnpjB, "NOVO");
  // The insert made before the failing statement is undone too: one row, still "R", and no
  // transaction open.
  EXPECT_FALSE(r.Gravar());
  EXPECT_EQ(r.CodigoErro, "0144");
  EXPECT_FALSE(db.Sessao().EmTransacao());
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
  EXPECT_EQ(Estado(1, CnpjA), "R");
}

TEST_F(ResponsavelTest, SavingInsideTheCallersTransaction) {
  InserirEmpresa(db, 1, CnpjA, "A", "ANTIGO");
  db.Sessao().IniciarTransacao();
  TResponsavel r(db.Sessao());
  Preencher(r, 1, CnpjB, "NOVO");
  // The caller opened the transaction, so the save neither commits nor ends it, and the caller's
  // rollback undoes all of it.
  ASSERT_TRUE(r.Gravar());
  ASSERT_TRUE(db.Sessao().EmTransacao());  // the caller commits or rolls back
  db.Sessao().DesfazerTransacao();
  EXPECT_EQ(Estado(1, CnpjA), "A");
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);

  // A failure inside the caller's transaction undoes only the save's statements.
  db.Executar("DROP TABLE ZQMTBG01_ABERTURA_RECOLHIMENTO");
  db.Sessao().IniciarTransacao();
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET NO_BAIRRO = 'DO CHAMADOR'");
  // The save fails on the dropped table; the caller's update made before it survives the commit,
  // while the save's own changes do not.
  EXPECT_FALSE(r.Gravar());
  EXPECT_EQ(r.CodigoErro, "0144");
  ASSERT_TRUE(db.Sessao().EmTransacao());
  db.Sessao().ConfirmarTransacao();
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
  EXPECT_EQ(Estado(1, CnpjA), "A");
  EXPECT_EQ(Texto(db, "SELECT NO_BAIRRO FROM ZQMTBG02_EMPRESA", "NO_BAIRRO"), "DO CHAMADOR");
}

TEST_F(ResponsavelTest, SavingTheOpeningInsertsOrUpdatesTheOnlyRow) {
  TResponsavel r(db.Sessao());
  Preencher(r, 1, CnpjA, "RESP");
  r.DataPagamento = D(10, 4, 2024);
  // The first save inserts the only opening row; its date reads back as dd/mm/yyyy.
  ASSERT_TRUE(r.GravarAbertura());
  EXPECT_EQ(Texto(db, "SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO", "DT_PAGAMENTO"), "10/04/2024");
  Preencher(r, 2, CeiA, "RESP");
  r.DataPagamento = D(15, 5, 2024);
  // The second save, with another inscription and date, updates that same row instead of adding
  // one.
  ASSERT_TRUE(r.GravarAbertura());
  EXPECT_EQ(db.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_EQ(Texto(db, "SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO", "DT_PAGAMENTO"), "15/05/2024");
  EXPECT_EQ(InscricaoAbertura(), "2-" + std::to_string(CeiA));
}

// Another copy of the program on the same database, through a session of its own.
std::unique_ptr<TIbxUtils> OutraCopiaResponsavel(TBancoTeste& db) {
  // A separate session connected to the same database file, owned by the returned pointer.
  auto s = std::make_unique<TIbxUtils>();
  s->CaminhoBanco = db.Arquivo().string();
  s->Conectar();
  return s;
}

TEST_F(ResponsavelTest, TheDatabaseKeepsOneResponsibleAndOneOpening) {
  InserirEmpresa(db, 1, CnpjA, "R", "RESP");
  AbrirMovimento(1, CnpjA);
  // Each statement would add a second responsible ("A" while "R" exists) or a second opening, and
  // each must fail as a repeated key.
  for (const std::string sql :
       {"INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) VALUES (1, 7, 'A')",
        "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, 7, "
        "'2024-04-11')"}) {
    SCOPED_TRACE(sql);
    try {
      db.Executar(sql);
      // Reached only if the insert went through.
      ADD_FAILURE() << "a second row was stored";
    } catch (const EBancoDados& e) {
      EXPECT_TRUE(e.ChaveRepetida()) << e.what();
    }
  }
  // Employers are as many as ever.
  InserirEmpresa(db, 1, CnpjB, "E", "LOJA");
  InserirEmpresa(db, 2, CeiA, "E", "OBRA");
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 3);
}

// A save that changes nothing writes nothing, so that another copy of the
// program holding the rows (loading a file of the same responsible) is not
// waited for.
TEST_F(ResponsavelTest, AnUnchangedResponsibleAndOpeningAreNotWritten) {
  TResponsavel r(db.Sessao());
  Preencher(r, 1, CnpjA, "RESP");
  r.DataPagamento = D(10, 4, 2024);
  ASSERT_TRUE(r.Gravar());
  ASSERT_TRUE(r.GravarAbertura());
  auto outra = OutraCopiaResponsavel(db);
  outra->IniciarTransacao();
  // The other session's open transaction updates both rows without changing them, so it holds them
  // until it ends.
  outra->ExecutarSQL("UPDATE ZQMTBG02_EMPRESA SET NO_BAIRRO = NO_BAIRRO");
  outra->ExecutarSQL("UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = DT_PAGAMENTO");
  // Bounds how long this session waits for the other before giving up.
  db.Sessao().EsperaMaxima = std::chrono::milliseconds(1500);
  // Nothing changed since the first save, so both saves pass without waiting on the other session.
  EXPECT_TRUE(r.Gravar()) << r.CodigoErro;
  EXPECT_TRUE(r.GravarAbertura()) << r.CodigoErro;
  // A change must wait for the other copy, and gives up after the bound.
  r.DataPagamento = D(11, 4, 2024);
  // A new date needs a write, which waits up to the bound and fails with "0144", flagged as a
  // concurrency error.
  EXPECT_FALSE(r.GravarAbertura());
  EXPECT_EQ(r.CodigoErro, "0144");
  EXPECT_TRUE(db.Sessao().UltimoErroConcorrencia());
  outra->DesfazerTransacao();
  // Once the other session has rolled back, the same save goes through and stores 11/04/2024.
  EXPECT_TRUE(r.GravarAbertura()) << r.CodigoErro;
  EXPECT_EQ(Texto(db, "SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO", "DT_PAGAMENTO"), "11/04/2024");
}

// Two copies saving their responsible and opening at once: the later one waits
// for the earlier, then writes over what it left (one row of each, its values).
TEST_F(ResponsavelTest, AResponsibleAndOpeningAnotherCopySavedFirstAreSavedOver) {
  auto outra = OutraCopiaResponsavel(db);
  outra->IniciarTransacao();
  TResponsavel primeira(*outra);
  Preencher(primeira, 1, CnpjA, "PRIMEIRA");
  primeira.DataPagamento = D(10, 4, 2024);
  // The other copy saves "PRIMEIRA" and its opening inside a transaction the thread commits only
  // after 1500 ms.
  ASSERT_TRUE(primeira.Gravar());
  ASSERT_TRUE(primeira.GravarAbertura());
  std::thread confirmar([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    outra->ConfirmarTransacao();
  });
  // This session runs in read-committed isolation, and its saves of "SEGUNDA" wait on the other
  // copy's rows until the thread commits.
  db.Sessao().IniciarTransacao(IsolamentoTransacao::LeituraConfirmada);
  TResponsavel segunda(db.Sessao());
  Preencher(segunda, 1, CnpjB, "SEGUNDA");
  segunda.DataPagamento = D(15, 4, 2024);
  const bool gravou = segunda.Gravar() && segunda.GravarAbertura();
  // Joined before any ASSERT can return: destroying a std::thread that is still joinable calls
  // std::terminate.
  confirmar.join();
  ASSERT_TRUE(gravou) << segunda.CodigoErro;
  db.Sessao().ConfirmarTransacao();
  // Only one row in "R" or "A" remains, CnpjB's, and the single opening holds CnpjB with the
  // second save's date.
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
  EXPECT_EQ(Estado(1, CnpjB), "R");
  EXPECT_EQ(Estado(1, CnpjA), "<nenhuma linha>");  // it was the responsible only
  EXPECT_EQ(db.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_EQ(InscricaoAbertura(), "1-" + std::to_string(CnpjB));
  EXPECT_EQ(Texto(db, "SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO", "DT_PAGAMENTO"), "15/04/2024");
}

}  // namespace
