// MELQ.ini reading: substring match anywhere in a line, untrimmed values, last
// applicable line wins.
#include <gtest/gtest.h>

#include "base/Configuracao.h"

using tuvo::TConfiguracao;

namespace {

struct Caso {
  const char* nome;
  std::vector<std::string> linhas;
  std::string seleciona;
  bool logSQL;
  std::string grava;
};

// Lets gtest print a parameter by its name alone, so a failing case shows which row it was instead
// of a dump of its vectors and strings.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class ConfiguracaoCases : public ::testing::TestWithParam<Caso> {};

// Each row is read from its own list of lines, with no file involved, and all three switches are
// checked every time, so a key can be seen not to leak into the other two.
TEST_P(ConfiguracaoCases, ReadsValues) {
  const auto& c = GetParam();
  const auto cfg = TConfiguracao::Ler(c.linhas);
  EXPECT_EQ(cfg.SelecionaArquivoVoltrana, c.seleciona);
  EXPECT_EQ(cfg.LogSQL, c.logSQL);
  EXPECT_EQ(cfg.GravaArquivo, c.grava);
}

// The defaults are "S", false and "N" (first row). A value is the untrimmed text after the first
// '=', so " S" and "=S" leave LogSQL off and "N " leaves Seleciona at "S". A Grava or Seleciona
// value outside S/s or N/n keeps the default, and an accepted one is stored as written. The last
// argument names each generated test after nome, so every nome must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Melq, ConfiguracaoCases,
    ::testing::Values(
        Caso{"EmptyFileKeepsDefaults", {}, "S", false, "N"},
        Caso{"LowerCaseSSwitchesLogOn", {"LOGSQL=s"}, "S", true, "N"},
        Caso{"BlankBeforeValueIsNotS", {"LOGSQL= S"}, "S", false, "N"},
        Caso{"KeyBehindCommentSignStillCounts", {";LOGSQL=S"}, "S", true, "N"},
        Caso{"KeyInsideLongerWordStillCounts", {"XLOGSQLX=S"}, "S", true, "N"},
        Caso{"LastLineWins", {"LOGSQL=S", "LOGSQL=N"}, "S", false, "N"},
        Caso{"LineWithoutEqualsIsWholeValue", {"LOGSQL"}, "S", false, "N"},
        Caso{"GravaLowerCaseStoredAsWritten", {"GRAVA_ARQUIVO=s"}, "S", false, "s"},
        Caso{"GravaUpperCase", {"GRAVA_ARQUIVO=S"}, "S", false, "S"},
        Caso{"GravaOtherValueKeepsN", {"GRAVA_ARQUIVO=X"}, "S", false, "N"},
        Caso{"SelecionaLowerCaseN", {"SELECIONA_ARQUIVO_VOLTRANA=n"}, "n", false, "N"},
        Caso{"SelecionaOtherValueKeepsS", {"SELECIONA_ARQUIVO_VOLTRANA=X"}, "S", false, "N"},
        Caso{"SelecionaTrailingBlankIsNotN", {"SELECIONA_ARQUIVO_VOLTRANA=N "}, "S", false, "N"},
        Caso{"ValueIsAfterFirstEquals", {"LOGSQL==S"}, "S", false, "N"},
        Caso{"AllKeysTogether", {"SELECIONA_ARQUIVO_VOLTRANA=N", "LOGSQL=S", "GRAVA_ARQUIVO=S"}, "N", true, "S"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Unlike the three switches above, the server database value is trimmed at both ends and is empty
// when the key is absent.
TEST(Configuracao, ServerDatabaseKey) {
  EXPECT_EQ(TConfiguracao::Ler({}).BancoServidor, "");
  EXPECT_EQ(TConfiguracao::Ler({"BANCO_SERVIDOR= servidor:/dados/TUVO.FDB "}).BancoServidor,
            "servidor:/dados/TUVO.FDB");
}

// A value of blanks alone gives an empty path, not the program folder; the trailing "\r" is
// trimmed like a blank, and only a relative value is joined to the folder passed in.
TEST(Configuracao, TrustFolderKeyIsTrimmedAndTakenFromTheProgramFolderWhenRelative) {
  EXPECT_EQ(TConfiguracao::Ler({}).PastaConfianca("/prog"), std::filesystem::path());
  EXPECT_EQ(TConfiguracao::Ler({"PASTA_CERTIFICADOS=  "}).PastaConfianca("/prog"), std::filesystem::path());
  const auto relativa = TConfiguracao::Ler({"PASTA_CERTIFICADOS= Certificados \r"});
  EXPECT_EQ(relativa.PastaCertificados, "Certificados");
  EXPECT_EQ(relativa.PastaConfianca("/prog"), std::filesystem::path("/prog/Certificados"));
  EXPECT_EQ(TConfiguracao::Ler({"PASTA_CERTIFICADOS=/etc/icp"}).PastaConfianca("/prog"),
            std::filesystem::path("/etc/icp"));
}

TEST(Configuracao, DefaultFileReadsAsDefaults) {
  std::vector<std::string> linhas;
  std::string s = TConfiguracao::ConteudoPadrao();
  // Each pass takes the text before the next '\n' as one line and erases through it, so text after
  // the last '\n' would never become a line.
  for (size_t p; (p = s.find('\n')) != std::string::npos; s.erase(0, p + 1)) linhas.push_back(s.substr(0, p));
  const auto cfg = TConfiguracao::Ler(linhas);
  EXPECT_EQ(cfg.SelecionaArquivoVoltrana, "S");
  EXPECT_FALSE(cfg.LogSQL);
  EXPECT_EQ(cfg.GravaArquivo, "N");
  EXPECT_EQ(cfg.BancoServidor, "");
}

}  // namespace
