// The loaded index edition as one source: its edition date, its payment window
// and the month rule of the calculation agree for every payment date the
// edition accepts.
#include <gtest/gtest.h>

#include "amostras/EdicaoExemplo.h"
#include "calculation/DiaUtil.h"
#include "core/domain/Cenario.h"
#include "domain/EdicaoIndices.h"
#include "persistence/IbxUtils.h"
#include "support/EdicaoTeste.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

TEST(EdicaoIndices, WindowRegimeAndTextComeFromTheCollectionDates) {
  TBancoTeste db(NomeTesteAtual());
  const TEdicaoIndices vazia = TEdicaoIndices::Ler(db.Sessao());
  EXPECT_FALSE(vazia.Carregada());
  EXPECT_FALSE(vazia.RegimeNovo());
  EXPECT_FALSE(vazia.Janela(DataNula).Contem(D(10, 3, 2024)));
  EXPECT_EQ(vazia.Janela(D(15, 3, 2024)).Texto(true), "10/03/2024 à 09/04/2024");
  EXPECT_EQ(vazia.Janela(DataNula).Texto(false), "(entre 00/00/0000 e 00/00/0000)");

  InserirProrata(db, D(1, 4, 2024), {D(22, 4, 2024), D(20, 5, 2024), D(6, 5, 2024)});
  const TEdicaoIndices e = TEdicaoIndices::Ler(db.Sessao());
  EXPECT_TRUE(e.Carregada());
  EXPECT_EQ(e.Edital, D(1, 4, 2024));
  EXPECT_TRUE(e.RegimeNovo());
  const TJanelaRecolhimento j = e.Janela(D(1, 1, 2000));  // the table wins over any fallback
  EXPECT_EQ(j.Texto(true), "22/04/2024 à 20/05/2024");
  EXPECT_FALSE(j.Contem(D(21, 4, 2024)));
  EXPECT_TRUE(j.Contem(D(22, 4, 2024) + 0.75));
  EXPECT_TRUE(j.Contem(D(11, 5, 2024)));
  EXPECT_FALSE(j.Contem(D(21, 5, 2024)));
}

// For every collection date of a sample edition the month rule of the
// calculation lands on the loaded edition (the edition written above checks the
// window of the other regime).
TEST(EdicaoIndices, TheCalculationsMonthRuleLandsOnTheLoadedEditionForEveryAcceptedDate) {
  TBancoTeste db(NomeTesteAtual());
  for (const TDataHora mes : {D(1, 2, 2024), D(1, 12, 2025)}) {
    SCOPED_TRACE(datas::Formatar("mm/yyyy", mes));
    db.Sessao().IniciarTransacao();
    TEdicaoExemplo::Substituir(db.Sessao().Conexao(), db.Sessao().Transacao(), mes);
    db.Sessao().TabelasAlteradas();
    db.Sessao().ConfirmarTransacao();
    const TEdicaoIndices e = TEdicaoIndices::Ler(db.Sessao());
    ASSERT_TRUE(e.Carregada());
    EXPECT_EQ(e.Edital, mes);
    auto r = db.Sessao().AbrirConsulta("SELECT DT_RECOLHIMENTO_PRORATA FROM ZQMTBT18_INDICE_PRORATA");
    int datasVistas = 0;
    for (r->Primeiro(); !r->Fim(); r->Proximo(), ++datasVistas) {
      const TDataHora p = r->Campo("DT_RECOLHIMENTO_PRORATA").AsData();
      EXPECT_TRUE(e.Janela(DataNula).Contem(p));
      EXPECT_EQ(TDiaUtil::MesEditalDoPagamento(p, e.RegimeNovo()), e.Edital) << datas::Formatar("dd/mm/yyyy", p);
    }
    EXPECT_GT(datasVistas, 15);
  }
}

}  // namespace
