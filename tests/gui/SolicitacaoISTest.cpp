// The balance request screen over the fixture tree: companies and workers moved
// by the buttons and by a drop from the partner grid, the direction buttons
// following the grid that has the focus, the worker tab's SS0116, SS0403 and
// SS0350, SS0228 for a company left without workers, a request written for the
// companies chosen, the workers' movement-state icons and the move buttons'
// hints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <map>

#include "AmbienteJanelas.h"
#include "Desenhos.h"
#include "GradeMarcacao.h"
#include "SolicitacaoIS.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "tree/IconeArvore.h"

namespace tuvo::gui {
namespace {

using TelaIS = TfrmSolicitacaoIS;

class SolicitacaoISTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    tela = std::make_unique<TelaIS>(global::SessaoAtual(), mensageiro, escolha);
    ASSERT_TRUE(tela->Carregar());
  }
  // Marks the rows of the grid whose name (column 1) is given.
  void Marcar(TGradeMarcacao* g, const std::vector<std::string>& nomes) {
    g->Desmarcar();
    std::vector<int> linhas;
    for (int i = 0; i < g->Quantidade(); ++i)
      for (const auto& n : nomes)
        if (g->Linha(i).textos[1].toStdString() == n) linhas.push_back(i);
    for (int l : linhas)
      g->selectionModel()->select(g->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  std::vector<std::string> Nomes(TGradeMarcacao* g, int coluna = 1) {
    std::vector<std::string> r;
    for (int i = 0; i < g->Quantidade(); ++i) r.push_back(g->Linha(i).textos[coluna].toStdString());
    return r;
  }
  // The grid takes the focus as Tab or a click gives it, in the shown window.
  void Focar(TGradeMarcacao* g) {
    if (!tela->isVisible()) {
      tela->show();
      QApplication::setActiveWindow(tela.get());
      ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }
    g->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), g);
  }
  // Which of the tab's four direction buttons are enabled.
  std::vector<bool> Habilitados(TelaIS::Aba aba) {
    std::vector<bool> r;
    for (int i = 0; i < 4; ++i) r.push_back(tela->BotaoMover(aba, i)->isEnabled());
    return r;
  }
  std::string Mostrado() { return mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto.substr(0, 6); }
  int Contar(const std::string& tabela) {
    return global::SessaoAtual().AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabela)->Campo("N").AsInteger();
  }

  teste::TEscolhaArquivoRoteiro escolha;
  std::unique_ptr<TelaIS> tela;
};

TEST_F(SolicitacaoISTest, WorkerTabNeedsOneSelectedCompanyWithWorkers) {
  EXPECT_EQ(tela->windowTitle().toStdString(), "Solicitação de Arquivo de Saldo Rescisório");
  EXPECT_EQ(Nomes(tela->EmpresasDisponiveis()),
            (std::vector<std::string>{"CONSTRUTORA HORIZONTE", "ESCOLA ABC", "MERCADO BOA VISTA LTDA",
                                      "OFICINA SAO JORGE ME"}));
  EXPECT_FALSE(tela->BotaoMover(TelaIS::AbaEmpresa, 2)->isEnabled());
  tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
  EXPECT_EQ(Mostrado(), "SS0116");
  EXPECT_EQ(tela->Abas()->currentIndex(), TelaIS::AbaEmpresa);
  tela->BotaoMover(TelaIS::AbaEmpresa, 1)->click();  // all
  EXPECT_EQ(tela->EmpresasDisponiveis()->Quantidade(), 0);
  tela->EmpresasSelecionadas()->MarcarTodas();
  tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
  EXPECT_EQ(Mostrado(), "SS0403");
  Marcar(tela->EmpresasSelecionadas(), {"CONSTRUTORA HORIZONTE"});
  tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
  EXPECT_EQ(Mostrado(), "SS0350");
  EXPECT_EQ(tela->Abas()->currentIndex(), TelaIS::AbaEmpresa);
  Marcar(tela->EmpresasSelecionadas(), {"MERCADO BOA VISTA LTDA"});
  tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
  ASSERT_EQ(tela->Abas()->currentIndex(), TelaIS::AbaTrabalhador);
  EXPECT_EQ(tela->Inscricao()->text().toStdString(), "45.723.174/0001-10");
  EXPECT_EQ(tela->TrabalhadoresDisponiveis()->Quantidade(), 0);
  EXPECT_EQ(tela->TrabalhadoresSelecionados()->Quantidade(), 3);
}

TEST_F(SolicitacaoISTest, ButtonsAndDropsMoveRowsBothWays) {
  Marcar(tela->EmpresasDisponiveis(), {"ESCOLA ABC", "OFICINA SAO JORGE ME"});
  tela->BotaoMover(TelaIS::AbaEmpresa, 0)->click();
  EXPECT_EQ(Nomes(tela->EmpresasSelecionadas()), (std::vector<std::string>{"ESCOLA ABC", "OFICINA SAO JORGE ME"}));
  // A drop on the partner grid moves what is marked there.
  Marcar(tela->EmpresasDisponiveis(), {"MERCADO BOA VISTA LTDA"});
  emit tela->EmpresasSelecionadas()->soltasDe(tela->EmpresasDisponiveis());
  EXPECT_EQ(tela->Selecao().Empresas().selecionados.size(), 3u);
  EXPECT_EQ(tela->EmpresasSelecionadas()->Quantidade(), 3);
  Focar(tela->EmpresasSelecionadas());
  Marcar(tela->EmpresasSelecionadas(), {"ESCOLA ABC"});
  tela->BotaoMover(TelaIS::AbaEmpresa, 2)->click();
  EXPECT_EQ(Nomes(tela->EmpresasDisponiveis()), (std::vector<std::string>{"CONSTRUTORA HORIZONTE", "ESCOLA ABC"}));
  tela->BotaoMover(TelaIS::AbaEmpresa, 3)->click();
  EXPECT_EQ(tela->EmpresasDisponiveis()->Quantidade(), 4);
  EXPECT_TRUE(tela->Selecao().Empresas().selecionados.empty());
}

// Of each pair, the grid with the focus owns the direction buttons: its pair is
// enabled while it has rows, the other pair is disabled, and the partner's
// marks are cleared; its own marks stay.
TEST_F(SolicitacaoISTest, TheFocusedGridOwnsTheDirectionButtonsAndClearsThePartnersMarks) {
  const std::vector<bool> daEsquerda = {true, true, false, false};
  const std::vector<bool> daDireita = {false, false, true, true};
  const std::vector<bool> nenhum = {false, false, false, false};
  // Two companies chosen, two left.
  Marcar(tela->EmpresasDisponiveis(), {"ESCOLA ABC", "MERCADO BOA VISTA LTDA"});
  tela->BotaoMover(TelaIS::AbaEmpresa, 0)->click();

  struct Par {
    TelaIS::Aba aba;
    TGradeMarcacao* disponiveis;
    TGradeMarcacao* selecionadas;
  };
  for (const Par& p :
       {Par{TelaIS::AbaEmpresa, tela->EmpresasDisponiveis(), tela->EmpresasSelecionadas()},
        Par{TelaIS::AbaTrabalhador, tela->TrabalhadoresDisponiveis(), tela->TrabalhadoresSelecionados()}}) {
    SCOPED_TRACE(p.aba);
    if (p.aba == TelaIS::AbaTrabalhador) {
      Marcar(tela->EmpresasSelecionadas(), {"MERCADO BOA VISTA LTDA"});
      tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
      ASSERT_EQ(tela->Abas()->currentIndex(), TelaIS::AbaTrabalhador);
      // Every worker starts requested: the requested list takes the focus.
      EXPECT_EQ(QApplication::focusWidget(), p.selecionadas);
      EXPECT_EQ(Habilitados(p.aba), daDireita);
      tela->BotaoMover(p.aba, 2)->click();  // one worker back
    }
    ASSERT_GT(p.disponiveis->Quantidade(), 0);
    ASSERT_GT(p.selecionadas->Quantidade(), 0);

    p.selecionadas->MarcarSomente(0);
    Focar(p.disponiveis);
    EXPECT_EQ(Habilitados(p.aba), daEsquerda);
    EXPECT_TRUE(p.selecionadas->Marcadas().empty());
    p.disponiveis->MarcarTodas();

    Focar(p.selecionadas);
    EXPECT_EQ(Habilitados(p.aba), daDireita);
    EXPECT_TRUE(p.disponiveis->Marcadas().empty());

    // Leaving the grid for a button keeps its pair.
    p.selecionadas->MarcarTodas();
    tela->BotaoMover(p.aba, 3)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Habilitados(p.aba), daDireita);
    EXPECT_EQ(p.selecionadas->Marcadas().size(), static_cast<size_t>(p.selecionadas->Quantidade()));

    // Emptied, the focused grid leaves every button disabled.
    tela->BotaoMover(p.aba, 3)->click();
    EXPECT_EQ(p.selecionadas->Quantidade(), 0);
    Focar(p.selecionadas);
    EXPECT_EQ(Habilitados(p.aba), nenhum);
    // Back at the other grid, its pair comes back.
    Focar(p.disponiveis);
    EXPECT_EQ(Habilitados(p.aba), daEsquerda);
    if (p.aba == TelaIS::AbaEmpresa) tela->BotaoMover(p.aba, 1)->click();  // all chosen, for the worker tab
  }
}

// The window coming back to the front is not the user moving into the grid:
// the row just dropped on the partner keeps its mark.
TEST_F(SolicitacaoISTest, ReturningToTheWindowKeepsTheDroppedRowsMark) {
  Focar(tela->EmpresasDisponiveis());
  Marcar(tela->EmpresasDisponiveis(), {"ESCOLA ABC"});
  emit tela->EmpresasSelecionadas()->soltasDe(tela->EmpresasDisponiveis());
  ASSERT_EQ(tela->EmpresasSelecionadas()->Marcadas(), std::vector<int>{0});
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(tela.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
  ASSERT_EQ(QApplication::focusWidget(), tela->EmpresasDisponiveis());
  EXPECT_EQ(tela->EmpresasSelecionadas()->Marcadas(), std::vector<int>{0});
}

// Mark by Space, Tab to the arrow, Space: the row moves without the mouse.
TEST_F(SolicitacaoISTest, RowsMoveByKeyboardAlone) {
  Focar(tela->EmpresasDisponiveis());
  auto* g = tela->EmpresasDisponiveis();
  g->selectionModel()->setCurrentIndex(g->Modelo().index(2, 1), QItemSelectionModel::NoUpdate);
  g->Desmarcar();
  QTest::keyClick(g, Qt::Key_Space);  // "MERCADO BOA VISTA LTDA"
  QTest::keyClick(g, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), tela->BotaoMover(TelaIS::AbaEmpresa, 0));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(Nomes(tela->EmpresasSelecionadas()), std::vector<std::string>{"MERCADO BOA VISTA LTDA"});
  EXPECT_EQ(tela->EmpresasDisponiveis()->Quantidade(), 3);
}

TEST_F(SolicitacaoISTest, CompanyNamesNarrowInAGridOfFourteenRowsOrMore) {
  // Ten more companies make fourteen available.
  for (int i = 0; i < 10; ++i)
    Executar(
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (2, " +
        std::to_string(100000000010 + i) + ", 'OBRA " + std::to_string(i) + "', 'E')");
  ASSERT_TRUE(tela->Carregar());
  auto* disponiveis = tela->EmpresasDisponiveis();
  auto* selecionadas = tela->EmpresasSelecionadas();
  ASSERT_EQ(disponiveis->Quantidade(), 14);
  EXPECT_EQ(disponiveis->columnWidth(2), 240);
  EXPECT_EQ(selecionadas->columnWidth(2), 257);
  Marcar(disponiveis, {"OBRA 0"});
  tela->BotaoMover(TelaIS::AbaEmpresa, 0)->click();
  EXPECT_EQ(disponiveis->columnWidth(2), 257);
  tela->BotaoMover(TelaIS::AbaEmpresa, 1)->click();  // all
  EXPECT_EQ(disponiveis->columnWidth(2), 257);
  EXPECT_EQ(selecionadas->columnWidth(2), 240);
}

TEST_F(SolicitacaoISTest, CompanyLeftWithoutWorkersGivesSs0228AndNoFile) {
  Marcar(tela->EmpresasDisponiveis(), {"MERCADO BOA VISTA LTDA"});
  tela->BotaoMover(TelaIS::AbaEmpresa, 0)->click();
  Marcar(tela->EmpresasSelecionadas(), {"MERCADO BOA VISTA LTDA"});
  tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
  tela->BotaoMover(TelaIS::AbaTrabalhador, 3)->click();
  EXPECT_EQ(tela->TrabalhadoresDisponiveis()->Quantidade(), 3);
  tela->BotaoSolicitar()->click();
  EXPECT_EQ(Mostrado(), "SS0228");
  EXPECT_TRUE(escolha.Pedidos().empty());
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 0);
}

TEST_F(SolicitacaoISTest, RequestTakesTheWorkersLeftSelectedAndAllOfACompanyNeverOpened) {
  Marcar(tela->EmpresasDisponiveis(), {"MERCADO BOA VISTA LTDA", "OFICINA SAO JORGE ME"});
  tela->BotaoMover(TelaIS::AbaEmpresa, 0)->click();
  Marcar(tela->EmpresasSelecionadas(), {"MERCADO BOA VISTA LTDA"});
  tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
  Marcar(tela->TrabalhadoresSelecionados(), {});
  tela->TrabalhadoresSelecionados()->MarcarSomente(0);
  tela->BotaoMover(TelaIS::AbaTrabalhador, 2)->click();
  EXPECT_EQ(tela->TrabalhadoresSelecionados()->Quantidade(), 2);
  const auto destino = pasta / "SolicitacaoIS.ZUT";
  escolha.Responder(destino);
  tela->show();
  tela->BotaoSolicitar()->click();
  EXPECT_TRUE(std::filesystem::exists(destino)) << Mostrado();
  EXPECT_FALSE(tela->isVisible());
  // The user is told which file was written.
  EXPECT_EQ(Mostrado(), "SS0485");
  EXPECT_NE(mensageiro.Ultima().texto.find(destino.string()), std::string::npos) << mensageiro.Ultima().texto;
  EXPECT_EQ(Contar("ZQMTBG16_ENVIO_EMPREGADO"), 4);  // 2 of the shop, both of the workshop
}

TEST_F(SolicitacaoISTest, WorkersShowTheirMovementStateAsTheTreeDoesAndTheButtonsTheirHints) {
  Marcar(tela->EmpresasDisponiveis(), {"MERCADO BOA VISTA LTDA"});
  tela->BotaoMover(TelaIS::AbaEmpresa, 0)->click();
  Marcar(tela->EmpresasSelecionadas(), {"MERCADO BOA VISTA LTDA"});
  tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
  const TGradeMarcacao& g = *tela->TrabalhadoresSelecionados();
  ASSERT_EQ(g.Quantidade(), 3);
  const std::map<std::string, int> icones = {{"120.11223.34-4", icone::TrabalhadorNaoParticipante},
                                             {"120.22334.45-5", icone::TrabalhadorParticipante},
                                             {"120.33445.56-6", icone::TrabalhadorNaoParticipante}};
  for (int i = 0; i < g.Quantidade(); ++i) {
    const std::string pis = g.Linha(i).textos[1].toStdString();
    SCOPED_TRACE(pis);
    ASSERT_TRUE(icones.count(pis));
    const QModelIndex estado = g.Modelo().index(i, 1);
    EXPECT_FALSE(estado.data(Qt::DisplayRole).isValid());
    EXPECT_EQ(estado.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              TDesenhos::IconeArvore(icones.at(pis)).cacheKey());
  }

  const char* dicas[2][4] = {{"Seleciona Empresa", "Seleciona todas as empresas", "Desfaz a seleção da empresa",
                              "Desfaz a seleção de todas as empresas"},
                             {"Seleciona Trabalhador", "Seleciona todos os trabalhadores",
                              "Desfaz a seleção do trabalhador", "Desfaz a seleção de todos os trabalhadores"}};
  for (int aba : {TelaIS::AbaEmpresa, TelaIS::AbaTrabalhador})
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(tela->BotaoMover(static_cast<TelaIS::Aba>(aba), b)->toolTip(), QString::fromUtf8(dicas[aba][b]));
}

// At the size the window opens with, both worker grids show "Admissão" and
// "Categoria" whole, heading and dates, without a sideways scroll bar; the name
// takes what is left.
TEST_F(SolicitacaoISTest, TheWorkerGridsShowAdmissaoAndCategoriaWithoutScrollingSideways) {
  tela->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
  QApplication::processEvents();
  Marcar(tela->EmpresasDisponiveis(), {"MERCADO BOA VISTA LTDA"});
  tela->BotaoMover(TelaIS::AbaEmpresa, 0)->click();
  Marcar(tela->EmpresasSelecionadas(), {"MERCADO BOA VISTA LTDA"});
  tela->Abas()->setCurrentIndex(TelaIS::AbaTrabalhador);
  ASSERT_EQ(tela->Abas()->currentIndex(), TelaIS::AbaTrabalhador);
  QApplication::processEvents();
  ASSERT_GT(tela->TrabalhadoresSelecionados()->Quantidade(), 0);
  for (TGradeMarcacao* g : {tela->TrabalhadoresDisponiveis(), tela->TrabalhadoresSelecionados()}) {
    SCOPED_TRACE(g->objectName().toStdString());
    QHeaderView* h = g->horizontalHeader();
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    for (int secao : {4, 5}) {  // Admissão, Categoria (after the mark column)
      SCOPED_TRACE(g->model()->headerData(secao, Qt::Horizontal).toString().toStdString());
      EXPECT_LE(h->sectionViewportPosition(secao) + h->sectionSize(secao), g->viewport()->width());
      EXPECT_GE(h->sectionSize(secao), h->sectionSizeHint(secao));
      if (g->Quantidade() > 0) {
        EXPECT_GE(h->sectionSize(secao), static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(secao));
      }
    }
  }
}

}  // namespace
}  // namespace tuvo::gui

namespace tuvo::gui {
namespace {

class SolicitacaoISVaziaTest : public teste::TesteJanelas {};

TEST_F(SolicitacaoISVaziaTest, OpenerShowsSs0088WithoutCompanies) {
  AbrirPrograma(false);
  EXPECT_FALSE(TfrmSolicitacaoIS::Exibir(nullptr));
  ASSERT_FALSE(mensageiro.Mensagens().empty());
  EXPECT_EQ(mensageiro.Ultima().texto.substr(0, 6), "SS0088");
}

}  // namespace
}  // namespace tuvo::gui
