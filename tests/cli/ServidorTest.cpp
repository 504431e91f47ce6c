// The program folder's database on a Firebird server, as in an office whose
// desktops share one database: a server of the test's own serves the database
// `tuvo-cli init` built, and the command line reaches it through MELQ.ini's
// BANCO_SERVIDOR. A payroll import and a tree listing run at once, each in its
// own process; the listing after the import's commit shows the imported links.
// Two imports at once leave one open movement and one responsible, the later
// commit's; an import meeting rows another copy holds is refused after its
// wait (990521, exit 2, nothing kept) and succeeds once they are released.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "amostras/GeradorFolha.h"
#include "amostras/PastaExemplo.h"
#include "app/PastaPrograma.h"
#include "base/Datas.h"
#include "domain/Responsavel.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/ProcessoCli.h"
#include "support/ServidorFirebird.h"
#include "ui/Progresso.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

extern char** environ;

namespace {

// The most a command-line process may take here before it counts as hung.
constexpr std::chrono::seconds kLimiteProcesso{120};

struct TSaidaServidor {
  int status = -1;
  std::string saida;
  std::string erros;
};

// Whether the child is still running (an ended child is left to Aguardar).
bool EmExecucao(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Waits for the child within kLimiteProcesso; answers its exit status, -1 when it
// did not exit by itself (a hung child is killed).
int Aguardar(pid_t pid) {
  const auto limite = std::chrono::steady_clock::now() + kLimiteProcesso;
  while (EmExecucao(pid) && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (EmExecucao(pid)) kill(pid, SIGKILL);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The fields of the folder's payroll file the checks need.
struct TFolha {
  int tipoResponsavel = 0;
  int64_t inscricaoResponsavel = 0;
  std::vector<int64_t> pis;  // of each worker record, in file order
};

TFolha LerFolha(const fs::path& arquivo) {
  TFolha f;
  std::ifstream in(arquivo, std::ios::binary);
  std::string linha;
  while (std::getline(in, linha)) {
    if (linha.rfind("00", 0) == 0) {
      f.tipoResponsavel = std::stoi(linha.substr(54, 1));
      f.inscricaoResponsavel = std::stoll(linha.substr(55, 14));
    } else if (linha.rfind("40", 0) == 0) {
      f.pis.push_back(std::stoll(linha.substr(32, 11)));
    }
  }
  return f;
}

// Lines of a tree listing that show a link (a key of five fields).
size_t Vinculos(const std::string& arvore) {
  size_t n = 0;
  std::istringstream in(arvore);
  std::string linha;
  while (std::getline(in, linha)) {
    const size_t abre = linha.rfind('['), fecha = linha.rfind(']');
    if (abre != std::string::npos && fecha != std::string::npos && fecha > abre &&
        std::count(linha.begin() + abre, linha.begin() + fecha, ',') == 4)
      ++n;
  }
  return n;
}

class CliServidor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string motivo = TServidorFirebird::Indisponivel(); !motivo.empty()) GTEST_SKIP() << motivo;
    const fs::path raiz = PastaTeste(NomeTesteAtual());
    servidor_ = std::make_unique<TServidorFirebird>(raiz / "servidor");
    try {
      servidor_->Iniciar();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    pasta_ = raiz / "programa";
    ASSERT_EQ(RodarCli("init --dir '" + pasta_.string() + "'", raiz / "init.txt"), 0) << LerArquivo(raiz / "init.txt");
    std::ofstream(TPastaPrograma::ArquivoIni(pasta_), std::ios::app)
        << "BANCO_SERVIDOR=" << servidor_->Caminho(TPastaPrograma::ArquivoBanco(pasta_)) << "\n";
  }

  // A session of this process on the folder's database, through the server.
  std::unique_ptr<TIbxUtils> Sessao() {
    auto s = std::make_unique<TIbxUtils>();
    s->CaminhoBanco = servidor_->Caminho(TPastaPrograma::ArquivoBanco(pasta_));
    s->Conectar();
    return s;
  }

  // Starts tuvo-cli on the folder with its outputs into files named after `nome`.
  pid_t Iniciar(const std::vector<std::string>& argumentos, const std::string& nome) {
    std::vector<std::string> todos{TUVO_CLI_PATH, "--dir", pasta_.string()};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (auto& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, (pasta_ / (nome + ".out")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, (pasta_ / (nome + ".err")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    return rc == 0 ? pid : -1;
  }

  TSaidaServidor Saida(int status, const std::string& nome) {
    return {status, LerArquivo(pasta_ / (nome + ".out")), LerArquivo(pasta_ / (nome + ".err"))};
  }

  TSaidaServidor Rodar(const std::vector<std::string>& argumentos, const std::string& nome) {
    const pid_t pid = Iniciar(argumentos, nome);
    return Saida(pid > 0 ? Aguardar(pid) : -1, nome);
  }

  // Whether the process `pid` has a statement updating ZQMTBG02_EMPRESA running
  // on the server (waiting there for a row another transaction holds).
  static bool AtualizandoEmpresa(TIbxUtils& monitor, pid_t pid) {
    return monitor
               .AbrirConsulta(
                   "SELECT COUNT(*) AS N FROM MON$STATEMENTS S JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = "
                   "S.MON$ATTACHMENT_ID WHERE A.MON$REMOTE_PID = " +
                   std::to_string(pid) +
                   " AND S.MON$STATE = 1 AND S.MON$SQL_TEXT STARTING WITH 'UPDATE' AND S.MON$SQL_TEXT CONTAINING "
                   "'ZQMTBG02_EMPRESA'")
               ->Campo("N")
               .AsInteger() > 0;
  }

  std::unique_ptr<TServidorFirebird> servidor_;
  fs::path pasta_;
};

TEST_F(CliServidor, ImportAndTreeRunAtOnceAndTheTreeAfterTheCommitShowsTheImportedLinks) {
  const fs::path arquivo = TPastaExemplo::ArquivoAmostra(pasta_);
  const TFolha folha = LerFolha(arquivo);
  ASSERT_FALSE(folha.pis.empty());
  const std::string chaveResponsavel =
      "[" + std::to_string(folha.tipoResponsavel) + "," + std::to_string(folha.inscricaoResponsavel) + "]";
  const std::string ondeResponsavel = " WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(folha.tipoResponsavel) +
                                      " AND NU_INSCRICAO = " + std::to_string(folha.inscricaoResponsavel);

  // One desktop registers the responsible party of the file, as the first-run
  // form does, so the tree has a root before the import.
  {
    auto sessao = Sessao();
    TResponsavel r(*sessao);
    r.TipoInscricao = folha.tipoResponsavel;
    r.Inscricao = TUtilitarios::CompletarZeros(std::to_string(folha.inscricaoResponsavel), 14);
    r.RazaoSocial = "ESCRITORIO CENTRAL";
    r.Endereco().Logradouro = "RUA DAS FLORES 100";
    r.Endereco().Bairro = "CENTRO";
    r.Endereco().CEP = "70040010";
    r.Endereco().Localidade = "BRASILIA";
    r.Endereco().UF = "DF";
    r.Contato = "MARIA SOUZA";
    ASSERT_TRUE(r.Gravar()) << r.CodigoErro;
  }
  const std::string antes = "ESCRITORIO CENTRAL " + chaveResponsavel + " responsável\n";
  const TSaidaServidor inicial = Rodar({"tree"}, "arvore-inicial");
  ASSERT_EQ(inicial.status, 0) << inicial.erros;
  ASSERT_EQ(inicial.saida, antes);

  // Another desktop holds the responsible's row in an open transaction: the
  // import, whose load begins by updating that row, stays inside its transaction
  // until the row is released, so the listing below certainly runs while the
  // import is in progress.
  auto trava = Sessao();
  trava->IniciarTransacao();
  trava->ExecutarSQL("UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = NO_RAZAO_SOCIAL" + ondeResponsavel);

  const pid_t importacao = Iniciar({"import-payroll", arquivo.string()}, "importacao");
  ASSERT_GT(importacao, 0);
  auto monitor = Sessao();
  const auto limite = std::chrono::steady_clock::now() + kLimiteProcesso;
  bool emCarga = false;
  while (!emCarga && std::chrono::steady_clock::now() < limite && EmExecucao(importacao)) {
    emCarga = AtualizandoEmpresa(*monitor, importacao);
    if (!emCarga) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!emCarga) {
    trava->DesfazerTransacao();
    const TSaidaServidor r = Saida(Aguardar(importacao), "importacao");
    FAIL() << "the import never reached its load through the server (status " << r.status << "): " << r.erros;
  }

  const TSaidaServidor durante = Rodar({"tree"}, "arvore-durante");
  EXPECT_EQ(durante.status, 0) << durante.erros;
  EXPECT_EQ(durante.saida, antes);  // nothing of the uncommitted import shows
  EXPECT_TRUE(EmExecucao(importacao)) << "the import ended while its row was held";

  trava->DesfazerTransacao();
  const TSaidaServidor importou = Saida(Aguardar(importacao), "importacao");
  ASSERT_EQ(importou.status, 0) << importou.saida << importou.erros;

  const TSaidaServidor depois = Rodar({"tree"}, "arvore-depois");
  ASSERT_EQ(depois.status, 0) << depois.erros;
  EXPECT_EQ(depois.saida.find("ESCRITORIO CENTRAL"), std::string::npos)
      << "the file's name replaces the registered one";
  EXPECT_NE(depois.saida.find(chaveResponsavel + " responsável\n"), std::string::npos) << depois.saida;
  EXPECT_EQ(Vinculos(depois.saida), folha.pis.size()) << depois.saida;
  for (const int64_t pis : folha.pis)
    EXPECT_NE(depois.saida.find("," + std::to_string(pis) + ","), std::string::npos) << pis << "\n" << depois.saida;
}

// A payroll file of the sample edition of March 2024 (the folder is given that
// edition first).
fs::path Folha(const fs::path& pasta, const std::string& nome, uint64_t semente, std::optional<TDataHora> pagamento) {
  TOpcoesFolha o;
  o.empresas = 2;
  o.trabalhadores = 8;
  o.anoEdital = 2024;
  o.mesEdital = 3;
  o.semente = semente;
  o.dataPagamento = pagamento;
  const fs::path arquivo = pasta / nome;
  EXPECT_TRUE(TGeradorFolha::Gerar(o).Gravar(arquivo));
  return arquivo;
}

int64_t Numero(TIbxUtils& s, const std::string& sql) {
  auto r = s.AbrirConsulta(sql);
  return r->Vazio() || r->Campo(0).IsNull() ? -1 : r->Campo(0).AsInt64();
}

TEST_F(CliServidor, TwoImportsAtOnceLeaveOneOpeningAndOneResponsibleWithTheLaterCommitsValues) {
  ASSERT_EQ(Rodar({"indexes", "sample", "--month", "2024-03"}, "edicao").status, 0);
  const fs::path a = Folha(pasta_, "A.re", 11, std::nullopt);
  const fs::path b = Folha(pasta_, "B.re", 22, datas::CodificarData(2024, 3, 25));

  const TPontoSeguro ponto(pasta_ / "sinal", "folha-antes-de-gravar");
  TProcessoCli pa(pasta_, {"import-payroll", a.string()}, "a", ponto.Ambiente());
  ASSERT_TRUE(ponto.AguardarChegada(pa)) << pa.Erros();
  TProcessoCli pb(pasta_, {"import-payroll", b.string()}, "b");
  EXPECT_TRUE(pb.AguardarNosErros(ui::TextoAguardandoOutraCopia)) << pb.Erros();
  ponto.Liberar();
  EXPECT_EQ(pa.Aguardar(kLimiteProcesso), 0) << pa.Saida() << pa.Erros();
  EXPECT_EQ(pb.Aguardar(kLimiteProcesso), 0) << pb.Saida() << pb.Erros();

  auto s = Sessao();
  EXPECT_EQ(Numero(*s, "SELECT COUNT(*) FROM ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_EQ(Numero(*s, "SELECT COUNT(*) FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
  EXPECT_EQ(Numero(*s, "SELECT COUNT(*) FROM ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2024-03-25'"), 1);
  // The open movement names the responsible kept.
  EXPECT_EQ(Numero(*s,
                   "SELECT COUNT(*) FROM ZQMTBG01_ABERTURA_RECOLHIMENTO A JOIN ZQMTBG02_EMPRESA E ON "
                   "E.NU_TIPO_INSO_EMPRA = A.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = A.NU_INSCRICAO AND "
                   "E.IC_ESTADO_EMPRESA IN ('R', 'A')"),
            1);
  EXPECT_EQ(Numero(*s, "SELECT COUNT(*) FROM ZQMTBG04_VINCULO_EMPREGATICIO"), 16);
}

TEST_F(CliServidor, AnImportMeetingRowsAnotherCopyHoldsIsRefusedAfterItsWaitAndSucceedsAfterIt) {
  ASSERT_EQ(Rodar({"indexes", "sample", "--month", "2024-03"}, "edicao").status, 0);
  const fs::path a = Folha(pasta_, "A.re", 11, std::nullopt);
  ASSERT_EQ(Rodar({"import-payroll", a.string()}, "primeira").status, 0);
  // Another desktop holds the employers' rows in an open transaction.
  auto outra = Sessao();
  outra->IniciarTransacao();
  outra->ExecutarSQL("UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = NO_RAZAO_SOCIAL WHERE IC_ESTADO_EMPRESA = 'E'");
  const std::string log = LerArquivo(pasta_ / "LogErro.log");

  TProcessoCli recusada(pasta_, {"import-payroll", a.string()}, "recusada", {"TUVO_TESTE_ESPERA_TRAVA=4"});
  EXPECT_EQ(recusada.Aguardar(kLimiteProcesso), 2) << recusada.Saida() << recusada.Erros();
  EXPECT_NE(recusada.Erros().find("990521"), std::string::npos) << recusada.Erros();
  EXPECT_NE(recusada.Erros().find(ui::TextoAguardandoOutraCopia), std::string::npos) << recusada.Erros();
  EXPECT_EQ(recusada.Erros().find("deadlock"), std::string::npos) << recusada.Erros();
  EXPECT_NE(LerArquivo(pasta_ / "LogErro.log").substr(log.size()).find("update conflicts"), std::string::npos);
  outra->DesfazerTransacao();
  EXPECT_EQ(Numero(*outra, "SELECT COUNT(*) FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1"), 0);

  const TSaidaServidor repetida = Rodar({"import-payroll", a.string()}, "repetida");
  EXPECT_EQ(repetida.status, 0) << repetida.saida << repetida.erros;
}

}  // namespace
