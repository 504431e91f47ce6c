// The tree widget as the tree model's view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "ArvoreWidget.h"
#include "Desenhos.h"
#include "support/ContratoVisaoArvore.h"
#include "tree/IconeArvore.h"

namespace tuvo::teste {
using TiposWidget = ::testing::Types<gui::TArvoreWidget>;
// Runs the shared ContratoVisaoArvore typed suite against TArvoreWidget, the only type listed in
// TiposWidget, so the widget must pass the same view contract checks as any other type added to
// that list.
INSTANTIATE_TYPED_TEST_SUITE_P(Widget, ContratoVisaoArvore, TiposWidget);
}  // namespace tuvo::teste

namespace tuvo::gui {
namespace {

// Each test starts from a four-node tree, RESPONSAVEL over EMPRESA over ANA and JOSE, with both
// inner nodes expanded and the widget shown at 300 by 300.
class ArvoreWidgetTest : public ::testing::Test {
 protected:
  TArvoreWidget arvore;
  // Node handles returned by Adicionar; the tests address the widget only through them.
  TNoArvore raiz, empresa, ana, jose;

  void SetUp() override {
    // An empty parent {} makes a top-level node; the last argument is the icon number.
    raiz = arvore.Adicionar({}, "RESPONSAVEL", {}, icone::Responsavel);
    empresa = arvore.Adicionar(raiz, "EMPRESA", {}, icone::EmpresaNaoParticipante);
    ana = arvore.Adicionar(empresa, "ANA", {}, icone::TrabalhadorNaoParticipante);
    jose = arvore.Adicionar(empresa, "JOSE", {}, icone::TrabalhadorParticipante);
    // Expanding both inner nodes before showing gives ana and jose rows on screen, which Centro
    // needs for mouse clicks to land on them.
    arvore.Expandir(raiz);
    arvore.Expandir(empresa);
    arvore.resize(300, 300);
    arvore.show();
    // Waiting for the window to be exposed means geometry is laid out before any click; a fatal
    // failure in SetUp skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&arvore));
  }

  // Goes from node to item to its visual rectangle, giving a point in viewport coordinates, which
  // the QTest mouse calls on viewport() expect.
  QPoint Centro(TNoArvore no) { return arvore.visualItemRect(arvore.Item(no)).center(); }
};

TEST_F(ArvoreWidgetTest, SelectionChangesRaiseTheEventWithTheNode) {
  // The node is the signal's first argument and is read back through value<TNoArvore>().
  QSignalSpy spy(&arvore, &TArvoreWidget::SelecaoAlterada);
  arvore.Selecionar(jose);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<TNoArvore>(), jose);
  // A real click on the viewport must raise the same signal as the programmatic Selecionar, making
  // two emissions in total.
  QTest::mouseClick(arvore.viewport(), Qt::LeftButton, {}, Centro(ana));
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(1).at(0).value<TNoArvore>(), ana);
}

TEST_F(ArvoreWidgetTest, RightClickSelectsTheNodeUnderTheMouse) {
  arvore.Selecionar(ana);
  QTest::mousePress(arvore.viewport(), Qt::RightButton, {}, Centro(jose));
  QTest::mouseRelease(arvore.viewport(), Qt::RightButton, {}, Centro(jose));
  EXPECT_EQ(arvore.Selecionado(), jose);
}

TEST_F(ArvoreWidgetTest, ContextMenuRequestNamesTheSelectedNode) {
  QSignalSpy spy(&arvore, &TArvoreWidget::MenuSolicitado);
  // The press selects empresa; the context-menu event is then sent by hand, and MenuSolicitado
  // must carry the node that press selected.
  QTest::mousePress(arvore.viewport(), Qt::RightButton, {}, Centro(empresa));
  QContextMenuEvent evento(QContextMenuEvent::Mouse, Centro(empresa), arvore.viewport()->mapToGlobal(Centro(empresa)));
  QApplication::sendEvent(arvore.viewport(), &evento);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<TNoArvore>(), empresa);
}

TEST_F(ArvoreWidgetTest, BlockedSelectionRaisesNoEvent) {
  QSignalSpy spy(&arvore, &TArvoreWidget::SelecaoAlterada);
  {
    // While this guard lives, neither selecting nor removing the selected node raises
    // SelecaoAlterada; once it is destroyed, the next selection raises it again.
    TArvoreWidget::TBloqueioSelecao bloqueio(arvore);
    arvore.Selecionar(jose);
    arvore.Remover(jose);
  }
  EXPECT_EQ(spy.count(), 0);
  arvore.Selecionar(ana);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(ArvoreWidgetTest, RenamingKeepsTheSelectionAndExpandedNodes) {
  arvore.Selecionar(ana);
  QSignalSpy spy(&arvore, &TArvoreWidget::SelecaoAlterada);
  // Renaming ana to ZELIA moves her after jose among empresa's children, yet the handle, the
  // selection and the expansion survive without any selection signal.
  arvore.Renomear(ana, "ZELIA");
  EXPECT_EQ(arvore.Selecionado(), ana);
  EXPECT_TRUE(arvore.Expandido(empresa));
  EXPECT_EQ(arvore.Filhos(empresa), (std::vector<TNoArvore>{jose, ana}));
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(ArvoreWidgetTest, IsReadOnlyAndKeepsTheSelectionVisibleWithoutFocus) {
  EXPECT_EQ(arvore.editTriggers(), QAbstractItemView::NoEditTriggers);
  const QPalette p = arvore.palette();
  // An inactive highlight equal to the active one keeps the selected row visible after focus
  // leaves the tree.
  EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
}

// Each of the nine state icons is rendered at 32 by 32 and must be non-null, have a visible pixel
// and differ from every icon before it.
TEST(DesenhosArvore, EveryStateIconIsDrawnAndDistinct) {
  const int numeros[] = {icone::Responsavel,        icone::EmpresaNaoParticipante,     icone::EmpresaParticipante,
                         icone::EmpresaFechada,     icone::TrabalhadorNaoParticipante, icone::TrabalhadorParticipante,
                         icone::TrabalhadorFechado, icone::TrabalhadorGuiaProcessada,  icone::AlteracaoCadastral};
  std::vector<QImage> imagens;
  for (int n : numeros) {
    const QImage img = TDesenhos::IconeArvore(n).pixmap(32, 32).toImage();
    ASSERT_FALSE(img.isNull()) << n;
    // Something was painted.
    bool pintado = false;
    // Both loops stop at the first pixel whose alpha is above zero.
    for (int y = 0; y < img.height() && !pintado; ++y)
      for (int x = 0; x < img.width() && !pintado; ++x) pintado = qAlpha(img.pixel(x, y)) > 0;
    EXPECT_TRUE(pintado) << n;
    // Compares with every earlier image, so a failure names both equal icon numbers.
    for (size_t i = 0; i < imagens.size(); ++i) EXPECT_NE(img, imagens[i]) << n << " igual ao ícone " << numeros[i];
    imagens.push_back(img);
  }
}

}  // namespace
}  // namespace tuvo::gui
