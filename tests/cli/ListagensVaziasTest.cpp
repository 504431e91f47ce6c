// Every listing of tuvo-cli over a database that holds nothing to list: exit
// status 2, nothing on the standard output and one line on the error stream
// naming why (the catalogue's message, as the screen shows it).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

using namespace tuvo::teste;

namespace {

struct TCasoVazio {
  const char* argumentos;
  const char* linha;  // the whole error stream
};

const TCasoVazio kCasos[] = {
    {"guides list", "ZU0087 - Nenhum registro encontrado para a consulta.\n"},
    {"guides workers 123", "ZU0092 - Nenhum registro encontrado com o conteúdo pesquisado.\n"},
    {"files list", "AE0310 - Não há arquivos gerados para envio à TORVI.\n"},
    {"balances list", "SR0178 - Não há saldo rescisório carregado para consulta.\n"},
    {"balances list --employer 1,98765432000198", "SR0178 - Não há saldo rescisório carregado para consulta.\n"},
    {"keys list", "RE0087 - Nenhum registro encontrado para a consulta.\n"},
    {"inconsistencies --kind 2 --tsv", "990087 - Nenhum registro encontrado para a consulta.\n"},
    {"search company --name NINGUEM", "990092 - Nenhum registro encontrado com o conteúdo pesquisado.\n"},
    {"search worker --pis 20000000013", "990092 - Nenhum registro encontrado com o conteúdo pesquisado.\n"},
};

TEST(ListagensVaziasCli, ExitTwoWithOneLineOnTheErrorStream) {
  TBancoTeste db(NomeTesteAtual());
  std::ofstream(db.Pasta() / "MELQ.ini").flush();
  for (const auto& c : kCasos) {
    const TSaidaCli r = RodarCliSeparado(db.Pasta(), c.argumentos);
    EXPECT_EQ(r.status, 2) << c.argumentos << "\n" << r.saida << r.erros;
    EXPECT_EQ(r.saida, "") << c.argumentos;
    EXPECT_EQ(r.erros, c.linha) << c.argumentos;
  }
}

}  // namespace
