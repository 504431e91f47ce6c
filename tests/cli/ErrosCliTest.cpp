// tuvo-cli shows on its error stream what the desktop program shows in a message
// box at start-up and from the global error handler: a missing MELQ.ini, a
// database that cannot be opened, a statement that fails while a command runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo::teste;

namespace {

struct CasoErro {
  const char* nome;
  std::optional<std::string> ini;  // none: no MELQ.ini
  bool semBanco;                   // BD/TUVO.FDB removed
  const char* argumentos;
  const char* linha;  // the line expected on the error stream
  bool registra;      // whether LogErro.log gets the entry
};

class ErrosCli : public ::testing::TestWithParam<CasoErro> {};

}  // namespace

TEST_P(ErrosCli, ShowsTheMessageOnTheErrorStream) {
  const auto& p = GetParam();
  const fs::path pasta = PastaPrograma(NomeTesteAtual(), p.ini);
  if (p.semBanco) fs::remove(pasta / "BD" / "TUVO.FDB");
  const fs::path saida = pasta / "saida.txt", erros = pasta / "erros.txt";
  const std::string cmd = std::string(TUVO_CLI_PATH) + " --dir '" + pasta.string() + "' " + p.argumentos + " > '" +
                          saida.string() + "' 2> '" + erros.string() + "'";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_NE(LerArquivo(erros).find(std::string(p.linha) + "\n"), std::string::npos) << LerArquivo(erros);
  EXPECT_EQ(LerArquivo(saida).find(p.linha), std::string::npos);
  const std::string log = LerArquivo(pasta / "LogErro.log");
  if (p.registra)
    EXPECT_NE(log.find("Erro: Ocorreu um erro ao tentar acessar o banco de dados.\n"), std::string::npos) << log;
  else
    EXPECT_EQ(log, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrosCli,
    ::testing::Values(CasoErro{"missing_ini", std::nullopt, false, "tree",
                               "[TUVO Eletrônica - Arquivo não encontrado] Arquivo MELQ.ini não existente.", false},
                      CasoErro{"missing_database", "", true, "tree",
                               "[TUVO Eletrônica] Ocorreu um erro ao tentar acessar o banco de dados.", true},
                      CasoErro{"failing_statement", "", false, "sql \"SELECT NADA FROM RDB\\$DATABASE\"",
                               "[TUVO Eletrônica] Ocorreu um erro ao tentar acessar o banco de dados.", true}),
    [](const auto& info) { return std::string(info.param.nome); });
