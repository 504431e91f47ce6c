// tuvo-cli import-processed, run as a program over a program folder whose
// sample payroll was imported and closed from the command line: the bank's
// answer to the generated file makes every link processed; a refused answer
// ends with status 2 and its inconsistencies and changes nothing; a
// rejected-resend answer ends with 2 and its reasons.
#include <gtest/gtest.h>

#include "amostras/FolhaLida.h"
#include "amostras/GeradorRetornoGuia.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/FechamentoAmostra.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

class CliImportProcessed : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = PastaPrograma(NomeTesteAtual(), std::string());
    const TFechamentoAmostra f = FecharAmostra(pasta);
    ASSERT_EQ(f.erro, "");
    rescisorio = f.rescisorio;
    vinculos = f.vinculos;
  }

  int Rodar(const std::string& argumentos) { return RodarCli("--dir '" + pasta.string() + "' " + argumentos, saida); }
  int Importar(const std::vector<std::string>& linhas, const std::string& extra = {}) {
    const fs::path arquivo = pasta / "PROCESSADO.ZU";
    EXPECT_TRUE(GravarLinhas(linhas, arquivo.string()));
    return Rodar("import-processed '" + arquivo.string() + "'" + extra);
  }
  int Contar(const std::string& t) { return ContarNoBanco(pasta / "BD" / "TUVO.FDB", t); }

  fs::path pasta;
  fs::path saida = PastaTeste(NomeTesteAtual() + "_saida") / "saida.txt";
  std::vector<std::string> rescisorio;
  int vinculos = 0;
};

}  // namespace

TEST_F(CliImportProcessed, TheBanksAnswerToTheClosingProcessesEveryLink) {
  const auto g = TGeradorRetornoGuia::Processado(rescisorio, {});
  ASSERT_EQ(Importar(g.linhas), 0) << LerArquivo(saida);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), vinculos);
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE IC_ARQUIVO_VALIDO = 'S'"), 1);
  EXPECT_EQ(Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE DT_PROCESSAMENTO IS NULL"), 0);
}

TEST_F(CliImportProcessed, ARefusedAnswerEndsWith2AndChangesNoGuideOrLink) {
  TOpcoesRetornoGuia o;
  o.falhas = {FalhaRetornoGuia::TotalDeposito};
  EXPECT_EQ(Importar(TGeradorRetornoGuia::Processado(rescisorio, o).linhas, " --tsv"), 2);
  EXPECT_NE(LerArquivo(saida).find("315"), std::string::npos) << LerArquivo(saida);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), vinculos);
  EXPECT_EQ(Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE DT_PROCESSAMENTO IS NOT NULL"), 0);
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE IC_ARQUIVO_VALIDO = 'N'"), 1);
}

TEST_F(CliImportProcessed, ARejectedResendAnswerEndsWith2WithItsReasons) {
  EXPECT_EQ(Importar(TGeradorRetornoGuia::Rejeitado(rescisorio, {4}).linhas, " --tsv"), 2);
  EXPECT_NE(LerArquivo(saida).find("459"), std::string::npos) << LerArquivo(saida);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), vinculos);
}
