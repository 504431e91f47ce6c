// tuvo-cli sql, the support command: a single SELECT runs; anything else is
// refused (exit 2, nothing changed) unless --write --yes is given; the help
// says it bypasses the rules.
#include <gtest/gtest.h>

#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo::teste;

TEST(CliSql, WritesOnlyWithWriteAndYes) {
  const fs::path pasta = PastaPrograma(NomeTesteAtual(), std::string());
  const std::string insercao =
      "\"INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) VALUES (1, 1, 'E')\"";
  // The cases run in order against one database, so each expected count includes earlier runs.
  // Only the INSERT with both --write and --yes leaves one row. The refused DELETE and
  // SELECT;DELETE runs keep that row, and the last DELETE with both flags brings the count back to
  // 0.
  const struct {
    std::string argumentos;
    int status;
    int empresas;  // after the run
  } casos[] = {
      {"sql \"SELECT COUNT(*) AS N FROM ZQMTBG02_EMPRESA\"", 0, 0},
      {"sql " + insercao, 2, 0},
      {"sql " + insercao + " --yes", 2, 0},
      {"sql " + insercao + " --write", 2, 0},
      {"sql \"SELECT 1 FROM RDB\\$DATABASE; DELETE FROM ZQMTBG02_EMPRESA\"", 2, 0},
      {"sql " + insercao + " --write --yes", 0, 1},
      {"sql \"SELECT 1 FROM RDB\\$DATABASE; DELETE FROM ZQMTBG02_EMPRESA\"", 2, 1},
      {"sql \"DELETE FROM ZQMTBG02_EMPRESA\"", 2, 1},
      {"sql \"DELETE FROM ZQMTBG02_EMPRESA\" --write --yes", 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos);
    const TSaidaCli r = RodarCliSeparado(pasta, c.argumentos);
    EXPECT_EQ(r.status, c.status) << r.erros;
    // Every refusal writes nothing to standard output and names --yes in its errors.
    if (c.status == 2) {
      EXPECT_EQ(r.saida, "");
      EXPECT_NE(r.erros.find("--yes"), std::string::npos) << r.erros;
    }
    EXPECT_EQ(ContarNoBanco(pasta / "BD" / "TUVO.FDB", "ZQMTBG02_EMPRESA"), c.empresas);
  }
  // The help must say that sql is a support command outside the system's rules.
  const TSaidaCli ajuda = RodarCliSeparado(pasta, "help");
  EXPECT_NE(ajuda.saida.find("comando de suporte, fora das regras do sistema"), std::string::npos) << ajuda.saida;
}
