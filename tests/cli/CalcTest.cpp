// tuvo-cli calc: one stored link computed for the open movement's payment date,
// printed as text or as one JSON object; the refusals (no open movement, no such
// link, codes 372 and 475) with exit status 2 and bad arguments with 1. The
// program folder holds a small fixture edition (February 2024, paid 15/02/2024).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;

namespace {

using tuvo::teste::ContarNoBanco;
using tuvo::teste::LerArquivo;
using tuvo::teste::RodarCli;

std::string Simplificado(const std::string& competencia) {
  std::string sql =
      "INSERT INTO ZQMTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
      "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
      "IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, "
      "IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
      "IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_68, "
      "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_2_OPCAO_ATE_0971, "
      "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES ('2024-02-01', '" +
      competencia + "'";
  for (int i = 0; i < 6; ++i) sql += ", 0.2";
  for (int i = 0; i < 6; ++i) sql += ", 1.2";
  for (int i = 0; i < 6; ++i) sql += ", 1.25";
  return sql + ")";
}

const char* const kLink = "1,11222333000181,20000000013,1,02012000";

class CliCalc : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = tuvo::teste::PastaPrograma(tuvo::teste::NomeTesteAtual());
    banco = pasta / "BD" / "TUVO.FDB";
    saida = pasta / "saida.txt";
    dir = "--dir '" + pasta.string() + "'";
    // The link of the hand-computed case of the calculation tests: category 1,
    // option in 1990, "I1", worked notice, rescission on 15/05/2020, remuneration
    // of the rescission month 1000.00, balance 1000.00 informed by the employer.
    tuvo::teste::TBancoTeste::ExecutarNoArquivo(
        banco,
        {"DELETE FROM ZQMTBT16_INDICE_GUIA_RESCISORIA", "DELETE FROM ZQMTBT17_INDICE_SIMPLIFICADO",
         "DELETE FROM ZQMTBT18_INDICE_PRORATA",
         "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, "
         "IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ('2024-02-01', '2024-02-15', 0.084, 0.086, 0.088)",
         Simplificado("2020-04-01"), Simplificado("2020-05-01"),
         "INSERT INTO ZQMTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, "
         "VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES ('2024-02-01', '2020-05-25', '2024-02-15', 0.1, 0.5)",
         "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, NO_RAZAO_SOCIAL, "
         "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 1, 507, 'EMPRESA A', 'E')",
         "INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (20000000013, 'JOSE DA SILVA')",
         "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
         "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_OPCAO, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, "
         "DT_MOVIMENTACAO_VINCULO) VALUES (1, 11222333000181, 20000000013, 1, '2000-01-02', 'I1', '1990-01-01', 1, "
         "1, '2020-05-15')",
         "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
         "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
         "VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO) VALUES (1, 11222333000181, 20000000013, 1, '2000-01-02', "
         "0, 1000, 0, 1000, 'E')",
         "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES "
         "(1, 11222333000181, '2024-02-15')"});
  }

  void Executar(const std::vector<std::string>& comandos) {
    tuvo::teste::TBancoTeste::ExecutarNoArquivo(banco, comandos);
  }

  fs::path pasta, banco, saida;
  std::string dir;
};

}  // namespace

// The figures of the hand-computed case (see the link calculation tests): 407
// due 25/05/2020 with deposit 80.00, JAM 16.00, fine 4.00; 400 due 25/05/2020
// with deposit 438.40, JAM 87.68, fine 21.92; 406 and 408 without base: no due
// date; total 648.00.
TEST_F(CliCalc, JsonIsOneObjectWithTheFourParcels) {
  ASSERT_EQ(RodarCli(dir + " calc --link " + kLink + " --json", saida), 0) << LerArquivo(saida);
  EXPECT_EQ(LerArquivo(saida),
            "{\"code\": 0, \"base_saldo\": 1000.00, \"total\": 648.00, \"parcels\": ["
            "{\"kind\": 406, \"due\": null, \"deposit\": 0.00, \"jam\": 0.00, \"fine\": 0.00, "
            "\"contribution\": 0.00, \"contribution_fine\": 0.00}, "
            "{\"kind\": 407, \"due\": \"25/05/2020\", \"deposit\": 80.00, \"jam\": 16.00, \"fine\": 4.00, "
            "\"contribution\": 0.00, \"contribution_fine\": 0.00}, "
            "{\"kind\": 408, \"due\": null, \"deposit\": 0.00, \"jam\": 0.00, \"fine\": 0.00, "
            "\"contribution\": 0.00, \"contribution_fine\": 0.00}, "
            "{\"kind\": 400, \"due\": \"25/05/2020\", \"deposit\": 438.40, \"jam\": 87.68, \"fine\": 21.92, "
            "\"contribution\": 0.00, \"contribution_fine\": 0.00}]}\n");
  // Consulting stores nothing on the rescission row.
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_MULTA_RESCISORIA IS NULL"), 1);
}

TEST_F(CliCalc, TextWithParcelsBaseAndTotal) {
  // Leading zeros of the inscription and PIS are optional; the date may carry "/".
  ASSERT_EQ(RodarCli(dir + " calc --link 1,0011222333000181,020000000013,01,02/01/2000", saida), 0)
      << LerArquivo(saida);
  const std::string t = LerArquivo(saida);
  for (const char* trecho :
       {"Pagamento: 15/02/2024 (edital 02/2024)", "    407  25/05/2020         80,00",
        "    400  25/05/2020        438,40         87,68         21,92", "    406           -          0,00",
        "Base do saldo (BaseSaldo): 1.000,00", "Valor total: 648,00"})
    EXPECT_NE(t.find(trecho), std::string::npos) << trecho << "\n" << t;
}

TEST_F(CliCalc, RefusalsExitWithStatus2) {
  struct Caso {
    const char* nome;
    std::vector<std::string> preparar;
    std::string link;
    std::string json;  // the whole output
  };
  const Caso casos[] = {
      {"vinculo inexistente",
       {},
       "1,11222333000181,20000000013,1,03012000",
       "{\"code\": 289, \"message\": \"Vínculo do trabalhador não cadastrado.\"}\n"},
      // Index 0.05: X = t2(1000 x 0.05) = 50.00 < deposit 80.00 + JAM 16.00.
      {"valor negativo",
       {"UPDATE ZQMTBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE = 0.05"},
       kLink,
       "{\"code\": 475, \"message\": \"O cálculo resultou em valor negativo na parcela 407 (mês da rescisão). "
       "Verifique os valores informados e a tabela de índices.\"}\n"},
      {"indice ausente",
       {"DELETE FROM ZQMTBT16_INDICE_GUIA_RESCISORIA"},
       kLink,
       "{\"code\": 372, \"message\": \"Índice do VELK não encontrado ou não positivo na parcela 407 (mês da "
       "rescisão) no edital de 02/2024. Verifique a data de recolhimento e a tabela de índices.\"}\n"},
      {"indice do saldo ausente",
       {"UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'C'",
        "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, DT_CREDITO_JUROS) VALUES "
        "(1, 11222333000181, 20000000013, 1, '2000-01-02', 5, 0, '2023-03-10')"},
       kLink,
       "{\"code\": 372, \"message\": \"Índice do VELK não encontrado ou não positivo no saldo rescisório no edital "
       "de 02/2024. Verifique a data de recolhimento e a tabela de índices.\"}\n"},
      {"sem movimento aberto",
       {"DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO"},
       kLink,
       "{\"code\": 62, \"message\": \"Data de recolhimento do movimento não informada: não há movimento "
       "aberto.\"}\n"},
  };
  // Each case's preparation stays for the next ones.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Executar(c.preparar);
    EXPECT_EQ(RodarCli(dir + " calc --json --link " + c.link, saida), 2);
    EXPECT_EQ(LerArquivo(saida), c.json);
  }
  // The closing inconsistency a missing index leaves is not kept by a consultation.
  EXPECT_EQ(ContarNoBanco(banco, "ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 0);
  // The text form names the code too.
  EXPECT_EQ(RodarCli(dir + " calc --link " + kLink, saida), 2);
  EXPECT_NE(LerArquivo(saida).find("Código 0062:"), std::string::npos) << LerArquivo(saida);
}

TEST_F(CliCalc, InvalidArgumentsExitWithStatus1) {
  const std::vector<std::string> usos = {"calc", "calc --link", "calc --link 1,2,3",
                                         std::string("calc --link ") + kLink + " extra"};
  for (const auto& args : usos) {
    EXPECT_EQ(RodarCli(dir + " " + args, saida), 1) << args;
    EXPECT_NE(LerArquivo(saida).find("Uso: tuvo-cli calc --link"), std::string::npos) << args << "\n"
                                                                                      << LerArquivo(saida);
  }
  // A link of the right form that no link can have (type 3) is not found.
  EXPECT_EQ(RodarCli(dir + " calc --link 3,1,1,1,01012000", saida), 2);
  EXPECT_NE(LerArquivo(saida).find("Nenhum registro encontrado: tipo de inscrição \"3\""), std::string::npos)
      << LerArquivo(saida);
}
