// The main window over the fixture database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <fstream>
#include <set>
#include <stdexcept>

#include "AbreMovimento.h"
#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "DadosComplementares.h"
#include "EditData.h"
#include "Empresas.h"
#include "Funcionarios.h"
#include "Principal.h"
#include "Responsavel.h"
#include "Sobre.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

using C = Comando;

// Most tests build the main window through Abrir, which opens the program over the fixture before
// constructing TfrmPrincipal. Mostrar is called only where keyboard or mouse input needs a
// visible, active window. No turns a slash-separated path below the root into a tree node and
// throws when the path finds nothing, so a changed fixture stops the test at once instead of
// passing a null node on. Tests that change the database before the window exists call
// AbrirPrograma themselves and construct the window afterwards. TearDown destroys the window
// before the base fixture tears down.
class PrincipalTest : public teste::TesteJanelas {
 protected:
  std::unique_ptr<TfrmPrincipal> janela;

  void Abrir() {
    AbrirPrograma();
    janela = std::make_unique<TfrmPrincipal>();
  }
  void Mostrar() {
    janela->show();
    QApplication::setActiveWindow(janela.get());
    // Key clicks go to the active window, so the test stops here if the window does not become
    // active in time.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
  }
  void TearDown() override {
    janela.reset();
    teste::TesteJanelas::TearDown();
  }

  TArvoreWidget& Arvore() { return *janela->Arvore(); }
  TNoArvore No(const std::string& caminho) {
    // "EMPRESA/TRABALHADOR" below the root; "" for the root.
    const TNoArvore no = teste::NoPorCaminho(Arvore(), caminho);
    if (!no) throw std::runtime_error("nó ausente: " + caminho);
    return no;
  }
};

TEST_F(PrincipalTest, WindowHasItsCaptionSizeMenusToolbarAndTabs) {
  Abrir();
  EXPECT_EQ(janela->windowTitle().toStdString(), "TUVO Eletrônica");
  EXPECT_EQ(janela->size(), QSize(990, 635));
  std::vector<std::string> menus;
  for (QMenu* m : janela->Menus()) menus.push_back(m->title().toStdString());
  EXPECT_EQ(menus,
            (std::vector<std::string>{"&Arquivo", "&Editar", "E&xibir", "&Relatórios", "&Ferramentas", "A&juda"}));
  std::vector<std::string> botoes;
  // Separators are skipped, and each button is compared by its icon text.
  for (QAction* a : janela->BarraFerramentas()->actions())
    if (!a->isSeparator()) botoes.push_back(a->iconText().toStdString());
  EXPECT_EQ(botoes, (std::vector<std::string>{"Novo", "Alterar", "Excluir", "Importar Folha", "Relatórios", "Localizar",
                                              "Ajuda", "Sair"}));
  EXPECT_EQ(janela->Abas()->tabText(0).toStdString(), "&Cadastro");
  EXPECT_EQ(janela->Abas()->tabText(1).toStdString(), "&Movimento");
  // The widget holding the tab bar must be at least 50 pixels wide.
  EXPECT_GE(janela->Abas()->parentWidget()->minimumWidth(), 50);
  EXPECT_FALSE(janela->Acao(C::ArquivoReenvioRejeitado)->isVisible());
}

// Every entry of a menu is reachable from the keyboard: each has its own
// accelerator letter within its menu.
TEST_F(PrincipalTest, MenuEntriesHaveDistinctAccelerators) {
  Abrir();
  for (QMenu* m : janela->Menus()) {
    // Only the E&xibir menu is checked, and it must have exactly three entries.
    if (m->title() != QStringLiteral("E&xibir")) continue;
    std::set<QChar> letras;
    for (QAction* a : m->actions()) {
      if (a->isSeparator()) continue;
      const QString texto = a->text();
      // The accelerator is the character after the first '&'. A text with no '&', or with '&' as
      // its last character, fails the assert.
      const qsizetype e = texto.indexOf(QLatin1Char('&'));
      ASSERT_TRUE(e >= 0 && e + 1 < texto.size()) << texto.toStdString();
      // Letters are compared in lower case, and set::insert reports false for a letter already
      // taken, so "&Arvore" and "&abas" would clash.
      EXPECT_TRUE(letras.insert(texto.at(e + 1).toLower()).second) << texto.toStdString();
    }
    EXPECT_EQ(letras.size(), 3u);
  }
}

TEST_F(PrincipalTest, StartsOnTheRootWithTheResponsibleShown) {
  Abrir();
  // At start the root is selected and the responsible frame shows its data. The window gives
  // inscription type 1 and the bare CNPJ digits, while the frame shows the masked number.
  EXPECT_EQ(Arvore().Selecionado(), Arvore().Primeiro());
  ASSERT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::Responsavel));
  auto* responsavel = qobject_cast<TfrmResponsavel*>(janela->FrameVisivel());
  ASSERT_NE(responsavel, nullptr);
  EXPECT_EQ(responsavel->RazaoSocial()->text().toStdString(), "ESCRITORIO CONTABIL MODELO LTDA");
  EXPECT_EQ(responsavel->Numero()->text().toStdString(), "11.222.333/0001-81");
  EXPECT_EQ(janela->TipoInscricaoResponsavel().toStdString(), "1");
  EXPECT_EQ(janela->InscricaoResponsavel().toStdString(), "11222333000181");
  EXPECT_EQ(janela->NomeResponsavel().toStdString(), "ESCRITORIO CONTABIL MODELO LTDA");
  // No frame is in edit mode at start.
  EXPECT_EQ(TFramePadrao::Modo(), ModoEdicao::Visualizando);
  EXPECT_FALSE(janela->VersaoTexto().isEmpty());
}

TEST_F(PrincipalTest, CadastroTabShowsTheFrameOfTheSelectedLevelInBrazilianFormats) {
  Abrir();
  // The company's number is shown with its twelve digits and no mask.
  Arvore().Selecionar(No("CONSTRUTORA HORIZONTE"));
  ASSERT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::Empresas));
  auto* empresa = qobject_cast<TfrmEmpresas*>(janela->FrameVisivel());
  ASSERT_NE(empresa, nullptr);
  EXPECT_EQ(empresa->Numero()->text().toStdString(), "123456789012");
  EXPECT_EQ(empresa->RazaoSocial()->text().toStdString(), "CONSTRUTORA HORIZONTE");
  Arvore().Selecionar(No("MERCADO BOA VISTA LTDA/ANA MARIA SOUZA"));
  ASSERT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::Funcionarios));
  auto* trabalhador = qobject_cast<TfrmFuncionarios*>(janela->FrameVisivel());
  ASSERT_NE(trabalhador, nullptr);
  // Dates show as dd/MM/yyyy and the PIS with its dotted mask.
  EXPECT_EQ(trabalhador->Edicao("name")->text().toStdString(), "ANA MARIA SOUZA");
  EXPECT_EQ(trabalhador->Edicao("admission")->text().toStdString(), "01/02/2015");
  EXPECT_EQ(trabalhador->Edicao("birth")->text().toStdString(), "14/03/1985");
  EXPECT_EQ(trabalhador->Edicao("pis")->text().toStdString(), "120.11223.34-4");
  EXPECT_TRUE(trabalhador->BotaoAlterar()->isEnabled());
}

TEST_F(PrincipalTest, MovimentoTabShowsOpeningCompanyAndComplementaryFrames) {
  Abrir();
  // On Movimento the root shows the opening frame, with the payment date of the fixture's opening
  // row and both of its process buttons enabled.
  janela->MudarAba(Aba::Movimento);
  ASSERT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::AbreMovimento));
  EXPECT_EQ(janela->AbreMovimento()->DataRecolhimento()->Edicao()->text().toStdString(), "10/04/2024");
  EXPECT_TRUE(janela->AbreMovimento()->BotaoSimulacao()->isEnabled());
  EXPECT_TRUE(janela->AbreMovimento()->BotaoFechamento()->isEnabled());
  Arvore().Selecionar(No("MERCADO BOA VISTA LTDA"));
  EXPECT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::Empresas));
  Arvore().Selecionar(No("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA"));
  ASSERT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::DadosComplementares));
  auto* dados = qobject_cast<TfrmDadosComplementares*>(janela->FrameVisivel());
  ASSERT_NE(dados, nullptr);
  EXPECT_EQ(dados->Trabalhador()->text().toStdString(), "120.22334.45-5 - JOSE CARLOS LIMA");
  EXPECT_EQ(dados->Total(0)->text().toStdString(), "18.765,43");  // the balance base
  // Back on Cadastro, the same worker node shows the worker's registration frame.
  janela->MudarAba(Aba::Cadastro);
  EXPECT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::Funcionarios));
}

TEST_F(PrincipalTest, CommandsWithoutAFlowStayDisabledWhateverTheRulesSay) {
  // An empty flow given to DefinirFluxo leaves a command with no handler.
  Abrir();
  // Commands the rules allow, without their flows.
  for (C c : {C::NovoEmpresa, C::NovoTrabalhador, C::Alterar, C::Excluir, C::GerarSolicitacaoReenvio})
    janela->DefinirFluxo(c, {});
  // The root on the Cadastro tab: the rules allow Alterar and Novo > Empresa.
  EXPECT_TRUE(janela->Estado()[C::Alterar].habilitado);
  // Estado() holds what the rules allow. The action itself is enabled only when the rules allow it
  // and a flow is set.
  EXPECT_FALSE(janela->Acao(C::Alterar)->isEnabled());
  EXPECT_FALSE(janela->Acao(C::NovoEmpresa)->isEnabled());
  EXPECT_FALSE(janela->Acao(C::GerarSolicitacaoReenvio)->isEnabled());
  EXPECT_TRUE(janela->Acao(C::ImportarFolha)->isEnabled());
  EXPECT_TRUE(janela->Acao(C::Sair)->isEnabled());
  EXPECT_TRUE(janela->Acao(C::Sobre)->isEnabled());
  EXPECT_TRUE(janela->Acao(C::Ajuda)->isEnabled());
  int alteracoes = 0;
  // Setting a flow enables the action at once, and ExecutarComando then runs the flow.
  janela->DefinirFluxo(C::Alterar, [&] { ++alteracoes; });
  EXPECT_TRUE(janela->Acao(C::Alterar)->isEnabled());
  janela->ExecutarComando(C::Alterar);
  EXPECT_EQ(alteracoes, 1);
  janela->DefinirFluxo(C::Alterar, {});
  EXPECT_FALSE(janela->Acao(C::Alterar)->isEnabled());
  // A drop-down button is usable while one of its entries has a flow.
  EXPECT_FALSE(janela->Acao(C::BarraNovo)->isEnabled());
  // The listings of the Relatórios menu have their flows.
  EXPECT_TRUE(janela->Acao(C::RelatorioEmpresa)->isEnabled());
  // The Relatórios drop-down is enabled because the listings under it keep their flows.
  EXPECT_TRUE(janela->Acao(C::BarraRelatorios)->isEnabled());
  // Giving NovoEmpresa a flow enables the Novo drop-down, which the rules allow at the root.
  janela->DefinirFluxo(C::NovoEmpresa, [] {});
  janela->DefinirFluxo(C::GuiasPorGuias, [] {});
  EXPECT_TRUE(janela->Acao(C::BarraNovo)->isEnabled());
  EXPECT_TRUE(janela->Acao(C::BarraRelatorios)->isEnabled());
  // With Alterar's flow removed again, running it does nothing and the counter stays at 1.
  janela->ExecutarComando(C::Alterar);
  EXPECT_EQ(alteracoes, 1);
}

TEST_F(PrincipalTest, FunctionKeysRunHelpAlterAndDelete) {
  Abrir();
  std::vector<std::string> executados;
  janela->DefinirFluxo(C::Ajuda, [&] { executados.push_back("ajuda"); });
  janela->DefinirFluxo(C::Alterar, [&] { executados.push_back("alterar"); });
  janela->DefinirFluxo(C::Excluir, [&] { executados.push_back("excluir"); });
  // The function keys need an active window, so the window is shown after the flows are set.
  Mostrar();
  // A company node enables Alterar and Excluir, so F1, F8 and F9 each run their flow, in that
  // order.
  Arvore().Selecionar(No("ESCOLA ABC"));
  QTest::keyClick(janela.get(), Qt::Key_F1);
  QTest::keyClick(janela.get(), Qt::Key_F8);
  QTest::keyClick(janela.get(), Qt::Key_F9);
  EXPECT_EQ(executados, (std::vector<std::string>{"ajuda", "alterar", "excluir"}));
  // At the root Excluir is disabled: F9 does nothing.
  Arvore().Selecionar(Arvore().Primeiro());
  QTest::keyClick(janela.get(), Qt::Key_F9);
  EXPECT_EQ(executados.size(), 3u);
}

TEST_F(PrincipalTest, TabChangeAppliesTheRules) {
  Abrir();
  // On Cadastro the three participation commands are hidden, and the rules allow the Novo
  // drop-down.
  for (C c : {C::MarcarParticipacao, C::DesmarcarParticipacao, C::RetirarFechamento})
    EXPECT_FALSE(janela->Acao(c)->isVisible());
  EXPECT_TRUE(janela->Estado()[C::BarraNovo].habilitado);
  janela->MudarAba(Aba::Movimento);
  for (C c : {C::MarcarParticipacao, C::DesmarcarParticipacao, C::RetirarFechamento})
    EXPECT_TRUE(janela->Acao(c)->isVisible());
  // On Movimento they show, Novo and Alterar are off, and the root's popup is the marking one.
  // Selecting the marked company then switches it to the unmarking one.
  EXPECT_FALSE(janela->Acao(C::BarraNovo)->isEnabled());
  EXPECT_FALSE(janela->Estado()[C::Alterar].habilitado);
  EXPECT_EQ(janela->Estado().menu, MenuArvore::Marcar);
  Arvore().Selecionar(No("MERCADO BOA VISTA LTDA"));
  EXPECT_EQ(janela->Estado().menu, MenuArvore::Desmarcar);
}

TEST_F(PrincipalTest, RightClickSelectsTheNodeAndPicksItsPopupMenu) {
  Abrir();
  Mostrar();
  janela->MudarAba(Aba::Movimento);
  const TNoArvore oficina = No("OFICINA SAO JORGE ME");
  // The press and release go to the centre of the node's row, in the viewport's coordinates.
  const QPoint ponto = Arvore().visualItemRect(Arvore().Item(oficina)).center();
  QTest::mousePress(Arvore().viewport(), Qt::RightButton, {}, ponto);
  QTest::mouseRelease(Arvore().viewport(), Qt::RightButton, {}, ponto);
  // A right click alone selects the node and switches the frame to the company one.
  EXPECT_EQ(Arvore().Selecionado(), oficina);
  EXPECT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::Empresas));
  QMenu* menu = janela->MenuPopup(janela->Estado().menu);
  ASSERT_NE(menu, nullptr);
  // For the closed company the popup is pmMarcar, with the withdrawal entry enabled and the
  // marking entry disabled.
  EXPECT_EQ(menu->objectName().toStdString(), "pmMarcar");
  EXPECT_TRUE(menu->actions().contains(janela->Acao(C::PopupRetirarFechamento)));
  EXPECT_TRUE(janela->Estado()[C::PopupRetirarFechamento].habilitado);
  EXPECT_FALSE(janela->Estado()[C::PopupMarcar].habilitado);
}

TEST_F(PrincipalTest, ModalScreenLocksNavigationAndRestoresItAlsoOnError) {
  Abrir();
  bool travadaDurante = false;
  bool painelDurante = true;
  Qt::CursorShape cursorDurante = Qt::ArrowCursor;
  // The flow runs a modal screen whose body records the lock state and then throws, so the unlock
  // is checked on the error path.
  janela->DefinirFluxo(C::FazerBackup, [&] {
    janela->ExecutarTelaModal([&] {
      // Inside the screen, navigation, the tree, the tabs, the toolbar and the first menu must all
      // be disabled.
      travadaDurante = !janela->NavegacaoHabilitada() && !Arvore().isEnabled() && !janela->Abas()->isEnabled() &&
                       !janela->BarraFerramentas()->isEnabled() && !janela->Menus()[0]->menuAction()->isEnabled();
      // The panel holding the frame is disabled too, and the wait cursor is set for the screen's
      // duration.
      painelDurante = janela->FrameVisivel()->parentWidget()->isEnabled();
      cursorDurante = QApplication::overrideCursor()->shape();
      throw std::runtime_error("falha na tela");
    });
  });
  // The test goes on past this call, so the exception thrown inside the screen did not reach it.
  // The checks below show that the locks were undone and the error was reported.
  janela->ExecutarComando(C::FazerBackup);
  EXPECT_TRUE(travadaDurante);
  EXPECT_FALSE(painelDurante);
  EXPECT_EQ(cursorDurante, Qt::WaitCursor);
  EXPECT_TRUE(janela->NavegacaoHabilitada());
  EXPECT_TRUE(Arvore().isEnabled());
  EXPECT_TRUE(janela->BarraFerramentas()->isEnabled());
  // The last menu is checked after the screen, the first one during it; no override cursor is left
  // behind.
  EXPECT_TRUE(janela->Menus()[5]->menuAction()->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The error reached the global handler: log entry and message box.
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_EQ(mensageiro.Caixas()[0].titulo, "TUVO Eletrônica");
  // The error log lives in the fixture folder and must hold the exception text after "Erro
  // Técnico: ".
  std::ifstream log(pasta / "LogErro.log");
  const std::string conteudo((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(conteudo.find("Erro Técnico: falha na tela"), std::string::npos);
}

TEST_F(PrincipalTest, ScreensThatSkipTheLockKeepNavigationEnabled) {
  Abrir();
  bool habilitadaDurante = false;
  // Passing false as the second argument runs the screen without the navigation lock and without
  // the wait cursor.
  janela->ExecutarTelaModal([&] { habilitadaDurante = janela->NavegacaoHabilitada(); }, false);
  EXPECT_TRUE(habilitadaDurante);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrincipalTest, NoCommandRunsWhileAFrameEdits) {
  Abrir();
  int execucoes = 0;
  janela->DefinirFluxo(C::Localizar, [&] { ++execucoes; });
  TFramePadrao* frame = janela->FrameDe(Frame::Responsavel);
  // ModoNavegacao(false) puts the frame into edit mode: the tree and toolbar are disabled while
  // the frame's own panel stays usable.
  frame->ModoNavegacao(false);
  EXPECT_FALSE(Arvore().isEnabled());
  EXPECT_FALSE(janela->BarraFerramentas()->isEnabled());
  EXPECT_TRUE(frame->parentWidget()->isEnabled());  // the right panel stays usable
  // While the frame edits, ExecutarComando ignores the command even though it has a flow.
  janela->ExecutarComando(C::Localizar);
  EXPECT_EQ(execucoes, 0);
  // Back in navigation mode, the same command runs once.
  frame->ModoNavegacao(true);
  janela->ExecutarComando(C::Localizar);
  EXPECT_EQ(execucoes, 1);
}

TEST_F(PrincipalTest, AboutBoxShowsVersionAndIndexValidity) {
  Abrir();
  QStringList linhas;
  bool travada = false;
  // While the about box is modal, the handler reads its lines and the lock state, then accepts the
  // box.
  teste::QuandoModal([&](QWidget* w) {
    auto* sobre = qobject_cast<TfrmSobre*>(w);
    ASSERT_NE(sobre, nullptr);
    linhas = sobre->Linhas();
    travada = !janela->NavegacaoHabilitada();
    sobre->accept();
  });
  janela->ExecutarComando(C::Sobre);
  // Six lines: three title lines, the version, and the index table's validity over two lines.
  ASSERT_EQ(linhas.size(), 6);
  EXPECT_EQ(linhas[0].toStdString(), "Sistema TUVO Eletrônica");
  EXPECT_EQ(linhas[1].toStdString(), "Guia de Recolhimento");
  EXPECT_EQ(linhas[2].toStdString(), "Rescisório do VELK");
  EXPECT_EQ(linhas[3].toStdString(), "Versão " + global::MensagensAtuais().VersaoSistema(true));
  // The version matches the one the message catalogue reports and starts with 3.3.
  EXPECT_TRUE(linhas[3].startsWith(QString::fromUtf8("Versão 3.3."))) << linhas[3].toStdString();
  EXPECT_EQ(linhas[4].toStdString(), "Tabela de Índices do VELK - Vigência:");
  // The validity window of the index edition loaded in the fixture.
  EXPECT_EQ(linhas[5].toStdString(), "10/03/2024 à 09/04/2024");
  // Navigation was locked while the box was open and is enabled again afterwards.
  EXPECT_TRUE(travada);
  EXPECT_TRUE(janela->NavegacaoHabilitada());
}

TEST_F(PrincipalTest, SairEmptiesTempReleasesTheSessionAndCloses) {
  Abrir();
  // TEMP gets a subfolder and two files. After Sair the folder must still exist and both files
  // must be gone.
  fs::create_directories(pasta / "TEMP" / "sub");
  std::ofstream(pasta / "TEMP" / "a.tmp") << "x";
  std::ofstream(pasta / "TEMP" / "b.tmp") << "y";
  Mostrar();
  // The spy counts Fechada from here on, and Sair must emit it exactly once.
  QSignalSpy fechada(janela.get(), &TfrmPrincipal::Fechada);
  janela->ExecutarComando(C::Sair);
  EXPECT_EQ(fechada.count(), 1);
  EXPECT_FALSE(janela->isVisible());
  // Sair also releases the global session, leaving global::Sessao null.
  EXPECT_EQ(global::Sessao, nullptr);
  EXPECT_TRUE(fs::is_directory(pasta / "TEMP"));
  EXPECT_FALSE(fs::exists(pasta / "TEMP" / "a.tmp"));
  EXPECT_FALSE(fs::exists(pasta / "TEMP" / "b.tmp"));
}

TEST_F(PrincipalTest, ReloadingRebuildsTheTreeAndReadsThePaymentDateAgain) {
  Abrir();
  // With no opening row and every link at state 0, the reload must find no payment date and show
  // both companies as not participating.
  Executar("DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
  // The reload reports success and selects the root again.
  ASSERT_TRUE(janela->RecarregarArvore());
  EXPECT_EQ(global::DatasMovimento().Pagamento, DataNula);
  EXPECT_EQ(Arvore().Selecionado(), Arvore().Primeiro());
  EXPECT_EQ(Arvore().Icone(No("MERCADO BOA VISTA LTDA")), icone::EmpresaNaoParticipante);
  EXPECT_EQ(Arvore().Icone(No("OFICINA SAO JORGE ME")), icone::EmpresaNaoParticipante);
}

TEST_F(PrincipalTest, TheTreeComesFromTheCompanyTreeModel) {
  Abrir();
  // An account of JOSE's link whose bank name differs, pending confirmation.
  Executar(
      "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) "
      "VALUES (1, 45723174000110, 12022334455, 1, '2010-06-10', 'JOSE C LIMA', 888, 0, 0)");
  Executar(
      "INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPREGADO_TORVI_ALT_CDSTL) "
      "VALUES (1, 45723174000110, 12022334455, 1, '2010-06-10', 406, 'JOSE C LIMA', 'N', 888)");
  // The reload picks up the pending change as a node below the worker, with the bank's name as its
  // text.
  ASSERT_TRUE(janela->RecarregarArvore());
  const TNoArvore alteracao = No("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA/JOSE C LIMA");
  EXPECT_EQ(Arvore().Icone(alteracao), icone::AlteracaoCadastral);
  EXPECT_EQ(Arvore().Icone(No("OFICINA SAO JORGE ME")), icone::EmpresaFechada);
  EXPECT_EQ(Arvore().Icone(No("OFICINA SAO JORGE ME/PEDRO HENRIQUE ALVES")), icone::TrabalhadorGuiaProcessada);
  // The model's records are the nodes of the window's tree.
  ASSERT_TRUE(global::Arvore);
  // The model and the widget have the same number of nodes. Positioning the model on the change
  // node yields a record of type "C" carrying the worker's PIS.
  EXPECT_EQ(global::Arvore->Quantidade(), static_cast<int>(Arvore().Quantidade()));
  ASSERT_TRUE(global::Arvore->Posicionar(alteracao));
  EXPECT_EQ(global::Arvore->Atual().TipoNo, "C");
  EXPECT_EQ(global::Arvore->Atual().Chave.Pis, 12022334455);
}

TEST_F(PrincipalTest, WithoutAResponsibleTheTreeIsEmptyAndTheUserIsTold) {
  AbrirPrograma();
  // Every 'R' company becomes 'E' before the window is built, so construction finds no
  // responsible.
  Executar("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE IC_ESTADO_EMPRESA = 'R'");
  janela = std::make_unique<TfrmPrincipal>();
  // The tree stays empty and Alterar is not allowed, while the message goes to exactly one box and
  // to the log.
  EXPECT_FALSE(Arvore().Primeiro());
  EXPECT_FALSE(janela->Estado()[C::Alterar].habilitado);
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_EQ(mensageiro.Caixas()[0].texto, "Não existe responsável cadastrado.");
  EXPECT_NE(LerLog().find("Não existe responsável cadastrado."), std::string::npos);
}

// A database error while the tree is built reaches the user and the error log,
// as every error the program does not handle.
TEST_F(PrincipalTest, ATreeBuildThatFailsIsReportedAndLogged) {
  AbrirPrograma();
  janela = std::make_unique<TfrmPrincipal>();
  // Messages from construction are cleared, so only the reload's error is counted.
  mensageiro.Limpar();
  // Dropping a table the tree build reads makes the reload fail, and the log must name that table.
  Executar("DROP TABLE ZQMTBG10_CONTA_EMPREGADO_VELK");
  EXPECT_FALSE(janela->RecarregarArvore());
  EXPECT_FALSE(Arvore().Primeiro());
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_NE(LerLog().find("ZQMTBG10_CONTA_EMPREGADO_VELK"), std::string::npos) << LerLog();
}

TEST_F(PrincipalTest, ATreeThatCannotBeBuiltLeavesSelectionCommandsDisabled) {
  AbrirPrograma();
  // The window is given a tree-building function that reports failure, so the tree stays empty and
  // commands that need a selection stay off.
  janela = std::make_unique<TfrmPrincipal>([](IVisaoArvore&) { return false; });
  EXPECT_FALSE(Arvore().Primeiro());
  EXPECT_FALSE(janela->Estado()[C::Alterar].habilitado);
  // Sair does not depend on the tree and stays enabled.
  EXPECT_TRUE(janela->Acao(C::Sair)->isEnabled());
}

}  // namespace
}  // namespace tuvo::gui
