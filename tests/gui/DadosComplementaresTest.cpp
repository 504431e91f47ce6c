// The complementary data form on the Movimento tab, typed through its dialog:
// a competence added to one tab and refused twice there (0292) but taken on
// another, the dialog's checks with the focus on their fields, the payment-date
// check that opens nothing, deleting the only row, and a closed worker's totals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "AdicionarCompetencia.h"
#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "DadosComplementares.h"
#include "Principal.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "support/DatasTeste.h"

namespace tuvo::gui {
namespace {

using tuvo::teste::D;

// Loads the sample edition dated D(1, 4, 2024) and opens the main window on the Movimento tab.
// TearDown drops the window before the base TearDown runs.
class DadosComplementaresTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    teste::CarregarEdicaoExemplo(D(1, 4, 2024));
    janela = std::make_unique<TfrmPrincipal>();
    janela->MudarAba(Aba::Movimento);
  }
  void TearDown() override {
    janela.reset();
    teste::TesteJanelas::TearDown();
  }
  // Selects the tree node by path and returns the visible frame, or null when that frame is not a
  // TfrmDadosComplementares.
  TfrmDadosComplementares* Mostrar(const std::string& caminho) {
    janela->Arvore()->Selecionar(teste::NoPorCaminho(*janela->Arvore(), caminho));
    return qobject_cast<TfrmDadosComplementares*>(janela->FrameVisivel());
  }
  std::string UltimoCodigo() const {
    return mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto.substr(0, 6);
  }
  // Counts stored complements straight in the table, apart from what the grids show.
  int Complementos() {
    return global::SessaoAtual()
        .AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG07_COMPLEMENTO_SALDO")
        ->Campo("N")
        .AsInteger();
  }
  // Keys a competence into the dialog the next "&Novo Complemento" opens and
  // presses Salvar; with `fechar` a refused dialog is then cancelled.
  void Digitar(int mes, const char* ano, const char* remuneracao, bool fechar = true) {
    teste::QuandoModal([=](QWidget* w) {
      auto* d = qobject_cast<TfrmAdicionarCompetencia*>(w);
      ASSERT_NE(d, nullptr);
      // Months are zero-based in the combo, so mes 3 selects index 2 (March). The year is found by
      // its text.
      d->Mes()->setCurrentIndex(mes - 1);
      d->Ano()->setCurrentIndex(d->Ano()->findText(QString::fromLatin1(ano)));
      QTest::keyClicks(d->Remuneracao(), remuneracao);
      d->BotaoSalvar()->click();
      // A refused Salvar leaves the dialog visible; cancelling it lets the opening click return.
      if (d->isVisible() && fechar) d->BotaoCancelar()->click();
    });
  }

  std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(DadosComplementaresTest, ACompetenceIsTakenOnceOnATabAndAgainOnAnother) {
  TfrmDadosComplementares* f = Mostrar("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Empresa()->text().toStdString(), "45.723.174/0001-10 - MERCADO BOA VISTA LTDA");
  EXPECT_TRUE(f->BotaoSimulacao()->isEnabled());  // the worker takes part in the movement
  EXPECT_TRUE(f->Observacao()->isVisibleTo(f));
  EXPECT_FALSE(f->RotuloTuvo()->isVisibleTo(f));
  EXPECT_FALSE(f->BotaoExcluir()->isEnabled());
  EXPECT_EQ(f->Grade(1)->rowCount(), 1);  // one blank row

  Digitar(3, "2010", "1000");
  f->BotaoNovoComplemento()->click();
  // Codes carry the tab's prefix, which is 43 plus the tab index: tab 0 gives 43, tab 1 gives 44
  // and tab 2 gives 45. Grade(n) belongs to tab n - 1.
  EXPECT_EQ(UltimoCodigo(), "430078");
  ASSERT_EQ(f->Grade(1)->rowCount(), 1);
  // The competence fills the blank row as 03/2010 with 1.000,00, and the tab total equals column
  // 2.
  EXPECT_EQ(f->Grade(1)->item(0, 0)->text().toStdString(), "03/2010");
  EXPECT_EQ(f->Grade(1)->item(0, 1)->text().toStdString(), "1.000,00");
  EXPECT_EQ(f->Total(1)->text(), f->Grade(1)->item(0, 2)->text());
  EXPECT_TRUE(f->BotaoExcluir()->isEnabled());

  // The same competence on the same tab is refused with 430292, and only one complement stays
  // stored.
  Digitar(3, "2010", "2000");
  f->BotaoNovoComplemento()->click();
  EXPECT_EQ(UltimoCodigo(), "430292");
  EXPECT_EQ(Complementos(), 1);

  f->Abas()->setCurrentIndex(1);
  EXPECT_EQ(f->Prefixo(), "44");
  EXPECT_FALSE(f->BotaoExcluir()->isEnabled());
  // The same competence on the second tab is accepted, giving 440078 and two stored complements.
  Digitar(3, "2010", "2000");
  f->BotaoNovoComplemento()->click();
  EXPECT_EQ(UltimoCodigo(), "440078");
  EXPECT_EQ(f->Grade(2)->item(0, 0)->text().toStdString(), "03/2010");
  EXPECT_EQ(Complementos(), 2);
}

TEST_F(DadosComplementaresTest, TheDialogsChecksFocusTheirFieldsAndCancelarStoresNothing) {
  TfrmDadosComplementares* f = Mostrar("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA");
  ASSERT_NE(f, nullptr);
  teste::QuandoModal([this](QWidget* w) {
    auto* d = qobject_cast<TfrmAdicionarCompetencia*>(w);
    ASSERT_NE(d, nullptr);
    struct Passo {
      std::function<void()> preencher;
      const char* codigo;
      QWidget* foco;
    };
    // The checks run in order. An empty month gives 430278, then an empty year 430279, then an
    // empty remuneration 430274. Each leaves the dialog open with the focus on its field.
    const Passo passos[] = {
        {[] {}, "430278", d->Mes()},
        {[d] { d->Mes()->setCurrentIndex(0); }, "430279", d->Ano()},
        {[d] { d->Ano()->setCurrentIndex(0); }, "430274", d->Remuneracao()},
    };
    for (const auto& p : passos) {
      p.preencher();
      d->BotaoSalvar()->click();
      EXPECT_EQ(UltimoCodigo(), p.codigo);
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(d->focusWidget(), p.foco) << p.codigo;
    }
    // Escape cancels the dialog, so nothing is stored and the last code stays 430274.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_EQ(d->Mes()->currentIndex(), -1);
  });
  f->BotaoNovoComplemento()->click();
  EXPECT_EQ(Complementos(), 0);
  EXPECT_EQ(UltimoCodigo(), "430274");
}

TEST_F(DadosComplementaresTest, WithoutAnOpenMovementNoDialogOpens) {
  TfrmDadosComplementares* f = Mostrar("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA");
  ASSERT_NE(f, nullptr);
  // With no payment date, Novo Complemento reports 450062 instead of opening the dialog. No
  // handler is registered, and the focus moves to the tree.
  global::DatasMovimento().Pagamento = DataNula;
  f->Abas()->setCurrentIndex(2);
  f->BotaoNovoComplemento()->setFocus();
  ASSERT_EQ(janela->focusWidget(), f->BotaoNovoComplemento());
  f->BotaoNovoComplemento()->click();  // a dialog would wait here for ever
  EXPECT_EQ(UltimoCodigo(), "450062");
  EXPECT_EQ(janela->focusWidget(), janela->Arvore());
}

TEST_F(DadosComplementaresTest, DeletingTheOnlyRowLeavesABlankRowAndDisablesExcluir) {
  TfrmDadosComplementares* f = Mostrar("MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA");
  ASSERT_NE(f, nullptr);
  Digitar(5, "2012", "1500,50");
  f->BotaoNovoComplemento()->click();
  ASSERT_EQ(Complementos(), 1);
  janela->show();  // F9 presses only a button that is shown
  EXPECT_TRUE(janela->Acao(Comando::Excluir)->isEnabled());
  // Answering no gives 430036 and keeps the row.
  mensageiro.Responder(ui::ResultadoNao);
  janela->ExecutarComando(Comando::Excluir);  // F9 presses the form's Excluir
  EXPECT_EQ(UltimoCodigo(), "430036");
  EXPECT_EQ(Complementos(), 1);
  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoExcluir()->click();
  EXPECT_EQ(UltimoCodigo(), "430068");
  EXPECT_EQ(Complementos(), 0);
  ASSERT_EQ(f->Grade(1)->rowCount(), 1);
  // The blank row may hold no item or an empty one.
  EXPECT_TRUE(f->Grade(1)->item(0, 0) == nullptr || f->Grade(1)->item(0, 0)->text().isEmpty());
  EXPECT_FALSE(f->BotaoExcluir()->isEnabled());
  EXPECT_EQ(f->Total(1)->text().toStdString(), "0,00");
  EXPECT_FALSE(janela->Acao(Comando::Excluir)->isEnabled());
}

TEST_F(DadosComplementaresTest, AClosedWorkerShowsTheTuvoTotalAndTakesNoComplement) {
  // MARIA's link is closed: the Tuvo label and Total(4) show, the observation is hidden and all
  // three buttons are disabled.
  TfrmDadosComplementares* f = Mostrar("OFICINA SAO JORGE ME/MARIA DAS DORES");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->RotuloTuvo()->isVisibleTo(f));
  EXPECT_TRUE(f->Total(4)->isVisibleTo(f));
  EXPECT_FALSE(f->Observacao()->isVisibleTo(f));
  EXPECT_FALSE(f->BotaoNovoComplemento()->isEnabled());
  EXPECT_FALSE(f->BotaoExcluir()->isEnabled());
  EXPECT_FALSE(f->BotaoSimulacao()->isEnabled());
}

TEST_F(DadosComplementaresTest, TheYearListRunsFrom1967ToTheClocksYear) {
  TFluxoComplemento fluxo(global::SessaoAtual(), mensageiro);
  // D(15, 6, 2031) is the date given to the dialog, and its year ends the list that starts at
  // 1967.
  TfrmAdicionarCompetencia d(fluxo, TChaveVinculo{}, 1, D(15, 6, 2031));
  ASSERT_GT(d.Ano()->count(), 0);
  EXPECT_EQ(d.Ano()->itemText(0).toStdString(), "1967");
  EXPECT_EQ(d.Ano()->itemText(d.Ano()->count() - 1).toStdString(), "2031");
  EXPECT_EQ(d.Mes()->count(), 12);
  EXPECT_EQ(d.Mes()->currentIndex(), -1);
}

TEST_F(DadosComplementaresTest, ARemunerationWithNoRoomForAnotherDigitMovesOnToSalvar) {
  TFluxoComplemento fluxo(global::SessaoAtual(), mensageiro);
  TfrmAdicionarCompetencia d(fluxo, TChaveVinculo{}, 1, D(15, 6, 2031));
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.Remuneracao()->setFocus();
  // Seven nines still leave room, so the focus stays. The eighth digit fills the field, which
  // moves the focus to Salvar.
  QTest::keyClicks(d.Remuneracao(), "9999999");
  EXPECT_EQ(d.focusWidget(), d.Remuneracao());
  QTest::keyClicks(d.Remuneracao(), "9");  // beyond a tenth of the largest amount
  EXPECT_EQ(d.focusWidget(), d.BotaoSalvar());
  EXPECT_EQ(d.Remuneracao()->text().toStdString(), "99.999.999,00");  // shown as an amount on leaving
}

}  // namespace
}  // namespace tuvo::gui
