// tuvo-cli import-payroll and inconsistencies, run as programs: a new program
// folder's sample file imports; a refused file ends with status 2 and the
// stored inconsistencies, printed as "inconsistencies --kind 1" prints them;
// Ctrl+C during the load ends with 130 and nothing stored. The printer's
// formats are checked directly over recorded rows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ImpressaoInconsistencias.h"
#include "amostras/GeradorFolha.h"
#include "amostras/PastaExemplo.h"
#include "app/PastaPrograma.h"
#include "domain/Inconsistencia.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;

extern char** environ;

namespace {

using TSaidaImportacao = teste::TSaidaComando;

// Runs tuvo-cli with the arguments (or, without cli, the whole command line
// given); answers the exit status and standard output.
TSaidaImportacao RodarImportacao(const std::string& argumentos, bool cli = true) {
  return teste::RodarComando((cli ? std::string(TUVO_CLI_PATH) + " " : std::string()) + argumentos);
}

std::string Dir(const fs::path& pasta) { return "--dir '" + pasta.string() + "'"; }

int ContarVinculos(const fs::path& pasta) {
  return teste::ContarNoBanco(TPastaPrograma::ArquivoBanco(pasta), "ZQMTBG04_VINCULO_EMPREGATICIO");
}

using teste::LerArquivo;

// A program folder whose index edition is the sample of March 2024 (pinned,
// whatever month the tests run in).
fs::path PastaMarco2024(const std::string& nome) {
  const fs::path pasta = teste::PastaTeste(nome) / "programa";
  EXPECT_EQ(RodarImportacao("init " + Dir(pasta)).codigo, 0);
  EXPECT_EQ(RodarImportacao(Dir(pasta) + " indexes sample --month 2024-03").codigo, 0);
  return pasta;
}

TEST(CliImportPayroll, TheNewFoldersSampleImports) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "programa";
  ASSERT_EQ(RodarImportacao("init " + Dir(pasta)).codigo, 0);
  const fs::path amostra = TPastaExemplo::ArquivoAmostra(pasta);
  ASSERT_TRUE(fs::exists(amostra));
  const std::string conteudo = LerArquivo(amostra);

  const auto r = RodarImportacao(Dir(pasta) + " import-payroll '" + amostra.string() + "'");
  EXPECT_EQ(r.codigo, 0) << r.saida;
  EXPECT_NE(r.saida.find("990074"), std::string::npos);
  EXPECT_NE(r.saida.find("Resposta: Não"), std::string::npos);  // the balance request is declined by default
  EXPECT_EQ(ContarVinculos(pasta), TGeradorFolha::OpcoesAmostra(2024, 3).trabalhadores);

  // A second init keeps the file; importing it again updates the same links.
  ASSERT_EQ(RodarImportacao("init " + Dir(pasta)).codigo, 0);
  EXPECT_EQ(LerArquivo(amostra), conteudo);
  EXPECT_EQ(RodarImportacao(Dir(pasta) + " import-payroll '" + amostra.string() + "' --yes").codigo, 0);
  EXPECT_EQ(ContarVinculos(pasta), TGeradorFolha::OpcoesAmostra(2024, 3).trabalhadores);
}

// A process killed at any step of the import leaves the database either as it
// was or with the whole file: killed just before the commit nothing of the file
// is there and the database opens as before; killed just after, all of it is.
TEST(CliImportPayroll, AProcessKilledAroundTheCommitLeavesNothingOrEverything) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "programa";
  ASSERT_EQ(RodarImportacao("init " + Dir(pasta)).codigo, 0);
  const fs::path amostra = TPastaExemplo::ArquivoAmostra(pasta);
  const int esperados = TGeradorFolha::OpcoesAmostra(2024, 3).trabalhadores;
  const struct {
    const char* ponto;
    int vinculos;
  } casos[] = {{"folha-antes-de-gravar", 0}, {"folha-gravada", esperados}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ponto);
    const auto r = RodarImportacao(std::string("env TUVO_TESTE_MATAR_EM=") + c.ponto + " " + TUVO_CLI_PATH + " " +
                                       Dir(pasta) + " import-payroll '" + amostra.string() + "'",
                                   false);
    EXPECT_NE(r.codigo, 0);  // killed, not ended
    EXPECT_EQ(ContarVinculos(pasta), c.vinculos);
  }
  // The database goes on working: the same file imports again.
  EXPECT_EQ(RodarImportacao(Dir(pasta) + " import-payroll '" + amostra.string() + "'").codigo, 0);
  EXPECT_EQ(ContarVinculos(pasta), esperados);
}

TEST(CliImportPayroll, ARefusedFileExitsWith2AndListsTheInconsistencies) {
  const fs::path pasta = PastaMarco2024(teste::NomeTesteAtual());
  auto folha = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3));
  std::vector<size_t> trabalhadores;
  for (size_t i = 0; i < folha.linhas.size(); ++i)
    if (folha.linhas[i].rfind("40", 0) == 0) trabalhadores.push_back(i);
  ASSERT_GE(trabalhadores.size(), 2u);
  const std::string& a = folha.linhas[trabalhadores[0]];
  const std::string& b = folha.linhas[trabalhadores[1]];
  folha.linhas[trabalhadores[0]].replace(135, 1, "X");  // a worker's sex that is not a digit
  folha.linhas[trabalhadores[1]].replace(253, 1, "Z");  // an alimony indicator that does not exist
  const fs::path arquivo = pasta / "recusado.re";
  ASSERT_TRUE(folha.Gravar(arquivo));

  const auto importacao = RodarImportacao(Dir(pasta) + " import-payroll --tsv '" + arquivo.string() + "'");
  EXPECT_EQ(importacao.codigo, 2);
  const auto lista = RodarImportacao(Dir(pasta) + " inconsistencies --kind 1 --tsv");
  EXPECT_EQ(lista.codigo, 0);
  EXPECT_EQ(lista.saida, "11\t40\t" + std::to_string(trabalhadores[0] + 1) + "\tSexo: X\t" + a.substr(3, 14) + "\t" +
                             a.substr(32, 11) + "\n" + "82\t40\t" + std::to_string(trabalhadores[1] + 1) + "\tZ\t" +
                             b.substr(3, 14) + "\t" + b.substr(32, 11) + "\n");
  ASSERT_GE(importacao.saida.size(), lista.saida.size());
  EXPECT_EQ(importacao.saida.substr(importacao.saida.size() - lista.saida.size()), lista.saida);
  EXPECT_EQ(ContarVinculos(pasta), 0);

  // Readable: the catalogue text.
  const auto legivel = RodarImportacao(Dir(pasta) + " inconsistencies");
  EXPECT_NE(legivel.saida.find("Linha " + std::to_string(trabalhadores[0] + 1) +
                               ", registro 40: 0011 - Campo deve conter somente números."),
            std::string::npos);
  EXPECT_NE(legivel.saida.find("Conteúdo: Sexo: X"), std::string::npos);

  // A file that cannot be opened: 151 with its name, whatever the answers.
  const auto inexistente =
      RodarImportacao(Dir(pasta) + " import-payroll --tsv --no '" + (pasta / "nada.re").string() + "'");
  EXPECT_EQ(inexistente.codigo, 2);
  // The content holds 70 characters.
  EXPECT_NE(inexistente.saida.find("151\t\t0\t" + (pasta / "nada.re").string().substr(0, 70) + "\t\t\n"),
            std::string::npos)
      << inexistente.saida;
}

// A file beyond 512 MiB (sparse: no data) is refused by its size, before a
// byte of it is read: 151 with the reason, status 2, nothing stored.
TEST(CliImportPayroll, AFileBeyond512MiBIsRefusedByItsSize) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "programa";
  ASSERT_EQ(RodarImportacao("init " + Dir(pasta)).codigo, 0);
  const fs::path grande = pasta / "Arquivos" / "GRANDE.re";
  std::ofstream(grande, std::ios::binary).close();
  fs::resize_file(grande, (uint64_t{512} << 20) + 1);
  const auto r = RodarImportacao(Dir(pasta) + " import-payroll '" + grande.string() + "'");
  EXPECT_EQ(r.codigo, 2) << r.saida;
  EXPECT_NE(r.saida.find("Arquivo acima do limite de 512 MiB: GRANDE.re"), std::string::npos) << r.saida;
  EXPECT_EQ(ContarVinculos(pasta), 0);
}

// Loading a file again whose links were closed (2) or have a processed guide (3)
// would turn them back to "não participante": refused without --yes, the count
// on the error stream and nothing changed; with --yes loaded as always.
TEST(CliImportPayroll, AReimportOfClosedLinksNeedsYes) {
  const fs::path pasta = PastaMarco2024(teste::NomeTesteAtual());
  const fs::path arquivo = pasta / "folha.re";
  ASSERT_TRUE(TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3)).Gravar(arquivo));
  const std::string importar = Dir(pasta) + " import-payroll '" + arquivo.string() + "'";
  ASSERT_EQ(RodarImportacao(importar).codigo, 0);
  const fs::path banco = TPastaPrograma::ArquivoBanco(pasta);
  // Three links closed, one with a processed guide.
  teste::TBancoTeste::ExecutarNoArquivo(
      banco, {"UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_PIS IN (SELECT FIRST 3 "
              "NU_PIS FROM ZQMTBG04_VINCULO_EMPREGATICIO ORDER BY NU_PIS)",
              "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE NU_PIS = (SELECT MAX(NU_PIS) "
              "FROM ZQMTBG04_VINCULO_EMPREGATICIO)"});
  const std::string encerrados = "ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO IN (2, 3)";
  ASSERT_EQ(teste::ContarNoBanco(banco, encerrados), 4);

  for (const char* resposta : {"", " --no"}) {
    const teste::TSaidaCli r = teste::RodarCliSeparado(pasta, "import-payroll '" + arquivo.string() + "'" + resposta);
    EXPECT_EQ(r.status, 2) << resposta << r.saida << r.erros;
    EXPECT_EQ(r.erros,
              "Importação não feita: 4 vínculos com movimento fechado ou guia processada voltariam a \"não "
              "participante\" (as guias geradas permanecem); use --yes para importar.\n");
    EXPECT_EQ(teste::ContarNoBanco(banco, encerrados), 4);
  }
  const auto r = RodarImportacao(importar + " --yes");
  EXPECT_EQ(r.codigo, 0) << r.saida;
  EXPECT_EQ(teste::ContarNoBanco(banco, encerrados), 0);
}

// A yes to 990209 writes the payroll listing as PDF only when --pdf was given.
TEST(CliImportPayroll, AYesToTheReportQuestionWritesTheListingAsPdfWhenAsked) {
  const fs::path pasta = PastaMarco2024(teste::NomeTesteAtual());
  auto folha = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3));
  for (auto& l : folha.linhas)
    if (l.rfind("40", 0) == 0) {
      l.replace(135, 1, "X");
      break;
    }
  const fs::path arquivo = pasta / "recusado.re";
  ASSERT_TRUE(folha.Gravar(arquivo));
  const fs::path pdf = pasta / "inconsistencias.pdf";
  const std::string comando = Dir(pasta) + " import-payroll '" + arquivo.string() + "' --pdf '" + pdf.string() + "'";
  EXPECT_EQ(RodarImportacao(comando + " --no").codigo, 2);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_EQ(RodarImportacao(comando + " --yes").codigo, 2);
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(LerArquivo(pdf).rfind("%PDF", 0), 0u);
  // A listing asked for that cannot be written is an error, though the import
  // itself was refused as it should.
  const auto semPasta = RodarImportacao(Dir(pasta) + " import-payroll '" + arquivo.string() + "' --pdf '" +
                                        (pasta / "nao-existe" / "x.pdf").string() + "' --yes");
  EXPECT_EQ(semPasta.codigo, 1) << semPasta.saida;
  EXPECT_FALSE(fs::exists(pasta / "nao-existe"));
}

// Ctrl+C, or a stop from the system (logout, kill), during the load: cancelled,
// rolled back, exit 130.
class CliImportPayrollInterrupted : public ::testing::TestWithParam<int> {};

TEST_P(CliImportPayrollInterrupted, DuringTheLoadExitsWith130WithNothingStored) {
  const fs::path pasta = PastaMarco2024(teste::NomeTesteAtual());
  TOpcoesFolha o;
  o.empresas = 50;
  o.trabalhadores = 10000;
  o.anoEdital = 2024;
  o.mesEdital = 3;
  const fs::path arquivo = pasta / "grande.re";
  ASSERT_TRUE(TGeradorFolha::Gerar(o).Gravar(arquivo));

  int erros[2];
  ASSERT_EQ(pipe(erros), 0);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, erros[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&acoes, erros[0]);
  const std::string cli = TUVO_CLI_PATH, d = pasta.string(), a = arquivo.string();
  char* argv[] = {const_cast<char*>(cli.c_str()),      const_cast<char*>("--dir"),   const_cast<char*>(d.c_str()),
                  const_cast<char*>("import-payroll"), const_cast<char*>(a.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, cli.c_str(), &acoes, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&acoes);
  close(erros[1]);

  // Interrupted once the load has begun.
  std::string lido;
  char buf[256];
  ssize_t n;
  while (lido.find("Etapa: Incluindo informações na base") == std::string::npos &&
         (n = read(erros[0], buf, sizeof buf)) > 0)
    lido.append(buf, static_cast<size_t>(n));
  kill(pid, GetParam());
  while ((n = read(erros[0], buf, sizeof buf)) > 0) lido.append(buf, static_cast<size_t>(n));
  close(erros[0]);
  int estado = 0;
  waitpid(pid, &estado, 0);
  ASSERT_TRUE(WIFEXITED(estado)) << lido;
  EXPECT_EQ(WEXITSTATUS(estado), 130) << lido;
  EXPECT_EQ(ContarVinculos(pasta), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliImportPayrollInterrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(sigabbrev_np(i.param)); });

// ------------------------------------------------------------- printer

class ImpressaoInconsistencias : public ::testing::Test {
 protected:
  teste::TBancoTeste db{teste::NomeTesteAtual()};

  void Gravar(int numero, int arquivo, const std::string& registro, int linha, const std::string& conteudo,
              const std::string& inscricao, const std::string& pis) {
    TDadosInconsistencia d;
    d.numeroMensagem = numero;
    d.tipoRegistro = registro;
    d.linha = linha;
    d.conteudo = conteudo;
    d.tipoInscricaoEmpresa = inscricao.empty() ? "" : "1";
    d.inscricaoEmpresa = inscricao;
    d.pis = pis;
    ASSERT_EQ(TInconsistencia(db.Sessao()).Gravar(d, arquivo), TInconsistencia::GravacaoOk);
  }
};

TEST_F(ImpressaoInconsistencias, TsvHasOneLinePerInconsistencyInRecordingOrder) {
  Gravar(385, 1, "", 0, "", "", "");
  Gravar(11, 1, "40", 12, "Sexo:\tX\nY", "11.222.333/0001-81", "200.00000.01-3");  // masks as recorded
  Gravar(201, 1, "00", 1, "22032024", "", "");
  Gravar(135, 2, "10", 3, "outro tipo", "", "");
  Gravar(94, 1, "10", 4, "", "123456789010", "1234");  // a CEI and a short PIS: zero-filled
  std::ostringstream s;
  cli::ImprimirInconsistenciasTsv(s, db.Sessao(), 1);
  EXPECT_EQ(s.str(),
            "385\t\t0\t\t\t\n"
            "11\t40\t12\tSexo: X Y\t11.222.333/0001-81\t200.00000.01-3\n"
            "201\t00\t1\t22032024\t\t\n"
            "94\t10\t4\t\t00123456789010\t00000001234\n");
}

// Only an inscription or PIS of digits is normalised; anything else is the
// user's evidence of what was wrong in the file and is printed as recorded.
TEST_F(ImpressaoInconsistencias, InscriptionAndPisAreZeroFilledOnlyWhenTheyAreDigits) {
  const struct {
    std::string gravado, inscricao, pis;
  } casos[] = {
      {"10123A57700122", "10123A57700122", "10123A57700122"},  // typed with a letter
      {"123456789010", "00123456789010", "123456789010"},      // a PIS longer than its width is not cut
      {"1234 ", "00000000001234", "00000001234"},
      {" 1234", "00000000001234", "00000001234"},
      {"12 34", "12 34", "12 34"},
      {"ABC", "ABC", "ABC"},
      {" A1", " A1", " A1"},
      {"", "", ""},
  };
  for (const auto& c : casos) Gravar(94, 1, "10", 4, "", c.gravado, c.gravado);
  std::ostringstream tsv;
  cli::ImprimirInconsistenciasTsv(tsv, db.Sessao(), 1);
  const std::string json = cli::InconsistenciasJson(db.Sessao(), 1);
  std::istringstream linhas(tsv.str());
  std::string linha;
  size_t objeto = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE("\"" + c.gravado + "\"");
    ASSERT_TRUE(std::getline(linhas, linha));
    EXPECT_EQ(linha, "94\t10\t4\t\t" + c.inscricao + "\t" + c.pis);
    objeto = json.find("\"inscription\": \"" + c.inscricao + "\", \"pis\": \"" + c.pis + "\"}", objeto);
    ASSERT_NE(objeto, std::string::npos) << json;
  }
}

TEST_F(ImpressaoInconsistencias, ReadableWithTheCatalogueTextAndTheTablesPeriod) {
  db.Executar(
      "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES "
      "('2024-03-01', '2024-03-11')");
  db.Executar(
      "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES "
      "('2024-03-01', '2024-04-09')");
  Gravar(201, 1, "00", 1, "08032024", "", "");
  std::ostringstream s;
  cli::ImprimirInconsistencias(s, db.Sessao(), 1);
  EXPECT_NE(s.str().find("(tipo 1): 1"), std::string::npos) << s.str();
  EXPECT_NE(s.str().find("Linha 1, registro 00: 0201 - Data de recolhimento fora do período permitido: 11/03/2024 à "
                         "09/04/2024"),
            std::string::npos)
      << s.str();
  EXPECT_NE(s.str().find("Conteúdo: 08032024"), std::string::npos);
}

}  // namespace
