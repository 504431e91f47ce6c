// Start-up without windows: opening the database from MELQ.ini, the global error
// handler's log entry, the working folders, the first-run decision and two
// processes on one program folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Global.h"
#include "app/Inicializacao.h"
#include "app/TratadorExcecao.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "ui/Janelas.h"
#include "ui/Mensageiro.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

// One system box as the port received it, so a test can check its text and title separately.
struct Caixa {
  std::string texto, titulo;
};

// Message port that records each CaixaSistema call in order. Exibir answers OK without recording,
// so the counts the tests check cover only system boxes.
class CaixasGravadas : public ui::IMensageiro {
 public:
  int Exibir(const ui::TPedidoMensagem&) override { return ui::ResultadoOK; }
  void CaixaSistema(const std::string& texto, const std::string& titulo, ui::IconeSistema) override {
    caixas.push_back({texto, titulo});
  }
  std::vector<Caixa> caixas;
};

// Window port with a fixed active form and focused control, so an error log entry gains its Form
// and Controle lines.
struct JanelaComFoco : ui::IJanelas {
  std::optional<std::string> NomeJanelaAtiva() const override { return "frmPrincipal"; }
  std::optional<std::string> NomeControleFocado() const override { return "tvEmpresas"; }
};

// Reads the whole file in binary. A file that cannot be opened yields an empty string, which the
// find checks then fail on.
std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Splits on newline with getline, so a final newline adds no empty element; an empty line inside
// the text still counts as one.
std::vector<std::string> Linhas(const std::string& s) {
  std::vector<std::string> l;
  std::stringstream ss(s);
  for (std::string x; std::getline(ss, x);) l.push_back(x);
  return l;
}

// Each test starts with the recording port installed. TearDown closes any session and clears the
// global ports, so no session, port or window leaks into the next test.
class InicializacaoTest : public ::testing::Test {
 protected:
  void SetUp() override { global::Mensageiro = &caixas; }
  void TearDown() override {
    TInicializacao::Encerrar();
    global::Mensageiro = nullptr;
    global::Janelas = nullptr;
  }
  CaixasGravadas caixas;
};

}  // namespace

// With std::nullopt the helper writes no MELQ.ini. While a port is installed, the missing ini
// shows its own titled box and leaves no LogErro.log.
TEST_F(InicializacaoTest, MissingIniShowsItsBoxWritesNoLogAndFails) {
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), std::nullopt);
  EXPECT_FALSE(TInicializacao::AbrirBancoDados(pasta));
  ASSERT_EQ(caixas.caixas.size(), 1u);
  EXPECT_EQ(caixas.caixas[0].texto, "Arquivo MELQ.ini não existente.");
  EXPECT_EQ(caixas.caixas[0].titulo, "TUVO Eletrônica - Arquivo não encontrado");
  EXPECT_FALSE(fs::exists(pasta / "LogErro.log"));
  EXPECT_FALSE(global::Sessao);
}

// A shell that has not installed its message port yet: nothing goes to the
// standard streams, the texts are kept in the program folder's error log.
TEST_F(InicializacaoTest, WithoutAMessagePortTheTextsGoToTheErrorLog) {
  // Undoes SetUp to act as a shell that has not installed its port yet.
  global::Mensageiro = nullptr;
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), std::nullopt);
  // Both streams are captured to prove the texts reach neither of them.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TInicializacao::AbrirBancoDados(pasta));
  EXPECT_EQ(TTratadorExcecao::TratarExcecao(EBancoDados("Table unknown")),
            "Ocorreu um erro ao tentar acessar o banco de dados.");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const auto log = Ler(pasta / "LogErro.log");
  // The technical line of the missing-ini entry is the full path of the ini that was looked for.
  EXPECT_NE(log.find("Erro: Arquivo MELQ.ini não existente.\nErro Técnico: " + (pasta / "MELQ.ini").string() + "\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Erro: Ocorreu um erro ao tentar acessar o banco de dados.\nErro Técnico: Table unknown\n"),
            std::string::npos)
      << log;
}

// An ini given as an empty string exists but sets no key, so every setting takes its default.
TEST_F(InicializacaoTest, EmptyIniOpensWithDefaultsAndLoadsDates) {
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), "");
  {
    // Rows go straight into the database file before it is opened, so the dates checked below must
    // have been loaded at start-up.
    teste::TBancoTeste::ExecutarNoArquivo(
        pasta / "BD" / "TUVO.FDB",
        {"INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
         "VALUES (1, 191, '2024-03-15')",
         "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) "
         "VALUES ('2024-03-01', '2024-03-11')"});
  }
  // Non-default values beforehand prove that opening resets GravaArquivo to "N" and
  // PastaCertificados to an empty path, rather than keeping what was there.
  global::GravaArquivo = "x";
  global::PastaCertificados = "x";
  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
  EXPECT_TRUE(global::Sessao->Conectado);
  EXPECT_FALSE(global::Sessao->LogSQL);
  EXPECT_EQ(global::SelecionaArquivoVoltrana, "S");
  EXPECT_EQ(global::GravaArquivo, "N");
  EXPECT_EQ(global::PastaCertificados, fs::path());
  EXPECT_EQ(global::Sessao->Datas().Pagamento, datas::CodificarData(2024, 3, 15));
  EXPECT_EQ(global::Sessao->Datas().EditalProrata, datas::CodificarData(2024, 3, 1));
  EXPECT_TRUE(caixas.caixas.empty());
}

// With empty tables both dates are DataNula and ExistemEmpresas is false, which is the first-run
// case; a single company row turns it true.
TEST_F(InicializacaoTest, EmptyTablesGiveNullDatesAndFirstRun) {
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), "");
  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
  EXPECT_EQ(global::Sessao->Datas().Pagamento, DataNula);
  EXPECT_EQ(global::Sessao->Datas().EditalProrata, DataNula);
  EXPECT_FALSE(TInicializacao::ExistemEmpresas());
  global::Sessao->ExecutarSQL(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) VALUES (1, 191, 'E')");
  EXPECT_TRUE(TInicializacao::ExistemEmpresas());
}

TEST_F(InicializacaoTest, TrustFolderOfTheSignatureComesFromTheIni) {
  // The value " ICP " is trimmed and taken relative to the program folder, giving pasta / "ICP".
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), "PASTA_CERTIFICADOS= ICP \n");
  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
  EXPECT_EQ(global::PastaCertificados, pasta / "ICP");
}

TEST_F(InicializacaoTest, StartUpQueriesAreNeverLoggedButLaterStatementsAre) {
  // GRAVA_ARQUIVO is kept exactly as written, lowercase "s" included.
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), "LOGSQL=S\nGRAVA_ARQUIVO=s\n");
  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
  EXPECT_TRUE(global::Sessao->LogSQL);
  EXPECT_EQ(global::GravaArquivo, "s");
  // LOGSQL=S is on, yet opening leaves no MELQBD.log, so the start-up queries bypass the SQL log.
  EXPECT_FALSE(fs::exists(pasta / "MELQBD.log"));
  TInicializacao::ExistemEmpresas();
  // The first statement after start-up creates the SQL log.
  EXPECT_NE(Ler(pasta / "MELQBD.log").find("SELECT NU_INSCRICAO FROM ZQMTBG02_EMPRESA"), std::string::npos);
}

TEST_F(InicializacaoTest, MissingOrCorruptDatabaseGoesToTheErrorHandler) {
  // Both cases use their own folder, suffixed _m or _c, so the missing and corrupt databases do
  // not share files.
  for (const bool corrompido : {false, true}) {
    SCOPED_TRACE(corrompido ? "corrupt" : "missing");
    const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual() + (corrompido ? "_c" : "_m"), "");
    fs::remove(pasta / "BD" / "TUVO.FDB");
    if (corrompido) {
      std::ofstream f(pasta / "BD" / "TUVO.FDB", std::ios::binary);
      // 20000 bytes of 'x' stand where the database file should be.
      f << std::string(20000, 'x');
    }
    // The port persists across iterations, so its boxes are cleared before each attempt.
    caixas.caixas.clear();
    EXPECT_FALSE(TInicializacao::AbrirBancoDados(pasta));
    ASSERT_EQ(caixas.caixas.size(), 1u);
    EXPECT_EQ(caixas.caixas[0].texto, "Ocorreu um erro ao tentar acessar o banco de dados.");
    // This title has no suffix, unlike the one for the missing ini.
    EXPECT_EQ(caixas.caixas[0].titulo, "TUVO Eletrônica");
    const auto log = Ler(pasta / "LogErro.log");
    EXPECT_NE(log.find("Erro: Ocorreu um erro ao tentar acessar o banco de dados.\n"), std::string::npos);
    EXPECT_NE(log.find("Tipo de Erro: tuvo::EBancoDados\n"), std::string::npos);
    EXPECT_NE(log.find("Erro Técnico: "), std::string::npos);
    // Ends the session between iterations, as TearDown does after the test.
    TInicializacao::Encerrar();
  }
}

TEST_F(InicializacaoTest, ErrorLogEntryWithoutWindowHasNoFormOrControlLines) {
  // Only the program folder is set and no database is opened, so the entry goes to its
  // LogErro.log.
  global::PastaPrograma = teste::PastaTeste(teste::NomeTesteAtual());
  TTratadorExcecao::TratarExcecao(EBancoDados("Table unknown"));
  const auto l = Linhas(Ler(global::PastaPrograma / "LogErro.log"));
  // Eight lines: a blank line, dashes, date, Erro, Erro Técnico, Tipo de Erro, dashes and a
  // closing blank line.
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], std::string(68, '-'));
  EXPECT_EQ(l[2].rfind("Data e Hora: ", 0), 0u);
  // 13 characters of prefix leave 19 for the date and time.
  EXPECT_EQ(l[2].size(), 13u + 19u);
  EXPECT_EQ(l[3], "Erro: Ocorreu um erro ao tentar acessar o banco de dados.");
  EXPECT_EQ(l[4], "Erro Técnico: Table unknown");
  EXPECT_EQ(l[5], "Tipo de Erro: tuvo::EBancoDados");
  EXPECT_EQ(l[6], std::string(68, '-'));
  EXPECT_EQ(l[7], "");
  EXPECT_EQ(caixas.caixas.size(), 1u);
}

TEST_F(InicializacaoTest, ErrorLogEntryNamesActiveWindowAndFocusedControl) {
  JanelaComFoco janela;
  global::Janelas = &janela;
  global::PastaPrograma = teste::PastaTeste(teste::NomeTesteAtual());
  TTratadorExcecao::TratarExcecao(std::runtime_error("x"));
  const auto l = Linhas(Ler(global::PastaPrograma / "LogErro.log"));
  // Two more lines than without a window: Form and Controle follow Tipo de Erro.
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[6], "Form: frmPrincipal");
  EXPECT_EQ(l[7], "Controle: tvEmpresas");
}

TEST_F(InicializacaoTest, UnwritableErrorLogStillShowsTheMessage) {
  // The folder does not exist, so the log cannot be written; the handler must neither throw nor
  // skip the box.
  global::PastaPrograma = teste::PastaTeste(teste::NomeTesteAtual()) / "nao_existe";
  EXPECT_NO_THROW(TTratadorExcecao::TratarExcecao(EBancoDados("x")));
  EXPECT_EQ(caixas.caixas.size(), 1u);
}

TEST_F(InicializacaoTest, OnceConnectedANonDatabaseErrorGetsTheShortText) {
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), "");
  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
  // Once connected, a non-database exception gets the short text, while EBancoDados keeps the
  // database text.
  EXPECT_EQ(TTratadorExcecao::TratarExcecao(std::runtime_error("x")), "Ocorreu um erro.");
  EXPECT_EQ(TTratadorExcecao::TratarExcecao(EBancoDados("x")), "Ocorreu um erro ao tentar acessar o banco de dados.");
}

TEST_F(InicializacaoTest, WorkingFoldersCreatedAndExistingOnesLeftAlone) {
  const auto pasta = teste::PastaTeste(teste::NomeTesteAtual());
  // An existing subfolder holding a file checks that creation leaves both untouched.
  fs::create_directories(pasta / "Arquivos" / "Guia Processada");
  std::ofstream(pasta / "Arquivos" / "Guia Processada" / "guia.txt") << "x";
  TInicializacao::CriarPastasTrabalho(pasta);
  for (const char* p : {"Arquivos/Solicitacao de Saldo", "Arquivos/Solicitacao de Reenvio", "Arquivos/Saldo Rescisorio",
                        "Arquivos/Guia Processada", "Arquivos/Guia Rescisoria", "Arquivos/Arquivo de Ocorrencia"})
    EXPECT_TRUE(fs::is_directory(pasta / p)) << p;
  EXPECT_TRUE(fs::exists(pasta / "Arquivos" / "Guia Processada" / "guia.txt"));
}

// Start-up removes the temporaries of outputs that a process killed meanwhile
// recorded in the program folder, and nothing a path stored in the database
// names: a restored backup or another copy of the folder could make those name
// anything.
TEST_F(InicializacaoTest, StartUpRemovesOnlyTheTemporariesThisProgramRecorded) {
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), "");
  const fs::path saida = pasta / "saida";
  fs::create_directories(saida);
  // A file the register of generated files names, and the name earlier
  // versions derived from it for their temporary.
  const fs::path nomeado = saida / "GuiaTUVO.ZUT", derivado = saida / ".GuiaTUVO.ZUT.parcial";
  // Files at the registered name and at its derived temporary name must survive the cleaning.
  std::ofstream(nomeado) << "do usuario";
  std::ofstream(derivado) << "do usuario";
  teste::TBancoTeste::ExecutarNoArquivo(
      pasta / "BD" / "TUVO.FDB",
      {"INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO) VALUES "
       "('202402131000000000000000000001', 3, '" +
       nomeado.string() + "', CURRENT_TIMESTAMP)"});
  // A temporary recorded by a process that is gone.
  const pid_t morto = [] {
    // The child exits at once and is reaped, so its pid names a process that no longer runs.
    const pid_t filho = ::fork();
    if (filho == 0) ::_exit(0);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    return filho;
  }();
  const fs::path registro = pasta / "Temporarios";
  fs::create_directories(registro);
  // The register is owner-only, the mode the writer gives the register it creates.
  fs::permissions(registro, fs::perms::owner_all, fs::perm_options::replace);
  const fs::path deixado = saida / ".Copia.ZUT.k3j4h5g6f7d8.tmp";
  std::ofstream(deixado) << "parcial";
  // A record is named pid-random and holds the temporary's path followed by a newline.
  std::ofstream(registro / (std::to_string(morto) + "-k3j4h5g6f7d8")) << deixado.string() << "\n";

  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
  // The results are checked only after both calls, so either call may do the cleaning.
  TInicializacao::CriarPastasTrabalho(pasta);
  EXPECT_FALSE(fs::exists(deixado));
  // The record goes together with the temporary it named.
  EXPECT_TRUE(fs::is_empty(registro));
  EXPECT_EQ(Ler(nomeado), "do usuario");
  EXPECT_EQ(Ler(derivado), "do usuario");
}

TEST_F(InicializacaoTest, BlockedArquivosFolderSkipsSubfoldersWithoutFailing) {
  const auto pasta = teste::PastaTeste(teste::NomeTesteAtual());
  // A regular file named Arquivos blocks every subfolder; creation must not throw and must leave
  // the file as it is.
  std::ofstream(pasta / "Arquivos") << "not a folder";
  EXPECT_NO_THROW(TInicializacao::CriarPastasTrabalho(pasta));
  EXPECT_TRUE(fs::is_regular_file(pasta / "Arquivos"));
}

// Two processes work on the same program folder at the same time: this process
// holds a connection open while the command line writes through its own.
TEST_F(InicializacaoTest, TwoProcessesShareTheDatabase) {
  const auto pasta = teste::PastaPrograma(teste::NomeTesteAtual(), "");
  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
  global::Sessao->ExecutarSQL(
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) VALUES (1, 1, 'E')");
  // TUVO_CLI_PATH locates the command-line program; --write --yes lets it commit the insert
  // without asking.
  const std::string cmd = std::string(TUVO_CLI_PATH) + " --dir '" + pasta.string() +
                          "' sql \"INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                          "IC_ESTADO_EMPRESA) VALUES (1, 2, 'E')\" --write --yes > /dev/null";
  // std::system returns 0 only when the command-line program exits with status 0.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto r = global::Sessao->AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA");
  // The count of 2 shows that this open connection sees the other process's committed row.
  EXPECT_EQ(r->Campo("N").AsInteger(), 2);
  // And the other way round, with both running: the child reads what this one wrote.
  const std::string leitura =
      std::string(TUVO_CLI_PATH) + " --dir '" + pasta.string() + "' sql \"SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA\"";
  FILE* p = popen(leitura.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[256] = {};
  std::string saida;
  while (fgets(buf, sizeof buf, p)) saida += buf;
  EXPECT_EQ(pclose(p), 0);
  // The command-line program prints the column name, then the value, one per line.
  EXPECT_EQ(saida, "N\n2\n");
}
