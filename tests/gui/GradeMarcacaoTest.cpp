// The mark grid as a user drives it: header clicks that sort and set the
// ordering text while the marks follow their rows, the select-all box, Space,
// Tab and Enter, rows moved between two partner grids, and the icon columns
// with their hover hints.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include "GradeMarcacao.h"

namespace tuvo::gui {
namespace {

std::vector<TColunaGrade> Colunas() {
  TColunaGrade tipo{"Tipo", 30};
  tipo.oculta = true;
  TColunaGrade inscricao{"Inscrição", 120};
  inscricao.chaves = {0, 1};
  inscricao.ordenacao = "NU_INSCRICAO_GUIA ";
  TColunaGrade nome{"Razão Social", 200};
  nome.ordenacao = "NO_RAZAO_SOCIAL ";
  TColunaGrade valor{"Valor", 80};
  valor.tipo = TipoOrdenacaoGrade::Numero;
  TColunaGrade data{"Vencimento", 80};
  data.tipo = TipoOrdenacaoGrade::Data;
  return {tipo, inscricao, nome, valor, data};
}

std::vector<TLinhaGrade> Linhas() {
  return {
      {{"2", "111", "beta", "1.000,00", "01/02/2024"}, 1},
      {{"1", "999", "Alfa", "9,50", "15/01/2025"}, 2},
      {{"1", "222", "Ômega", "100,00", "31/12/2023"}, 3},
      {{"2", "050", "gama", "-5,00", "02/01/2024"}, 4},
  };
}

std::vector<int> Dados(const TGradeMarcacao& g) {
  std::vector<int> d;
  for (int i = 0; i < g.Quantidade(); ++i) d.push_back(g.Linha(i).dado.toInt());
  return d;
}

std::vector<int> DadosMarcados(const TGradeMarcacao& g) {
  std::vector<int> d;
  for (int i : g.Marcadas()) d.push_back(g.Linha(i).dado.toInt());
  return d;
}

void ClicarCabecalho(TGradeMarcacao& g, int secao) {
  QHeaderView* h = g.horizontalHeader();
  const QPoint p(h->sectionViewportPosition(secao) + h->sectionSize(secao) / 2, h->height() / 2);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

struct CasoOrdenacao {
  int secao;
  int cliques;
  std::vector<int> esperado;
  QString ordenacao;
};

TEST(GradeMarcacao, HeaderClicksSortByTheColumnsKeysAndSetTheOrderingText) {
  const std::vector<CasoOrdenacao> casos = {
      {2, 1, {3, 2, 4, 1}, "NU_INSCRICAO_GUIA ASC"},   // type first, then inscription
      {2, 2, {1, 4, 2, 3}, "NU_INSCRICAO_GUIA DESC"},  // a second click reverses
      {3, 1, {2, 1, 4, 3}, "NO_RAZAO_SOCIAL ASC"},     // case and accents do not split names
      {4, 1, {4, 2, 3, 1}, "NU_INSCRICAO_GUIA ASC"},   // amounts by value; no ordering text
      {5, 1, {3, 4, 1, 2}, "NU_INSCRICAO_GUIA ASC"},   // dates by day, not by text
      {0, 1, {1, 2, 3, 4}, "NU_INSCRICAO_GUIA ASC"},   // the mark column does not sort
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.secao);
    TGradeMarcacao g(Colunas());
    g.DefinirOrdenacao("NU_INSCRICAO_GUIA ASC");
    g.resize(600, 200);
    g.show();
    g.Preencher(Linhas());
    for (int i = 0; i < c.cliques; ++i) ClicarCabecalho(g, c.secao);
    EXPECT_EQ(Dados(g), c.esperado);
    EXPECT_EQ(g.Ordenacao(), c.ordenacao);
  }
}

TEST(GradeMarcacao, MarksAndTheCurrentRowFollowTheirRowsThroughASort) {
  TGradeMarcacao g(Colunas());
  g.Preencher(Linhas());
  g.MarcarSomente(1);  // "Alfa"
  g.selectionModel()->select(g.Modelo().index(3, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);  // "gama"
  g.Ordenar(2, Qt::DescendingOrder);
  EXPECT_EQ(DadosMarcados(g), (std::vector<int>{4, 2}));
  EXPECT_EQ(g.Linha(g.LinhaAtual()).dado.toInt(), 2);
}

TEST(GradeMarcacao, TheSelectAllBoxIsTickedExactlyWhenEveryRowIsMarked) {
  QWidget janela;
  auto* g = new TGradeMarcacao(Colunas(), &janela);
  auto* caixa = new QCheckBox("&Selecionar Todas", &janela);
  auto* layout = new QVBoxLayout(&janela);
  layout->addWidget(g);
  layout->addWidget(caixa);
  g->LigarSelecionarTodos(caixa);
  g->Preencher(Linhas());
  janela.show();
  EXPECT_FALSE(caixa->isChecked());

  caixa->click();
  EXPECT_EQ(g->Marcadas().size(), 4u);
  EXPECT_TRUE(caixa->isChecked());

  caixa->click();  // unticking leaves the first row
  EXPECT_EQ(g->Marcadas(), std::vector<int>{0});
  EXPECT_FALSE(caixa->isChecked());

  // Marking the others by hand ticks it; Space on a marked row unticks it.
  g->setFocus();
  for (int i = 1; i < 4; ++i) {
    g->selectionModel()->setCurrentIndex(g->Modelo().index(i, 1), QItemSelectionModel::NoUpdate);
    QTest::keyClick(g, Qt::Key_Space);
  }
  EXPECT_TRUE(caixa->isChecked());
  QTest::keyClick(g, Qt::Key_Space);
  EXPECT_FALSE(caixa->isChecked());
  EXPECT_EQ(g->Marcadas(), (std::vector<int>{0, 1, 2}));

  g->Preencher({});
  EXPECT_FALSE(caixa->isChecked());
}

TEST(GradeMarcacao, TabLeavesTheGridAndEnterReachesTheDefaultButton) {
  QDialog d;
  auto* g = new TGradeMarcacao(Colunas(), &d);
  auto* ok = new QPushButton("&Ok", &d);
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(g);
  layout->addWidget(ok);
  ok->setDefault(true);
  bool clicado = false;
  QObject::connect(ok, &QPushButton::clicked, [&] { clicado = true; });
  g->Preencher(Linhas());
  d.show();
  QApplication::setActiveWindow(&d);
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Return);
  EXPECT_TRUE(clicado);
  QTest::keyClick(g, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), ok);
}

TEST(GradeMarcacao, MovedRowsArriveSortedAndTheFirstBecomesCurrentAndMarked) {
  TGradeMarcacao origem(Colunas());
  TGradeMarcacao destino(Colunas());
  origem.DefinirParceira(&destino);
  destino.DefinirParceira(&origem);
  origem.Preencher(Linhas());
  destino.Preencher({{{"1", "500", "delta", "0,00", ""}, 9}});
  destino.Ordenar(2, Qt::AscendingOrder);

  origem.MarcarSomente(1);  // "Alfa"
  origem.selectionModel()->select(origem.Modelo().index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);  // "Ômega"
  destino.Acrescentar(origem.RetirarMarcadas());

  EXPECT_EQ(Dados(origem), (std::vector<int>{1, 4}));
  EXPECT_EQ(origem.Marcadas(), std::vector<int>{1});  // the row after the first taken
  EXPECT_EQ(Dados(destino), (std::vector<int>{2, 9, 3}));
  EXPECT_EQ(destino.Marcadas(), std::vector<int>{0});

  origem.Acrescentar(destino.RetirarTodas());
  EXPECT_EQ(destino.Quantidade(), 0);
  EXPECT_EQ(origem.Quantidade(), 5);
}

QIcon Quadrado(Qt::GlobalColor cor) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.fillRect(4, 4, 8, 8, cor);
  g.end();
  return QIcon(p);
}

// A state column drawn as icons ("0" has a hint but no icon), a name whose
// whole text is its hint, and a plain column.
struct TGradeIcones {
  TGradeIcones() {
    TColunaGrade situacao{"", 22};
    situacao.icones = {
        {"S", processada, "Guia Processada"}, {"N", validada, "Guia Validada"}, {"0", {}, "Sem Procuração"}};
    TColunaGrade nome{"Nome do Arquivo", 60};
    nome.dicaTexto = true;
    grade = std::make_unique<TGradeMarcacao>(std::vector<TColunaGrade>{situacao, nome, {"Outro", 60}});
    grade->Preencher({{{"S", "/arquivos/GuiaTUVO.ZUT", "a"}, 1},
                      {{"N", "/arquivos/Pagas.ZU", "b"}, 2},
                      {{"0", "", "c"}, 3},
                      {{"", "/x", "d"}, 4},
                      {{"S", "/y", "e"}, 5}});
  }
  QVariant Dado(int linha, int coluna, int papel) const { return grade->Modelo().index(linha, coluna + 1).data(papel); }

  QIcon processada = Quadrado(Qt::darkGreen);
  QIcon validada = Quadrado(Qt::blue);
  std::unique_ptr<TGradeMarcacao> grade;
};

TEST(GradeMarcacao, AnIconColumnDrawsTheIconAndHintOfEachValueAndNoText) {
  TGradeIcones t;
  const struct {
    int linha;
    qint64 icone;  // 0: none
    const char* dica;
  } casos[] = {{0, t.processada.cacheKey(), "Guia Processada"},
               {1, t.validada.cacheKey(), "Guia Validada"},
               {2, 0, "Sem Procuração"},
               {3, 0, ""}};  // a value without an entry: an empty cell
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    EXPECT_FALSE(t.Dado(c.linha, 0, Qt::DisplayRole).isValid());
    const QVariant icone = t.Dado(c.linha, 0, Qt::DecorationRole);
    EXPECT_EQ(icone.isValid() ? icone.value<QIcon>().cacheKey() : 0, c.icone);
    EXPECT_EQ(t.Dado(c.linha, 0, Qt::ToolTipRole).toString(), QString::fromUtf8(c.dica));
    // The value stays the row's text, for searches and sorting.
    EXPECT_FALSE(t.grade->Linha(c.linha).textos[0].isNull());
  }
  // A hinted text column shows its whole text as the hint; others none.
  EXPECT_EQ(t.Dado(0, 1, Qt::DisplayRole).toString(), "/arquivos/GuiaTUVO.ZUT");
  EXPECT_EQ(t.Dado(0, 1, Qt::ToolTipRole).toString(), "/arquivos/GuiaTUVO.ZUT");
  EXPECT_FALSE(t.Dado(2, 1, Qt::ToolTipRole).isValid());
  EXPECT_FALSE(t.Dado(0, 2, Qt::ToolTipRole).isValid());
}

TEST(GradeMarcacao, HoveringAnIconCellShowsItsHintAndTheIconIsDrawnCentred) {
  TGradeIcones t;
  TGradeMarcacao& g = *t.grade;
  g.resize(300, 200);
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  g.Desmarcar();  // every row painted alike

  const QRect celula = g.visualRect(g.Modelo().index(1, 1));
  QHelpEvent dica(QEvent::ToolTip, celula.center(), g.viewport()->mapToGlobal(celula.center()));
  QApplication::sendEvent(g.viewport(), &dica);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Guia Validada");
  QToolTip::hideText();

  // The icon's pixels are what tells the row with an icon from the row without one.
  const QImage comIcone = g.viewport()->grab(celula).toImage();
  const QImage semIcone = g.viewport()->grab(g.visualRect(g.Modelo().index(3, 1))).toImage();
  ASSERT_EQ(comIcone.size(), semIcone.size());
  QRect diferentes;
  for (int y = 0; y < comIcone.height(); ++y)
    for (int x = 0; x < comIcone.width(); ++x)
      if (comIcone.pixel(x, y) != semIcone.pixel(x, y)) diferentes |= QRect(x, y, 1, 1);
  ASSERT_FALSE(diferentes.isEmpty());
  EXPECT_LE(std::abs(diferentes.center().x() - comIcone.width() / 2), 1);
  EXPECT_LE(std::abs(diferentes.center().y() - comIcone.height() / 2), 1);
}

TEST(GradeMarcacao, AnIconColumnSortsByItsValues) {
  TGradeIcones t;
  t.grade->resize(300, 200);
  t.grade->show();
  ClicarCabecalho(*t.grade, 1);
  EXPECT_EQ(Dados(*t.grade), (std::vector<int>{4, 3, 2, 1, 5}));
  ClicarCabecalho(*t.grade, 1);
  EXPECT_EQ(Dados(*t.grade), (std::vector<int>{1, 5, 2, 3, 4}));
}

}  // namespace
}  // namespace tuvo::gui
