// The simulation screen's grids: the order shown and the arrow of the sorted
// column agree, on the employers' grid as it opens and on the workers' grid as
// its headers are clicked.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "SimulaMovimento.h"
#include "app/Global.h"
#include "calculation/Simulacao.h"
#include "support/DatasTeste.h"
#include "tree/Arvore.h"

namespace tuvo::gui {
namespace {

using tuvo::teste::D;

// The fixture opens the program without its tree and builds a TArvore and a TSimulacao of its own
// over the current session, then fills the simulation by hand, so each test starts from the same
// three employers and three workers.
class SimulaMovimentoTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    // This runs first because the tree and the simulation below are built over
    // global::SessaoAtual() and the fixture's mensageiro.
    AbrirPrograma(/*comArvore=*/false);
    arvore = std::make_unique<TArvore>(global::SessaoAtual(), mensageiro);
    simulacao = std::make_unique<TSimulacao>(*arvore, visao, global::SessaoAtual(), mensageiro);
    // Employers as the calculation leaves them: not in inscription order.
    for (int64_t inscricao : {45723174000110LL, 11222333000181LL, 78703486000111LL}) {
      TLinhaEmpresaSimulacao e;
      e.TipoInscricao = 1;
      e.Inscricao = inscricao;
      e.RazaoSocial = "EMPRESA " + std::to_string(inscricao);
      e.DataPrevistaPagamento = D(10, 4, 2024);
      // The amount is the inscription's last three digits: 45723174000110 gives 110,
      // 11222333000181 gives 181 and 78703486000111 gives 111.
      e.ValorRecolher = static_cast<double>(inscricao % 1000);
      simulacao->Empresas.push_back(e);
    }
    // The names and PIS numbers both sort the same way: ANA (12011223344), JOSE (12022334455),
    // MARIA (12033445566). That is why the table below expects one name order for each column and
    // direction.
    const struct {
      const char* pis;
      const char* nome;
    } trabalhadores[] = {{"12022334455", "JOSE"}, {"12011223344", "ANA"}, {"12033445566", "MARIA"}};
    for (const auto& t : trabalhadores) {
      TLinhaTrabalhadorSimulacao l;
      l.Tipo_Inscricao = 1;
      // Every worker belongs to 45723174000110, the employer at row 1 once the grid sorts
      // ascending (11…, 45…, 78…).
      l.Nu_Inscricao = 45723174000110LL;
      l.Nu_pis = t.pis;
      l.NomeTrabalhador = t.nome;
      l.Dt_admissao = D(1, 2, 2015);
      simulacao->Trabalhadores.push_back(l);
    }
  }

  // The texts of a column, top to bottom.
  static std::vector<std::string> Coluna(const QTableWidget* grade, int coluna) {
    // Every cell of the column must hold an item: item() is dereferenced without a check.
    std::vector<std::string> v;
    for (int r = 0; r < grade->rowCount(); ++r) v.push_back(grade->item(r, coluna)->text().toStdString());
    return v;
  }

  // The simulation is built from *arvore and visao. Members are destroyed in reverse order, so
  // simulacao goes first, then visao, then arvore.
  std::unique_ptr<TArvore> arvore;
  TArvoreWidget visao;
  std::unique_ptr<TSimulacao> simulacao;
};

TEST_F(SimulaMovimentoTest, EmployersOpenAscendingByInscriptionWithTheArrowSayingSo) {
  TfrmSimulaMovimento tela(*simulacao, global::SessaoAtual());
  const QTableWidget* e = tela.GradeEmpresa();
  const QHeaderView* cabecalho = e->horizontalHeader();
  EXPECT_TRUE(cabecalho->isSortIndicatorShown());
  EXPECT_EQ(cabecalho->sortIndicatorSection(), TfrmSimulaMovimento::EmpInscricao);
  EXPECT_EQ(cabecalho->sortIndicatorOrder(), Qt::AscendingOrder);
  // The inscriptions are entered as 45…, 11…, 78… and shown formatted; 11222333000181 becomes
  // "11.222.333/0001-81".
  EXPECT_EQ(Coluna(e, TfrmSimulaMovimento::EmpInscricao),
            (std::vector<std::string>{"11.222.333/0001-81", "45.723.174/0001-10", "78.703.486/0001-11"}));
}

TEST_F(SimulaMovimentoTest, WorkersShowAnArrowOnlyOnceOrderedAndTheOneOfTheOrderShown) {
  TfrmSimulaMovimento tela(*simulacao, global::SessaoAtual());
  tela.ExibirTrabalhadores(1);  // 45.723.174/0001-10, second once sorted
  const QTableWidget* t = tela.GradeTrabalhador();
  ASSERT_EQ(t->rowCount(), 3);
  // In the calculation's order: no column claims an order.
  EXPECT_FALSE(t->horizontalHeader()->isSortIndicatorShown());

  const struct {
    int coluna;
    Qt::SortOrder ordem;
    std::vector<std::string> nomes;
  } casos[] = {
      {TfrmSimulaMovimento::TrabNome, Qt::AscendingOrder, {"ANA", "JOSE", "MARIA"}},
      {TfrmSimulaMovimento::TrabNome, Qt::DescendingOrder, {"MARIA", "JOSE", "ANA"}},
      {TfrmSimulaMovimento::TrabPis, Qt::AscendingOrder, {"ANA", "JOSE", "MARIA"}},
      {TfrmSimulaMovimento::TrabPis, Qt::DescendingOrder, {"MARIA", "JOSE", "ANA"}},
  };
  // The cases run in turn on the same screen. The first TrabNome click sorts ascending and the
  // second flips it to descending; moving to TrabPis starts ascending again, so the table's order
  // matters.
  for (const auto& c : casos) {
    tela.OrdenarPor(c.coluna);
    const QHeaderView* cabecalho = t->horizontalHeader();
    EXPECT_TRUE(cabecalho->isSortIndicatorShown());
    EXPECT_EQ(cabecalho->sortIndicatorSection(), c.coluna);
    // The column number is streamed so a failure says which case broke.
    EXPECT_EQ(cabecalho->sortIndicatorOrder(), c.ordem) << c.coluna;
    EXPECT_EQ(Coluna(t, TfrmSimulaMovimento::TrabNome), c.nomes) << c.coluna;
  }
}

}  // namespace
}  // namespace tuvo::gui
