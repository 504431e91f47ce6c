// The employer: its activity checks, insert, update and delete with the state
// changes of the responsible party's row, and the employer lists.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/Empresa.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Fixture that builds a test database from the running test's name and gives helpers to fill an
// employer and to read its stored state.
class EmpresaTest : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};

  // An employer filled as the screen or the payroll import would.
  void Preencher(TEmpresa& e, int tipo, int64_t inscricao, const std::string& nome = "MERCADO CENTRAL LTDA") {
    e.TipoInscricao = tipo;
    // The inscription is turned to text and passed through CompletarZeros with width 14, so CnpjA
    // and CeiA are held in the 14-character form that Carregar also yields.
    e.Inscricao = TUtilitarios::CompletarZeros(std::to_string(inscricao), 14);
    e.RazaoSocial = nome;
    e.Endereco().Logradouro = "RUA DAS FLORES 100";
    e.Endereco().Bairro = "CENTRO";
    e.Endereco().CEP = "01310100";
    e.Endereco().Localidade = "SAO PAULO";
    e.Endereco().UF = "SP";
    e.DDD = "11";
    e.Telefone = "32345678";
    e.CNAE = "4711302";
    e.FPAS = "515";
    // Simples 2 with FPAS 515 and inscription type 1 is an accepted row of the Simples cases
    // below, so an employer filled here passes that check unchanged.
    e.Simples = 2;
    e.Email = "dp@mercado.com.br";
  }
  // Reads IC_ESTADO_EMPRESA straight from the table rather than through TEmpresa, so a test sees
  // what was stored and not the object's own copy of Estado.
  std::string Estado(int tipo, int64_t inscricao) {
    return Texto(db,
                 "SELECT IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
                     " AND NU_INSCRICAO = " + std::to_string(inscricao),
                 "IC_ESTADO_EMPRESA");
  }
};

// ------------------------------------------------------------------ checks

TEST_F(EmpresaTest, CnaeCheckForEmptyNonNumericUnknownAndKnown) {
  TEmpresa e(db.Sessao());
  // Each pair is an input and its expected code, with an empty code meaning success: empty gives
  // 0019; a letter inside, an unknown number and a 20-digit text all give 0140, so a value too
  // long for an integer must come back as a failure and not an exception.
  const std::pair<const char*, const char*> casos[] = {
      {"", "0019"}, {"47A1302", "0140"}, {"9999998", "0140"}, {"99999999999999999999", "0140"}, {"4711302", ""}};
  for (auto [cnae, codigo] : casos) {
    e.CNAE = cnae;
    // The boolean result is compared with the expected code being empty, so one table checks both
    // the outcome and CodigoErro.
    EXPECT_EQ(e.ValidarCNAE(), std::string(codigo).empty()) << cnae;
    EXPECT_EQ(e.CodigoErro, codigo) << cnae;
  }
}

TEST_F(EmpresaTest, FpasCheckCodesAndTheDomesticCategory) {
  // The employer row is created first so that the links inserted later in this test hang on CeiA.
  InserirEmpresa(db, 2, CeiA, "E");
  TEmpresa e(db.Sessao());
  e.TipoInscricao = 2;
  e.Inscricao = std::to_string(CeiA);
  // With no links, an empty FPAS gives 0070, a non-numeric or unknown one gives 0244, and 604 and
  // 868 both pass.
  const std::pair<const char*, const char*> semVinculos[] = {
      {"", "0070"}, {"60A", "0244"}, {"999", "0244"}, {"604", ""}, {"868", ""}};
  for (auto [fpas, codigo] : semVinculos) {
    e.FPAS = fpas;
    EXPECT_EQ(e.ValidarFPAS(), std::string(codigo).empty()) << fpas;
    EXPECT_EQ(e.CodigoErro, codigo) << fpas;
  }
  // The same 868 under inscription type 1 fails with 0226, so in this test 868 is only accepted
  // for type 2.
  e.TipoInscricao = 1;
  e.FPAS = "868";
  EXPECT_FALSE(e.ValidarFPAS());
  EXPECT_EQ(e.CodigoErro, "0226");

  // A domestic worker (category 6) only under FPAS 868; other categories never.
  e.TipoInscricao = 2;
  // Once a category-6 link exists, 604 fails with 0429 while 868 passes, so the check reads the
  // links of the inscription from the database each time.
  InserirVinculo(db, Chave(CeiA, PisA, 6, D(1, 3, 2010), 2));
  e.FPAS = "604";
  EXPECT_FALSE(e.ValidarFPAS());
  EXPECT_EQ(e.CodigoErro, "0429");
  e.FPAS = "868";
  EXPECT_TRUE(e.ValidarFPAS());
  // Adding a category-11 link next to the domestic one makes 868 fail with 0432.
  InserirVinculo(db, Chave(CeiA, PisB, 11, D(1, 3, 2010), 2));
  EXPECT_FALSE(e.ValidarFPAS());
  EXPECT_EQ(e.CodigoErro, "0432");
}

// One row of the Simples check: FPAS, Simples value, inscription type, and the expected code,
// empty when the check should pass.
struct CasoSimples {
  const char* fpas;
  int simples;
  int tipo;
  const char* codigo;
};

// Parameterized fixture with a database of its own for each case.
class SimplesEmpresa : public ::testing::TestWithParam<CasoSimples> {
 protected:
  TBancoTeste db{NomeTesteAtual()};
};

// The boolean result must match the expected code being empty, and CodigoErro must equal that code
// exactly, empty included.
TEST_P(SimplesEmpresa, TheLastFailingStepLeavesItsCode) {
  TEmpresa e(db.Sessao());
  e.FPAS = GetParam().fpas;
  e.Simples = GetParam().simples;
  e.TipoInscricao = GetParam().tipo;
  EXPECT_EQ(e.ValidarSimples(), std::string(GetParam().codigo).empty());
  EXPECT_EQ(e.CodigoErro, GetParam().codigo);
}

// Worked cases: 868 with Simples 1 passes but with 2 gives 0123; Simples 4 passes with 604 under
// type 2 yet gives 0126 under type 1 or with 515; 639 with Simples 2 gives 0124; Simples 7 gives
// 0213.
INSTANTIATE_TEST_SUITE_P(Cases, SimplesEmpresa,
                         ::testing::Values(CasoSimples{"515", 2, 1, ""}, CasoSimples{"868", 1, 2, ""},
                                           CasoSimples{"868", 2, 2, "0123"}, CasoSimples{"868", 4, 2, "0126"},
                                           CasoSimples{"582", 5, 1, ""}, CasoSimples{"639", 2, 1, "0124"},
                                           CasoSimples{"515", 7, 1, "0213"}, CasoSimples{"604", 4, 2, ""},
                                           CasoSimples{"604", 4, 1, "0126"}, CasoSimples{"515", 4, 2, "0126"}));

// ------------------------------------------------------------- persistence

TEST_F(EmpresaTest, InsertStoresANewEmployerInStateEAndReadsBackTheSameValues) {
  TEmpresa e(db.Sessao());
  // A name holding an apostrophe checks that Incluir stores quoted text intact.
  Preencher(e, 1, CnpjA, "JOANA D'ARC MODAS LTDA");
  ASSERT_TRUE(e.Incluir()) << e.CodigoErro;
  EXPECT_EQ(e.Estado, "E");

  TEmpresa lida(db.Sessao());
  // CarregarAtiva's result only reports that the load ran, so TemRegistro is asserted separately
  // to show that a row was found.
  ASSERT_TRUE(lida.CarregarAtiva(1, CnpjA));
  ASSERT_TRUE(lida.TemRegistro());
  EXPECT_EQ(lida.RazaoSocial, "JOANA D'ARC MODAS LTDA");
  EXPECT_EQ(lida.Estado, "E");
  EXPECT_EQ(lida.Simples, 2);
  EXPECT_EQ(lida.CNAE, "4711302");
  EXPECT_EQ(lida.FPAS, "515");
  EXPECT_EQ(lida.Endereco().CEP, "01310100");
  EXPECT_EQ(lida.Endereco().Logradouro, "RUA DAS FLORES 100");
  EXPECT_EQ(lida.Endereco().UF, "SP");
  EXPECT_EQ(lida.DDD, "11");
  EXPECT_EQ(lida.Telefone, "32345678");
  // The email is checked in its column directly.
  EXPECT_EQ(Texto(db, "SELECT CO_ENDERECO_VIRTUAL_CONTATO FROM ZQMTBG02_EMPRESA", "CO_ENDERECO_VIRTUAL_CONTATO"),
            "dp@mercado.com.br");
}

TEST_F(EmpresaTest, InsertingAnExistingEmployerGives0207AndChangesNothing) {
  InserirEmpresa(db, 1, CnpjA, "E", "NOME ORIGINAL");
  TEmpresa e(db.Sessao());
  Preencher(e, 1, CnpjA, "OUTRO NOME");
  // An inscription already present in state E is refused with 0207, and the name and row count
  // below show that no part of the new data was written.
  EXPECT_FALSE(e.Incluir());
  EXPECT_EQ(e.CodigoErro, "0207");
  EXPECT_EQ(Texto(db, "SELECT NO_RAZAO_SOCIAL FROM ZQMTBG02_EMPRESA", "NO_RAZAO_SOCIAL"), "NOME ORIGINAL");
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
}

TEST_F(EmpresaTest, InsertWithTheResponsiblesKeyTurnsTheStateIntoA) {
  // The row starts in state R; Incluir with the same type and inscription reuses it, turning the
  // state into A and replacing the name, without adding a second row.
  InserirEmpresa(db, 1, CnpjA, "R", "ESCRITORIO");
  TEmpresa e(db.Sessao());
  Preencher(e, 1, CnpjA, "ESCRITORIO E COMERCIO");
  ASSERT_TRUE(e.Incluir());
  EXPECT_EQ(Estado(1, CnpjA), "A");
  EXPECT_EQ(Texto(db, "SELECT NO_RAZAO_SOCIAL FROM ZQMTBG02_EMPRESA", "NO_RAZAO_SOCIAL"), "ESCRITORIO E COMERCIO");
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
}

TEST_F(EmpresaTest, UpdateStoresTheFieldsExceptContactAndEmail) {
  InserirEmpresa(db, 1, CnpjA, "E");
  // Contact and email are set on the stored row first, so that the checks below can show Alterar
  // left both as they were even though the object carries another email.
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET NO_CONTATO = 'MARIA', CO_ENDERECO_VIRTUAL_CONTATO = 'a@b.com'");
  TEmpresa e(db.Sessao());
  Preencher(e, 1, CnpjA, "NOVO NOME");
  e.Email = "x@y.com";
  ASSERT_TRUE(e.Alterar());
  TEmpresa lida(db.Sessao());
  lida.CarregarAtiva(1, CnpjA);
  EXPECT_EQ(lida.RazaoSocial, "NOVO NOME");
  EXPECT_EQ(lida.FPAS, "515");
  EXPECT_EQ(lida.Endereco().Localidade, "SAO PAULO");
  EXPECT_EQ(Texto(db, "SELECT NO_CONTATO FROM ZQMTBG02_EMPRESA", "NO_CONTATO"), "MARIA");
  EXPECT_EQ(Texto(db, "SELECT CO_ENDERECO_VIRTUAL_CONTATO FROM ZQMTBG02_EMPRESA", "CO_ENDERECO_VIRTUAL_CONTATO"),
            "a@b.com");
}

TEST_F(EmpresaTest, TypedValuesOutOfFormatDoNotBreakTheStatement) {
  InserirEmpresa(db, 1, CnpjA, "E");
  TEmpresa e(db.Sessao());
  Preencher(e, 1, CnpjA);
  // A phone holding a closing parenthesis, a semicolon and a second statement, and a CNAE holding
  // a quote, must still let Alterar succeed and leave the single row in place.
  e.Telefone = "1); DELETE FROM ZQMTBG02_EMPRESA; --";
  e.CNAE = "47'11";
  EXPECT_TRUE(e.Alterar());
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
}

// Every row that hangs on the employer's links goes; other employers keep theirs.
TEST_F(EmpresaTest, DeletingAnEmployerInStateEDeletesItsRowsAndTheWorkersOnlyItHad) {
  InserirEmpresa(db, 1, CnpjA, "E");
  InserirEmpresa(db, 1, CnpjB, "E");
  // Keys of three links: two under CnpjA with different workers and categories, and one under
  // CnpjB whose rows must survive the delete.
  const auto a1 = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  const auto a11 = Chave(CnpjA, PisB, 11, D(1, 2, 2011));
  const auto b1 = Chave(CnpjB, PisB, 1, D(1, 2, 2012));
  InserirTrabalhador(db, PisA);
  InserirTrabalhador(db, PisB);
  // Each link gets an account, a complement and dependents, so that every child table checked
  // below has rows for both employers.
  for (const auto& c : {a1, a11, b1}) {
    InserirVinculo(db, c);
    InserirConta(db, c, 888, 100);
    InserirComplemento(db, c, 2024, 1);
    InserirDependentes(db, c);
  }
  TEmpresa e(db.Sessao());
  ASSERT_TRUE(e.CarregarAtiva(1, CnpjA));
  ASSERT_TRUE(e.Excluir());
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
  for (const char* tabela : {"ZQMTBG04_VINCULO_EMPREGATICIO", "ZQMTBG06_INFORMACAO_RESCISAO",
                             "ZQMTBG10_CONTA_EMPREGADO_VELK", "ZQMTBG07_COMPLEMENTO_SALDO",
                             "ZQMTBG05_ALTERACAO_CADASTRAL", "ZQMTBG22_EMPREGADO_CNSGTRA", "ZQMTBG30_REPOSICAO_VAGA"}) {
    // The counted text is a table name followed by a WHERE clause, so each table must hold no row
    // of CnpjA and exactly one row of the b1 link.
    EXPECT_EQ(db.Contar(std::string(tabela) + " WHERE NU_INSCRICAO = " + std::to_string(CnpjA)), 0) << tabela;
    EXPECT_EQ(ContarDoVinculo(db, tabela, b1), 1) << tabela;
  }
  // PisA had links only here; PisB still works for the other employer.
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 1);
  // The one worker left is PisB, who still has the b1 link under CnpjB.
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(PisB)), 1);
}

TEST_F(EmpresaTest, DeletingAnEmployerInStateAKeepsTheResponsibleWithoutActivityData) {
  // In state A the row is both employer and responsible party, so Excluir keeps the row and
  // removes only the employer part.
  InserirEmpresa(db, 1, CnpjA, "A");
  InserirTrabalhador(db, PisA);
  InserirVinculo(db, Chave(CnpjA, PisA, 1, D(1, 2, 2010)));
  TEmpresa e(db.Sessao());
  ASSERT_TRUE(e.CarregarAtiva(1, CnpjA));
  ASSERT_TRUE(e.Excluir());
  // The stored state and the object's Estado both return to R.
  EXPECT_EQ(Estado(1, CnpjA), "R");
  EXPECT_EQ(e.Estado, "R");
  // The employer data columns NU_SIMPLES, NU_IBGE and NU_INSS are left NULL, while the link and
  // its worker are deleted as in state E.
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA WHERE NU_SIMPLES IS NULL AND NU_IBGE IS NULL AND NU_INSS IS NULL"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 0);
}

TEST_F(EmpresaTest, ADeleteFailingHalfwayDeletesNothing) {
  InserirEmpresa(db, 1, CnpjA, "E");
  InserirTrabalhador(db, PisA);
  const auto c = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  InserirVinculo(db, c);
  InserirConta(db, c, 888, 100);
  db.Executar("DROP TABLE ZQMTBG30_REPOSICAO_VAGA");  // the delete fails after the first tables
  TEmpresa e(db.Sessao());
  ASSERT_TRUE(e.CarregarAtiva(1, CnpjA));
  // Excluir reports the database failure by throwing EBancoDados and also leaves 0144 in
  // CodigoErro.
  EXPECT_THROW(e.Excluir(), EBancoDados);
  EXPECT_EQ(e.CodigoErro, "0144");
  // The account, rescission and employer rows all remain, so the deletes already run before the
  // failure were undone.
  EXPECT_EQ(db.Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
  // No transaction is left open, so when the caller has none, Excluir both opens and ends its own.
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

TEST_F(EmpresaTest, ADeleteInsideTheCallersTransactionUndoesOnlyItsOwnWork) {
  InserirEmpresa(db, 1, CnpjA, "E");
  InserirEmpresa(db, 1, CnpjB, "E");
  InserirVinculo(db, Chave(CnpjA, PisA, 1, D(1, 2, 2010)));
  db.Executar("DROP TABLE ZQMTBG30_REPOSICAO_VAGA");
  // The caller's own transaction is opened and used for a delete before Excluir runs inside it.
  db.Sessao().IniciarTransacao();
  db.Executar("DELETE FROM ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = " + std::to_string(CnpjB));  // the caller's work
  TEmpresa e(db.Sessao());
  ASSERT_TRUE(e.CarregarAtiva(1, CnpjA));
  EXPECT_THROW(e.Excluir(), EBancoDados);
  // After the failure the caller's transaction is still open, and the link's rescission row is
  // back, so only Excluir's part was undone.
  ASSERT_TRUE(db.Sessao().EmTransacao());
  EXPECT_EQ(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO"), 1);
  // Confirming keeps the caller's delete of CnpjB, leaving only CnpjA, whose link also survives.
  db.Sessao().ConfirmarTransacao();
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 1);
}

// ------------------------------------------------------------------- lists

TEST_F(EmpresaTest, ListsBringOnlyEmployersInNameOrder) {
  // Inserted out of name order so that the list is seen to be sorted by name and not by insertion.
  InserirEmpresa(db, 1, CnpjA, "E", "ZETA COMERCIO");
  InserirEmpresa(db, 1, CnpjB, "A", "ALFA SERVICOS");
  InserirEmpresa(db, 1, CnpjC, "E", "GAMA INDUSTRIA");
  // Only CnpjC gets a link; this is what CarregarComVinculos later selects.
  InserirVinculo(db, Chave(CnpjC, PisA, 11, D(1, 1, 2020)));

  // The responsible that is also an employer ("A") is listed.
  TEmpresa e(db.Sessao());
  // Rows in states A and E are all loaded and the cursor starts on the first name in order, ALFA.
  ASSERT_TRUE(e.CarregarTodas());
  ASSERT_EQ(e.QuantidadeRegistros(), 3);
  EXPECT_EQ(e.RazaoSocial, "ALFA SERVICOS");
  e.Proximo();
  EXPECT_EQ(e.RazaoSocial, "GAMA INDUSTRIA");
  e.Proximo();
  EXPECT_EQ(e.RazaoSocial, "ZETA COMERCIO");

  // A responsible that is only the responsible ("R") is not (the database
  // keeps one responsible: the former one turns an employer).
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE NU_INSCRICAO = " + std::to_string(CnpjB));
  // The new R row is not listed, so the count stays at three and ALFA, now in state E, stays
  // first.
  InserirEmpresa(db, 2, CeiA, "R", "BETA CONTABIL");
  ASSERT_TRUE(e.CarregarTodas());
  ASSERT_EQ(e.QuantidadeRegistros(), 3);
  EXPECT_EQ(e.RazaoSocial, "ALFA SERVICOS");

  ASSERT_TRUE(e.CarregarComVinculos());
  ASSERT_EQ(e.QuantidadeRegistros(), 1);
  EXPECT_EQ(e.RazaoSocial, "GAMA INDUSTRIA");

  // "COM" is found in the middle of "ZETA COMERCIO", so the name search matches anywhere in the
  // name, and only that employer contains it.
  ASSERT_TRUE(e.CarregarPorNome("COM"));
  ASSERT_EQ(e.QuantidadeRegistros(), 1);
  EXPECT_EQ(e.RazaoSocial, "ZETA COMERCIO");
  // A quote in the searched name gives an empty result and not a failed statement.
  ASSERT_TRUE(e.CarregarPorNome("O'BRIEN"));
  EXPECT_EQ(e.QuantidadeRegistros(), 0);

  ASSERT_TRUE(e.CarregarAtiva(2, CeiA));
  EXPECT_FALSE(e.TemRegistro());  // the responsible only is not an employer

  ASSERT_TRUE(e.CarregarTodas());
  // LocalizarInscricao searches the list just loaded; CeiA is not found because R rows were never
  // loaded, and an empty text finds nothing.
  EXPECT_TRUE(e.LocalizarInscricao(std::to_string(CnpjC)));
  EXPECT_EQ(e.RazaoSocial, "GAMA INDUSTRIA");
  EXPECT_FALSE(e.LocalizarInscricao(std::to_string(CeiA)));
  EXPECT_FALSE(e.LocalizarInscricao(""));
}

TEST_F(EmpresaTest, LoadWithBalanceAddsUpTheWorkersBalances) {
  InserirEmpresa(db, 1, CnpjA, "E", "ALFA");
  InserirEmpresa(db, 1, CnpjB, "E", "BETA");
  InserirEmpresa(db, 1, CnpjC, "E", "GAMA");
  InserirConta(db, Chave(CnpjA, PisA, 1, D(1, 1, 2020)), 1, 100.25);
  InserirConta(db, Chave(CnpjA, PisB, 11, D(1, 1, 2020)), 2, 50);
  InserirConta(db, Chave(CnpjA, PisC, 1, D(1, 1, 2020)), 0, 0, 0, 3);  // not located: left out
  InserirConta(db, Chave(CnpjB, PisA, 1, D(1, 1, 2021)), 3, 10);

  TEmpresa e(db.Sessao());
  // With these arguments, the sum for ALFA is 100.25 + 50 = 150.25, leaving out PisC's account,
  // and BETA sums to 10; GAMA has no account and is not listed, so two rows come back.
  ASSERT_TRUE(e.CarregarComSaldo(0, true, "EMP.NO_RAZAO_SOCIAL", 0, 0));
  ASSERT_EQ(e.QuantidadeRegistros(), 2);
  EXPECT_EQ(e.RazaoSocial, "ALFA");
  EXPECT_DOUBLE_EQ(e.SaldoEmpresa, 150.25);
  e.Proximo();
  EXPECT_EQ(e.RazaoSocial, "BETA");
  EXPECT_DOUBLE_EQ(e.SaldoEmpresa, 10);

  // With these arguments only the account of PisB under CnpjA is counted, giving one row with 50.
  ASSERT_TRUE(e.CarregarComSaldo(1, false, "", PisB, CnpjA));
  ASSERT_EQ(e.QuantidadeRegistros(), 1);
  EXPECT_DOUBLE_EQ(e.SaldoEmpresa, 50);

  // Without the computed column the balance reads 0.
  ASSERT_TRUE(e.CarregarAtiva(1, CnpjA));
  EXPECT_DOUBLE_EQ(e.SaldoEmpresa, 0);
}

TEST_F(EmpresaTest, CountsLinksByEqualOrDifferentCategory) {
  // Three links under CnpjA with categories 1, 11 and 6.
  for (auto [pis, categoria] : {std::pair{PisA, 1}, {PisB, 11}, {PisC, 6}})
    InserirVinculo(db, Chave(CnpjA, pis, categoria, D(1, 1, 2020)));
  TEmpresa e(db.Sessao());
  // With true, only category 6 is counted (1 link); with false, the other categories are counted
  // (2 links); category 11 gives 1; CnpjB has no links and gives 0.
  EXPECT_EQ(e.ContarVinculos(1, 6, true, CnpjA), 1);
  EXPECT_EQ(e.ContarVinculos(1, 6, false, CnpjA), 2);
  EXPECT_EQ(e.ContarVinculos(1, 11, true, CnpjA), 1);
  EXPECT_EQ(e.ContarVinculos(1, 1, true, CnpjB), 0);
}

}  // namespace
