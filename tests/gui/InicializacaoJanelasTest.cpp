// Start-up of the desktop program, the global error handler on events and the
// process-wide formats.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "AmbienteJanelas.h"
#include "Formatos.h"
#include "InicializacaoJanelas.h"
#include "amostras/PastaExemplo.h"
#include "app/Global.h"
#include "app/PastaPrograma.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

// Fixture whose window callbacks record steps instead of showing windows; the main-window callback
// also records whether a session is open and its payment date at that moment.
class InicializacaoJanelasTest : public teste::TesteJanelas {
 protected:
  TInicializacaoJanelas inicio;
  std::vector<std::string> passos;

  void SetUp() override {
    teste::TesteJanelas::SetUp();
    inicio.ExibirAssistente = [this] { passos.push_back("assistente"); };
    inicio.ExibirPrincipal = [this] {
      passos.push_back("principal");
      // Captured at this point because by the time Executar returns the session can already be
      // released.
      sessaoAbertaNaPrincipal = global::Sessao != nullptr;
      if (global::Sessao) pagamentoNaPrincipal = global::DatasMovimento().Pagamento;
    };
  }
  // Options with only the folder set; every other field keeps its default.
  TInicializacaoJanelas::TOpcoes Opcoes(const fs::path& p) {
    TInicializacaoJanelas::TOpcoes o;
    o.pasta = p;
    return o;
  }
  bool sessaoAbertaNaPrincipal = false;
  TDataHora pagamentoNaPrincipal = DataNula;
};

TEST_F(InicializacaoJanelasTest, MissingIniShowsTheBoxAndNoWindow) {
  // The nullopt argument gives a program folder without MELQ.ini.
  const fs::path p = teste::PastaPrograma(teste::NomeTesteAtual(), std::nullopt);
  EXPECT_EQ(inicio.Executar(Opcoes(p)), SaidaFalhaInicio);
  EXPECT_TRUE(passos.empty());
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_EQ(mensageiro.Caixas()[0].texto, "Arquivo MELQ.ini não existente.");
  EXPECT_EQ(mensageiro.Caixas()[0].titulo, "TUVO Eletrônica - Arquivo não encontrado");
  EXPECT_EQ(mensageiro.Caixas()[0].icone, ui::IconeSistema::Erro);
  // A missing ini shows its box but leaves no error log, unlike the database failure in the next
  // test.
  EXPECT_FALSE(fs::exists(p / "LogErro.log"));
}

TEST_F(InicializacaoJanelasTest, AnUnopenableDatabaseGoesToTheErrorHandlerAndShowsNoWindow) {
  const fs::path p = teste::PastaTeste(teste::NomeTesteAtual());
  // An empty MELQ.ini exists, so start-up passes the ini check and fails at the database.
  std::ofstream(p / "MELQ.ini") << "";
  EXPECT_EQ(inicio.Executar(Opcoes(p)), SaidaFalhaInicio);
  EXPECT_TRUE(passos.empty());
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_EQ(mensageiro.Caixas()[0].texto, "Ocorreu um erro ao tentar acessar o banco de dados.");
  // The database failure goes through the error handler, which writes LogErro.log in the folder.
  EXPECT_TRUE(fs::exists(p / "LogErro.log"));
}

TEST_F(InicializacaoJanelasTest, EmptyDatabaseShowsTheWizardAndEndsWhenItAddsNoEmployer) {
  const fs::path p = teste::PastaPrograma(teste::NomeTesteAtual());
  EXPECT_EQ(inicio.Executar(Opcoes(p)), SaidaNormal);
  EXPECT_EQ(passos, (std::vector<std::string>{"assistente"}));
  EXPECT_EQ(global::Sessao, nullptr);  // released at the end
  // The working folders were made before the first-run decision.
  EXPECT_TRUE(fs::is_directory(p / "Arquivos" / "Guia Rescisoria"));
}

TEST_F(InicializacaoJanelasTest, AWizardThatRecordsAnEmployerLeadsToTheMainWindow) {
  const fs::path p = teste::PastaPrograma(teste::NomeTesteAtual());
  // The wizard callback records an employer, so after the wizard start-up goes on to the main
  // window.
  inicio.ExibirAssistente = [this] {
    passos.push_back("assistente");
    Executar(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL', 'R')");
  };
  EXPECT_EQ(inicio.Executar(Opcoes(p)), SaidaNormal);
  EXPECT_EQ(passos, (std::vector<std::string>{"assistente", "principal"}));
  EXPECT_TRUE(sessaoAbertaNaPrincipal);
}

TEST_F(InicializacaoJanelasTest, WithEmployersOnlyTheMainWindowIsShown) {
  const fs::path p = teste::PastaPrograma(teste::NomeTesteAtual());
  // Writes the tree fixture into the folder's database file before start-up, so employers exist
  // and the wizard step is skipped.
  teste::TBancoTeste::ExecutarNoArquivo(p / "BD" / "TUVO.FDB", teste::ComandosArquivo(teste::FixtureArvore()));
  EXPECT_EQ(inicio.Executar(Opcoes(p)), SaidaNormal);
  EXPECT_EQ(passos, (std::vector<std::string>{"principal"}));
  // The payment date read from the session when the main window appears is 10 April 2024, as the
  // fixture holds it.
  EXPECT_EQ(pagamentoNaPrincipal, datas::CodificarData(2024, 4, 10));
}

TEST_F(InicializacaoJanelasTest, ThePerUserFolderIsCreatedOnFirstStart) {
  const fs::path base = teste::PastaTeste(teste::NomeTesteAtual());
  // Both variables are saved so they can be restored; XDG_DATA_HOME points at the test folder, and
  // TUVO_HOME is unset for the run.
  const QByteArray xdgAntes = qgetenv("XDG_DATA_HOME");
  const QByteArray homeAntes = qgetenv("TUVO_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(base.string()));
  qunsetenv("TUVO_HOME");
  TInicializacaoJanelas::TOpcoes o;
  // Only the executable is set, not `pasta`, and no MELQ.ini lies beside that path.
  o.executavel = base / "bin" / "tuvo";  // no MELQ.ini beside it
  const int r = inicio.Executar(o);
  // The environment is restored before any check, so a failing EXPECT still leaves it as it was;
  // TUVO_HOME comes back only if it had a non-empty value.
  qputenv("XDG_DATA_HOME", xdgAntes);
  if (!homeAntes.isEmpty()) qputenv("TUVO_HOME", homeAntes);
  EXPECT_EQ(r, SaidaNormal);
  EXPECT_TRUE(fs::exists(base / "tuvo" / "MELQ.ini"));
  EXPECT_TRUE(fs::exists(base / "tuvo" / "BD" / "TUVO.FDB"));
  EXPECT_TRUE(fs::exists(TPastaExemplo::ArquivoAmostra(base / "tuvo")));  // and the sample to import first
  EXPECT_EQ(passos, (std::vector<std::string>{"assistente"}));            // the delivered database has no employer
}

// One case: the arguments after the program name, whether they parse, and the expected --dir
// folder ("" when none is given).
struct CasoArgumentos {
  std::vector<const char*> args;
  bool valido;
  const char* pasta;
};

class ArgumentosTest : public ::testing::TestWithParam<CasoArgumentos> {};

TEST_P(ArgumentosTest, ReadsTheFolderOption) {
  // "tuvo" is the program name, as argv[0] would be, and is not parsed as an option.
  QStringList l{QStringLiteral("tuvo")};
  for (const char* a : GetParam().args) l << QString::fromUtf8(a);
  const auto o = TInicializacaoJanelas::LerArgumentos(l);
  ASSERT_EQ(o.has_value(), GetParam().valido);
  if (o) {
    // value_or("") turns "no folder" into an empty path, so it compares equal to "".
    EXPECT_EQ(o->pasta.value_or("").string(), GetParam().pasta);
  }
}

// Cases: no arguments; --dir with a separate value; the "=" form keeping its space; --dir with no
// value, which fails; an unknown option, which fails.
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentosTest,
                         ::testing::Values(CasoArgumentos{{}, true, ""},
                                           CasoArgumentos{{"--dir", "/x/y"}, true, "/x/y"},
                                           CasoArgumentos{{"--dir=/a b"}, true, "/a b"},
                                           CasoArgumentos{{"--dir"}, false, ""},
                                           CasoArgumentos{{"--desconhecida"}, false, ""}));

// "--help" and "--version" are answered before any window or display exists.
TEST(PedidoTexto, HelpAndVersionAreAnsweredOthersStartTheProgram) {
  // A nullopt code means the request was not answered and the program should start. When both
  // --help and --version are given, the help text is returned. Options before --version do not
  // stop it from being answered.
  const struct {
    std::vector<std::string> args;
    std::optional<int> codigo;
    const char* saida;  // a regular expression over the whole answer
  } casos[] = {
      {{"--help"},
       SaidaNormal,
       "TUVO Eletrônica - programa de janelas\n\nUso: tuvo \\[--dir PASTA\\]\n[\\s\\S]*--version[\\s\\S]*"},
      {{"-h"}, SaidaNormal, "TUVO Eletrônica - programa de janelas\n[\\s\\S]*"},
      {{"--version"}, SaidaNormal, "tuvo [0-9]+\\.[0-9]+\\.[0-9]+\n"},
      {{"--dir", "/x", "--version"}, SaidaNormal, "tuvo [0-9.]+\n"},
      {{"--version", "--help"}, SaidaNormal, "TUVO Eletrônica - programa de janelas\n[\\s\\S]*"},
      {{}, std::nullopt, ""},
      {{"--dir", "/x"}, std::nullopt, ""},
      {{"--desconhecida"}, std::nullopt, ""},
  };
  for (const auto& c : casos) {
    std::ostringstream saida;
    const auto codigo = TInicializacaoJanelas::AtenderPedidoTexto(c.args, saida);
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
    EXPECT_EQ(codigo, c.codigo);
    // regex_match must cover the whole output; [\s\S]* is used because ECMAScript "." does not
    // match newlines.
    EXPECT_TRUE(std::regex_match(saida.str(), std::regex(c.saida, std::regex::ECMAScript))) << saida.str();
  }
}

TEST(PedidoTexto, TheProgramAnswersHelpWithoutADisplay) {
  for (const char* opcao : {"--help", "--version"}) {
    // The Qt platform and display variables are removed, so the program must answer without any
    // display.
    const auto r = teste::RodarComando(
        std::string("env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ") + TUVO_PROGRAM_PATH + " " + opcao, true);
    EXPECT_EQ(r.codigo, 0) << opcao << ": " << r.saida;
    EXPECT_NE(r.saida.find("tuvo"), std::string::npos) << opcao << ": " << r.saida;
  }
}

// ------------------------------------------------------ errors from events

class TBotaoQueFalha : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // Throws from inside Qt's delivery of the mouse-press event.
  void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("falha no clique"); }
};

TEST_F(InicializacaoJanelasTest, AnErrorEscapingAnEventHandlerReachesTheGlobalHandler) {
  AbrirPrograma(false);
  TBotaoQueFalha botao(QStringLiteral("Falhar"));
  botao.setObjectName(QStringLiteral("btnFalhar"));
  botao.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&botao));
  // The click delivers the press; the exception is caught by the global handler and does not end
  // the test.
  QTest::mouseClick(&botao, Qt::LeftButton);
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_EQ(mensageiro.Caixas()[0].titulo, "TUVO Eletrônica");
  // `pasta` comes from the base fixture: the program folder where the error log is written.
  std::ifstream log(pasta / "LogErro.log");
  const std::string conteudo((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(conteudo.find("Erro Técnico: falha no clique"), std::string::npos);
  EXPECT_NE(conteudo.find("Tipo de Erro: std::runtime_error"), std::string::npos);
  // The program goes on: the button still answers events.
  EXPECT_TRUE(botao.isVisible());
}

// ------------------------------------------------------------------ formats

TEST(Formatos, WidgetsUseBrazilianFormatsWhileTheCLibraryKeepsCNumbers) {
  // Installed before the default QLocale is built, so `l` takes the Brazilian format.
  TFormatos::Instalar();
  const QLocale l;
  EXPECT_EQ(l.toString(1234.56, 'f', 2).toStdString(), "1.234,56");
  EXPECT_EQ(l.toDouble(QStringLiteral("1.234,56")), 1234.56);
  // The C library's numeric locale stays "C", so the C number conversions keep "." as the decimal
  // point.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // Rounded to two decimals with "." grouping: 1234567.891 becomes "1.234.567,89".
  EXPECT_EQ(TFormatos::Valor(1234567.891).toStdString(), "1.234.567,89");
  EXPECT_EQ(TFormatos::Data(datas::CodificarData(2024, 4, 1)).toStdString(), "01/04/2024");
  EXPECT_TRUE(TFormatos::Data(DataNula).isEmpty());
  EXPECT_EQ(TFormatos::ParaQDate(datas::CodificarData(2024, 2, 29)), QDate(2024, 2, 29));
  // 30 December 1899 converts to 0.0, and an invalid QDate converts to DataNula.
  EXPECT_EQ(TFormatos::DeQDate(QDate(1899, 12, 30)), 0.0);
  EXPECT_EQ(TFormatos::DeQDate(QDate()), DataNula);
  // The core's SQL values stay with "." whatever the widgets show.
  EXPECT_EQ(TUtilitarios::SQLValor(1234.5), "1234.50");
}

}  // namespace
}  // namespace tuvo::gui
