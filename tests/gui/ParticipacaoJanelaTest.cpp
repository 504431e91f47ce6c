// The main window's wiring of the participation commands, the pending name
// change and the opening frame over the fixture tree (MERCADO BOA VISTA with
// JOSE marked, OFICINA SAO JORGE closed, ESCOLA ABC open), with the sample index
// edition of April 2024 and the movement paid on 10/04/2024. The flows' own
// cases are the core's (tests/core/flows).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AbreMovimento.h"
#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "EditData.h"
#include "Principal.h"
#include "QReportPreview.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "support/DatasTeste.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"

namespace tuvo::gui {
namespace {

using C = Comando;

using tuvo::teste::D;

// Every test runs on the program opened over the fixture database, with the sample index edition
// loaded for 01/04/2024. It then builds the main window through Abrir, which also switches to the
// requested tab, Movimento unless told otherwise. The helpers read the database through the
// current session: a link's movement state by PIS, row counts, and the code part of each message
// sent. AlteracaoPendenteTest adds a pending name change for one link on top of this and opens on
// the Cadastro tab.
class ParticipacaoJanelaTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    teste::CarregarEdicaoExemplo(D(1, 4, 2024));
  }
  void Abrir(Aba aba = Aba::Movimento) {
    janela = std::make_unique<TfrmPrincipal>();
    janela->MudarAba(aba);
  }
  void TearDown() override {
    // The window is destroyed first, while the session and messenger of the base fixture still
    // exist.
    janela.reset();
    teste::TesteJanelas::TearDown();
  }
  TArvoreWidget& Arvore() { return *janela->Arvore(); }
  TNoArvore No(const std::string& caminho) { return teste::NoPorCaminho(Arvore(), caminho); }
  // The tests below expect 0 for links that are not marked or were taken out, and 2 for a closed
  // link before withdrawal.
  int Estado(int64_t pis) {
    return global::SessaoAtual()
        .AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = " +
                       std::to_string(pis))
        ->Campo("IC_ESTADO_MOVIMENTO")
        .AsInteger();
  }
  // The argument is pasted right after FROM, so it can carry a WHERE clause, e.g.
  // "ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3".
  int Contar(const std::string& tabelaEFiltro) {
    return global::SessaoAtual().AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabelaEFiltro)->Campo("N").AsInteger();
  }
  std::vector<std::string> Codigos() {
    std::vector<std::string> v;
    // Keeps what precedes " - " in each message. A message without that separator is kept whole,
    // because find returns npos and substr then takes the whole text.
    for (const auto& m : mensageiro.Mensagens()) v.push_back(m.texto.substr(0, m.texto.find(" - ")));
    return v;
  }
  std::unique_ptr<TfrmPrincipal> janela;
};

// PIS numbers of the fixture links; the tests read the states of only some of them.
const int64_t Ana = 12011223344, Jose = 12022334455, Alvaro = 12033445566, Maria = 12044556677, Pedro = 12055667788,
              Zulmira = 12066778899;

TEST_F(ParticipacaoJanelaTest, FailedMarksOfSeveralLinksAskFE0224AndWithoutTheReportShowFE0400) {
  Abrir();
  // An empty flow takes away the closing-inconsistency listing, so the answer to FE0224 cannot
  // open it and FE0400 follows.
  janela->DefinirFluxo(C::InconsistenciaFechamento, {});
  // ANA and ALVARO fail their checks (rescission after 29/02/2024, no rescission values).
  for (TNoArvore no : {No("MERCADO BOA VISTA LTDA"), Arvore().Primeiro()}) {
    SCOPED_TRACE(Arvore().Texto(no));
    // Messages are cleared on each pass, so each iteration checks only its own codes.
    mensageiro.Limpar();
    Arvore().Selecionar(no);
    janela->MarcarParticipacao(no);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"FE0224", "FE0400"}));
    EXPECT_EQ(Estado(Ana), 0);
    EXPECT_EQ(Estado(Alvaro), 0);
    // The failed checks still leave inconsistency rows under NU_ARQUIVO 3, although no link
    // changed state.
    EXPECT_GT(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"), 0);
  }
}

TEST_F(ParticipacaoJanelaTest, AYesToFE0224OpensTheClosingInconsistencyListing) {
  Abrir();
  QString status;
  // The handler acts only on the report preview: it records the status text, then rejects the
  // preview so that the command can return.
  teste::QuandoModal([&](QWidget* w) {
    if (auto* preview = qobject_cast<TQReportPreview*>(w)) {
      status = preview->TextoStatus();
      preview->reject();
    }
  });
  // Sim is queued as the answer to FE0224; the listing it opens is the preview caught above, and
  // FE0400 is then not sent.
  mensageiro.Responder(ui::ResultadoSim);
  const TNoArvore mercado = No("MERCADO BOA VISTA LTDA");
  Arvore().Selecionar(mercado);
  janela->MarcarParticipacao(mercado);
  EXPECT_EQ(Codigos(), std::vector<std::string>{"FE0224"});
  EXPECT_EQ(status, "Página 1 de 1");
}

TEST_F(ParticipacaoJanelaTest, UnmarkingACompanyTakesItsMarkedWorkersOut) {
  Abrir();
  const TNoArvore mercado = No("MERCADO BOA VISTA LTDA");
  ASSERT_EQ(Arvore().Icone(mercado), icone::EmpresaParticipante);
  Arvore().Selecionar(mercado);
  // Unmarking acts on the selected node, so the node is selected before the command runs.
  janela->ExecutarComando(C::DesmarcarParticipacao);
  EXPECT_EQ(Arvore().Icone(mercado), icone::EmpresaNaoParticipante);
  EXPECT_EQ(Arvore().Icone(No("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA")), icone::TrabalhadorNaoParticipante);
  EXPECT_EQ(Estado(Jose), 0);
  // Unmarking asks nothing and sends no message.
  EXPECT_TRUE(mensageiro.Mensagens().empty());
}

TEST_F(ParticipacaoJanelaTest, WithdrawingTheClosingAsksFirstAndReturnsTheClosedLinks) {
  Abrir();
  const TNoArvore oficina = No("OFICINA SAO JORGE ME");
  Arvore().Selecionar(oficina);
  // The closed company's node must enable withdrawal before the command is run.
  ASSERT_TRUE(janela->Acao(C::RetirarFechamento)->isEnabled());
  // Não to the confirmation leaves the closed link at state 2.
  mensageiro.Responder(ui::ResultadoNao);
  janela->ExecutarComando(C::RetirarFechamento);
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto, "Confirma a retirada da participação de movimento?");
  // The question's default button is Não, so a plain Enter keeps the closing.
  EXPECT_EQ(mensageiro.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(Estado(Maria), 2);

  mensageiro.Responder(ui::ResultadoSim);
  // With Sim the closed links go back to state 0 and the nodes show as not participating. The
  // company frame is shown, and no transaction is left open.
  janela->ExecutarComando(C::RetirarFechamento);
  EXPECT_EQ(Estado(Maria), 0);
  EXPECT_EQ(Estado(Pedro), 0);
  EXPECT_EQ(Arvore().Icone(oficina), icone::EmpresaNaoParticipante);
  EXPECT_EQ(Arvore().Icone(No("OFICINA SAO JORGE ME/PEDRO HENRIQUE ALVES")), icone::TrabalhadorNaoParticipante);
  EXPECT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::Empresas));
  EXPECT_FALSE(global::SessaoAtual().EmTransacao());
}

// JOSE's account at the bank carries another name, pending the user's decision.
class AlteracaoPendenteTest : public ParticipacaoJanelaTest {
 protected:
  // The account row and the change row share the link's key columns and the bank worker number
  // 888, so the tree shows the bank's name as a child of the worker node.
  void SetUp() override {
    ParticipacaoJanelaTest::SetUp();
    Executar(
        "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
        "NU_SITUACAO_CONTA_EMPRESA) VALUES (1, 45723174000110, 12022334455, 1, '2010-06-10', 'JOSE C LIMA', 888, 0, "
        "0)");
    Executar(
        "INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPREGADO_TORVI_ALT_CDSTL) "
        "VALUES (1, 45723174000110, 12022334455, 1, '2010-06-10', 406, 'JOSE C LIMA', 'N', 888)");
    // On the Cadastro tab, selecting the change node asks the user at once.
    Abrir(Aba::Cadastro);
  }
  std::string NomeJose() {
    return global::SessaoAtual()
        .AbrirConsulta("SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = 12022334455")
        ->Campo("NO_EMPREGADO")
        .AsString();
  }
  // Concatenates IC_CONFIRMACAO of every change row of the link, so "" means no row is left and
  // "N" means one row is still unconfirmed.
  std::string Confirmacoes() {
    auto r = global::SessaoAtual().AbrirConsulta(
        "SELECT IC_CONFIRMACAO FROM ZQMTBG05_ALTERACAO_CADASTRAL WHERE NU_PIS = 12022334455");
    std::string s;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) s += r->Campo("IC_CONFIRMACAO").AsString();
    return s;
  }
};

TEST_F(AlteracaoPendenteTest, CancelLeavesTheChangePendingAndSelectsTheWorker) {
  const TNoArvore alteracao = No("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA/JOSE C LIMA");
  ASSERT_TRUE(alteracao);
  // The answer is queued before the selection, because selecting the change node asks 990301 right
  // away with Sim, Não and Cancelar.
  mensageiro.Responder(ui::ResultadoCancelar);
  Arvore().Selecionar(alteracao);
  EXPECT_EQ(Codigos(), std::vector<std::string>{"990301"});
  EXPECT_EQ(mensageiro.Ultima().botoes, ui::BotoesSimNaoCancelar);
  // After Cancelar the selection moves up to the worker node, while the change node and its 'N'
  // row stay.
  EXPECT_EQ(Arvore().Selecionado(), No("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA"));
  EXPECT_TRUE(Arvore().Existe(alteracao));
  EXPECT_EQ(Confirmacoes(), "N");
  EXPECT_EQ(janela->FrameVisivel(), janela->FrameDe(Frame::Funcionarios));
  EXPECT_FALSE(global::SessaoAtual().EmTransacao());
}

TEST_F(AlteracaoPendenteTest, NoAdoptsTheBanksName) {
  // Não renames the worker to the bank's name and deletes the change row. The worker node is
  // rebuilt under the new name with no children and left selected.
  mensageiro.Responder(ui::ResultadoNao);
  Arvore().Selecionar(No("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA/JOSE C LIMA"));
  EXPECT_EQ(NomeJose(), "JOSE C LIMA");
  EXPECT_EQ(Confirmacoes(), "");
  const TNoArvore jose = No("MERCADO BOA VISTA LTDA/JOSE C LIMA");
  ASSERT_TRUE(jose);
  EXPECT_TRUE(Arvore().Filhos(jose).empty());
  EXPECT_EQ(Arvore().Selecionado(), jose);
  // After the rebuild the tree model's record count still matches the widget's node count.
  EXPECT_EQ(global::Arvore->Quantidade(), static_cast<int>(Arvore().Quantidade()));
}

// The opening frame's refusals keep the date in edit; Cancelar restores it.
TEST_F(ParticipacaoJanelaTest, TheOpeningFrameRefusesDatesTheEditionDoesNotCover) {
  Abrir();
  // The window is shown so that the frame's buttons are visible and take mouse clicks.
  janela->show();
  TfrmAbreMovimento* f = janela->AbreMovimento();
  ASSERT_EQ(janela->FrameVisivel(), f);
  // Each case types its digits into the date edit and saves, and the expected code must be the
  // only message. An empty date gives FE0062, 31/02/2024, a day that does not exist, gives FE0063,
  // and 15/06/2024, outside the edition's window, gives FE0201.
  const struct {
    const char* digitos;
    const char* codigo;
  } casos[] = {
      {"", "FE0062"},
      {"31022024", "FE0063"},
      {"15062024", "FE0201"},
      {"13042024", "FE0397"},  // a Saturday inside the edition's window
  };
  // Nova Abertura puts the frame into edit mode once, before the cases run.
  QTest::mouseClick(f->BotaoNovaAbertura(), Qt::LeftButton);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitos);
    mensageiro.Limpar();
    // keyClicks appends to what the edit holds, so the field is cleared first.
    f->DataRecolhimento()->Edicao()->clear();
    QTest::keyClicks(f->DataRecolhimento()->Edicao(), QString::fromLatin1(c.digitos));
    QTest::mouseClick(f->BotaoSalvar(), Qt::LeftButton);
    ASSERT_EQ(Codigos(), std::vector<std::string>{c.codigo});
    // For the date outside the window, the message also states the edition's window.
    if (std::string(c.codigo) == "FE0201") {
      EXPECT_NE(mensageiro.Ultima().texto.find("10/04/2024 à 09/05/2024"), std::string::npos)
          << mensageiro.Ultima().texto;
    }
    EXPECT_TRUE(f->Editando());
    // A refused save keeps the frame editing and leaves the stored payment date at 10/04/2024.
    EXPECT_EQ(global::DatasMovimento().Pagamento, D(10, 4, 2024));
  }
  // Cancelar leaves edit mode and puts 10/04/2024 back in the field. It enables the tree again and
  // shows Nova Abertura, and the one opening row stays as it was.
  QTest::mouseClick(f->BotaoCancelar(), Qt::LeftButton);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(f->DataRecolhimento()->Data(), D(10, 4, 2024));
  EXPECT_TRUE(Arvore().isEnabled());
  EXPECT_TRUE(f->BotaoNovaAbertura()->isVisible());
  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2024-04-10'"), 1);
}

}  // namespace
}  // namespace tuvo::gui
