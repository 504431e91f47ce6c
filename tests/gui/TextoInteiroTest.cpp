// Nothing a user must read is cut where there is room: each window, at the size
// it opens with on a 1366×768 screen (the main window filling it), shows every
// label line, every grid heading and every drop-down's chosen entry whole. Widths
// are measured with each widget's own font, so the check holds whatever font the
// platform gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <string>
#include <vector>

#include "ArquivosEnviadosTv.h"
#include "ArvoreWidget.h"
#include "JanelaPrincipalTeste.h"
#include "Localizar.h"
#include "Principal.h"
#include "QReportPreview.h"
#include "ReenvioArqProcessado.h"
#include "SolicitacaoIS.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "core/flows/CenarioGuias.h"
#include "reports/RelPadrao.h"
#include "support/EscolhaArquivoRoteiro.h"

namespace tuvo::gui {
namespace {

// The texts of `janela` shown narrower than they are, each as "where: text".
std::vector<std::string> Cortados(QWidget* janela) {
  std::vector<std::string> cortados;
  auto cortado = [&](const QWidget* w, const QString& texto) {
    cortados.push_back(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() + ": " +
                       texto.toStdString());
  };
  for (QLabel* l : janela->findChildren<QLabel*>()) {
    if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
    if (!l->pixmap().isNull()) continue;
    const int largura = l->contentsRect().width() - 2 * l->margin();
    for (QString linha : l->text().split(QLatin1Char('\n'))) {
      if (l->buddy()) linha.remove(QLatin1Char('&'));
      if (l->fontMetrics().horizontalAdvance(linha) > largura) cortado(l, linha);
    }
  }
  for (QHeaderView* h : janela->findChildren<QHeaderView*>()) {
    if (!h->isVisible() || h->orientation() != Qt::Horizontal || !h->model()) continue;
    const int margem = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int s = 0; s < h->count(); ++s) {
      if (h->isSectionHidden(s)) continue;
      const QString texto = h->model()->headerData(s, Qt::Horizontal).toString();
      if (texto.isEmpty()) continue;
      int precisa = h->fontMetrics().horizontalAdvance(texto) + 2 * margem;
      if (h->isSortIndicatorShown() && h->sortIndicatorSection() == s) precisa += h->height() / 2;
      if (h->sectionSize(s) < precisa) cortado(h, texto);
    }
  }
  for (QComboBox* c : janela->findChildren<QComboBox*>()) {
    if (!c->isVisible() || c->currentText().isEmpty() || c->isEditable()) continue;
    QStyleOptionComboBox opcao;
    opcao.initFrom(c);
    opcao.editable = false;
    opcao.frame = true;
    const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
    // Longer than any room the form has (a movement code's description): the
    // field's hint carries it whole.
    if (c->fontMetrics().horizontalAdvance(c->currentText()) > campo.width() && c->toolTip() != c->currentText())
      cortado(c, c->currentText());
  }
  return cortados;
}

// Shows the window and lets it lay itself out.
void Mostrar(QWidget* janela) {
  janela->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class TextoInteiroTest : public teste::TesteJanelaPrincipal {
 protected:
  void SetUp() override {
    teste::TesteJanelaPrincipal::SetUp();
    janela->resize(1366, 768);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  teste::TEscolhaArquivoRoteiro escolha;
};

TEST_F(TextoInteiroTest, TheMainWindowsFormsShowTheirTextsWhole) {
  const struct {
    const char* caminho;  // "" for the responsible
    bool editando;
  } casos[] = {
      {"", false},
      {"MERCADO BOA VISTA LTDA", false},
      {"MERCADO BOA VISTA LTDA/JOSE CARLOS LIMA", false},
      {"MERCADO BOA VISTA LTDA/ANA MARIA SOUZA", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caminho);
    const TNoArvore no = teste::NoPorCaminho(*janela->Arvore(), caso.caminho);
    ASSERT_TRUE(no);
    janela->Arvore()->Selecionar(no);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(Cortados(janela.get()), std::vector<std::string>{});
  }
  // The tree's names, with the companies open: each after its icon within the
  // names' column (scrolled to where the forms leave the tree too little room).
  TArvoreWidget* arvore = janela->Arvore();
  arvore->expandAll();
  janela->resize(1366, 768);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  janela->resize(1366, 767);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
    QTreeWidgetItem* item = *it;
    const QRect r = arvore->visualItemRect(item);
    if (r.isEmpty()) continue;
    const int fim = r.left() + arvore->iconSize().width() + arvore->fontMetrics().horizontalAdvance(item->text(0));
    EXPECT_LE(fim, arvore->columnWidth(0)) << item->text(0).toStdString();
  }
}

TEST_F(TextoInteiroTest, LocalizarShowsItsLabelsAndHeadingsWhole) {
  TfrmLocalizar localizar(global::SessaoAtual(), mensageiro);
  Mostrar(&localizar);
  EXPECT_EQ(Cortados(&localizar), std::vector<std::string>{});
  // The workers' list, found by name.
  localizar.findChild<QComboBox*>("cbProcurar")->setCurrentIndex(1);
  QTest::keyClicks(localizar.Conteudo(), "A");
  localizar.Localizar();
  EXPECT_GT(localizar.Grade()->rowCount(), 0);
  EXPECT_EQ(Cortados(&localizar), std::vector<std::string>{});
}

TEST_F(TextoInteiroTest, TheResendScreenAndTheBalanceRequestShowTheirTextsWhole) {
  TfrmReenvioArqProcessado reenvio(global::SessaoAtual(), mensageiro, escolha);
  Mostrar(&reenvio);
  EXPECT_EQ(Cortados(&reenvio), std::vector<std::string>{});

  TfrmSolicitacaoIS solicitacao(global::SessaoAtual(), mensageiro, escolha);
  ASSERT_TRUE(solicitacao.Carregar());
  Mostrar(&solicitacao);
  EXPECT_EQ(Cortados(&solicitacao), std::vector<std::string>{});
}

TEST_F(TextoInteiroTest, ThePreviewShowsEveryToolbarButtonAndItsStatus) {
  TEmissao emissao{datas::CodificarData(2024, 3, 5), "3.3.14"};
  TQReportPreview preview(TRelPadrao::Montar("LISTAGEM DE TESTE", emissao));
  Mostrar(&preview);
  EXPECT_EQ(Cortados(&preview), std::vector<std::string>{});
}

class TextoInteiroArquivosTest : public teste::TesteJanelas {};

TEST_F(TextoInteiroArquivosTest, TheGeneratedFilesShowTheirDatesNamesAndHeadingsWhole) {
  AbrirProgramaCom([](teste::TBancoTeste& db) { teste::TCenarioGuias().Inserir(db); });
  teste::TEscolhaArquivoRoteiro escolha;
  TfrmArquivosEnviadosTv arquivos(global::SessaoAtual(), mensageiro, escolha);
  ASSERT_TRUE(arquivos.Carregar());
  Mostrar(&arquivos);
  EXPECT_EQ(Cortados(&arquivos), std::vector<std::string>{});
  // The texts of the files' grid, date with its time and the name.
  const TGradeMarcacao& g = *arquivos.GradeArquivos();
  for (int secao : {4, 5}) {
    const int conteudo = static_cast<const QAbstractItemView&>(g).sizeHintForColumn(secao);
    EXPECT_GE(g.columnWidth(secao), conteudo) << secao;
  }
}

}  // namespace
}  // namespace tuvo::gui
