// tuvo-cli indexes import, run as a program: the bank's archive of a program
// folder's edition imports and prints what "indexes sample" prints; a refused
// archive ends with TI0192, its detail and status 2.
#include <gtest/gtest.h>

#include <fstream>

#include "amostras/GeradorIndices.h"
#include "app/PastaPrograma.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

// tuvo-cli over the folder; standard output, then standard error.
teste::TSaidaComando Cli(const fs::path& pasta, const std::string& argumentos) {
  return teste::RodarCliNaPasta(pasta, argumentos, true);
}

void GerarArquivo(const fs::path& pasta, const fs::path& arquivo, const TGeradorIndices::TOpcoes& opcoes) {
  TIbxUtils sessao;
  sessao.CaminhoBanco = TPastaPrograma::ArquivoBanco(pasta).string();
  sessao.Conectar();
  TGeradorIndices::Gravar(sessao, arquivo, opcoes);
  sessao.Encerrar();
}

TEST(CliIndexesImport, TheBanksArchiveImportsAndARefusedOneChangesNothing) {
  const fs::path base = teste::PastaTeste(teste::NomeTesteAtual());
  const fs::path pasta = base / "programa";
  ASSERT_EQ(Cli(pasta, "init").codigo, 0);
  ASSERT_EQ(Cli(pasta, "indexes sample --month 2024-03").codigo, 0);
  const fs::path bom = base / "IND_TUVO.zip", ruim = base / "ruim.zip";
  GerarArquivo(pasta, bom, {});
  TGeradorIndices::TOpcoes seloErrado;
  seloErrado.seloErrado = "PRORATA";
  GerarArquivo(pasta, ruim, seloErrado);
  ASSERT_EQ(Cli(pasta, "indexes sample --month 2024-05").codigo, 0);

  const auto recusa = Cli(pasta, "indexes import '" + ruim.string() + "'");
  EXPECT_EQ(recusa.codigo, 2);
  EXPECT_NE(recusa.saida.find("TI0192"), std::string::npos) << recusa.saida;
  EXPECT_NE(recusa.saida.find("Detalhe: o selo de PRORATA não confere"), std::string::npos) << recusa.saida;

  const auto r = Cli(pasta, "indexes import '" + bom.string() + "'");
  EXPECT_EQ(r.codigo, 0) << r.saida;
  EXPECT_NE(r.saida.find("\nEdital: 03/2024\n"), std::string::npos) << r.saida;
  EXPECT_NE(r.saida.find("ZQMTBT18_INDICE_PRORATA: "), std::string::npos);
  EXPECT_NE(r.saida.find("TI0074"), std::string::npos);
  EXPECT_EQ(r.saida.find("EXEMPLO"), std::string::npos);
}

// An archive beyond 1 GiB (sparse: no data) is refused by its size before a
// byte of it is read: TI0192 with the reason, status 2.
TEST(CliIndexesImport, AnArchiveBeyond1GiBIsRefusedByItsSize) {
  const fs::path base = teste::PastaTeste(teste::NomeTesteAtual());
  const fs::path pasta = base / "programa";
  ASSERT_EQ(Cli(pasta, "init").codigo, 0);
  const fs::path grande = base / "IND_TUVO.zip";
  std::ofstream(grande, std::ios::binary).close();
  fs::resize_file(grande, (uint64_t{1} << 30) + 1);
  const auto recusa = Cli(pasta, "indexes import '" + grande.string() + "'");
  EXPECT_EQ(recusa.codigo, 2);
  EXPECT_NE(recusa.saida.find("TI0192"), std::string::npos) << recusa.saida;
  EXPECT_NE(recusa.saida.find("Detalhe: " + grande.string() + ": arquivo acima do limite de 1 GiB"), std::string::npos)
      << recusa.saida;
}

// Ctrl+C while the archive's rows are inserted: exit 130, the edition as it was.
TEST(CliIndexesImport, AnInterruptedImportExits130AndKeepsTheEdition) {
  const fs::path base = teste::PastaTeste(teste::NomeTesteAtual());
  const fs::path pasta = base / "programa";
  ASSERT_EQ(Cli(pasta, "init").codigo, 0);
  ASSERT_EQ(Cli(pasta, "indexes sample --month 2024-03").codigo, 0);
  const fs::path arquivo = base / "IND_TUVO.zip";
  GerarArquivo(pasta, arquivo, {});
  ASSERT_EQ(Cli(pasta, "indexes sample --month 2024-05").codigo, 0);
  const fs::path banco = TPastaPrograma::ArquivoBanco(pasta);
  // The May edition stays: its rows, none of March's.
  const std::string maio = "ZQMTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = '2024-05-01'";
  const int linhas = teste::ContarNoBanco(banco, maio);
  ASSERT_GT(linhas, 0);
  const auto r = teste::RodarCliSeparado(pasta, "indexes import '" + arquivo.string() + "'",
                                         "TUVO_TESTE_INTERROMPER_EM=indices-inserindo");
  EXPECT_EQ(r.status, 130) << r.erros;
  EXPECT_EQ(teste::ContarNoBanco(banco, maio), linhas);
  EXPECT_EQ(teste::ContarNoBanco(banco, "ZQMTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = '2024-03-01'"), 0);
}

}  // namespace
