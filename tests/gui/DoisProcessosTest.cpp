// The desktop program and the command line on one program folder at the same
// time: each sees what the other wrote while both are running, and the desktop
// program still ends cleanly afterwards.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <chrono>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "Principal.h"
#include "app/Global.h"
#include "app/Inicializacao.h"
#include "app/PastaPrograma.h"
#include "persistence/IbxUtils.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

// Runs tuvo-cli on the folder and answers its standard output; the exit status
// goes to `status`.
QString Cli(const fs::path& pasta, const QStringList& argumentos, int& status) {
  QProcess p;
  p.setProgram(QStringLiteral(TUVO_CLI_PATH));
  p.setArguments(QStringList{QStringLiteral("--dir"), QString::fromStdString(pasta.string())} + argumentos);
  p.start();
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    status = -1;
    return {};
  }
  status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Whether the process has the program folder's database file open.
bool AbriuBanco(qint64 pid, const fs::path& banco) {
  const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
  const QString alvo = QFileInfo(QString::fromStdString(banco.string())).canonicalFilePath();
  for (const QFileInfo& f : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
    if (f.symLinkTarget() == alvo) return true;
  return false;
}

// Starts the desktop program (offscreen) on the folder and waits until it has
// opened its database.
void IniciarPrograma(QProcess& programa, const fs::path& pasta) {
  auto ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  programa.setProcessEnvironment(ambiente);
  programa.setProgram(QStringLiteral(TUVO_PROGRAM_PATH));
  programa.setArguments({QStringLiteral("--dir"), QString::fromStdString(pasta.string())});
  programa.start();
  ASSERT_TRUE(programa.waitForStarted(30000));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return AbriuBanco(programa.processId(), TPastaPrograma::ArquivoBanco(pasta)); }, 60000))
      << "the desktop program did not open its database";
}

class TwoProcessesTest : public teste::TesteJanelas {};

TEST_F(TwoProcessesTest, DesktopProgramAndCommandLineWorkOnTheSameFolderAtOnce) {
  AbrirPrograma();  // this process keeps its own session open too
  QProcess programa;
  ASSERT_NO_FATAL_FAILURE(IniciarPrograma(programa, pasta));

  int status = 0;
  Cli(pasta,
      {QStringLiteral("sql"),
       QStringLiteral("INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                      "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, 19131243000197, "
                      "'PADARIA NOVA', 'E')"),
       QStringLiteral("--write"), QStringLiteral("--yes")},
      status);
  EXPECT_EQ(status, 0);
  const QString saida =
      Cli(pasta, {QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA")}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(saida.toStdString(), "N\n6\n");
  // This process sees the command line's row as well.
  EXPECT_EQ(global::SessaoAtual()
                .AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = 19131243000197")
                ->Campo("N")
                .AsInteger(),
            1);

  EXPECT_EQ(programa.state(), QProcess::Running) << programa.readAllStandardError().toStdString();
  programa.terminate();
  ASSERT_TRUE(programa.waitForFinished(60000));
  EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
}

TEST_F(TwoProcessesTest, TheMainWindowShowsWhatTheCommandLineWroteOnceTheTreeIsRebuilt) {
  AbrirPrograma();
  TfrmPrincipal janela;
  const auto empresas = [&] { return janela.Arvore()->Filhos(janela.Arvore()->Primeiro()).size(); };
  const size_t antes = empresas();
  int status = 0;
  Cli(pasta,
      {QStringLiteral("sql"),
       QStringLiteral("INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                      "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, 19131243000197, "
                      "'PADARIA NOVA', 'E')"),
       QStringLiteral("--write"), QStringLiteral("--yes")},
      status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(janela.RecarregarArvore());
  EXPECT_EQ(empresas(), antes + 1);
  // And the command line reads what this program's session wrote.
  Executar("UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'PADARIA NOVA LTDA' WHERE NU_INSCRICAO = 19131243000197");
  const QString saida =
      Cli(pasta,
          {QStringLiteral("sql"), QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = "
                                                 "19131243000197")},
          status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(saida.toStdString(), "NO_RAZAO_SOCIAL\nPADARIA NOVA LTDA\n");
}

// Alone on its database the desktop program is the one that shuts the engine's
// database down as it ends; a stop signal (logout, Ctrl+C) must still end it.
struct CasoParada {
  const char* nome;
  bool comArvore;  // main window; else the first-run wizard on an empty database
  int sinal;
};

class ParadaTest : public teste::TesteJanelas, public ::testing::WithParamInterface<CasoParada> {};

TEST_P(ParadaTest, AStopSignalEndsTheProgramAloneOnItsDatabase) {
  const CasoParada& caso = GetParam();
  AbrirPrograma(caso.comArvore);
  TInicializacao::Encerrar();  // the program is the only attachment
  QProcess programa;
  ASSERT_NO_FATAL_FAILURE(IniciarPrograma(programa, pasta));
  QTest::qWait(1000);  // its window is up and waiting for the user
  ASSERT_EQ(programa.state(), QProcess::Running) << programa.readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(programa.processId()), caso.sinal);
  const bool terminou = programa.waitForFinished(60000);
  if (!terminou) {
    programa.kill();
    programa.waitForFinished();
  }
  ASSERT_TRUE(terminou) << "the desktop program did not end";
  EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ParadaTest,
                         ::testing::Values(CasoParada{"MainWindowSigterm", true, SIGTERM},
                                           CasoParada{"WizardSigterm", false, SIGTERM},
                                           CasoParada{"MainWindowSigint", true, SIGINT},
                                           CasoParada{"WizardSighup", false, SIGHUP}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace tuvo::gui
