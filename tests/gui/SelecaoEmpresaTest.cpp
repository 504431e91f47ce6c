// The company selection of the worker listing: the registered companies (not
// the responsible-only row) in the grid, header sorts that set the ordering and
// clear "Selecionar Todas", the select-all rules, and Imprimir handing the
// choice on to "Relatório de Trabalhadores" from the main window's menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "AmbienteJanelas.h"
#include "GradeMarcacao.h"
#include "Principal.h"
#include "RelEmpregados.h"
#include "SelecaoEmpresa.h"
#include "app/Global.h"
#include "domain/Empresa.h"

namespace tuvo::gui {
namespace {

// Each test opens the program first, so the session holds the registered companies.
class SelecaoEmpresaTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
  }
  // Loads every company without its related data and hands the list to the dialog. The result is
  // the dialog's own answer from Preencher.
  bool Preencher(TfrmSelecaoEmpresa& d) {
    TEmpresa empresas(global::SessaoAtual());
    empresas.CarregaRelacionados = false;
    empresas.CarregarTodas();
    return d.Preencher(empresas);
  }
  // Clicks the centre of a header section in viewport coordinates. sectionViewportPosition takes
  // any horizontal scroll into account.
  static void ClicarCabecalho(TGradeMarcacao& g, int secao) {
    QHeaderView* h = g.horizontalHeader();
    const QPoint p(h->sectionViewportPosition(secao) + h->sectionSize(secao) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
  }
  // Takes each row's second text, which holds the company name, in grid order.
  static std::vector<std::string> Nomes(const TGradeMarcacao& g) {
    std::vector<std::string> nomes;
    for (int i = 0; i < g.Quantidade(); ++i) nomes.push_back(g.Linha(i).textos[1].toStdString());
    return nomes;
  }
};

// CONSTRUTORA comes first by name. Its CEI is shown as stored, while the CNPJ row is formatted.
// Only the first row starts chosen.
TEST_F(SelecaoEmpresaTest, TheRegisteredCompaniesAreListedByNameWithTheirInscriptions) {
  TfrmSelecaoEmpresa d;
  ASSERT_TRUE(Preencher(d));
  EXPECT_EQ(d.windowTitle().toStdString(), "Selecionar Empresas");
  EXPECT_EQ(Nomes(*d.Grade()), (std::vector<std::string>{"CONSTRUTORA HORIZONTE", "ESCOLA ABC",
                                                         "MERCADO BOA VISTA LTDA", "OFICINA SAO JORGE ME"}));
  EXPECT_EQ(d.Grade()->Linha(0).textos[0].toStdString(), "123456789012");  // a CEI as stored
  EXPECT_EQ(d.Grade()->Linha(1).textos[0].toStdString(), "33.000.167/0001-01");
  EXPECT_EQ(d.Ordenacao().toStdString(), "EMP.NO_RAZAO_SOCIAL");
  EXPECT_EQ(d.Inscricoes(), (std::vector<int64_t>{123456789012}));  // the first row is chosen
}

// Sorting by inscription puts the three CNPJ companies in number order and the CEI company last,
// clears Selecionar Todas, and leaves only the new first row, 33000167000101, chosen.
TEST_F(SelecaoEmpresaTest, HeaderSortsSetTheOrderingAndClearSelectAll) {
  TfrmSelecaoEmpresa d;
  ASSERT_TRUE(Preencher(d));
  d.show();
  QTest::mouseClick(d.SelecionarTodas(), Qt::LeftButton);
  EXPECT_TRUE(d.Todas());
  EXPECT_EQ(d.Inscricoes().size(), 4u);

  ClicarCabecalho(*d.Grade(), 1);  // Inscrição: type, then number
  EXPECT_EQ(d.Ordenacao().toStdString(), "NU_TIPO_INSO_EMPRA,NU_INSCRICAO");
  EXPECT_EQ(TfrmModeloSelecaoEmpresaTrabalhador::OrdemDe(d.Ordenacao()), OrdemEmpresas::Inscricao);
  EXPECT_FALSE(d.SelecionarTodas()->isChecked());
  EXPECT_EQ(Nomes(*d.Grade()), (std::vector<std::string>{"ESCOLA ABC", "MERCADO BOA VISTA LTDA", "OFICINA SAO JORGE ME",
                                                         "CONSTRUTORA HORIZONTE"}));
  EXPECT_EQ(d.Inscricoes(), (std::vector<int64_t>{33000167000101}));

  ClicarCabecalho(*d.Grade(), 2);
  EXPECT_EQ(d.Ordenacao().toStdString(), "NO_RAZAO_SOCIAL");
  EXPECT_EQ(TfrmModeloSelecaoEmpresaTrabalhador::OrdemDe(d.Ordenacao()), OrdemEmpresas::RazaoSocial);
}

// Two clicks check and then uncheck Selecionar Todas, which leaves just row 0 marked. Marking
// every row by hand checks the box again.
TEST_F(SelecaoEmpresaTest, ClearingSelectAllByHandLeavesTheFirstRowAndMarkingEveryRowTicksIt) {
  TfrmSelecaoEmpresa d;
  ASSERT_TRUE(Preencher(d));
  d.show();
  QTest::mouseClick(d.SelecionarTodas(), Qt::LeftButton);
  QTest::mouseClick(d.SelecionarTodas(), Qt::LeftButton);
  EXPECT_EQ(d.Grade()->Marcadas(), (std::vector<int>{0}));
  d.Grade()->MarcarTodas();
  EXPECT_TRUE(d.SelecionarTodas()->isChecked());
}

// The inner handler is registered inside the outer one before Imprimir, so the listing that opens
// modally is answered with Escape. Then Fechar closes the selection, and navigation is enabled
// again afterwards.
TEST_F(SelecaoEmpresaTest, TheMenuOpensTheSelectionAndImprimirOpensTheWorkerListing) {
  TfrmPrincipal janela;
  ASSERT_TRUE(janela.Acao(Comando::RelatorioTrabalhador)->isEnabled());
  bool listagem = false;
  teste::QuandoModal([&](QWidget* w) {
    auto* d = qobject_cast<TfrmSelecaoEmpresa*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Grade()->Quantidade(), 4);
    teste::QuandoModal([&](QWidget* r) {
      listagem = qobject_cast<TfrmRelEmpregados*>(r) != nullptr;
      QTest::keyClick(r, Qt::Key_Escape);
    });
    d->BotaoImprimir()->click();
    d->BotaoFechar()->click();
  });
  janela.ExecutarComando(Comando::RelatorioTrabalhador);
  EXPECT_TRUE(listagem);
  EXPECT_TRUE(janela.NavegacaoHabilitada());
}

// Imprimir with no company marked and "Selecionar Todas" clear says so and
// opens nothing (a listing window shown would wait here).
TEST_F(SelecaoEmpresaTest, ImprimirWithNothingChosenSaysSo) {
  TfrmSelecaoEmpresa d;
  ASSERT_TRUE(Preencher(d));
  d.show();
  // Clearing every mark with Selecionar Todas unchecked leaves no inscriptions, so Imprimir shows
  // RE0290 and keeps the dialog open.
  d.Grade()->Desmarcar();
  ASSERT_TRUE(d.Inscricoes().empty());
  d.BotaoImprimir()->click();
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto, "RE0290 - Nenhum registro selecionado.");
  EXPECT_TRUE(d.isVisible());
}

TEST_F(SelecaoEmpresaTest, WithoutCompaniesNothingIsShown) {
  // Only rows in state 'R' are kept, and the grid lists none of them, so Abrir returns false
  // without showing the dialog.
  Executar("DELETE FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA <> 'R'");
  EXPECT_FALSE(TfrmSelecaoEmpresa::Abrir(nullptr));  // a shown dialog would wait here
}

}  // namespace
}  // namespace tuvo::gui
