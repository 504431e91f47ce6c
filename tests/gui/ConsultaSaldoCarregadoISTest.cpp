// The balance-load consultation over the fixture tree with loaded accounts:
// the company and worker tabs, the deletes (SR0068, SR0362, SR0381, SR0231)
// with both lists read again, a PIS in two companies choosing through "Seleção
// de Conta Saldo", the opener's SR0178 when nothing is loaded, and the balance
// columns' widths after each fill.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <functional>

#include "AmbienteJanelas.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "GradeMarcacao.h"
#include "ImpressaoConsulta.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

namespace tuvo::gui {
namespace {

// The two company inscriptions and one PIS used across tests; kAna has accounts at both companies.
constexpr int64_t kMercado = 45723174000110;
constexpr int64_t kOficina = 60701190000104;
constexpr int64_t kAna = 12011223344;

class ConsultaSaldoCarregadoISTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    // ANA works at the shop (open) and at the workshop (open); the workshop's
    // MARIA is closed and PEDRO's guide was processed.
    Executar(
        "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 60701190000104, 12011223344, 1, '2021-01-04', 0)");
    // The last argument is the balance. The shop sums 100 + 50 = 150,00 and the workshop 200 + 10
    // + 30 = 240,00, which are the totals the company grid shows.
    InserirConta(kMercado, kAna, "2015-02-01", 1, 100);
    InserirConta(kMercado, 12022334455, "2010-06-10", 2, 50);
    InserirConta(kOficina, 12044556677, "2005-04-04", 3, 200);
    InserirConta(kOficina, 12055667788, "2018-08-08", 4, 10);
    InserirConta(kOficina, kAna, "2021-01-04", 5, 30);
    // The tree is built into the in-memory view before the consultation is created with both;
    // Carregar then fills the company list.
    arvore = std::make_unique<TArvore>(global::SessaoAtual(), mensageiro);
    ASSERT_TRUE(arvore->MontarArvore(visao));
    tela = std::make_unique<TfrmConsultaSaldoCarregadoIS>(*arvore, visao, global::SessaoAtual(), mensageiro);
    ASSERT_TRUE(tela->Carregar());
  }
  // The company rows as "NAME=BALANCE".
  std::vector<std::string> Empresas() {
    std::vector<std::string> r;
    auto* g = tela->GradeEmpresas();
    for (int i = 0; i < g->Quantidade(); ++i)
      r.push_back((g->Linha(i).textos[1] + "=" + g->Linha(i).textos[2]).toStdString());
    return r;
  }
  std::string Mostrado() { return mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto.substr(0, 6); }
  // Finds a worker row by the formatted PIS in column 0, returning -1 when no row matches.
  int LinhaDoPis(const char* pisFormatado) {
    auto* g = tela->GradeTrabalhadores();
    for (int i = 0; i < g->Quantidade(); ++i)
      if (g->Linha(i).textos[0] == QString::fromLatin1(pisFormatado)) return i;
    return -1;
  }

  // Marks only the row whose name matches; a name that is not in the grid leaves the marks as they
  // were.
  void MarcarEmpresa(const char* nome) {
    auto* g = tela->GradeEmpresas();
    for (int i = 0; i < g->Quantidade(); ++i)
      if (g->Linha(i).textos[1] == QString::fromLatin1(nome)) g->MarcarSomente(i);
  }

  // Members are destroyed in reverse order, so visao outlives arvore and tela.
  TVisaoArvoreMemoria visao;
  std::unique_ptr<TArvore> arvore;
  std::unique_ptr<TfrmConsultaSaldoCarregadoIS> tela;
};

TEST_F(ConsultaSaldoCarregadoISTest, CompanyTabThenWorkerTabShowTheLoadedBalances) {
  EXPECT_EQ(tela->windowTitle().toStdString(), "Consulta Saldo Rescisório");
  EXPECT_EQ(Empresas(), (std::vector<std::string>{"MERCADO BOA VISTA LTDA=150,00", "OFICINA SAO JORGE ME=240,00"}));
  // Row 1 is the workshop, which has three accounts. Opening it fills the inscription and name
  // fields, lists ANA first with 30,00 and marks her row.
  tela->GradeEmpresas()->MarcarSomente(1);
  tela->Abas()->setCurrentIndex(TfrmConsultaSaldoCarregadoIS::AbaTrabalhador);
  EXPECT_EQ(tela->Abas()->currentIndex(), TfrmConsultaSaldoCarregadoIS::AbaTrabalhador);
  EXPECT_EQ(tela->Inscricao()->text().toStdString(), "60.701.190/0001-04");
  EXPECT_EQ(tela->RazaoSocial()->text().toStdString(), "OFICINA SAO JORGE ME");
  auto* g = tela->GradeTrabalhadores();
  ASSERT_EQ(g->Quantidade(), 3);
  EXPECT_EQ(g->Linha(0).textos[0].toStdString(), "120.11223.34-4");
  EXPECT_EQ(g->Linha(0).textos[5].toStdString(), "30,00");
  EXPECT_EQ(g->Linha(0).textos[4].toStdString(), "10/02/2024");
  EXPECT_EQ(g->Marcadas(), std::vector<int>{0});
  // Back on the company tab the company is marked again.
  tela->GradeEmpresas()->MarcarSomente(0);
  tela->Abas()->setCurrentIndex(TfrmConsultaSaldoCarregadoIS::AbaEmpresa);
  // The row 0 mark made above is replaced by the open company's row 1 when the tab comes back.
  EXPECT_EQ(tela->GradeEmpresas()->Marcadas(), std::vector<int>{1});
}

// Imprimir with no company marked says so instead of doing nothing.
TEST_F(ConsultaSaldoCarregadoISTest, ImprimirWithNothingMarkedSaysSo) {
  tela->GradeEmpresas()->Desmarcar();
  tela->BotaoImprimir()->click();
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto, "RE0290 - Nenhum registro selecionado.");
}

// On the workshop, the first delete removes only ANA's 30 and shows SR0362, leaving 240 - 30 =
// 210. The second finds nothing more and shows SR0381 with the total unchanged. The shop's delete
// removes it entirely with SR0068.
TEST_F(ConsultaSaldoCarregadoISTest, CompanyDeleteShowsSr0068OrSr0362OrSr0381) {
  // An answer is queued before each delete, since each click asks for confirmation.
  mensageiro.Responder(ui::ResultadoSim);
  tela->GradeEmpresas()->MarcarSomente(1);
  tela->BotaoExcluir()->click();
  EXPECT_EQ(Mostrado(), "SR0362");
  EXPECT_EQ(Empresas(), (std::vector<std::string>{"MERCADO BOA VISTA LTDA=150,00", "OFICINA SAO JORGE ME=210,00"}));
  mensageiro.Responder(ui::ResultadoSim);
  tela->GradeEmpresas()->MarcarSomente(1);
  tela->BotaoExcluir()->click();
  EXPECT_EQ(Mostrado(), "SR0381");
  mensageiro.Responder(ui::ResultadoSim);
  tela->GradeEmpresas()->MarcarSomente(0);
  tela->BotaoExcluir()->click();
  EXPECT_EQ(Mostrado(), "SR0068");
  EXPECT_EQ(Empresas(), (std::vector<std::string>{"OFICINA SAO JORGE ME=210,00"}));
}

TEST_F(ConsultaSaldoCarregadoISTest, WorkerDeleteRefusesAClosedLinkAndReloadsBothLists) {
  // AbrirEmpresa opens the worker tab directly on grid row 1, the workshop.
  ASSERT_TRUE(tela->AbrirEmpresa(1, kOficina));
  // PIS 12044556677 is the closed link: its delete is refused with SR0231 and all three rows
  // remain.
  tela->GradeTrabalhadores()->MarcarSomente(LinhaDoPis("120.44556.67-7"));
  mensageiro.Responder(ui::ResultadoSim);
  tela->BotaoExcluir()->click();
  EXPECT_EQ(Mostrado(), "SR0231");
  EXPECT_EQ(tela->GradeTrabalhadores()->Quantidade(), 3);
  // ANA's workshop account can go. SR0068 shows, two rows remain, and the re-read company grid
  // shows 210,00 while the worker tab stays open.
  tela->GradeTrabalhadores()->MarcarSomente(LinhaDoPis("120.11223.34-4"));
  mensageiro.Responder(ui::ResultadoSim);
  tela->BotaoExcluir()->click();
  EXPECT_EQ(Mostrado(), "SR0068");
  EXPECT_EQ(tela->GradeTrabalhadores()->Quantidade(), 2);
  EXPECT_EQ(Empresas()[1], "OFICINA SAO JORGE ME=210,00");
  EXPECT_EQ(tela->Abas()->currentIndex(), TfrmConsultaSaldoCarregadoIS::AbaTrabalhador);
}

TEST_F(ConsultaSaldoCarregadoISTest, LastAccountOfTheCompanyReturnsToTheCompanyTab) {
  // The shop has two accounts and the first row is marked on opening, so each yes deletes one.
  // After the second delete the shop has none and the company tab returns without it.
  ASSERT_TRUE(tela->AbrirEmpresa(1, kMercado));
  for (int i = 0; i < 2; ++i) {
    mensageiro.Responder(ui::ResultadoSim);
    tela->BotaoExcluir()->click();
  }
  EXPECT_EQ(tela->Abas()->currentIndex(), TfrmConsultaSaldoCarregadoIS::AbaEmpresa);
  EXPECT_EQ(Empresas(), (std::vector<std::string>{"OFICINA SAO JORGE ME=240,00"}));
}

TEST_F(ConsultaSaldoCarregadoISTest, PisInTwoCompaniesIsChosenInSelecaoDeContaSaldo) {
  std::vector<std::string> oferecidas;
  // EscolherEmpresa receives the companies holding the searched PIS and returns the one to open,
  // or nothing. Here it records what was offered and picks the last one.
  tela->EscolherEmpresa = [&](std::vector<TEmpresaComSaldo> empresas) -> std::optional<TEmpresaComSaldo> {
    for (const auto& e : empresas) oferecidas.push_back(e.razaoSocial);
    return empresas.back();
  };
  tela->Localizar("PIS/PASEP-120.11223.34-4");
  // Both companies are offered in grid order. Choosing the workshop opens it with ANA's row alone
  // marked.
  EXPECT_EQ(oferecidas, (std::vector<std::string>{"MERCADO BOA VISTA LTDA", "OFICINA SAO JORGE ME"}));
  EXPECT_EQ(tela->Abas()->currentIndex(), TfrmConsultaSaldoCarregadoIS::AbaTrabalhador);
  EXPECT_EQ(tela->RazaoSocial()->text().toStdString(), "OFICINA SAO JORGE ME");
  const auto m = tela->GradeTrabalhadores()->Marcadas();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(tela->GradeTrabalhadores()->Linha(m[0]).textos[0].toStdString(), "120.11223.34-4");
  // A PIS without balances, a quote or a percent sign find nothing.
  for (const char* chave : {"PIS/PASEP-12066778899", "PIS/PASEP-1' OR '1'='1", "RAZAO-%", "INSCRICAO-'"}) {
    mensageiro.Limpar();
    // Each key is tried from the company tab after clearing messages, so SR0092 belongs to that
    // key.
    tela->Abas()->setCurrentIndex(TfrmConsultaSaldoCarregadoIS::AbaEmpresa);
    tela->Localizar(std::string(chave));
    EXPECT_EQ(Mostrado(), "SR0092") << chave;
  }
  // The lowercase name still matches "OFICINA SAO JORGE ME" and marks its row 1.
  tela->Localizar(std::string("RAZAO-oficina"));
  EXPECT_EQ(tela->GradeEmpresas()->Marcadas(), std::vector<int>{1});
}

TEST_F(ConsultaSaldoCarregadoISTest, OpenerShowsSr0178WhenNothingIsLoaded) {
  // With no account rows, Exibir returns false after showing SR0178.
  Executar("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK");
  EXPECT_FALSE(TfrmConsultaSaldoCarregadoIS::Exibir(*arvore, visao, nullptr));
  EXPECT_EQ(Mostrado(), "SR0178");
}

// "Saldo Empresa" 136, 120 past 16 companies; "Saldo Rescisório" 116, 100
// past 14 rows; both set again by every fill.
TEST_F(ConsultaSaldoCarregadoISTest, TheBalanceColumnsNarrowWithTheRowCountAtEveryFill) {
  using T = TfrmConsultaSaldoCarregadoIS;
  // Indexes of the balance column in the company grid and in the worker grid.
  const int saldoEmpresa = 3, saldoRescisorio = 6;  // grid columns
  for (int i = 0; i < 15; ++i) {
    // Fifteen more companies are added, and all but the last get one account. Only companies with
    // accounts are listed, so 2 + 14 = 16 rows appear.
    const int64_t inscricao = 11000000000200 + i;
    Executar(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, " +
        std::to_string(inscricao) + ", 'EMPRESA " + std::to_string(i) + "', 'E')");
    if (i < 14) InserirConta(inscricao, 13000000000 + i, "2016-01-01", 100 + i, 1);
  }
  // Twelve more accounts bring the shop to 2 + 12 = 14 workers, the largest count that still keeps
  // 116.
  for (int i = 0; i < 12; ++i) InserirConta(kMercado, 14000000000 + i, "2016-01-01", 200 + i, 1);  // 14 of the shop

  const struct {
    const char* passo;
    std::function<void()> fazer;
    int empresas;
    int largura;
  } listas[] = {
      {"16 companies", [] {}, 16, 136},
      {"17 companies", [&] { InserirConta(11000000000214, 13000000014, "2016-01-01", 114, 1); }, 17, 120},
  };
  for (const auto& l : listas) {
    SCOPED_TRACE(l.passo);
    l.fazer();
    // Carregar runs again at every step, since each fill sets the width anew.
    ASSERT_TRUE(tela->Carregar());
    EXPECT_EQ(tela->GradeEmpresas()->Quantidade(), l.empresas);
    EXPECT_EQ(tela->GradeEmpresas()->columnWidth(saldoEmpresa), l.largura);
  }

  const struct {
    const char* empresa;
    int contas;
    int largura;
  } contas[] = {{"MERCADO BOA VISTA LTDA", 14, 116}, {"OFICINA SAO JORGE ME", 3, 116}};
  for (const auto& c : contas) {
    SCOPED_TRACE(c.empresa);
    tela->Abas()->setCurrentIndex(T::AbaEmpresa);
    MarcarEmpresa(c.empresa);
    tela->Abas()->setCurrentIndex(T::AbaTrabalhador);
    ASSERT_EQ(tela->Abas()->currentIndex(), T::AbaTrabalhador);
    EXPECT_EQ(tela->GradeTrabalhadores()->Quantidade(), c.contas);
    EXPECT_EQ(tela->GradeTrabalhadores()->columnWidth(saldoRescisorio), c.largura);
  }
  // One more account makes 15 shop rows, which passes 14 and triggers the narrowing.
  InserirConta(kMercado, 14000000099, "2016-01-01", 299, 1);  // 15 of the shop
  tela->Abas()->setCurrentIndex(T::AbaEmpresa);
  MarcarEmpresa("MERCADO BOA VISTA LTDA");
  tela->Abas()->setCurrentIndex(T::AbaTrabalhador);
  EXPECT_EQ(tela->GradeTrabalhadores()->Quantidade(), 15);
  // Narrowed to 100 unless its heading or amounts need more: never cut.
  const TGradeMarcacao* g = tela->GradeTrabalhadores();
  // The expected width is the largest of 100, the header's size hint and the column's content
  // hint.
  EXPECT_EQ(g->columnWidth(saldoRescisorio),
            std::max({100, g->horizontalHeader()->sectionSizeHint(saldoRescisorio),
                      static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(saldoRescisorio)}));
}

}  // namespace

TEST_F(ConsultaSaldoCarregadoISTest, TheCompanyReportFollowsTheWorkerListsClickedHeader) {
  tela->show();
  const auto pdf = teste::PastaTeste(teste::NomeTesteAtual()) / "impressao.pdf";
  tela->GradeEmpresas()->MarcarSomente(1);  // the workshop: balances 30, 200 and 10
  std::string texto = teste::TextoDaPrevia([&] { tela->BotaoImprimir()->click(); }, pdf);
  ASSERT_NE(texto.find("120.55667.78-8"), std::string::npos) << texto;
  // Default order is by PIS: 12011223344, 12044556677, then 12055667788.
  EXPECT_LT(texto.find("120.11223.34-4"), texto.find("120.44556.67-7"));  // by PIS
  EXPECT_LT(texto.find("120.44556.67-7"), texto.find("120.55667.78-8"));
  tela->Abas()->setCurrentIndex(TfrmConsultaSaldoCarregadoIS::AbaTrabalhador);
  teste::ClicarCabecalho(*tela->GradeTrabalhadores(), 5);  // "Saldo Rescisório", then the other way
  teste::ClicarCabecalho(*tela->GradeTrabalhadores(), 5);
  tela->Abas()->setCurrentIndex(TfrmConsultaSaldoCarregadoIS::AbaEmpresa);
  texto = teste::TextoDaPrevia([&] { tela->BotaoImprimir()->click(); }, pdf);
  // Sorted descending by balance, the order becomes 200, 30 (ANA), then 10. The company report
  // therefore follows the worker grid's sort.
  EXPECT_LT(texto.find("120.44556.67-7"), texto.find("120.11223.34-4"));
  EXPECT_LT(texto.find("120.11223.34-4"), texto.find("120.55667.78-8"));
}
}  // namespace tuvo::gui
