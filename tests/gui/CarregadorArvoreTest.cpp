// The provisional tree builder over the fixture database.
#include "CarregadorArvore.h"

#include <gtest/gtest.h>

#include "AmbienteJanelas.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "tree/IconeArvore.h"
#include "tree/VisaoArvoreMemoria.h"

namespace tuvo::gui {
namespace {

// Tests read the in-memory view through two helpers: Filhos lists children as text and icon pairs,
// and Filho finds a child by its text.
class CarregadorArvoreTest : public teste::TesteJanelas {
 protected:
  TVisaoArvoreMemoria v;

  std::vector<std::pair<std::string, int>> Filhos(TNoArvore no) {
    std::vector<std::pair<std::string, int>> r;
    for (TNoArvore f : v.Filhos(no)) r.emplace_back(v.Texto(f), v.Icone(f));
    return r;
  }
  TNoArvore Filho(TNoArvore pai, const std::string& texto) {
    for (TNoArvore f : v.Filhos(pai))
      if (v.Texto(f) == texto) return f;
    // Returns the empty node when no child matches; tests test it with ASSERT_TRUE(escola).
    return {};
  }
};

// The fixture database has one responsible, four employers and workers under two of them.
TEST_F(CarregadorArvoreTest, BuildsResponsibleEmployersAndWorkersWithStateIcons) {
  AbrirPrograma();
  ASSERT_TRUE(TCarregadorArvore::Montar(global::SessaoAtual(), v));
  const auto raizes = v.Filhos({});
  ASSERT_EQ(raizes.size(), 1u);
  const TNoArvore raiz = raizes[0];
  EXPECT_EQ(v.Texto(raiz), "ESCRITORIO CONTABIL MODELO LTDA");
  EXPECT_EQ(v.Icone(raiz), icone::Responsavel);
  // The root is stored expanded with node type R, and no node is selected after the build.
  EXPECT_TRUE(v.Expandido(raiz));
  EXPECT_EQ(v.Chave(raiz).tipoNo, "R");
  // Employers come in this order, each with the icon of its state; CONSTRUTORA HORIZONTE has no
  // workers.
  EXPECT_EQ(Filhos(raiz), (std::vector<std::pair<std::string, int>>{
                              {"CONSTRUTORA HORIZONTE", icone::EmpresaNaoParticipante},
                              {"ESCOLA ABC", icone::EmpresaNaoParticipante},
                              {"MERCADO BOA VISTA LTDA", icone::EmpresaParticipante},
                              {"OFICINA SAO JORGE ME", icone::EmpresaFechada}}));
  EXPECT_EQ(Filhos(Filho(raiz, "MERCADO BOA VISTA LTDA")),
            (std::vector<std::pair<std::string, int>>{{"ÁLVARO PEREIRA", icone::TrabalhadorNaoParticipante},
                                                      {"ANA MARIA SOUZA", icone::TrabalhadorNaoParticipante},
                                                      {"JOSE CARLOS LIMA", icone::TrabalhadorParticipante}}));
  EXPECT_EQ(Filhos(Filho(raiz, "OFICINA SAO JORGE ME")),
            (std::vector<std::pair<std::string, int>>{{"MARIA DAS DORES", icone::TrabalhadorFechado},
                                                      {"PEDRO HENRIQUE ALVES", icone::TrabalhadorGuiaProcessada}}));
  EXPECT_TRUE(v.Filhos(Filho(raiz, "CONSTRUTORA HORIZONTE")).empty());
  EXPECT_FALSE(v.Selecionado());
}

TEST_F(CarregadorArvoreTest, NodesCarryTheKeysOfTheirRecords) {
  AbrirPrograma();
  ASSERT_TRUE(TCarregadorArvore::Montar(global::SessaoAtual(), v));
  const TNoArvore raiz = v.Primeiro();
  const TNoArvore mercado = Filho(raiz, "MERCADO BOA VISTA LTDA");
  // An employer key holds node type E plus inscription type and number.
  const TChaveNo empresa = v.Chave(mercado);
  EXPECT_EQ(empresa.tipoNo, "E");
  EXPECT_EQ(empresa.tipoInscricao, 1);
  EXPECT_EQ(empresa.inscricao, 45723174000110);
  const TChaveNo jose = v.Chave(Filho(mercado, "JOSE CARLOS LIMA"));
  EXPECT_EQ(jose.tipoNo, "F");
  // A worker key repeats its employer's inscription and adds PIS, category and admission date.
  EXPECT_EQ(jose.inscricao, 45723174000110);
  EXPECT_EQ(jose.pis, 12022334455);
  EXPECT_EQ(jose.categoria, 1);
  EXPECT_EQ(jose.dataAdmissao, datas::CodificarData(2010, 6, 10));
  // CONSTRUTORA HORIZONTE is the fixture's employer with inscription type 2.
  EXPECT_EQ(v.Chave(Filho(raiz, "CONSTRUTORA HORIZONTE")).tipoInscricao, 2);
}

TEST_F(CarregadorArvoreTest, WithoutAResponsibleNoTreeIsBuilt) {
  AbrirPrograma();
  // Turning the responsible into an employer leaves no R row, so Montar fails.
  Executar("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE IC_ESTADO_EMPRESA = 'R'");
  // A node added before the build shows that a failed build still leaves the view empty.
  v.Adicionar({}, "RESTO", {}, 0);
  EXPECT_FALSE(TCarregadorArvore::Montar(global::SessaoAtual(), v));
  EXPECT_TRUE(v.Filhos({}).empty());
}

TEST_F(CarregadorArvoreTest, AResponsibleThatIsAlsoAnEmployerIsRootAndEmployer) {
  AbrirPrograma();
  // With the R row gone and ESCOLA ABC in state A, that company becomes the root with node type A
  // and also appears under itself as an employer with its one worker.
  Executar("DELETE FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'");
  Executar("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE NU_INSCRICAO = 33000167000101");
  ASSERT_TRUE(TCarregadorArvore::Montar(global::SessaoAtual(), v));
  const TNoArvore raiz = v.Primeiro();
  EXPECT_EQ(v.Texto(raiz), "ESCOLA ABC");
  EXPECT_EQ(v.Chave(raiz).tipoNo, "A");
  const TNoArvore escola = Filho(raiz, "ESCOLA ABC");
  ASSERT_TRUE(escola);
  EXPECT_EQ(v.Filhos(escola).size(), 1u);
}

}  // namespace
}  // namespace tuvo::gui
