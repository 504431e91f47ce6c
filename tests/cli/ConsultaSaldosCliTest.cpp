// tuvo-cli balances and keys, run as a program over a program folder: the
// lists as TSV without header, the deletes with the code shown and their exit
// statuses (a question not answered yes, a flagged or refused delete: 2).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/tree/CenarioArvore.h"
#include "records/EmpresaHmlgo.h"
#include "records/ResponsavelHmlgo.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

class ConsultaSaldosCli : public ::testing::Test {
 protected:
  // BETA: ANA open (100.50 and 20.00), BRUNO closed (200.00); GAMA: CARLA open
  // (300.00). One key file with two company lines.
  void SetUp() override {
    // The database object lives only inside SetUp; only its folder, kept in pasta at the end, is
    // used by the tests, which run tuvo-cli as a separate process on it.
    TBancoTeste db(NomeTesteAtual());
    std::ofstream(db.Pasta() / "MELQ.ini").flush();
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirEmpresa(db, 1, CnpjC, "E", "GAMA SERVICOS");
    InserirTrabalhador(db, PisA, "ANA LIMA");
    InserirTrabalhador(db, PisB, "BRUNO COSTA");
    InserirTrabalhador(db, PisC, "CARLA DIAS");
    InserirVinculo(db, ana);
    TVinculoTeste fechado;
    fechado.estado = 2;
    InserirVinculo(db, bruno, fechado);
    InserirVinculo(db, carla);
    // The BETA total is 100.50 + 20.00 from ANA plus 200.00 from the closed BRUNO link, so 320.50
    // appears in the list test.
    InserirConta(db, ana, 12345, 100.5);
    InserirConta(db, ana, 12346, 20);
    InserirConta(db, bruno, 12347, 200);
    InserirConta(db, carla, 12348, 300);
    TResponsavelHmlgo r(db.Sessao());
    r.TipoInscricao = 1;
    r.Inscricao = CnpjA;
    r.RazaoSocial = "ESCRITORIO";
    r.DataRetorno = D(15, 3, 2024);
    r.Estado = "1";
    ASSERT_TRUE(r.Incluir());
    // Incluir fills Identificador, and the keys tests pass this value as the file argument.
    arquivo = r.Identificador;
    // Both company lines belong to the one responsible file, so keys list still prints a single
    // row while delete --line can remove them one at a time.
    for (int linha : {2, 3}) {
      TEmpresaHmlgo e(db.Sessao());
      e.Identificador = arquivo;
      e.LinhaEmpresa = linha;
      e.TipoInscricao = 1;
      e.Inscricao = CnpjB;
      e.RazaoSocial = "BETA";
      ASSERT_TRUE(e.Incluir());
    }
    pasta = db.Pasta();
  }
  TSaidaCli Rodar(const std::string& argumentos) { return RodarCliSeparado(pasta, argumentos); }
  // Counts rows in the folder's database for a table name, optionally followed by a WHERE filter.
  int Contar(const std::string& tabelaEFiltro) { return ContarNoBanco(pasta / "BD" / "TUVO.FDB", tabelaEFiltro); }
  // Builds the --link value as type,inscription,PIS,category,admission date; for bruno the date
  // part is 01032012.
  static std::string Vinculo(const TChaveVinculo& c) {
    return "1," + std::to_string(c.Inscricao) + "," + std::to_string(c.Pis) + "," + std::to_string(c.Categoria) + "," +
           datas::Formatar("ddmmyyyy", c.DataAdmissao());
  }

  TChaveVinculo ana = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  TChaveVinculo bruno = Chave(CnpjB, PisB, 1, D(1, 3, 2012));
  TChaveVinculo carla = Chave(CnpjC, PisC, 7, D(1, 4, 2014));
  std::filesystem::path pasta;
  std::string arquivo;
};

TEST_F(ConsultaSaldosCli, ListsCompaniesAndAccountsAsTsv) {
  auto s = Rodar("balances list");
  EXPECT_EQ(s.status, 0) << s.erros;
  EXPECT_EQ(s.saida, "1\t98765432000198\tBETA COMERCIO\t320.50\n1\t44556677000186\tGAMA SERVICOS\t300.00\n");
  s = Rodar("balances list --employer 1," + std::to_string(CnpjB));
  EXPECT_EQ(s.status, 0) << s.erros;
  // Each account is one row, with its account number zero-padded to eleven digits, so ANA's two
  // accounts give two rows.
  EXPECT_EQ(s.saida,
            "17000000013\tJOSE DA SILVA\t01/03/2012\t01\t10/02/2024\t200.00\t00000012347\n"
            "20000000013\tJOSE DA SILVA\t01/02/2010\t01\t10/02/2024\t100.50\t00000012345\n"
            "20000000013\tJOSE DA SILVA\t01/02/2010\t01\t10/02/2024\t20.00\t00000012346\n");
  // The inscription copied with its mask reads the same.
  EXPECT_EQ(Rodar("balances list --employer 1,98.765.432/0001-98").saida, s.saida);
  // A well-formed employer key of type 2 is refused with 2, while a key with no inscription is a
  // usage error with 1.
  EXPECT_EQ(Rodar("balances list --employer 2,123456789010").status, 2);
  EXPECT_EQ(Rodar("balances list --employer 1").status, 1);
}

TEST_F(ConsultaSaldosCli, DeletesAnswerTheirCodesAndStatuses) {
  struct TCaso {
    std::string argumentos;
    int status;
    std::string codigo;
  };
  // The cases run in order on shared data. The first has no --yes and deletes nothing. Later cases
  // depend on what earlier ones removed, so the third and fourth return different codes for the
  // same arguments.
  const TCaso casos[] = {
      {"balances delete --employer 1," + std::to_string(CnpjB), 2, "SR0036"},
      {"balances delete --link " + Vinculo(bruno) + " --yes", 2, "SR0231"},
      {"balances delete --employer 1," + std::to_string(CnpjB) + " --yes", 2, "SR0362"},
      {"balances delete --employer 1," + std::to_string(CnpjB) + " --yes", 2, "SR0381"},
      {"balances delete --link " + Vinculo(carla) + " --yes", 0, "SR0068"},
  };
  for (const auto& c : casos) {
    const auto s = Rodar(c.argumentos);
    EXPECT_EQ(s.status, c.status) << c.argumentos << "\n" << s.saida << s.erros;
    // The code must stand on a line of its own in standard output, not merely occur inside other
    // text.
    EXPECT_NE(s.saida.find("\n" + c.codigo + "\n"), std::string::npos) << c.argumentos << "\n" << s.saida;
  }
  // Only BRUNO's account 12347 survives, which is why BETA then totals 200.00 and GAMA is no
  // longer listed.
  EXPECT_EQ(Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 1);
  EXPECT_EQ(Rodar("balances list").saida, "1\t98765432000198\tBETA COMERCIO\t200.00\n");
  // Giving both --employer and --link is a usage error.
  EXPECT_EQ(Rodar("balances delete --employer 1,2 --link " + Vinculo(ana)).status, 1);
}

TEST_F(ConsultaSaldosCli, KeysListAndDeleteByLineAndByFile) {
  auto s = Rodar("keys list");
  EXPECT_EQ(s.status, 0) << s.erros;
  // Row fields are the file identifier, type, inscription, name, return date as dd/mm/yyyy, and
  // state.
  EXPECT_EQ(s.saida, arquivo + "\t1\t11222333000181\tESCRITORIO\t15/03/2024\t1\n");
  s = Rodar("keys delete " + arquivo);
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.saida.find("ZU0036 - "), std::string::npos) << s.saida;
  EXPECT_EQ(s.erros, "Nada foi excluído: a pergunta ZU0036 não foi respondida com --yes.\n");
  // Both company lines are still stored after the unanswered question.
  EXPECT_EQ(Contar("ZQMTBG20_EMPRESA_HMLGO"), 2);
  // A line or a file that is not stored is refused before anything is asked.
  for (const std::string& ausente : {arquivo + " --line 7", std::string("999999")}) {
    s = Rodar("keys delete " + ausente);
    EXPECT_EQ(s.status, 2) << ausente;
    EXPECT_EQ(s.saida.find("ZU0036"), std::string::npos) << s.saida;
    EXPECT_NE(s.erros.find("Nenhum registro encontrado: "), std::string::npos) << s.erros;
  }
  s = Rodar("keys delete " + arquivo + " --line 3 --yes");
  EXPECT_EQ(s.status, 0) << s.saida << s.erros;
  // Searching back from size-2 skips the trailing newline, so the substring is the last line:
  // "...\nZU0068\n" gives "ZU0068\n".
  EXPECT_EQ(s.saida.substr(s.saida.rfind('\n', s.saida.size() - 2) + 1), "ZU0068\n");
  EXPECT_EQ(Contar("ZQMTBG20_EMPRESA_HMLGO"), 1);
  EXPECT_EQ(Rodar("keys delete " + arquivo + " --line 3 --yes").status, 2);
  EXPECT_EQ(Rodar("keys delete \"1' OR '1'='1\" --yes").status, 2);
  EXPECT_EQ(Rodar("keys delete " + arquivo + " --yes").status, 0);
  // Deleting by file removes the responsible together with its remaining company line.
  EXPECT_EQ(Contar("ZQMTBG19_RESPONSAVEL_HMLGO") + Contar("ZQMTBG20_EMPRESA_HMLGO"), 0);
  EXPECT_EQ(Rodar("keys list").status, 2);
  // A non-numeric --line is a usage error, exiting 1 rather than 2.
  EXPECT_EQ(Rodar("keys delete " + arquivo + " --line x").status, 1);
}

}  // namespace
