// tuvo-cli balance-request and the payroll import's Yes to the balance request,
// run as programs over a program folder whose sample payroll was imported: the
// envelope is written where asked, registered as a request with its employers
// and workers, and replaced only with --yes; refusals end with status 2.
#include <gtest/gtest.h>

#include "amostras/FolhaLida.h"
#include "amostras/GeradorFolha.h"
#include "envelope/LeitorEnvelope.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

class CliBalanceRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TFolhaGerada f = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3));
    folha = TFolhaLida::Ler(f.linhas);
    vinculos = f.trabalhadores;
    pasta = PastaPrograma(NomeTesteAtual(), std::string());
    arquivoFolha = pasta / "folha.re";
    ASSERT_TRUE(f.Gravar(arquivoFolha));
    ASSERT_EQ(Rodar("indexes sample --month 2024-03"), 0);
  }
  int Rodar(const std::string& argumentos) { return RodarCli("--dir '" + pasta.string() + "' " + argumentos, saida); }
  int Contar(const std::string& t) { return ContarNoBanco(pasta / "BD" / "TUVO.FDB", t); }
  std::string Solicitacao(const fs::path& envelope) {
    const TLeitorEnvelope l = TLeitorEnvelope::LerArquivo(envelope);
    const std::string* c = l.Conteudo("SolicitacaoIS.ZU");
    return c ? *c : std::string();
  }

  fs::path pasta, arquivoFolha;
  fs::path saida = PastaTeste(NomeTesteAtual() + "_saida") / "saida.txt";
  TFolhaLida folha;
  int vinculos = 0;
};

}  // namespace

TEST_F(CliBalanceRequest, AYesToThePayrollsQuestionWritesTheRequestForItsLinks) {
  const fs::path destino = pasta / "pedido.ZUT";
  ASSERT_EQ(Rodar("import-payroll '" + arquivoFolha.string() + "' --yes --request-out '" + destino.string() + "'"), 0)
      << LerArquivo(saida);
  const std::string conteudo = Solicitacao(destino);
  ASSERT_FALSE(conteudo.empty()) << LerArquivo(saida);
  EXPECT_EQ(static_cast<int>(std::count(conteudo.begin(), conteudo.end(), '\n')),
            vinculos + static_cast<int>(folha.empresas.size()) + 2);
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE NU_ARQUIVO = 7"), 1);
  EXPECT_EQ(Contar("ZQMTBG16_ENVIO_EMPREGADO"), vinculos);
}

TEST_F(CliBalanceRequest, TheCommandRequestsCompaniesAndLinksAndReplacesOnlyWithYes) {
  ASSERT_EQ(Rodar("import-payroll '" + arquivoFolha.string() + "'"), 0);
  const fs::path destino = pasta / "SolicitacaoIS.ZUT", copia = pasta / "SolicitacaoIS.ZU";
  const auto& e = folha.empresas.front();
  const auto& v = folha.empresas.back().vinculos.front();
  const std::string link = folha.empresas.back().tipo + "," + folha.empresas.back().inscricao + "," + v.pis + "," +
                           v.categoria + "," + v.admissao;
  ASSERT_EQ(Rodar("balance-request --employer " + e.tipo + "," + e.inscricao + " --link " + link + " --out '" +
                  destino.string() + "' --copy '" + copia.string() + "'"),
            0)
      << LerArquivo(saida);
  const std::string identificador = LerArquivo(saida).substr(0, 30);
  EXPECT_EQ(Solicitacao(destino), LerArquivo(copia));
  EXPECT_EQ(LerArquivo(copia).substr(31, 30), identificador);
  EXPECT_EQ(Contar("ZQMTBG16_ENVIO_EMPREGADO"), static_cast<int>(e.vinculos.size()) + 1);

  EXPECT_EQ(Rodar("balance-request --all --out '" + destino.string() + "'"), 2);
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 1);
  EXPECT_EQ(Rodar("balance-request --all --out '" + destino.string() + "' --yes"), 0) << LerArquivo(saida);
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 2);
}

TEST_F(CliBalanceRequest, NoCompanyIsRefusedWithSS0116) {
  EXPECT_EQ(Rodar("balance-request --all --out '" + (pasta / "x.ZUT").string() + "'"), 2);
  EXPECT_NE(LerArquivo(saida).find("SS0116"), std::string::npos) << LerArquivo(saida);
  EXPECT_FALSE(fs::exists(pasta / "x.ZUT"));
}
