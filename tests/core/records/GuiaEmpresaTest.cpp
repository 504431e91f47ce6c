// Employer-level guides: the full save (insert or update by bar code), the bank's
// processing save, the bar-code change of the closing, the loads by bar code(s)
// and by file, the stored lines of a file, and the deletes, which take the
// guides' worker rows with them inside the caller's transaction.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "persistence/ENegocio.h"
#include "persistence/Utilitarios.h"
#include "records/GuiaEmpresa.h"

using namespace tuvo;
using namespace tuvo::teste;
using U = TUtilitarios;

namespace {

// Fixed bar codes and file identifiers. Two guides share kArquivo1 in several tests, so loads and
// deletes by file can be told apart.
const std::string kCodigoA = "858100000019123456789010999999999997000000000019";
const std::string kCodigoB = "858200000027123456789010999999999997000000000027";
const std::string kCodigoC = "858300000035123456789010999999999997000000000035";
const std::string kArquivo1 = "202404011030150001234567890123";
const std::string kArquivo2 = "202404021030150001234567890456";

class GuiaEmpresaTest : public ::testing::Test {
 protected:
  // A guide of employer B with every column filled.
  std::unique_ptr<TGuiaEmpresa> Guia(const std::string& codigo, const std::string& arquivo = kArquivo1) {
    // The guide uses the fixture's session. Every employer and address column is filled so a save
    // and load can be checked column by column, and the apostrophe in the company name exercises
    // quoting.
    auto g = std::make_unique<TGuiaEmpresa>(db.Sessao());
    g->CodigoBarras = codigo;
    g->IdentificadorArquivo = arquivo;
    TEmpresa& e = g->Empresa();
    e.TipoInscricao = 1;
    e.Inscricao = std::to_string(CnpjB);
    e.RazaoSocial = "PADARIA D'AVILA";
    e.Endereco().Logradouro = "AV W3 SUL";
    e.Endereco().Bairro = "ASA SUL";
    e.Endereco().CEP = "01234567";
    e.Endereco().Localidade = "SAO PAULO";
    e.Endereco().UF = "SP";
    // DDD is stored as a number, so "0011" comes back as "11".
    e.DDD = "0011";
    e.Telefone = "33445566";
    e.FPAS = "515";
    e.Simples = 2;
    e.CNAE = "4711302";
    // Bank and branch are set, but Salvar leaves them empty; only SalvarProcessamento writes them.
    g->Banco = "1";
    g->Agencia = "1234";
    g->DataRecolhimento = D(10, 4, 2024);
    g->TotalRecolhido = 1234.56;
    return g;
  }

  std::unique_ptr<TGuiaEmpresa> Carregar(const std::string& codigo) {
    auto g = std::make_unique<TGuiaEmpresa>(db.Sessao());
    g->CodigoBarras = codigo;
    // The load is asserted here so that a missing guide fails the calling test, yet the guide is
    // still returned for inspection.
    EXPECT_TRUE(g->CarregarPorCodigoBarras());
    return g;
  }

  void InserirTrabalhador(const std::string& codigo, int64_t pis) {
    // Worker rows are inserted directly and tied to a guide only by CO_BARRAS, so the deletes can
    // be shown to remove them.
    db.Executar(
        "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA) "
        "VALUES (" +
        U::SQLTexto(codigo) + ", " + std::to_string(pis) + ", '2000-01-02', 1)");
  }

  // Counts employer guides that match a raw SQL condition; the default 1 = 1 counts them all.
  int Guias(const std::string& filtro = "1 = 1") { return db.Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE " + filtro); }
  int Trabalhadores(const std::string& codigo) {
    return db.Contar("ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = " + U::SQLTexto(codigo));
  }

  // Built from the current test's name, one per test object.
  TBancoTeste db{NomeTesteAtual()};
};

}  // namespace

TEST_F(GuiaEmpresaTest, SaveInsertsEveryColumnWithoutTheBankData) {
  // Blanks around the bar code are trimmed before storing, so the load by the bare code finds it.
  ASSERT_TRUE(Guia(" " + kCodigoA + " ")->Salvar());  // the bar code is stored trimmed
  auto g = Carregar(kCodigoA);
  ASSERT_TRUE(g->TemRegistro());
  EXPECT_EQ(g->CodigoBarras, kCodigoA);
  EXPECT_EQ(g->IdentificadorArquivo, kArquivo1);
  EXPECT_EQ(g->Empresa().TipoInscricao, 1);
  EXPECT_EQ(g->Empresa().Inscricao, std::to_string(CnpjB));
  EXPECT_EQ(g->Empresa().RazaoSocial, "PADARIA D'AVILA");
  EXPECT_EQ(g->Empresa().Endereco().Logradouro, "AV W3 SUL");
  EXPECT_EQ(g->Empresa().Endereco().Bairro, "ASA SUL");
  EXPECT_EQ(g->Empresa().Endereco().CEP, "01234567");
  EXPECT_EQ(g->Empresa().Endereco().Localidade, "SAO PAULO");
  EXPECT_EQ(g->Empresa().Endereco().UF, "SP");
  EXPECT_EQ(g->Empresa().DDD, "11");
  EXPECT_EQ(g->Empresa().Telefone, "33445566");
  EXPECT_EQ(g->Empresa().FPAS, "515");
  EXPECT_EQ(g->Empresa().Simples, 2);
  EXPECT_EQ(g->Empresa().CNAE, "4711302");
  EXPECT_EQ(g->Banco, "");
  EXPECT_EQ(g->Agencia, "");
  EXPECT_EQ(g->DataRecolhimento, D(10, 4, 2024));
  // The two dates Guia never sets come back null, and bank and branch come back empty though they
  // were set.
  EXPECT_EQ(g->DataQuitacao, DataNula);
  EXPECT_EQ(g->DataProcessamento, DataNula);
  EXPECT_DOUBLE_EQ(g->TotalRecolhido, 1234.56);
}

TEST_F(GuiaEmpresaTest, SaveOfAStoredBarCodeUpdatesEveryColumnButTheFile) {
  ASSERT_TRUE(Guia(kCodigoA)->Salvar());
  // Bank and branch are set behind the guide's back; the second Salvar writes them back to empty
  // while keeping the first file identifier.
  db.Executar("UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET NU_BANCO = 1, NU_AGENCIA = 2");
  auto g = Guia(kCodigoA, kArquivo2);
  g->Empresa().RazaoSocial = "OUTRO NOME";
  g->DataQuitacao = D(11, 4, 2024);
  g->TotalRecolhido = 10;
  ASSERT_TRUE(g->Salvar());
  EXPECT_EQ(Guias(), 1);
  auto lida = Carregar(kCodigoA);
  // The first identifier survives although the second save carried kArquivo2.
  EXPECT_EQ(lida->IdentificadorArquivo, kArquivo1);
  EXPECT_EQ(lida->Empresa().RazaoSocial, "OUTRO NOME");
  EXPECT_EQ(lida->DataQuitacao, D(11, 4, 2024));
  EXPECT_DOUBLE_EQ(lida->TotalRecolhido, 10);
  EXPECT_EQ(lida->Banco, "");
  EXPECT_EQ(lida->Agencia, "");
}

TEST_F(GuiaEmpresaTest, SaveWithABlankBarCodeWritesNothingAndAnswersTrue) {
  ASSERT_TRUE(Guia(kCodigoA)->Salvar());
  // A blank bar code saves nothing yet returns true, unlike SalvarProcessamento, which returns
  // false.
  auto g = Guia("  ");
  g->Empresa().RazaoSocial = "NINGUEM";
  EXPECT_TRUE(g->Salvar());
  EXPECT_EQ(Guias(), 1);
  EXPECT_EQ(Guias("NO_RAZAO_SOCIAL = 'NINGUEM'"), 0);
}

TEST_F(GuiaEmpresaTest, ProcessingSaveInsertsWithoutTotalOrChangesOnlyTheBankData) {
  // A guide the bank processed that the database does not hold: inserted with the
  // bank data, without the total.
  auto nova = Guia(kCodigoA);
  nova->DataQuitacao = D(11, 4, 2024);
  nova->DataProcessamento = D(15, 4, 2024);
  ASSERT_TRUE(nova->SalvarProcessamento());
  // The inserted row carries bank, branch, processing date and inscription but a null total.
  EXPECT_EQ(Guias("CO_BARRAS = " + U::SQLTexto(kCodigoA) +
                  " AND VR_TOTAL_RECOLHIDO IS NULL AND NU_BANCO = 1 AND NU_AGENCIA = 1234 AND "
                  "NU_INSCRICAO_GUIA IS NOT NULL AND DT_PROCESSAMENTO = '2024-04-15'"),
            1);

  // A stored guide: bank, branch and the three dates change, nothing else.
  ASSERT_TRUE(Guia(kCodigoB)->Salvar());
  // Every field differs from the stored guide, yet only bank, branch and the three dates may reach
  // the row.
  auto processada = Guia(kCodigoB, kArquivo2);
  processada->Empresa().RazaoSocial = "OUTRO NOME";
  processada->TotalRecolhido = 1;
  processada->Banco = "104";
  processada->Agencia = "4321";
  processada->DataRecolhimento = D(12, 4, 2024);
  processada->DataQuitacao = D(13, 4, 2024);
  processada->DataProcessamento = D(16, 4, 2024);
  ASSERT_TRUE(processada->SalvarProcessamento());
  auto lida = Carregar(kCodigoB);
  EXPECT_EQ(lida->Banco, "104");
  EXPECT_EQ(lida->Agencia, "4321");
  EXPECT_EQ(lida->DataRecolhimento, D(12, 4, 2024));
  EXPECT_EQ(lida->DataQuitacao, D(13, 4, 2024));
  EXPECT_EQ(lida->DataProcessamento, D(16, 4, 2024));
  EXPECT_EQ(lida->Empresa().RazaoSocial, "PADARIA D'AVILA");
  EXPECT_EQ(lida->IdentificadorArquivo, kArquivo1);
  EXPECT_DOUBLE_EQ(lida->TotalRecolhido, 1234.56);

  // No bar code: refused at once.
  EXPECT_FALSE(Guia(" ")->SalvarProcessamento());
  EXPECT_EQ(Guias(), 2);
}

TEST_F(GuiaEmpresaTest, BarCodeChangeMovesTheGuideWithItsTotal) {
  // A 48-digit line built from 44 nines serves as a temporary bar code, saved with a zero total
  // before being moved.
  const std::string placeholder = U::LinhaDigitavel(std::string(44, '9'));
  auto g = Guia(placeholder);
  g->TotalRecolhido = 0;
  ASSERT_TRUE(g->Salvar());
  // One call rewrites the bar code and sets the new total, and no row is left under the old code.
  ASSERT_TRUE(g->TrocarCodigoBarras(placeholder, kCodigoA, 987.65));
  EXPECT_EQ(Guias("CO_BARRAS = " + U::SQLTexto(placeholder)), 0);
  EXPECT_DOUBLE_EQ(Carregar(kCodigoA)->TotalRecolhido, 987.65);
  // No guide under the old line: nothing moved, which the closing must hear.
  EXPECT_FALSE(g->TrocarCodigoBarras(placeholder, kCodigoB, 1));
}

TEST_F(GuiaEmpresaTest, LoadsByBarCodesInTheGivenOrderAndByFile) {
  auto a = Guia(kCodigoA);
  a->Empresa().RazaoSocial = "C";
  ASSERT_TRUE(a->Salvar());
  auto b = Guia(kCodigoB, kArquivo2);
  b->Empresa().RazaoSocial = "A";
  ASSERT_TRUE(b->Salvar());
  auto c = Guia(kCodigoC);
  c->Empresa().RazaoSocial = "B";
  ASSERT_TRUE(c->Salvar());

  TGuiaEmpresa g(db.Sessao());
  // The second argument is the ordering column, so B, named "A", comes before A, named "C". The
  // order of the given codes does not decide the result.
  ASSERT_TRUE(g.CarregarPorCodigosBarras({kCodigoA, kCodigoB}, "NO_RAZAO_SOCIAL"));
  ASSERT_EQ(g.QuantidadeRegistros(), 2);
  EXPECT_EQ(g.CodigoBarras, kCodigoB);
  g.Proximo();
  EXPECT_EQ(g.CodigoBarras, kCodigoA);
  // An empty list still succeeds, with no rows.
  ASSERT_TRUE(g.CarregarPorCodigosBarras({}, "NO_RAZAO_SOCIAL"));
  EXPECT_FALSE(g.TemRegistro());
  // An ordering text that is not a plain column throws ENegocio.
  EXPECT_THROW(g.CarregarPorCodigosBarras({kCodigoA}, "NO_RAZAO_SOCIAL; DELETE"), ENegocio);

  g.IdentificadorArquivo = kArquivo1;
  // kArquivo1 holds two guides. An identifier with no guides makes the load return false.
  ASSERT_TRUE(g.CarregarPorArquivo());
  EXPECT_EQ(g.QuantidadeRegistros(), 2);
  g.IdentificadorArquivo = "202401010000000000000000000000";
  EXPECT_FALSE(g.CarregarPorArquivo());
}

TEST_F(GuiaEmpresaTest, StreamedLoadByBarCodesFindsEachStoredGuideOnceWhateverTheCodesGiven) {
  // More codes than one group of parameters, so that the load runs its
  // statement again; the stored guides among them, given twice, padded or next
  // to codes no column could hold.
  std::vector<std::string> codigos;
  // 120 codes with one in seven stored gives 18 rows. The extras repeat stored codes padded or
  // twice, and add empty, over-long, quoted and non-ASCII codes that must match nothing without
  // failing.
  for (int i = 0; i < 120; ++i) {
    const std::string codigo = "CB" + std::to_string(1000 + i);
    if (i % 7 == 0) db.Executar("INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS) VALUES ('" + codigo + "')");
    codigos.push_back(codigo);
  }
  codigos.push_back("  CB1000  ");
  codigos.push_back("CB1007");
  codigos.push_back("");
  codigos.push_back(std::string(500, '9'));
  codigos.push_back("CB'1");
  codigos.push_back("ÇÃO€");
  codigos.push_back("CBā");

  TGuiaEmpresa g(db.Sessao());
  std::multiset<std::string> lidos;
  // The callback runs once per row and reads the current row through g.
  ASSERT_TRUE(g.PercorrerPorCodigosBarras(codigos, [&] { lidos.insert(g.CodigoBarras); }));
  std::multiset<std::string> esperados;
  for (int i = 0; i < 120; i += 7) esperados.insert("CB" + std::to_string(1000 + i));
  EXPECT_EQ(lidos, esperados);
  EXPECT_TRUE(g.CodigoErro.empty());
  // The streamed load leaves no error code and no open transaction.
  EXPECT_FALSE(db.Sessao().EmTransacao());

  lidos.clear();
  ASSERT_TRUE(g.PercorrerPorCodigosBarras({}, [&] { lidos.insert(g.CodigoBarras); }));
  EXPECT_TRUE(lidos.empty());
}

TEST_F(GuiaEmpresaTest, StoredLinesOfAFileComeInLineOrder) {
  db.Executar("INSERT INTO ZQMTBG14_OCORRENCIA_GUIA VALUES ('" + kArquivo1 + "', 2, '10 SEGUNDA')");
  db.Executar("INSERT INTO ZQMTBG14_OCORRENCIA_GUIA VALUES ('" + kArquivo1 + "', 1, '00 PRIMEIRA')");
  db.Executar("INSERT INTO ZQMTBG14_OCORRENCIA_GUIA VALUES ('" + kArquivo2 + "', 1, '00 OUTRO')");
  TGuiaEmpresa g(db.Sessao());
  // Only the given file's lines come back, ordered by line number whatever the insert order. A
  // blank identifier gives null.
  auto r = g.LinhasDoArquivo(kArquivo1);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->QuantidadeRegistros(), 2);
  EXPECT_EQ(r->Campo("DE_LINHA_ARQUIVO").AsString(), "00 PRIMEIRA");
  r->Proximo();
  EXPECT_EQ(r->Campo("DE_LINHA_ARQUIVO").AsString(), "10 SEGUNDA");
  EXPECT_EQ(g.LinhasDoArquivo(" "), nullptr);
}

TEST_F(GuiaEmpresaTest, DeletesTakeTheGuidesWorkerRowsWithThem) {
  ASSERT_TRUE(Guia(kCodigoA)->Salvar());
  ASSERT_TRUE(Guia(kCodigoB)->Salvar());
  ASSERT_TRUE(Guia(kCodigoC, kArquivo2)->Salvar());
  for (const auto& c : {kCodigoA, kCodigoB, kCodigoC}) {
    InserirTrabalhador(c, PisA);
    InserirTrabalhador(c, PisB);
  }

  auto g = Guia(kCodigoA);
  // The delete uses g's own bar code; the worker rows of other guides survive.
  ASSERT_TRUE(g->ExcluirPorCodigoBarras());
  EXPECT_EQ(Guias(), 2);
  EXPECT_EQ(Trabalhadores(kCodigoA), 0);
  EXPECT_EQ(Trabalhadores(kCodigoB), 2);

  // The file given as argument decides which guides go, not g's own file, and their worker rows go
  // with them.
  ASSERT_TRUE(g->ExcluirPorArquivo(kArquivo2));
  EXPECT_EQ(Guias(), 1);
  EXPECT_EQ(Trabalhadores(kCodigoC), 0);
  EXPECT_EQ(Trabalhadores(kCodigoB), 2);
}

TEST_F(GuiaEmpresaTest, DeletesBelongToTheCallersTransaction) {
  ASSERT_TRUE(Guia(kCodigoA)->Salvar());
  ASSERT_TRUE(Guia(kCodigoB, kArquivo2)->Salvar());
  InserirTrabalhador(kCodigoA, PisA);
  InserirTrabalhador(kCodigoB, PisA);
  // Both deletes run inside the test's transaction and leave it open, so rolling back restores
  // guides and worker rows alike.
  db.Sessao().IniciarTransacao();
  ASSERT_TRUE(Guia(kCodigoA)->ExcluirPorCodigoBarras());
  ASSERT_TRUE(Guia(kCodigoA)->ExcluirPorArquivo(kArquivo2));
  EXPECT_TRUE(db.Sessao().EmTransacao());
  db.Sessao().DesfazerTransacao();
  EXPECT_EQ(Guias(), 2);
  EXPECT_EQ(Trabalhadores(kCodigoA), 1);
  EXPECT_EQ(Trabalhadores(kCodigoB), 1);
}

TEST_F(GuiaEmpresaTest, DatabaseRefusalAnswersFalseWithoutAMessageCode) {
  auto g = Guia(kCodigoA);
  // When the engine rejects a value, Salvar returns false with CodigoErro empty, and nothing is
  // written.
  g->Empresa().DDD = "6x";  // not a number: the engine refuses the value
  EXPECT_FALSE(g->Salvar());
  EXPECT_TRUE(g->CodigoErro.empty());
  EXPECT_EQ(Guias(), 0);
  // The same bar code twice under a unique index.
  ASSERT_TRUE(Guia(kCodigoA)->Salvar());
  ASSERT_TRUE(Guia(kCodigoB)->Salvar());
  // Moving A onto B's existing bar code violates the unique index, and the change returns false.
  EXPECT_FALSE(Guia(kCodigoA)->TrocarCodigoBarras(kCodigoA, kCodigoB, 1));
}
