// tuvo-cli import-balance, run as a program over a program folder whose sample
// payroll was imported: a generated balance file is stored and deleted; the
// accounts of a link marked for the movement are listed and stored only with
// --yes (the run ends successful either way, the others being stored); a refused file ends with 2, its inconsistencies,
// and stays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "amostras/FolhaLida.h"
#include "amostras/GeradorCargaSaldo.h"
#include "amostras/GeradorFolha.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

class CliImportBalance : public ::testing::Test {
 protected:
  void SetUp() override {
    const TFolhaGerada f = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3));
    folha = TFolhaLida::Ler(f.linhas);
    pasta = PastaPrograma(NomeTesteAtual(), std::string());
    const fs::path arquivo = pasta / "folha.re";
    ASSERT_TRUE(f.Gravar(arquivo));
    for (const std::string& c :
         {std::string("indexes sample --month 2024-03"), "import-payroll '" + arquivo.string() + "'",
          "movement open " + datas::Formatar("ddmmyyyy", f.dataPagamento)})
      ASSERT_EQ(Rodar(c), 0) << c << "\n" << LerArquivo(saida);
  }
  int Rodar(const std::string& argumentos) { return RodarCli("--dir '" + pasta.string() + "' " + argumentos, saida); }
  fs::path Gravar(std::vector<FalhaCargaSaldo> falhas = {}) {
    TOpcoesCargaSaldo o;
    o.falhas = std::move(falhas);
    const auto g = TGeradorCargaSaldo::Gerar(folha, o);
    contas = g.contas;
    const fs::path arquivo = pasta / "SALDO.ZU";
    EXPECT_TRUE(GravarLinhas(g.linhas, arquivo.string()));
    return arquivo;
  }
  int Contas() { return ContarNoBanco(pasta / "BD" / "TUVO.FDB", "ZQMTBG10_CONTA_EMPREGADO_VELK"); }
  // The first link of the payroll, as the command line writes it.
  std::string PrimeiroVinculo() const {
    const auto& e = folha.empresas.front();
    const auto& v = e.vinculos.front();
    return e.tipo + "," + e.inscricao + "," + v.pis + "," + v.categoria + "," + v.admissao;
  }

  fs::path pasta;
  fs::path saida = PastaTeste(NomeTesteAtual() + "_saida") / "saida.txt";
  TFolhaLida folha;
  int contas = 0;
};

}  // namespace

TEST_F(CliImportBalance, AValidFileIsStoredAndConsumed) {
  const fs::path arquivo = Gravar();
  EXPECT_EQ(Rodar("import-balance '" + arquivo.string() + "'"), 0) << LerArquivo(saida);
  EXPECT_EQ(Contas(), contas);
  EXPECT_FALSE(fs::exists(arquivo));
}

TEST_F(CliImportBalance, AMarkedLinksAccountsAreListedAndStoredOnlyWithYes) {
  ASSERT_EQ(Rodar("mark --link " + PrimeiroVinculo()), 0) << LerArquivo(saida);
  ASSERT_EQ(ContarNoBanco(pasta / "BD" / "TUVO.FDB", "ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 1)
      << LerArquivo(saida);
  fs::path arquivo = Gravar();
  // The run stored the other accounts: it ends successful without them.
  EXPECT_EQ(Rodar("import-balance '" + arquivo.string() + "'"), 0);
  EXPECT_NE(LerArquivo(saida).find(folha.empresas.front().vinculos.front().pis), std::string::npos)
      << LerArquivo(saida);
  const int semConfirmacao = Contas();
  EXPECT_LT(semConfirmacao, contas);
  arquivo = Gravar();
  EXPECT_EQ(Rodar("import-balance '" + arquivo.string() + "' --yes"), 0) << LerArquivo(saida);
  EXPECT_EQ(Contas(), contas);
}

TEST_F(CliImportBalance, ARefusedFileEndsWith2AndStays) {
  const fs::path arquivo = Gravar({FalhaCargaSaldo::SemEmpresa});
  EXPECT_EQ(Rodar("import-balance '" + arquivo.string() + "' --tsv"), 2);
  EXPECT_NE(LerArquivo(saida).find("401"), std::string::npos) << LerArquivo(saida);
  EXPECT_TRUE(fs::exists(arquivo));
  EXPECT_EQ(Contas(), 0);
}

// A process killed with the whole balance file loaded but not committed
// leaves no account and the bank's file in place; the file then loads.
TEST_F(CliImportBalance, AProcessKilledBeforeTheCommitLeavesNothingAndTheFile) {
  const fs::path arquivo = Gravar();
  const std::string comando = "env TUVO_TESTE_MATAR_EM=saldo-antes-de-gravar " + std::string(TUVO_CLI_PATH) +
                              " --dir '" + pasta.string() + "' import-balance '" + arquivo.string() +
                              "' > /dev/null 2>&1";
  const int rc = std::system(comando.c_str());
  EXPECT_FALSE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
  EXPECT_EQ(Contas(), 0);
  EXPECT_TRUE(fs::exists(arquivo));
  EXPECT_EQ(Rodar("import-balance '" + arquivo.string() + "'"), 0) << LerArquivo(saida);
  EXPECT_EQ(Contas(), contas);
}
