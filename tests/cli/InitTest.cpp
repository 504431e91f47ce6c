// tuvo-cli init: a new program folder with MELQ.ini, the working folders and the
// delivered database; --dir before or after the command name; a second run keeps
// what exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"

namespace fs = std::filesystem;

namespace {

int RodarInit(const std::string& argumentos) {
  const std::string cmd = std::string(TUVO_CLI_PATH) + " " + argumentos + " > /dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A new database gets a sample index edition (of the month of the run: only its
// presence is checked, never the month).
bool TemEdicaoDeIndices(const fs::path& banco) {
  tuvo::TIbxUtils s;
  s.CaminhoBanco = banco.string();
  s.Conectar();
  bool tem = true;
  for (const char* t : {"ZQMTBT15_DIA_UTIL", "ZQMTBT16_INDICE_GUIA_RESCISORIA", "ZQMTBT17_INDICE_SIMPLIFICADO",
                        "ZQMTBT18_INDICE_PRORATA"})
    tem = tem && s.AbrirConsulta(std::string("SELECT COUNT(*) AS N FROM ") + t)->Campo("N").AsInteger() > 0;
  s.Encerrar();
  return tem;
}

}  // namespace

TEST(CliInit, CreatesProgramFolderAndKeepsItOnSecondRun) {
  for (const bool antes : {true, false}) {
    const auto pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual() + (antes ? "_a" : "_d")) / "nova";
    const std::string dir = "--dir '" + pasta.string() + "'";
    ASSERT_EQ(RodarInit(antes ? dir + " init" : "init " + dir), 0);
    EXPECT_TRUE(fs::exists(pasta / "MELQ.ini"));
    EXPECT_TRUE(fs::exists(pasta / "BD" / "TUVO.FDB"));
    EXPECT_TRUE(fs::is_directory(pasta / "Arquivos" / "Guia Rescisoria"));
    EXPECT_TRUE(TemEdicaoDeIndices(pasta / "BD" / "TUVO.FDB"));

    std::ofstream(pasta / "MELQ.ini", std::ios::app) << "LOGSQL=S\n";
    const auto tamanho = fs::file_size(pasta / "BD" / "TUVO.FDB");
    ASSERT_EQ(RodarInit("init " + dir), 0);
    std::ifstream ini(pasta / "MELQ.ini");
    std::string conteudo((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(conteudo.find("LOGSQL=S"), std::string::npos);
    EXPECT_EQ(fs::file_size(pasta / "BD" / "TUVO.FDB"), tamanho);
  }
}

TEST(CliInit, UnknownCommandAndMissingFolderFail) {
  const auto pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  EXPECT_EQ(RodarInit("nao-existe"), 1);
  EXPECT_EQ(RodarInit("--dir '" + pasta.string() + "' sql \"SELECT 1 FROM RDB$DATABASE\""), 1);  // no MELQ.ini
  EXPECT_EQ(RodarInit("--dir"), 1);
}
