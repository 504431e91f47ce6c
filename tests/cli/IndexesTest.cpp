// tuvo-cli indexes sample: replaces the index edition of a program folder by the
// sample edition of the month given, removes the open movement and keeps the
// business days; a bad month or sub-command changes nothing.
#include <gtest/gtest.h>

#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;

namespace {

using tuvo::teste::ContarNoBanco;
using tuvo::teste::LerArquivo;
using tuvo::teste::RodarCli;

}  // namespace

TEST(CliIndexes, SampleReplacesTheEditionAndRemovesTheOpening) {
  const auto pasta = tuvo::teste::PastaPrograma(tuvo::teste::NomeTesteAtual());
  const auto banco = pasta / "BD" / "TUVO.FDB";
  const auto saida = pasta / "saida.txt";
  tuvo::teste::TBancoTeste::ExecutarNoArquivo(
      banco, {"INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
              "VALUES (1, 11222333000181, '2023-11-20')",
              "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) "
              "VALUES ('2023-11-01', '2023-11-20')"});
  const int dias = ContarNoBanco(banco, "ZQMTBT15_DIA_UTIL");
  const std::string dir = "--dir '" + pasta.string() + "'";

  ASSERT_EQ(RodarCli(dir + " indexes sample --month 2024-02", saida), 0) << LerArquivo(saida);
  const std::string texto = LerArquivo(saida);
  EXPECT_NE(texto.find("EXEMPLO"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Recolhimento: 14/02/2024 a 08/03/2024"), std::string::npos) << texto;
  EXPECT_NE(texto.find("abertura de movimento foi removida"), std::string::npos) << texto;
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBT18_INDICE_PRORATA"), 18);
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA <> '2024-02-01'"), 0);
  EXPECT_GT(ContarNoBanco(banco, "ZQMTBT16_INDICE_GUIA_RESCISORIA WHERE DT_EDITAL_GUIA = '2024-02-01'"), 100000);
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBT17_INDICE_SIMPLIFICADO"), (2024 - 1967) * 12 + 2);
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBT15_DIA_UTIL"), dias);

  // A bad month or sub-command fails and leaves the edition alone.
  EXPECT_EQ(RodarCli(dir + " indexes sample --month 2024-13", saida), 1);
  EXPECT_EQ(RodarCli(dir + " indexes other", saida), 1);
  EXPECT_EQ(RodarCli(dir + " indexes sample --month", saida), 1);
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = '2024-02-01'"), 18);
}

// A new edition computes the complements again and rewrites every link's
// complement total: a stale total of a link without complements becomes NULL.
TEST(CliIndexes, SampleRewritesComplementTotals) {
  const auto pasta = tuvo::teste::PastaPrograma(tuvo::teste::NomeTesteAtual());
  const auto banco = pasta / "BD" / "TUVO.FDB";
  tuvo::teste::TBancoTeste::ExecutarNoArquivo(
      banco, {"INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
              "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 11222333000181, 20000000013, 1, '2010-01-04', 0)",
              "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
              "DT_ADMISSAO_VINCULO, VR_DEPOSITO_CMPLO_SALDO) VALUES (1, 11222333000181, 20000000013, 1, "
              "'2010-01-04', 12.34)"});
  ASSERT_EQ(RodarCli("--dir '" + pasta.string() + "' indexes sample --month 2024-02", pasta / "saida.txt"), 0)
      << LerArquivo(pasta / "saida.txt");
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_CMPLO_SALDO IS NULL"), 1);
}
