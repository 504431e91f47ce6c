// The generated-files control over the guide scenario: no file ("AE0310"), a
// resend request without worker tab or protocol box, a rescission file whose
// lines were never stored ("AE0306"), a PIS found in two files through
// "Seleção de Arquivo", deleting every file disabling the buttons, the answer
// icons and hints of the file list, the column widths of each kind and list
// size, and "AE0229" on every way out of an empty employer tab.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "AmbienteJanelas.h"
#include "ArquivosEnviadosTv.h"
#include "Desenhos.h"
#include "GradeMarcacao.h"
#include "ImpressaoConsulta.h"
#include "SelecaoArqEnvio.h"
#include "app/Global.h"
#include "core/flows/CenarioGuias.h"
#include "support/EscolhaArquivoRoteiro.h"

using namespace tuvo;
using namespace tuvo::gui;
using CenarioGuias = teste::TCenarioGuias;

namespace {

class ArquivosEnviadosTvTest : public teste::TesteJanelas {
 protected:
  void AbrirCenario() {
    AbrirProgramaCom([](teste::TBancoTeste& db) { CenarioGuias().Inserir(db); });
  }
  std::unique_ptr<TfrmArquivosEnviadosTv> Controle() {
    auto c = std::make_unique<TfrmArquivosEnviadosTv>(global::SessaoAtual(), mensageiro, escolha);
    EXPECT_TRUE(c->Carregar());
    c->show();
    return c;
  }
  // Marks the file's row.
  static void Marcar(TfrmArquivosEnviadosTv& c, const std::string& id) {
    for (int i = 0; i < c.GradeArquivos()->Quantidade(); ++i)
      if (c.GradeArquivos()->Linha(i).textos[8] == QString::fromStdString(id)) c.GradeArquivos()->MarcarSomente(i);
  }
  // The widths of the grid's columns after the mark column, 0 for a hidden one.
  static std::vector<int> Larguras(const TGradeMarcacao& g) {
    std::vector<int> l;
    for (int c = 1; c < g.Modelo().columnCount(); ++c) l.push_back(g.isColumnHidden(c) ? 0 : g.columnWidth(c));
    return l;
  }
  // What the columns must measure: the window's width for each (0: hidden),
  // widened to the column's heading and texts where those are wider.
  static std::vector<int> Esperadas(const TGradeMarcacao& g, std::vector<int> minimas) {
    for (size_t i = 0; i < minimas.size(); ++i) {
      if (minimas[i] == 0) continue;
      const int secao = static_cast<int>(i) + 1;
      minimas[i] = std::max({minimas[i], g.horizontalHeader()->sectionSizeHint(secao),
                             static_cast<const QAbstractItemView&>(g).sizeHintForColumn(secao)});
    }
    return minimas;
  }
  std::string UltimoCodigo() const {
    return mensageiro.Mensagens().empty() ? std::string() : mensageiro.Ultima().texto.substr(0, 6);
  }

  teste::TEscolhaArquivoRoteiro escolha;
};

}  // namespace

TEST_F(ArquivosEnviadosTvTest, NoGeneratedFileShowsAE0310) {
  AbrirCenario();
  Executar("DELETE FROM ZQMTBG13_ARQUIVO");
  TfrmArquivosEnviadosTv c(global::SessaoAtual(), mensageiro, escolha);
  EXPECT_FALSE(c.Carregar());
  EXPECT_EQ(UltimoCodigo(), "AE0310");
}

TEST_F(ArquivosEnviadosTvTest, AResendRequestHasNoWorkerTabNorProtocol) {
  AbrirCenario();
  auto c = Controle();
  EXPECT_EQ(c->GradeArquivos()->Quantidade(), 5);
  Marcar(*c, CenarioGuias::ArqReenvio);
  EXPECT_FALSE(c->BotaoSalvar()->isVisible());
  c->Abas()->setCurrentIndex(1);
  ASSERT_EQ(c->Abas()->currentIndex(), 1);
  EXPECT_FALSE(c->AbasDetalhe()->isTabVisible(1));
  EXPECT_FALSE(c->Protocolo()->isVisible());
  EXPECT_FALSE(c->BotaoExcluir()->isVisible());

  // A rescission file shows both, and its workers with the employer in the box.
  c->Abas()->setCurrentIndex(0);
  Marcar(*c, CenarioGuias::ArqReconhecido);
  EXPECT_TRUE(c->BotaoSalvar()->isVisible());
  ASSERT_TRUE(c->AbrirDetalhes());
  EXPECT_TRUE(c->AbasDetalhe()->isTabVisible(1));
  EXPECT_EQ(c->Protocolo()->text().toStdString(), CenarioGuias::Protocolo);
  EXPECT_EQ(c->DataRecolhimento()->text(), "15/03/2024");
  c->AbasDetalhe()->setCurrentIndex(1);
  EXPECT_EQ(c->GradeTrabalhadores()->Quantidade(), 2);
  EXPECT_EQ(c->RotuloProtocolo()->text(), "Empresa:");
  EXPECT_EQ(c->Protocolo()->text(), "98.765.432/0001-98 - BETA COMERCIO");
}

TEST_F(ArquivosEnviadosTvTest, SavingAFileWithoutStoredLinesShowsAE0306) {
  AbrirCenario();
  auto c = Controle();
  Marcar(*c, CenarioGuias::ArqSemProtocolo);
  EXPECT_FALSE(c->Salvar());
  EXPECT_EQ(UltimoCodigo(), "AE0306");
  EXPECT_TRUE(escolha.Pedidos().empty());
}

TEST_F(ArquivosEnviadosTvTest, APisInTwoFilesIsResolvedThroughTheFileChoice) {
  AbrirCenario();
  auto c = Controle();
  c->DefinirPedidoChave([](TipoChaveConsulta tipo) -> std::optional<std::string> {
    EXPECT_EQ(tipo, TipoChaveConsulta::Protocolo);
    return "PIS/PASEP-" + std::to_string(teste::PisC);
  });
  int opcoes = 0;
  teste::QuandoModal([&](QWidget* w) {
    auto* s = dynamic_cast<TfrmSelecaoArqEnvio*>(w);
    ASSERT_NE(s, nullptr);
    opcoes = s->Grade()->Quantidade();
    s->Grade()->MarcarSomente(1);
    s->BotaoSelecionar()->click();
  });
  c->Localizar();
  EXPECT_EQ(opcoes, 2);
  ASSERT_NE(c->ArquivoAtual(), nullptr);
  EXPECT_EQ(c->ArquivoAtual()->Identificador, CenarioGuias::ArqSaldo);
}

TEST_F(ArquivosEnviadosTvTest, DeletingTheLastFileDisablesTheButtons) {
  AbrirCenario();
  auto c = Controle();
  for (int i = 0; i < 5; ++i) {
    mensageiro.Responder(ui::ResultadoSim);
    ASSERT_TRUE(c->Excluir()) << i;
    EXPECT_EQ(UltimoCodigo(), "AE0068");
  }
  EXPECT_EQ(c->GradeArquivos()->Quantidade(), 0);
  EXPECT_FALSE(c->BotaoExcluir()->isEnabled());
  EXPECT_FALSE(c->BotaoImprimir()->isEnabled());
  EXPECT_FALSE(c->BotaoLocalizar()->isEnabled());
  EXPECT_FALSE(c->Abas()->isTabEnabled(1));
}

// Answered files show the bank's answer as an icon with its hint; the name's
// hint is the whole name.
TEST_F(ArquivosEnviadosTvTest, TheFileListDrawsTheAnswerIconAndHintsTheWholeName) {
  AbrirCenario();
  auto c = Controle();
  const qint64 nenhum = 0;
  const struct {
    const char* arquivo;
    qint64 icone;
    const char* dica;
    const char* nome;
  } casos[] = {
      {CenarioGuias::ArqReconhecido, TDesenhos::IconeSituacao(TDesenhos::Situacao::Acatado).cacheKey(), "Atendido",
       "/arquivos/GuiaTUVO.ZUT"},
      {CenarioGuias::ArqReenvio, TDesenhos::IconeSituacao(TDesenhos::Situacao::Rejeitado).cacheKey(), "Rejeitado",
       "/arquivos/Reenvio.ZUT"},
      {CenarioGuias::ArqPago, nenhum, "", "/arquivos/Pagas.ZU"},  // not answered
  };
  const TGradeMarcacao& g = *c->GradeArquivos();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    Marcar(*c, caso.arquivo);
    const int linha = g.LinhaAtual();
    ASSERT_GE(linha, 0);
    const QModelIndex icone = g.Modelo().index(linha, 1);
    EXPECT_FALSE(icone.data(Qt::DisplayRole).isValid());
    const QVariant desenho = icone.data(Qt::DecorationRole);
    EXPECT_EQ(desenho.isValid() ? desenho.value<QIcon>().cacheKey() : nenhum, caso.icone);
    EXPECT_EQ(icone.data(Qt::ToolTipRole).toString(), caso.dica);
    EXPECT_EQ(g.Modelo().index(linha, 5).data(Qt::ToolTipRole).toString(), caso.nome);
  }
}

TEST_F(ArquivosEnviadosTvTest, ColumnWidthsFollowTheFileKindAndTheListSize) {
  AbrirProgramaCom([](teste::TBancoTeste& db) {
    CenarioGuias().Inserir(db);
    for (int i = 0; i < 12; ++i)  // 17 files listed
      CenarioGuias::InserirArquivo(db, "2024040110301500012345678901" + std::to_string(10 + i), 7, "",
                                   "2024-04-01 10:30:" + std::to_string(10 + i),
                                   "/arquivos/S" + std::to_string(i) + ".ZUT");
  });
  auto c = Controle();
  // Arquivo, Data de Geração, Nome do Arquivo; the name widens past 17 files;
  // each also as wide as its heading and texts: the date with its time
  // ("01/04/2024 10:30:10") is wider than the 112 pixels it had.
  const auto lista = [&](int nome) {
    const auto l = Larguras(*c->GradeArquivos());
    const auto e = Esperadas(*c->GradeArquivos(), {0, 0, 274, 112, nome});
    EXPECT_GT(e[3], 112);
    return std::make_pair(std::vector<int>{l[2], l[3], l[4]}, std::vector<int>{e[2], e[3], e[4]});
  };
  EXPECT_EQ(c->GradeArquivos()->Quantidade(), 17);
  {
    const auto [medidas, esperadas] = lista(267);
    EXPECT_EQ(medidas, esperadas);
  }
  Executar(
      "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO) VALUES "
      "('202404021030150001234567890999', 7, '/arquivos/T.ZUT', '2024-04-02 10:30:15')");
  ASSERT_TRUE(c->Carregar());
  EXPECT_EQ(c->GradeArquivos()->Quantidade(), 18);
  {
    const auto [medidas, esperadas] = lista(325);
    EXPECT_EQ(medidas, esperadas);
  }

  // Employers: Inscrição, Razão Social, the kind's date, Valor Total, Código de
  // Barras, Data Recolhimento (hidden type); workers: PIS/PASEP, Nome, Admissão,
  // Valor; each widened to its heading and texts where those are wider.
  const struct {
    const char* arquivo;
    std::vector<int> empresas;
    std::vector<int> trabalhadores;  // empty: no worker tab
  } casos[] = {
      {CenarioGuias::ArqReconhecido, {135, 220, 150, 95, 330, 115, 0}, {110, 280, 90, 100}},
      {CenarioGuias::ArqPago, {135, 220, 150, 95, 330, 115, 0}, {110, 380, 90, 0}},
      {CenarioGuias::ArqReenvio, {135, 220, 150, 0, 380, 115, 0}, {}},
      {CenarioGuias::ArqSaldo, {135, 340, 150, 0, 0, 0, 0}, {110, 380, 90, 0}},
      {CenarioGuias::ArqReconhecido, {135, 220, 150, 95, 330, 115, 0}, {110, 280, 90, 100}},  // set again
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    c->VoltarLista();
    Marcar(*c, caso.arquivo);
    ASSERT_TRUE(c->AbrirDetalhes());
    EXPECT_EQ(Larguras(*c->GradeEmpresas()), Esperadas(*c->GradeEmpresas(), caso.empresas));
    if (caso.trabalhadores.empty()) continue;
    ASSERT_TRUE(c->AbrirTrabalhadores());
    EXPECT_EQ(Larguras(*c->GradeTrabalhadores()), Esperadas(*c->GradeTrabalhadores(), caso.trabalhadores));
  }
}

// The details shown over a file whose employer list is empty (as a file left
// after "AE0297"): neither the worker tab nor the file list may be reached.
TEST_F(ArquivosEnviadosTvTest, EveryWayOutOfAnEmptyEmployerTabShowsAE0229) {
  const std::string vazio = "202403071030150001234567890007";
  AbrirProgramaCom([&](teste::TBancoTeste& db) {
    CenarioGuias().Inserir(db);
    CenarioGuias::InserirArquivo(db, vazio, 3, "VAZIO000111122223333444455556666", "2024-03-07 10:30:15",
                                 "/arquivos/V.ZUT");
  });
  auto c = Controle();
  QApplication::setActiveWindow(c.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(c.get()));
  Marcar(*c, vazio);
  EXPECT_FALSE(c->AbrirDetalhes());
  EXPECT_EQ(UltimoCodigo(), "AE0297");
  ASSERT_EQ(c->GradeEmpresas()->Quantidade(), 0);

  auto clicarAba = [](QTabWidget* abas, int aba) {
    QTabBar* barra = abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(aba).center());
  };
  const struct {
    const char* saida;
    std::function<void()> sair;
  } casos[] = {
      {"worker tab clicked", [&] { clicarAba(c->AbasDetalhe(), 1); }},
      {"Ctrl+Tab on the employer list", [&] { QTest::keyClick(c->GradeEmpresas(), Qt::Key_Tab, Qt::ControlModifier); }},
      {"the workers opened as a double-click does", [&] { EXPECT_FALSE(c->AbrirTrabalhadores()); }},
      {"file list tab clicked", [&] { clicarAba(c->Abas(), 0); }},
      {"Ctrl+Tab in the sending box", [&] { QTest::keyClick(c->Protocolo(), Qt::Key_Tab, Qt::ControlModifier); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.saida);
    {
      const QSignalBlocker semRegras(c->Abas());
      c->Abas()->setCurrentIndex(1);
    }
    c->AbasDetalhe()->setCurrentIndex(0);
    mensageiro.Limpar();
    caso.sair();
    EXPECT_EQ(UltimoCodigo(), "AE0229");
    EXPECT_EQ(c->Abas()->currentIndex(), 1);
    EXPECT_EQ(c->AbasDetalhe()->currentIndex(), 0);
  }
}

TEST_F(ArquivosEnviadosTvTest, PrintingFollowsTheClickedHeadersOfBothLists) {
  AbrirProgramaCom([](teste::TBancoTeste& db) {
    CenarioGuias().Inserir(db);
    // A second employer of the acknowledged file: first by inscription, last by
    // name descending.
    CenarioGuias::InserirEnvio(db, CenarioGuias::ArqReconhecido, 191, "ALFA INDUSTRIA", 10, "");
  });
  auto c = Controle();
  const auto pdf = teste::PastaTeste(teste::NomeTesteAtual()) / "impressao.pdf";
  Marcar(*c, CenarioGuias::ArqReconhecido);
  std::string texto = teste::TextoDaPrevia([&] { c->Imprimir(); }, pdf);
  ASSERT_NE(texto.find("ALFA INDUSTRIA"), std::string::npos) << texto;
  EXPECT_LT(texto.find("ALFA INDUSTRIA"), texto.find("BETA COMERCIO"));  // by inscription
  EXPECT_LT(texto.find("BRUNO COSTA"), texto.find("ANA LIMA"));          // by PIS

  ASSERT_TRUE(c->AbrirDetalhes());
  for (int i = 0; i < c->GradeEmpresas()->Quantidade(); ++i)
    if (c->GradeEmpresas()->Linha(i).textos[1] == "BETA COMERCIO") c->GradeEmpresas()->MarcarSomente(i);
  ASSERT_TRUE(c->AbrirTrabalhadores());
  teste::ClicarCabecalho(*c->GradeTrabalhadores(), 1);  // "Nome"
  c->AbasDetalhe()->setCurrentIndex(0);
  teste::ClicarCabecalho(*c->GradeEmpresas(), 1);  // "Razão Social", then the other way
  teste::ClicarCabecalho(*c->GradeEmpresas(), 1);
  c->VoltarLista();
  texto = teste::TextoDaPrevia([&] { c->Imprimir(); }, pdf);
  ASSERT_NE(texto.find("ALFA INDUSTRIA"), std::string::npos) << texto;
  EXPECT_LT(texto.find("BETA COMERCIO"), texto.find("ALFA INDUSTRIA"));
  EXPECT_LT(texto.find("ANA LIMA"), texto.find("BRUNO COSTA"));
}
