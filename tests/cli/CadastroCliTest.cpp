// The data-entry commands of tuvo-cli run as a separate process: responsible
// save and employer add, update and delete, with the code each prints, its exit
// status (0 done, 2 refused or not confirmed, 1 error) and what is stored.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/tree/CenarioArvore.h"
#include "support/EdicaoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Employer fields in the key=value form the command line takes, with the inscription and CEP
// masked and blank-holding values in single quotes; the later count on NU_INSCRICAO =
// 44556677000186 shows the masks are stripped before storing. The fpas value 515 is what the
// update step finds kept in NU_INSS.
const char* const kGama =
    "type=1 inscription=44.556.677/0001-86 name='GAMA SERVICOS' street='RUA DOIS 20' district=CENTRO cep=70040-010 "
    "city=BRASILIA uf=DF ddd=61 phone=32345678 cnae=4711302 fpas=515 simples=2";

class CadastroCli : public ::testing::Test {
 protected:
  // Each test gets its own database folder, named after the running test, with an empty MELQ.ini
  // created beside the database; only the folder path is kept for the commands and counts.
  CadastroCli() {
    TBancoTeste db(NomeTesteAtual());
    std::ofstream(db.Pasta() / "MELQ.ini").flush();
    pasta = db.Pasta();
  }
  // Runs tuvo-cli as a child process in the test folder and returns its exit status, standard
  // output and standard error separately.
  TSaidaCli Rodar(const std::string& argumentos) { return RodarCliSeparado(pasta, argumentos); }
  // The argument is a table name optionally followed by a WHERE clause in the same string, counted
  // on the folder's BD/TUVO.FDB.
  int Contar(const std::string& tabelaEFiltro) { return ContarNoBanco(pasta / "BD" / "TUVO.FDB", tabelaEFiltro); }
  // Arranges rows straight on the database file before a command runs, bypassing the command line.
  void Executar(const std::string& sql) { TBancoTeste::ExecutarNoArquivo(pasta / "BD" / "TUVO.FDB", {sql}); }
  // The folder's database written by the domain tests' helpers.
  void Preparar(const std::function<void(TBancoTeste&)>& preparar) {
    // The helpers write to a second database under the "_prep" suffix. The whole file is then
    // copied over the folder's database, replacing the one the constructor made there.
    TBancoTeste db(NomeTesteAtual() + "_prep");
    preparar(db);
    fs::copy_file(db.Arquivo(), pasta / "BD" / "TUVO.FDB", fs::copy_options::overwrite_existing);
  }
  // Drops trailing newlines, then keeps what follows the last remaining newline, or the whole text
  // when none is left. For example "A\n100078\n\n" gives "100078". Empty or all-newline input
  // gives "".
  static std::string UltimaLinha(const std::string& texto) {
    const std::string t = texto.substr(0, texto.find_last_not_of('\n') + 1);
    return t.substr(t.find_last_of('\n') == std::string::npos ? 0 : t.find_last_of('\n') + 1);
  }

  fs::path pasta;
};

// Masks are optional: the inscription is typed as bare digits here. The printed code is the last
// output line, and the stored row has state 'R'.
TEST_F(CadastroCli, TheFirstResponsibleSaveInsertsIt) {
  const TSaidaCli r = Rodar(
      "responsible save type=1 inscription=11222333000181 name='ESCRITORIO CONTABIL' street='RUA TRES 30' "
      "district='ASA SUL' cep=70040010 city=BRASILIA uf=DF ddd=61 phone=32345678 contact=MARIA --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "000078");
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'"), 1);
}

TEST_F(CadastroCli, EmployerAddUpdateDelete) {
  // The responsible row comes first. It is the single row each count of the whole table finds when
  // nothing else is stored.
  Executar(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, "
      "11222333000181, 'ESCRITORIO RESPONSAVEL', 'R')");
  // Without --yes the question is answered no: nothing is written.
  TSaidaCli r = Rodar(std::string("employer add ") + kGama);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "100035");
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA"), 1);

  r = Rodar(std::string("employer add ") + kGama + " --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "100078");
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = 44556677000186 AND IC_ESTADO_EMPRESA = 'E'"), 1);

  // Adding the same inscription again is refused, and the field at fault follows the code after a
  // tab.
  r = Rodar(std::string("employer add ") + kGama + " --yes");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "100207\tinscription");

  // A name with two blanks in a row is refused on the name field, and nothing is changed.
  r = Rodar("employer update 1,44556677000186 name='GAMA  SERVICOS' --yes");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "100177\tname");

  r = Rodar("employer update 1,44556677000186 name='GAMA ATACADO' --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "100001");
  // NU_INSS = 515 shows that fields absent from the update keep the values the add stored.
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'GAMA ATACADO' AND NU_INSS = 515"), 1);

  r = Rodar("employer delete 1,44556677000186");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "100036");
  r = Rodar("employer delete 1,44556677000186 --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "100068");
  // Back to the responsible row alone, so the delete removed only the employer.
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA"), 1);
}

TEST_F(CadastroCli, TheResponsiblesInscriptionAsACompanyTakesItsData) {
  Executar(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, NO_RAZAO_SOCIAL, DE_LOGRADOURO, "
      "NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'DF', "
      "'ESCRITORIO RESPONSAVEL', 'RUA UM 10', 'CENTRO', 70040010, 'BRASILIA', 61, 32345678, 'R')");
  // Name and address are not given. The count below finds a row in state 'A' carrying the
  // responsible's name, so they are taken from the responsible's row.
  const TSaidaCli r = Rodar("employer add type=1 inscription=11222333000181 cnae=4711302 fpas=515 simples=2 --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'A' AND NO_RAZAO_SOCIAL = 'ESCRITORIO RESPONSAVEL'"), 1);
}

TEST_F(CadastroCli, WrongArgumentsAreErrors) {
  // Unknown field names, a key missing its inscription, field arguments given to delete, employer
  // fields given to responsible save, and a bare group name are all argument errors (1).
  EXPECT_EQ(Rodar("employer add colour=blue").status, 1);
  EXPECT_EQ(Rodar("employer update 1").status, 1);
  // A company not on file is refused.
  EXPECT_EQ(Rodar("employer update 1,123 name=X").status, 2);
  EXPECT_EQ(Rodar("employer delete 1,11222333000181 name=X").status, 1);
  EXPECT_EQ(Rodar("responsible save cnae=4711302").status, 1);
  EXPECT_EQ(Rodar("responsible").status, 1);
}

}  // namespace

namespace {

TEST_F(CadastroCli, WorkerAddUpdateDelete) {
  Executar(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA, NU_INSS, "
      "NU_SIMPLES) VALUES (1, 11222333000181, 'ESCRITORIO RESPONSAVEL', 'A', 515, 2)");
  // Money comes in both notations: 1000.00 with a decimal point and 1.000,00 with a thousands dot
  // and a decimal comma. The count on VR_SALDO_RESCISORIO = 1000 shows which one is stored as the
  // balance.
  const std::string maria =
      "worker add 1,11222333000181 pis=17000000013 category=1 name='MARIA SOUZA' sex=2 education=7 cbo=252105 "
      "ctps=1234567 serie=12345 birth=10/05/1980 admission=01/02/2010 option=01/02/2010 movement=I1 "
      "movement-date=05/02/2024 notice=1 hours=44 withdrawal=01 rem-rescission=1000.00 employer-balance=1.000,00 "
      "alimony=N";
  TSaidaCli r = Rodar(maria);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "400146");
  r = Rodar(maria + " --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "400078");
  EXPECT_EQ(Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = 17000000013 AND VR_SALDO_RESCISORIO = 1000"), 1);

  // The link key is type, inscription, PIS, category and the admission date as ddmmyyyy, matching
  // admission=01/02/2010 above.
  const std::string link = "1,11222333000181,17000000013,1,01022010";
  // 31/02 is no calendar date, so the update is refused on the birth field before anything is
  // written.
  r = Rodar("worker update " + link + " birth=31/02/1980 --yes");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "400055\tbirth");
  r = Rodar("worker update " + link + " name='MARIA SOUZA LIMA' --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "400001");
  EXPECT_EQ(Contar("ZQMTBG03_EMPREGADO WHERE NO_EMPREGADO = 'MARIA SOUZA LIMA' AND NU_CTPS = '1234567'"), 1);
  // The PIS is part of the key, so changing it is an argument error rather than a refusal.
  EXPECT_EQ(Rodar("worker update " + link + " pis=20000000013 --yes").status, 1);

  r = Rodar("worker delete " + link + " --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "400068");
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
  // The link is already gone, so a second delete finds nothing and is refused.
  EXPECT_EQ(Rodar("worker delete " + link + " --yes").status, 2);
}

}  // namespace

namespace {

TEST_F(CadastroCli, ComplementAddListDelete) {
  const TChaveVinculo jose = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  Preparar([&](TBancoTeste& db) {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirTrabalhador(db, PisA);
    InserirVinculo(db, jose);
    GravarAbertura(db);
    InserirProrata(db, D(1, 3, 2024), {kPagamento});
    InserirSimplificado(db, D(1, 3, 2024), D(1, 1, 2009), D(1, 12, 2023), 0.5);
  });
  const std::string link = "1,98765432000198,20000000013,1,01022010";
  // With no complements stored, standard output stays empty and the not-found message goes to
  // standard error with status 2.
  TSaidaCli r = Rodar("complement list " + link);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erros, "430087 - Nenhum registro encontrado para a consulta.\n");
  r = Rodar("complement add " + link + " --type 1 --competence 03/2010 --remuneration 1000,00");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "430078");
  // A second complement of the same type and competence is refused, naming the month.
  r = Rodar("complement add " + link + " --type 1 --competence 03/2010 --remuneration 1000");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "430292\tmonth");
  r = Rodar("complement add " + link + " --type 2 --competence 03/2010 --remuneration 500.00");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;

  r = Rodar("complement list " + link);
  ASSERT_EQ(r.status, 0) << r.erros;
  // Each line holds the type, the competence, the remuneration and a fourth figure that is 12% of
  // it in both lines: 1000.00 gives 120.00 and 500.00 gives 60.00.
  EXPECT_EQ(r.saida, "1\t03/2010\t1000.00\t120.00\n2\t03/2010\t500.00\t60.00\n");

  r = Rodar("complement delete " + link + " --type 2 --competence 03/2010");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "440036");
  r = Rodar("complement delete " + link + " --type 2 --competence 03/2010 --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "440068");
  // Only the type 1 complement remains.
  EXPECT_EQ(Contar("ZQMTBG07_COMPLEMENTO_SALDO"), 1);
  // Type 4 is not accepted as an argument, so the exit status is 1 rather than 2.
  EXPECT_EQ(Rodar("complement add " + link + " --type 4 --competence 03/2010 --remuneration 1").status, 1);
}

}  // namespace

namespace {

TEST_F(CadastroCli, SearchPrintsTheHitsAsTsv) {
  Preparar([](TBancoTeste& db) { TCenarioSimulacao().Inserir(db); });
  // Lowercase "servicos" finds "GAMA SERVICOS", so the name match ignores case.
  TSaidaCli r = Rodar("search company --name servicos");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida, "1\t44556677000186\tGAMA SERVICOS\n");
  // Numbers as copied from a form, masked or not, find the same.
  for (const char* pis : {"20000000013", "200.00000.01-3", "' 200 00000 01 3 '"}) {
    r = Rodar(std::string("search worker --pis ") + pis);
    ASSERT_EQ(r.status, 0) << pis << "\n" << r.erros;
    EXPECT_EQ(r.saida, "1\t98765432000198\t20000000013\t1\t01/02/2010\tANA LIMA\n") << pis;
  }
  r = Rodar("search company --cnpj 44.556.677/0001-86");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida, "1\t44556677000186\tGAMA SERVICOS\n");
  // A letter in the PIS is refused (2) before any search, with the message on standard error only.
  r = Rodar("search worker --pis 200.00000.01-X");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erros, "PIS \"200.00000.01-X\" não é um número\n");
  r = Rodar("search worker --name ZE%");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erros, "990092 - Nenhum registro encontrado com o conteúdo pesquisado.\n");
  // --pis does not belong to company searches, and --name and --cnpj together are rejected as
  // arguments.
  EXPECT_EQ(Rodar("search company --pis 20000000013").status, 1);
  EXPECT_EQ(Rodar("search company --name A --cnpj 1").status, 1);
}

}  // namespace
