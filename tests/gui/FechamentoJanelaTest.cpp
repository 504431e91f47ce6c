// The closing of the movement from the opening frame's Fechamento, over the
// fixture tree with the sample index edition of April 2024: ANA and JOSE
// (MERCADO BOA VISTA, where ALVARO stays out) and ZULMIRA (ESCOLA ABC) marked
// and complete. The closing's own cases are the core's (tests/core/flows); here
// the window's part: the declaration dialog, the file dialog, the lock while it
// runs and the tree and frame afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include "AbreMovimento.h"
#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "Declaracao.h"
#include "DialogoEscolhaArquivo.h"
#include "EditData.h"
#include "Principal.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "support/DatasTeste.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "tree/IconeArvore.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

using C = Comando;

using tuvo::teste::D;

using teste::QuandoAbrir;

// Ticks the box; the dialog closes by itself.
void Declarar(TfrmDeclaracao* d) { QTest::mouseClick(d->Caixa(), Qt::LeftButton); }

const int64_t PisAna = 12011223344, PisJose = 12022334455, PisAlvaro = 12033445566, PisZulmira = 12066778899;

class FechamentoJanelaTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    teste::CarregarEdicaoExemplo(D(1, 4, 2024));
    global::PastaPrograma = pasta;
    Executar(
        "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET DT_OPCAO = DT_ADMISSAO_VINCULO, IC_AVISO_PREVIO = 2, "
        "CO_MOVIMENTACAO = 'I1', DT_MOVIMENTACAO_VINCULO = '2024-02-20', IC_ESTADO_MOVIMENTO = 1 "
        "WHERE NU_PIS IN (12011223344, 12022334455, 12066778899)");
    // ANA's and ZULMIRA's declared rescission values (JOSE's come with the tree).
    const char* const rescisoes[] = {
        "1, 45723174000110, 12011223344, 1, '2015-02-01', 2100.00, 1400.00, 2100.00, 'N', 9120.50",
        "1, 33000167000101, 12066778899, 1, '2019-02-11', 4800.00, 3200.00, 4800.00, 'N', 15230.10",
    };
    for (const char* valores : rescisoes)
      Executar(
          "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
          "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
          "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (" +
          std::string(valores) + ")");
    // What the payroll import or the worker form would have recorded.
    Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET IC_TIPO_PNSO_ALMNA = 'N'");
    destino = pasta / "GuiaTUVO.ZUT";

    janela = std::make_unique<TfrmPrincipal>();
    janela->show();
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    janela->MudarAba(Aba::Movimento);
    abertura = janela->AbreMovimento();
    ASSERT_EQ(janela->FrameVisivel(), abertura);
    ASSERT_TRUE(abertura->BotaoFechamento()->isEnabled());
  }
  void TearDown() override {
    janela.reset();
    global::PastaPrograma.clear();
    teste::TesteJanelas::TearDown();
  }

  TArvoreWidget& Arvore() { return *janela->Arvore(); }
  TNoArvore No(const std::string& caminho) { return teste::NoPorCaminho(Arvore(), caminho); }
  int Estado(int64_t pis) {
    return global::SessaoAtual()
        .AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = " +
                       std::to_string(pis))
        ->Campo("IC_ESTADO_MOVIMENTO")
        .AsInteger();
  }
  std::vector<std::string> Codigos() {
    std::vector<std::string> v;
    for (const auto& m : mensageiro.Mensagens()) v.push_back(m.texto.substr(0, m.texto.find(" - ")));
    return v;
  }
  // The movement as it was before the closing: links marked, date and commands kept.
  void NadaFechado() {
    EXPECT_FALSE(fs::exists(destino));
    for (int64_t pis : {PisAna, PisJose, PisZulmira}) EXPECT_EQ(Estado(pis), 1) << pis;
    EXPECT_EQ(Arvore().Icone(No("ESCOLA ABC/ZULMIRA COSTA")), icone::TrabalhadorParticipante);
    EXPECT_EQ(abertura->DataRecolhimento()->Data(), D(10, 4, 2024));
    EXPECT_TRUE(abertura->BotaoFechamento()->isEnabled());
    EXPECT_TRUE(Arvore().isEnabled());
  }

  std::unique_ptr<TfrmPrincipal> janela;
  TfrmAbreMovimento* abertura = nullptr;
  fs::path destino;
};

TEST_F(FechamentoJanelaTest, ClosingWritesTheFileClosesTheLinksAndClearsTheOpening) {
  mensageiro.Responder(ui::ResultadoSim);  // 990404
  bool declaracaoComSeta = false, escolhaTravada = false;
  QuandoAbrir<TfrmDeclaracao>([&](TfrmDeclaracao* d) {
    declaracaoComSeta = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::ArrowCursor;
    QuandoAbrir<TDialogoEscolhaArquivo>([&](TDialogoEscolhaArquivo* e) {
      // The window stays locked from the questions through the generation.
      escolhaTravada = !Arvore().isEnabled() && !abertura->isEnabled() && !janela->BarraFerramentas()->isEnabled() &&
                       !janela->Menus().front()->menuAction()->isEnabled();
      e->selectFile(QString::fromStdString(destino.string()));
      e->accept();
    });
    Declarar(d);
  });
  QTest::mouseClick(abertura->BotaoFechamento(), Qt::LeftButton);

  EXPECT_TRUE(declaracaoComSeta);
  EXPECT_TRUE(escolhaTravada);
  ASSERT_EQ(Codigos(), (std::vector<std::string>{"990404", "990245"}));
  EXPECT_TRUE(fs::exists(destino));
  for (int64_t pis : {PisAna, PisJose, PisZulmira}) EXPECT_EQ(Estado(pis), 2) << pis;
  EXPECT_EQ(Estado(PisAlvaro), 0);
  for (const char* t : {"MERCADO BOA VISTA LTDA/ANA MARIA SOUZA", "MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA",
                        "ESCOLA ABC/ZULMIRA COSTA"})
    EXPECT_EQ(Arvore().Icone(No(t)), icone::TrabalhadorFechado) << t;
  // ALVARO was never marked: his employer has no link left in the movement.
  EXPECT_EQ(Arvore().Icone(No("MERCADO BOA VISTA LTDA")), icone::EmpresaNaoParticipante);
  EXPECT_EQ(Arvore().Icone(No("ESCOLA ABC")), icone::EmpresaFechada);
  // No opening is left: the frame shows no date and offers nothing to run.
  EXPECT_EQ(abertura->DataRecolhimento()->Data(), DataNula);
  EXPECT_FALSE(abertura->BotaoSimulacao()->isEnabled());
  EXPECT_FALSE(abertura->BotaoFechamento()->isEnabled());
  EXPECT_TRUE(Arvore().isEnabled());
  EXPECT_TRUE(abertura->isEnabled());
}

TEST_F(FechamentoJanelaTest, LeavingTheDeclarationUntickedGeneratesNothing) {
  teste::TEscolhaArquivoRoteiro escolha;
  escolha.Responder(destino);
  global::EscolhaArquivo = &escolha;
  mensageiro.Responder(ui::ResultadoSim);  // 990404
  QuandoAbrir<TfrmDeclaracao>([](TfrmDeclaracao* d) { d->reject(); });
  QTest::mouseClick(abertura->BotaoFechamento(), Qt::LeftButton);

  EXPECT_EQ(Codigos(), std::vector<std::string>{"990404"});
  EXPECT_TRUE(escolha.Pedidos().empty());
  NadaFechado();
}

// The report a "yes" to FE0367 leads to opens although the closing still holds
// the window's navigation lock.
TEST_F(FechamentoJanelaTest, AFailedGenerationOpensTheClosingInconsistencyReportOnYes) {
  Executar("UPDATE ZQMTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 999999 WHERE NU_CATEGORIA = 1");
  int relatorios = 0;
  janela->DefinirFluxo(C::InconsistenciaFechamento, [&] { ++relatorios; });
  teste::TEscolhaArquivoRoteiro escolha;
  escolha.Responder(destino);
  global::EscolhaArquivo = &escolha;
  mensageiro.Responder(ui::ResultadoSim);  // 990404
  mensageiro.Responder(ui::ResultadoSim);  // FE0367
  QuandoAbrir<TfrmDeclaracao>(Declarar);
  QTest::mouseClick(abertura->BotaoFechamento(), Qt::LeftButton);

  EXPECT_EQ(Codigos(), (std::vector<std::string>{"990404", "FE0367"}));
  EXPECT_EQ(relatorios, 1);
  NadaFechado();
}

// ------------------------------------------------------- the declaration

TEST(DeclaracaoTest, TickingTheBoxClosesTheDialogAsDeclared) {
  TfrmDeclaracao d;
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QTest::mouseClick(d.Caixa(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 2000));
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(d.Declarado());
}

TEST(DeclaracaoTest, AnyOtherWayOutIsNotDeclared) {
  const struct {
    const char* nome;
    bool marcar;                         // the box ticked before leaving
    std::function<void(QDialog&)> sair;  // how the dialog is left
  } casos[] = {
      {"escape", false, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"close box", false, [](QDialog& d) { d.close(); }},
      // The box counts only when the dialog closed because of it.
      {"ticked, then escape before the box is looked at", true,
       [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TfrmDeclaracao d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    if (c.marcar) d.Caixa()->setChecked(true);
    c.sair(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Declarado());
  }
}

}  // namespace
}  // namespace tuvo::gui
