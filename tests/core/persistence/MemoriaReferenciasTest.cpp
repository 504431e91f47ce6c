// The memory of reference-table answers: each distinct query reaches the engine
// once while it is installed, every caller gets its own copy on the first row,
// and the session asks the engine again once it is gone.
#include <gtest/gtest.h>

#include "persistence/IbxUtils.h"
#include "persistence/MemoriaReferencias.h"
#include "support/BancoTeste.h"

using namespace tuvo;
using namespace tuvo::teste;

TEST(MemoriaReferencias, EachQueryRunsOnceWhileInstalled) {
  TBancoTeste db(NomeTesteAtual());
  TIbxUtils& s = db.Sessao();
  const std::string sql = "SELECT SG_UF FROM ZQMTBT08_UNIDADE_FEDERACAO WHERE SG_UF IN ('SP', 'RJ') ORDER BY 1";
  {
    TMemoriaReferencias memoria(s);
    EXPECT_EQ(s.MemoriaReferencias(), &memoria);
    const uint64_t antes = s.ContadorComandos();
    auto a = s.ConsultarReferencia(sql);
    a->Proximo();
    EXPECT_EQ(a->Campo("SG_UF").AsString(), "SP");
    auto b = s.ConsultarReferencia(sql);
    EXPECT_EQ(b->Campo("SG_UF").AsString(), "RJ");  // its own copy, on the first row
    EXPECT_EQ(b->QuantidadeRegistros(), 2);
    EXPECT_EQ(s.ContadorComandos() - antes, 1u);
    EXPECT_EQ(memoria.Consultas(), 1u);
    EXPECT_THROW(s.ConsultarReferencia("SELECT X FROM TABELA_QUE_NAO_EXISTE"), std::exception);
    EXPECT_EQ(memoria.Consultas(), 1u);
  }
  EXPECT_EQ(s.MemoriaReferencias(), nullptr);
  const uint64_t antes = s.ContadorComandos();
  s.ConsultarReferencia(sql);
  s.ConsultarReferencia(sql);
  EXPECT_EQ(s.ContadorComandos() - antes, 2u);
}
