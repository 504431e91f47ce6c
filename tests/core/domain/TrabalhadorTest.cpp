// The worker: identification checks, loads with the link, and the save of worker,
// link, contracts, vacancy data and declared rescission values as one unit; the
// deletes and the rescission balances recomputed from the bank's accounts.
#include <gtest/gtest.h>

#include "core/domain/Cenario.h"
#include "domain/Empresa.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// One text input and the code its validator must leave in CodigoErro. An empty code means the
// input must pass, and the tests turn that emptiness into the expected boolean result.
struct CasoTextoTrabalhador {
  const char* valor;
  const char* codigo;
};

class PisTrabalhador : public ::testing::TestWithParam<CasoTextoTrabalhador> {};

// Two checks per case: the boolean from ValidarPis must be true exactly when no code is expected,
// and CodigoErro must equal the expected code. A fresh worker is used each time, so no earlier
// code can leak in.
TEST_P(PisTrabalhador, Code0109WhenInvalid) {
  TIbxUtils sessao;
  TTrabalhador t(sessao);
  t.Pis = GetParam().valor;
  EXPECT_EQ(t.ValidarPis(), std::string(GetParam().codigo).empty()) << GetParam().valor;
  EXPECT_EQ(t.CodigoErro, GetParam().codigo);
}

// Three PIS values pass. Every reject gives the same 0109, whether the cause is a bad check digit,
// first ten digits outside the accepted range, only ten digits, or a letter. "11111111111" is
// refused here but accepted as a CPF in the suite below.
INSTANTIATE_TEST_SUITE_P(
    Cases, PisTrabalhador,
    ::testing::Values(CasoTextoTrabalhador{"20000000013", ""}, CasoTextoTrabalhador{"17000000013", ""},
                      CasoTextoTrabalhador{"29999999999", ""}, CasoTextoTrabalhador{"12345678900", "0109"},
                      CasoTextoTrabalhador{"19999999991", "0109"}, CasoTextoTrabalhador{"11111111111", "0109"},
                      CasoTextoTrabalhador{"09999999999", "0109"},  // first ten digits too low
                      CasoTextoTrabalhador{"30000000001", "0109"},  // too high
                      CasoTextoTrabalhador{"20000000014", "0109"},  // wrong check digit
                      CasoTextoTrabalhador{"2000000001", "0109"}, CasoTextoTrabalhador{"2000000001A", "0109"}));

class CpfTrabalhador : public ::testing::TestWithParam<CasoTextoTrabalhador> {};

// The CPF is optional: empty or blank text passes with no code. Once filled it must be eleven bare
// digits with matching check digits, so the punctuated form, ten digits or all zeros give 0038.
// Repeated digits with valid check digits still pass.
TEST_P(CpfTrabalhador, OptionalButWithCorrectCheckDigits) {
  TIbxUtils sessao;
  TTrabalhador t(sessao);
  t.Cpf = GetParam().valor;
  EXPECT_EQ(t.ValidarCpf(), std::string(GetParam().codigo).empty()) << GetParam().valor;
  EXPECT_EQ(t.CodigoErro, GetParam().codigo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CpfTrabalhador,
    ::testing::Values(CasoTextoTrabalhador{"", ""}, CasoTextoTrabalhador{"  ", ""},
                      CasoTextoTrabalhador{"12345678909", ""}, CasoTextoTrabalhador{"98765432100", ""},
                      CasoTextoTrabalhador{"11111111111", ""}, CasoTextoTrabalhador{"00000000000", "0038"},
                      CasoTextoTrabalhador{"1234567890", "0038"}, CasoTextoTrabalhador{"12345678900", "0038"},
                      CasoTextoTrabalhador{"123.456.789-09", "0038"}));

// The link's category plus the work card number and series. The codes are the ones expected from
// ValidarCtps(true) and then from ValidarSerieCtps(true).
struct CasoCtps {
  int categoria;
  const char* ctps;
  const char* serie;
  const char* codigoCtps;
  const char* codigoSerie;
};

class CtpsTrabalhador : public ::testing::TestWithParam<CasoCtps> {};

// The category decides the rule. Category 5 must leave both fields empty (0100 and 0120 when
// filled). Category 1 requires both: empty gives 0098 and 0118, and all zeros or a letter in the
// number give 0099. In this required form a zero or lettered series gives 0118, and "11111" gives
// 0119. Category 11 accepts leading zeros.
TEST_P(CtpsTrabalhador, DependsOnTheLinksCategory) {
  TIbxUtils sessao;
  TTrabalhador t(sessao);
  t.Vinculo().Categoria = GetParam().categoria;
  t.Ctps = GetParam().ctps;
  t.SerieCtps = GetParam().serie;
  // Each call overwrites CodigoErro, so the code must be read before the series check runs.
  t.ValidarCtps(true);
  EXPECT_EQ(t.CodigoErro, GetParam().codigoCtps);
  t.ValidarSerieCtps(true);
  EXPECT_EQ(t.CodigoErro, GetParam().codigoSerie);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CtpsTrabalhador,
    ::testing::Values(CasoCtps{1, "1234567", "12345", "", ""}, CasoCtps{5, "", "", "", ""},
                      CasoCtps{5, "1234567", "12345", "0100", "0120"}, CasoCtps{1, "", "", "0098", "0118"},
                      CasoCtps{1, "0000000", "00000", "0099", "0118"}, CasoCtps{1, "12A4567", "1A345", "0099", "0118"},
                      CasoCtps{11, "0012345", "00123", "", ""}, CasoCtps{1, "1234567", "11111", "", "0119"}));

TEST(CtpsNotRequired, ZerosAreNotDemanded) {
  TIbxUtils sessao;
  TTrabalhador t(sessao);
  t.Vinculo().Categoria = 1;
  // Fourteen digits pass when the card is not required. In the required form the same number fails
  // with 0098, the code an empty card gets.
  t.Ctps = "12345678901234";  // beyond 32 bits: only the required form refuses it
  EXPECT_TRUE(t.ValidarCtps(false));
  EXPECT_FALSE(t.ValidarCtps(true));
  EXPECT_EQ(t.CodigoErro, "0098");
  // In the non-required form a letter in the series gives 0119, not the 0118 the required form
  // gives for the same "1A345".
  t.SerieCtps = "1A345";
  EXPECT_FALSE(t.ValidarSerieCtps(false));
  EXPECT_EQ(t.CodigoErro, "0119");
}

TEST(CelularSexoNascimentoNome, GiveTheirCodes) {
  TIbxUtils sessao;
  // One worker is reused across all four groups. Sex 1 passes after the last phone case failed
  // with 0502, which shows a passing check clears the code an earlier failure left.
  TTrabalhador t(sessao);
  struct {
    int ddd;
    int numero;
    const char* codigo;
  } celulares[] = {
      {0, 0, ""},           {61, 91234567, ""}, {61, 1234567, "0502"}, {6, 32345678, "0502"}, {-61, 91234567, "0502"},
      {0, 91234567, "0502"}};
  for (const auto& c : celulares) {
    t.DddCelular = c.ddd;
    t.TelefoneCelular = c.numero;
    t.ValidarCelular();
    EXPECT_EQ(t.CodigoErro, c.codigo) << c.ddd << " " << c.numero;
  }
  // Only 1 and 2 are accepted. Zero gives 0121 and 3 gives 0122, so missing and out-of-range
  // values have distinct codes.
  for (auto [sexo, codigo] : {std::pair{1, ""}, {2, ""}, {0, "0121"}, {3, "0122"}}) {
    t.Sexo = sexo;
    t.ValidarSexo();
    EXPECT_EQ(t.CodigoErro, codigo) << sexo;
  }
  // The null date gives 0329 and an unparseable one 0055. 01/01/1900 gives 0053 while the next day
  // passes, so the lower limit excludes that day itself.
  for (auto [data, codigo] : {std::pair{D(10, 5, 1980), ""},
                              {DataNula, "0329"},
                              {DataInvalida, "0055"},
                              {D(1, 1, 1900), "0053"},
                              {D(2, 1, 1900), ""}}) {
    t.DataNascimento = data;
    t.ValidarDataNascimento();
    EXPECT_EQ(t.CodigoErro, codigo) << data;
  }
  // Trailing spaces are accepted. Digits, an accented letter, an apostrophe, a single letter or a
  // doubled inner space give 0093. "JOANA D'ARC" is refused here, yet the insert test stores it,
  // so the save does not run this check.
  for (auto [nome, codigo] : {std::pair{"JOSE DA SILVA  ", ""},
                              {"JOSE", ""},
                              {"JOSE 2", "0093"},
                              {"JOSÉ", "0093"},
                              {"J", "0093"},
                              {"JOSE  SILVA", "0093"},
                              {"JOANA D'ARC", "0093"}}) {
    t.Nome = nome;
    t.ValidarNome();
    EXPECT_EQ(t.CodigoErro, codigo) << nome;
  }
  t.Nome = "JOSE DA SILVA  ";
  t.ValidarNome();
  // ValidarNome changes the field as well as checking it: the trailing spaces are dropped.
  EXPECT_EQ(t.Nome, "JOSE DA SILVA");
}

// ------------------------------------------------------------- database

class TrabalhadorTest : public ::testing::Test {
 protected:
  // Each test gets its own database named after the running test, so rows never carry over between
  // tests.
  TBancoTeste db{NomeTesteAtual()};

  // Two employers of registration type 1. Links point at them by registration, and the by-employer
  // listing reads the company name from here.
  void SetUp() override {
    InserirEmpresa(db, 1, CnpjA, "E", "MERCADO CENTRAL");
    InserirEmpresa(db, 1, CnpjB, "E", "LOJA NORTE");
  }

  // A worker with a new link of the employer, as the screen fills it.
  void Preencher(TTrabalhador& t, int64_t pis, int categoria, TDataHora admissao, const std::string& nome) {
    // The PIS is padded to eleven digits. PisA reads back as "20000000013", the first value the
    // PIS suite accepts.
    t.Pis = U::CompletarZeros(std::to_string(pis), 11);
    t.Nome = nome;
    t.GrauInstrucao = "7";
    t.Ctps = "1234567";
    t.SerieCtps = "12345";
    t.Sexo = 2;
    t.DataNascimento = D(10, 5, 1980);
    t.Cpf = CpfA;
    t.DddCelular = 61;
    // A nine-digit mobile number; the phone rules above also accept eight digits.
    t.TelefoneCelular = 912345678;
    TVinculo& v = t.Vinculo();
    v.TipoInscricao = 1;
    v.Inscricao = CnpjA;
    v.Categoria = categoria;
    v.DataAdmissao = admissao;
    v.CodigoMovimentacao = "I1";
    v.Cbo = "252105";
    v.CodigoSaque = "01";
    // The option date copies the admission date, so a link saved with a null admission also has a
    // null option date.
    v.DataOpcao = admissao;
    v.AvisoPrevio = 2;
    // Stored as a NULL column and read back as DataNula.
    v.DataInicioAviso = DataNula;
    v.HorasSemanais = 40;
    v.DataMovimentacao = D(15, 3, 2024);
    v.Banco = "001";
    v.Agencia = "1234";
    v.Conta = "98765";
    // Filling the rescission reached through the link makes Incluir write the ZQMTBG06 row in the
    // same save. Origin "E" and balance 10000 are read back unchanged.
    TRescisao& r = v.Rescisao();
    r.VR_REMUNERACAO_ANTERIOR_RSCSO = 3000;
    r.VR_REMUNERACAO_RESCISAO = 1500.5;
    r.VR_AVISO_PREVIO = 3000;
    r.IC_TIPO_PNSO_ALMNA = "N";
    r.IC_ORIGEM_SALDO_RESCISORIO = "E";
    r.VR_SALDO_RESCISORIO = 10000;
  }
  // Counts the key's rows across the seven tables that depend on a link. A link seeded with
  // account, complement and dependents gives 7. One with only dependents gives 5, and a deleted
  // link gives 0.
  int Linhas(const TChaveVinculo& c) {
    int n = 0;
    for (const char* tabela : {"ZQMTBG04_VINCULO_EMPREGATICIO", "ZQMTBG06_INFORMACAO_RESCISAO",
                               "ZQMTBG10_CONTA_EMPREGADO_VELK", "ZQMTBG07_COMPLEMENTO_SALDO",
                               "ZQMTBG05_ALTERACAO_CADASTRAL", "ZQMTBG22_EMPREGADO_CNSGTRA", "ZQMTBG30_REPOSICAO_VAGA"})
      n += ContarDoVinculo(db, tabela, c);
    return n;
  }
  using U = TUtilitarios;
};

// The apostrophes in the name and in the contract number must survive the SQL quoting. After
// Incluir no transaction is left open, so the save opened and finished its own.
TEST_F(TrabalhadorTest, InsertAndReadBackByTheLinkWithQuotesInTheName) {
  TTrabalhador t(db.Sessao());
  Preencher(t, PisA, 1, D(1, 2, 2010), "JOANA D'ARC");
  t.Vinculo().Consignado = "S";
  // Each contract is institution, number and date, in that order, as the contract rules in the
  // link suite show.
  t.DefinirContratos({{"00001", "C'1", D(10, 1, 2023)}, {"00029", "C-2", D(5, 5, 2022)}});
  t.Vinculo().ReposicaoVaga = "S";
  t.Vinculo().VagaPne = "N";
  t.Vinculo().VagaNoAplicativo = "S";
  t.Vinculo().DddRecrutador = 61;
  t.Vinculo().TelefoneRecrutador = 32345678;
  t.Vinculo().CboReposicao = "252105";
  t.Vinculo().EmailRecrutador = "rh@mercado.com";
  // Streaming CodigoErro shows which rule refused the save when the assertion fails.
  ASSERT_TRUE(t.Incluir()) << t.CodigoErro;
  EXPECT_FALSE(db.Sessao().EmTransacao());

  TTrabalhador lido(db.Sessao());
  // Arguments are type, registration text, admission, category and PIS text. TChaveVinculo takes
  // type, registration, PIS, category and admission instead.
  ASSERT_TRUE(lido.CarregarVinculo(1, std::to_string(CnpjA), D(1, 2, 2010), 1, std::to_string(PisA)));
  EXPECT_EQ(lido.Pis, "20000000013");
  EXPECT_EQ(lido.Nome, "JOANA D'ARC");
  EXPECT_EQ(lido.GrauInstrucao, "7");
  EXPECT_EQ(lido.Ctps, "1234567");
  EXPECT_EQ(lido.SerieCtps, "12345");
  EXPECT_EQ(lido.Sexo, 2);
  EXPECT_EQ(lido.DataNascimento, D(10, 5, 1980));
  EXPECT_EQ(lido.Cpf, CpfA);
  EXPECT_EQ(lido.DddCelular, 61);
  EXPECT_EQ(lido.TelefoneCelular, 912345678);
  const TVinculo& v = lido.Vinculo();
  EXPECT_EQ(v.Chave(), Chave(CnpjA, PisA, 1, D(1, 2, 2010)));
  EXPECT_EQ(v.CodigoMovimentacao, "I1");
  EXPECT_EQ(v.AvisoPrevio, 2);
  EXPECT_EQ(v.DataInicioAviso, DataNula);  // a NULL column reads as DataNula
  EXPECT_EQ(v.HorasSemanais, 40);
  EXPECT_EQ(v.EstadoMovimento, 0);
  EXPECT_EQ(v.Banco, "001");
  EXPECT_EQ(v.Agencia, "1234");
  EXPECT_EQ(v.Conta, "98765");
  EXPECT_EQ(v.Consignado, "S");
  // Set to "S" before the save, yet read back as "N".
  EXPECT_EQ(v.ReposicaoVaga, "N");  // always stored as "N"; the vacancy is in its own table
  EXPECT_EQ(v.VagaNoAplicativo, "S");
  EXPECT_EQ(v.EmailRecrutador, "rh@mercado.com");

  auto contratos = lido.ConsultarContratos(1, std::to_string(CnpjA), D(1, 2, 2010), 1, std::to_string(PisA));
  EXPECT_EQ(contratos->QuantidadeRegistros(), 2);
  // The contract number is matched with its quote doubled, which proves the raw apostrophe reached
  // the column intact.
  EXPECT_EQ(db.Contar("ZQMTBG22_EMPREGADO_CNSGTRA WHERE NU_CONTRATO = 'C''1' AND DT_NU_CONTRATO = '2023-01-10'"), 1);

  TRescisao r(db.Sessao());
  ASSERT_TRUE(r.CarregarPorVinculo(TChaveVinculo(1, CnpjA, PisA, 1, D(1, 2, 2010))));
  EXPECT_DOUBLE_EQ(r.VR_REMUNERACAO_RESCISAO, 1500.5);
  EXPECT_EQ(r.IC_ORIGEM_SALDO_RESCISORIO, "E");
  EXPECT_DOUBLE_EQ(r.VR_SALDO_RESCISORIO, 10000);
}

// Saving a second link for the same PIS under another employer keeps one worker row and rewrites
// it with the latest name and sex. Link and rescission rows grow to two each.
TEST_F(TrabalhadorTest, ASecondLinkUpdatesTheWorkerAndInsertsOnlyTheLink) {
  TTrabalhador t(db.Sessao());
  Preencher(t, PisA, 1, D(1, 2, 2010), "JOSE DA SILVA");
  ASSERT_TRUE(t.Incluir());

  TTrabalhador segundo(db.Sessao());
  Preencher(segundo, PisA, 11, D(1, 2, 2015), "JOSE DA SILVA SANTOS");
  segundo.Sexo = 1;
  segundo.Vinculo().Inscricao = CnpjB;
  ASSERT_TRUE(segundo.Incluir());
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO WHERE NO_EMPREGADO = 'JOSE DA SILVA SANTOS' AND IC_SEXO = 1"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 2);
  EXPECT_EQ(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO"), 2);

  TTrabalhador lido(db.Sessao());
  ASSERT_TRUE(lido.CarregarPorPis(std::to_string(PisA)));
  // Loading by PIS yields one row per link, not one per worker.
  EXPECT_EQ(lido.QuantidadeRegistros(), 2);
  EXPECT_EQ(lido.NomeDoPis("20000000013"), "JOSE DA SILVA SANTOS");
  // An unknown PIS gives an empty name, not a failure.
  EXPECT_EQ(lido.NomeDoPis("17000000013"), "");
}

// A link with the same key already stored makes Incluir refuse with 0208. The worker row keeps its
// old name, so the check runs before any write.
TEST_F(TrabalhadorTest, AnExistingLinkGives0208AndStoresNothing) {
  InserirTrabalhador(db, PisA, "NOME ANTIGO");
  InserirVinculo(db, Chave(CnpjA, PisA, 1, D(1, 2, 2010)));
  TTrabalhador t(db.Sessao());
  Preencher(t, PisA, 1, D(1, 2, 2010), "NOME NOVO");
  EXPECT_FALSE(t.Incluir());
  EXPECT_EQ(t.CodigoErro, "0208");
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO WHERE NO_EMPREGADO = 'NOME ANTIGO'"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 1);
}

TEST_F(TrabalhadorTest, LinkWithoutAnAdmissionDateIsStoredUpdatedAndDeleted) {
  TTrabalhador t(db.Sessao());
  Preencher(t, PisA, 2, DataNula, "JOSE DA SILVA");
  ASSERT_TRUE(t.Incluir());
  // A null admission becomes 0 in the key, and the column is stored as NULL.
  const auto chave = Chave(CnpjA, PisA, 2, 0);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG04_VINCULO_EMPREGATICIO", chave), 1);

  TTrabalhador lido(db.Sessao());
  ASSERT_TRUE(lido.CarregarVinculo(1, std::to_string(CnpjA), 0, 2, std::to_string(PisA)));
  lido.Vinculo().HorasSemanais = 20;
  lido.Vinculo().Rescisao().VR_REMUNERACAO_RESCISAO = 777;
  // Alterar(false) writes the rescission row as well as the link.
  ASSERT_TRUE(lido.Alterar(false));
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE QT_HORAS_TRBS_SMNA = 20 AND DT_ADMISSAO_VINCULO IS NULL"),
            1);
  EXPECT_EQ(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_REMUNERACAO_RESCISAO = 777"), 1);
  ASSERT_TRUE(lido.Excluir(false));
  EXPECT_EQ(Linhas(chave), 0);
  // Deleting the worker's only link also removes the worker row.
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 0);
}

// The link starts pending ('S') in movement state 1, with deposit amounts already set in the
// rescission row.
TEST_F(TrabalhadorTest, UpdateStoresEverythingClearsThePendingMarkAndKeepsTheComputedAmounts) {
  const auto chave = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  InserirTrabalhador(db, PisA);
  TVinculoTeste dados;
  dados.validacao = "S";
  dados.estado = 1;
  InserirVinculo(db, chave, dados);
  InserirDependentes(db, chave);
  db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = 120, VR_DEPOSITO_CMPLO_SALDO = 5");

  TTrabalhador t(db.Sessao());
  ASSERT_TRUE(t.CarregarVinculo(1, std::to_string(CnpjA), D(1, 2, 2010), 1, std::to_string(PisA)));
  t.Nome = "JOSE D'AVILA";
  t.Vinculo().Cbo = "252110";
  t.Vinculo().Consignado = "S";
  t.DefinirContratos({{"00033", "NOVO", D(1, 3, 2024)}});
  t.Vinculo().ReposicaoVaga = "N";  // the vacancy row goes
  t.Vinculo().Rescisao().VR_DISSIDIO = 50;
  t.Vinculo().Rescisao().DT_DISSIDIO = D(1, 4, 2024);
  // After the save the pending mark is 'N' while the movement state stays 1. The contract list is
  // replaced rather than appended to, and the vacancy row is removed. The deposit amounts, which
  // the object never set, keep their stored values.
  ASSERT_TRUE(t.Alterar(false));

  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO WHERE NO_EMPREGADO = 'JOSE D''AVILA'"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE CO_CBO = '252110' AND IC_VALIDACAO_VINCULO = 'N' AND "
                      "IC_ESTADO_MOVIMENTO = 1 AND IC_CONSIGNADO = 'S'"),
            1);
  EXPECT_EQ(db.Contar("ZQMTBG22_EMPREGADO_CNSGTRA"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG22_EMPREGADO_CNSGTRA WHERE NU_CONTRATO = 'NOVO'"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG30_REPOSICAO_VAGA"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DISSIDIO = 50 AND DT_DISSIDIO = '2024-04-01' AND "
                      "VR_DEPOSITO_RESCISAO = 120 AND VR_DEPOSITO_CMPLO_SALDO = 5"),
            1);

  t.Vinculo().Consignado = "N";
  // Consignado "N" removes every stored contract of the link.
  ASSERT_TRUE(t.Alterar(false));
  EXPECT_EQ(db.Contar("ZQMTBG22_EMPREGADO_CNSGTRA"), 0);
}

// A category-5 link loads blank work card fields. Saving with true keeps the stored card and
// series while the name still changes.
TEST_F(TrabalhadorTest, ACategoryWithoutAWorkCardKeepsTheStoredWorkCard) {
  InserirTrabalhador(db, PisA);  // CTPS 1234567 / 12345
  InserirVinculo(db, Chave(CnpjA, PisA, 5, D(1, 2, 2010)));
  TTrabalhador t(db.Sessao());
  ASSERT_TRUE(t.CarregarVinculo(1, std::to_string(CnpjA), D(1, 2, 2010), 5, std::to_string(PisA)));
  EXPECT_EQ(t.Ctps, "");  // category 5 shows no work card
  EXPECT_EQ(t.SerieCtps, "");
  t.Nome = "OUTRO NOME";
  ASSERT_TRUE(t.Alterar(true));
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO WHERE NU_CTPS = '1234567' AND NU_SERIE_CTPS = '12345' AND "
                      "NO_EMPREGADO = 'OUTRO NOME'"),
            1);
}

// Four links differ from the target in one key part each: category, worker or employer. Each is
// seeded into every dependent table so that a loose delete would show.
TEST_F(TrabalhadorTest, DeletingOneLinkDeletesOnlyWhatDependsOnIt) {
  InserirTrabalhador(db, PisA);
  InserirTrabalhador(db, PisB);
  const auto alvo = Chave(CnpjA, PisA, 11, D(1, 2, 2010));
  const auto mesmoTrabalhador = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  const auto outroTrabalhador = Chave(CnpjA, PisB, 11, D(1, 2, 2010));
  const auto outraEmpresa = Chave(CnpjB, PisA, 11, D(1, 2, 2010));
  for (const auto& c : {alvo, mesmoTrabalhador, outroTrabalhador, outraEmpresa}) {
    InserirVinculo(db, c);
    InserirConta(db, c, 888, 100);
    InserirComplemento(db, c, 2024, 1);
    InserirDependentes(db, c);
  }
  db.Executar(
      "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, "
      "CO_PIS_INCONSISTENCIA) VALUES (1, 144, 3, '20000000013')");
  TTrabalhador t(db.Sessao());
  ASSERT_TRUE(t.CarregarVinculo(1, std::to_string(CnpjA), D(1, 2, 2010), 11, std::to_string(PisA)));
  ASSERT_TRUE(t.Excluir(false));
  EXPECT_EQ(Linhas(alvo), 0);
  // The three neighbours keep all seven rows, so every key part takes part in the delete.
  for (const auto& c : {mesmoTrabalhador, outroTrabalhador, outraEmpresa}) EXPECT_EQ(Linhas(c), 7);
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 2);
  // The inconsistency recorded for the PIS survives the deletion of its link.
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 1);

  // Loading into the same object replaces its data, so Excluir acts on PisB's link, which is
  // PisB's only one.
  ASSERT_TRUE(t.CarregarVinculo(1, std::to_string(CnpjA), D(1, 2, 2010), 11, std::to_string(PisB)));
  ASSERT_TRUE(t.Excluir(false));
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(PisB)), 0);
}

// Only type and registration are set. Excluir(true) deletes every link of that employer, then
// every worker left with no link: PisB goes, while PisA stays through its link at the other
// employer.
TEST_F(TrabalhadorTest, DeletingAWholeEmployerDeletesItsLinksAndTheWorkersLeftWithoutLinks) {
  InserirTrabalhador(db, PisA);
  InserirTrabalhador(db, PisB);
  const auto a1 = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  const auto a2 = Chave(CnpjA, PisB, 11, D(1, 2, 2010));
  const auto b1 = Chave(CnpjB, PisA, 11, D(1, 2, 2010));
  for (const auto& c : {a1, a2, b1}) {
    InserirVinculo(db, c);
    InserirDependentes(db, c);
  }
  TTrabalhador t(db.Sessao());
  t.Vinculo().TipoInscricao = 1;
  t.Vinculo().Inscricao = CnpjA;
  ASSERT_TRUE(t.Excluir(true));
  EXPECT_EQ(Linhas(a1) + Linhas(a2), 0);
  // Five rows, because this key has dependents but no account or complement rows.
  EXPECT_EQ(Linhas(b1), 5);
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 1);
}

TEST_F(TrabalhadorTest, AFailureHalfwayThroughTheInsertLeavesNothingAndGives0144) {
  // With the rescission table gone, the save fails after its earlier inserts have run.
  db.Executar("DROP TABLE ZQMTBG06_INFORMACAO_RESCISAO");  // the last statement fails
  TTrabalhador t(db.Sessao());
  Preencher(t, PisA, 1, D(1, 2, 2010), "JOSE DA SILVA");
  t.Vinculo().Consignado = "S";
  t.DefinirContratos({{"00001", "C-1", D(10, 1, 2023)}});
  // Incluir throws EBancoDados and still sets 0144. Its own transaction is closed and no worker,
  // link or contract row remains, so the earlier inserts were undone.
  EXPECT_THROW(t.Incluir(), EBancoDados);
  EXPECT_EQ(t.CodigoErro, "0144");
  EXPECT_FALSE(db.Sessao().EmTransacao());
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG22_EMPREGADO_CNSGTRA"), 0);
}

TEST_F(TrabalhadorTest, AContractWithoutADateMakesTheSaveFailWithoutStoringAnything) {
  TTrabalhador t(db.Sessao());
  Preencher(t, PisA, 1, D(1, 2, 2010), "JOSE DA SILVA");
  t.Vinculo().Consignado = "S";
  // The second contract has a null date. The save throws, gives 0144 and stores nothing.
  t.DefinirContratos({{"00001", "C-1", D(10, 1, 2023)}, {"00001", "C-2", DataNula}});
  EXPECT_ANY_THROW(t.Incluir());
  EXPECT_EQ(t.CodigoErro, "0144");
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG22_EMPREGADO_CNSGTRA"), 0);
}

TEST_F(TrabalhadorTest, InsideTheCallersTransactionAFailureUndoesOnlyItsOwnWork) {
  // When the caller opens the transaction, Incluir leaves it open instead of committing.
  db.Sessao().IniciarTransacao();
  TTrabalhador t(db.Sessao());
  Preencher(t, PisA, 1, D(1, 2, 2010), "JOSE DA SILVA");
  ASSERT_TRUE(t.Incluir());
  ASSERT_TRUE(db.Sessao().EmTransacao());
  // The second save fails even though it sets no vacancy, so the save touches the vacancy table in
  // every case.
  db.Executar("DROP TABLE ZQMTBG30_REPOSICAO_VAGA");
  TTrabalhador segundo(db.Sessao());
  Preencher(segundo, PisB, 1, D(1, 2, 2010), "MARIA SOUZA");
  EXPECT_THROW(segundo.Incluir(), EBancoDados);
  // After the failure the caller's transaction is still open. Committing it keeps the first worker
  // and link, so the failure did not undo the earlier save.
  ASSERT_TRUE(db.Sessao().EmTransacao());
  db.Sessao().ConfirmarTransacao();
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 1);
}

TEST_F(TrabalhadorTest, ListsByNameByEmployerAndAll) {
  InserirTrabalhador(db, PisA, "ANA PAULA");
  InserirTrabalhador(db, PisB, "BRUNO LIMA");
  InserirTrabalhador(db, PisC, "CARLA DIAS");
  InserirVinculo(db, Chave(CnpjA, PisA, 1, D(1, 2, 2010)));
  InserirVinculo(db, Chave(CnpjA, PisB, 11, D(1, 2, 2010)));
  InserirVinculo(db, Chave(CnpjB, PisC, 1, D(1, 2, 2010)));
  // A link without rescission row is not listed by employer.
  db.Executar("DELETE FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = " + std::to_string(PisB));
  // A bank code of "0" is read back as no bank.
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET NU_BANCO_CONTA = '0' WHERE NU_PIS = " + std::to_string(PisA));

  TTrabalhador t(db.Sessao());
  // Matches part of the name, and the match is case-sensitive, so "lima" finds nothing.
  ASSERT_TRUE(t.CarregarPorNome("LIMA"));
  ASSERT_EQ(t.QuantidadeRegistros(), 1);
  EXPECT_EQ(t.Nome, "BRUNO LIMA");
  ASSERT_TRUE(t.CarregarPorNome("lima"));  // case-sensitive
  EXPECT_EQ(t.QuantidadeRegistros(), 0);

  // Employer A has two links, but only one is listed, because PisB's rescission row was deleted.
  // The row also carries the employer's company name.
  ASSERT_TRUE(t.CarregarPorEmpresa("1", std::to_string(CnpjA)));
  ASSERT_EQ(t.QuantidadeRegistros(), 1);
  EXPECT_EQ(t.Nome, "ANA PAULA");
  EXPECT_EQ(t.Campo("NO_RAZAO_SOCIAL").AsString(), "MERCADO CENTRAL");
  EXPECT_EQ(t.Vinculo().Banco, "");  // "0" is no bank

  ASSERT_TRUE(t.CarregarTodos());
  EXPECT_EQ(t.QuantidadeRegistros(), 3);
  // A CEI number used as a PIS finds no row and returns false.
  EXPECT_FALSE(t.CarregarPorPis(std::to_string(CeiA)));
}

// ------------------------------------------------------------- balances

class SaldosRescisorios : public TrabalhadorTest {
 protected:
  // Renders balance, origin and the JAM value of the key's rescission row as one text such as
  // "100.00/C/7.00", with NULL spelled out. This lets one comparison check all three.
  std::string Saldo(const TChaveVinculo& c) {
    return Texto(db,
                 "SELECT COALESCE(CAST(VR_SALDO_RESCISORIO AS VARCHAR(20)), 'NULL') || '/' || "
                 "IC_ORIGEM_SALDO_RESCISORIO || '/' || COALESCE(CAST(VR_JAM_SALDO_RESCISORIO AS VARCHAR(20)), "
                 "'NULL') AS S FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " +
                     c.Condicao(),
                 "S");
  }
};

// Only accounts whose last argument is 1 add to the balance: 100 + 0 = 100, while the 50 of the
// other account is left out. That account still keeps the origin at "C" once the others are gone.
// With no accounts at all the balance is NULL, the origin "N" and the JAM value 0.
TEST_F(SaldosRescisorios, OneLinkAddsOnlyPis1AccountsButTheOriginLooksAtAll) {
  const auto c = Chave(CnpjA, PisA, 11, D(1, 2, 2010));
  InserirVinculo(db, c);
  db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 7");
  TTrabalhador t(db.Sessao());

  InserirConta(db, c, 1, 100, 1);
  InserirConta(db, c, 2, 50, 2);
  InserirConta(db, c, 3, 0, 1);
  ASSERT_TRUE(t.AtualizarSaldoRescisorio(TChaveVinculo(1, CnpjA, PisA, 11, D(1, 2, 2010))));
  EXPECT_EQ(Saldo(c), "100.00/C/7.00");

  db.Executar("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK WHERE NU_SITUACAO_PIS = 1");
  ASSERT_TRUE(t.AtualizarSaldoRescisorio(TChaveVinculo(1, CnpjA, PisA, 11, D(1, 2, 2010))));
  EXPECT_EQ(Saldo(c), "NULL/C/7.00");

  db.Executar("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK");
  ASSERT_TRUE(t.AtualizarSaldoRescisorio(TChaveVinculo(1, CnpjA, PisA, 11, D(1, 2, 2010))));
  EXPECT_EQ(Saldo(c), "NULL/N/0.00");

  // A key with a zero admission date or a zero registration type is refused with false.
  EXPECT_FALSE(t.AtualizarSaldoRescisorio(TChaveVinculo(1, CnpjA, PisA, 11, 0)));
  EXPECT_FALSE(t.AtualizarSaldoRescisorio(TChaveVinculo(0, CnpjA, PisA, 11, D(1, 2, 2010))));
}

// After an employer's loaded balances are removed only its bank-loaded balances
// of open links are recomputed: informed balances, closed links and other
// employers keep theirs.
TEST_F(SaldosRescisorios, WholeEmployerTakesOnlyBankOriginAndOpenLinks) {
  TVinculoTeste banco;
  banco.origem = "C";
  banco.saldo = 300;
  TVinculoTeste informado;
  informado.origem = "E";
  informado.saldo = 500;
  TVinculoTeste fechado = banco;
  fechado.estado = 2;
  const auto semContas = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  const auto comConta = Chave(CnpjA, PisB, 11, D(1, 2, 2010));
  const auto doEmpregador = Chave(CnpjA, PisC, 1, D(1, 2, 2010));
  const auto encerrado = Chave(CnpjA, PisA, 11, D(1, 2, 2012));
  const auto outraEmpresa = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  InserirVinculo(db, semContas, banco);
  InserirVinculo(db, comConta, banco);
  InserirVinculo(db, doEmpregador, informado);
  InserirVinculo(db, encerrado, fechado);
  InserirVinculo(db, outraEmpresa, banco);
  InserirConta(db, comConta, 1, 80, 1);
  db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 7");

  TTrabalhador t(db.Sessao());
  // Employer A is recomputed. The bank-origin link without accounts drops to NULL/N/0, and the one
  // with an 80 account gets 80/C. The informed "E" balance, the closed link in state 2 and the
  // other employer keep 500 and 300 untouched.
  ASSERT_TRUE(t.AtualizarSaldosRescisorios(1, CnpjA));
  EXPECT_EQ(Saldo(semContas), "NULL/N/0.00");
  EXPECT_EQ(Saldo(comConta), "80.00/C/7.00");
  EXPECT_EQ(Saldo(doEmpregador), "500.00/E/7.00");
  EXPECT_EQ(Saldo(encerrado), "300.00/C/7.00");
  EXPECT_EQ(Saldo(outraEmpresa), "300.00/C/7.00");
}

}  // namespace
