// The worker occurrences of a loaded balance account.
#include <gtest/gtest.h>

#include "reports/RelOcorrenciaSaldo.h"

using namespace tuvo;

TEST(RelOcorrenciaSaldo, WorkerOccurrencesOfAnAccount) {
  struct Caso {
    int pis;
    int conta;
    const char* saldo;
    const char* cadastro;
    std::vector<std::string> esperado;
  };
  // PIS 1 gives 0233 only when the two names differ, and PIS 2 gives 0234 only when they match.
  // Account codes 1, 2 and 3 add 0235, 0236 and 0237 respectively, while 0 and 4 add nothing.
  const Caso casos[] = {
      {1, 0, "JOSE", "JOSE SILVA", {"0233"}},
      {1, 0, "Jose Silva", "JOSE SILVA", {}},  // names compared in upper case
      {1, 2, "JOSE", "JOAO", {"0233", "0236"}},
      {2, 0, "JOSE", "JOSE", {"0234"}},
      {2, 0, "JOSE", "JOAO", {}},
      {2, 3, "JOSE", "JOSE", {"0234", "0237"}},
      {0, 1, "", "", {"0235"}},
      {0, 4, "", "", {}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TRelOcorrenciaSaldo::Ocorrencias(c.pis, c.conta, c.saldo, c.cadastro), c.esperado)
        << c.pis << "/" << c.conta << " " << c.saldo << " " << c.cadastro;
}
