// The guide consultation windows over the guide scenario: the filter dialog
// opening "Consulta de Guias" ("Todas Guias" without duplicates, "ZU0087" when
// nothing is listed, "ZU0540" offering the protocol import when the guides wait
// for it), the worker tab refused with two guides marked
// ("ZU0229"), the workers of one guide, a PIS in two guides through
// "Seleção de Consulta de Guias", the select-all delete, the guide state
// icons with their hints and the name columns' widths after each fill.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "AmbienteJanelas.h"
#include "ConsultaGuiasTotal.h"
#include "Desenhos.h"
#include "GradeMarcacao.h"
#include "ImpressaoConsulta.h"
#include "QReportPreview.h"
#include "SelecaoConsultaGuias.h"
#include "SelecaoGuias.h"
#include "app/Global.h"
#include "core/flows/CenarioGuias.h"

using namespace tuvo;
using namespace tuvo::gui;
using CenarioGuias = teste::TCenarioGuias;

namespace {

class ConsultaGuiasTotalTest : public teste::TesteJanelas {
 protected:
  void AbrirCenario() {
    AbrirProgramaCom([](teste::TBancoTeste& db) { CenarioGuias().Inserir(db); });
  }
  std::unique_ptr<TfrmConsultaGuiasTotal> Consulta(ModoConsultaGuias modo = ModoConsultaGuias::Todas) {
    auto c = std::make_unique<TfrmConsultaGuiasTotal>(global::SessaoAtual(), mensageiro, modo);
    c->Carregar();
    c->show();
    return c;
  }
  std::string UltimoCodigo() const {
    return mensageiro.Mensagens().empty() ? std::string() : mensageiro.Ultima().texto.substr(0, 6);
  }
  // The row of a guide in the list (-1 when not listed).
  static int LinhaGuia(const TfrmConsultaGuiasTotal& c, const std::string& codigo) {
    for (int i = 0; i < c.GradeGuias()->Quantidade(); ++i)
      if (c.GradeGuias()->Linha(i).textos[5].toStdString() == codigo) return i;
    return -1;
  }
};

std::string CodigoExtra(int i) { return "85990000000" + std::to_string(100 + i); }

}  // namespace

TEST_F(ConsultaGuiasTotalTest, AllGuidesOpensTheConsultationWithEachGuideOnce) {
  AbrirCenario();
  TfrmSelecaoGuias filtro;
  EXPECT_EQ(filtro.ModoEscolhido(), ModoConsultaGuias::Todas);
  int listadas = -1;
  QString titulo;
  teste::QuandoModal([&](QWidget* w) {
    auto* c = dynamic_cast<TfrmConsultaGuiasTotal*>(w);
    ASSERT_NE(c, nullptr);
    listadas = c->GradeGuias()->Quantidade();
    titulo = c->windowTitle();
    c->reject();
  });
  EXPECT_TRUE(filtro.Consultar());
  EXPECT_EQ(listadas, 2);
  EXPECT_EQ(titulo, "Consulta de Guias");
  EXPECT_TRUE(filtro.isEnabled());
}

TEST_F(ConsultaGuiasTotalTest, NothingToListShowsZU0087) {
  AbrirCenario();
  Executar("UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET DT_PROCESSAMENTO = NULL");
  TfrmSelecaoGuias filtro;
  filtro.Opcoes()->button(static_cast<int>(ModoConsultaGuias::Processadas))->click();
  EXPECT_FALSE(filtro.Consultar());
  EXPECT_EQ(UltimoCodigo(), "ZU0087");
}

// Right after a closing the consultation is empty because the file waits for
// the bank's protocol: ZU0540 says so and offers the import; Sim closes the
// filter and runs it, Não leaves the filter as it was.
TEST_F(ConsultaGuiasTotalTest, AnEmptyConsultationAfterAClosingOffersTheProtocolImport) {
  AbrirCenario();
  Executar(std::string("DELETE FROM ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS <> '") + CenarioGuias::GuiaGama + "'");
  Executar(std::string("DELETE FROM ZQMTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS <> '") + CenarioGuias::GuiaGama + "'");
  TfrmSelecaoGuias filtro;
  int importacoes = 0;
  filtro.ImportarProtocolo = [&] { ++importacoes; };
  filtro.show();

  mensageiro.Responder(ui::ResultadoNao);
  EXPECT_FALSE(filtro.Consultar());
  EXPECT_EQ(Codigos(), std::vector<std::string>{"ZU0540"});
  EXPECT_NE(mensageiro.Ultima().texto.find("Por Protocolo"), std::string::npos) << mensageiro.Ultima().texto;
  EXPECT_EQ(mensageiro.Ultima().botoes, ui::BotoesSimNao);
  EXPECT_EQ(importacoes, 0);
  EXPECT_TRUE(filtro.isVisible());
  EXPECT_TRUE(filtro.isEnabled());

  mensageiro.Responder(ui::ResultadoSim);
  EXPECT_FALSE(filtro.Consultar());
  EXPECT_EQ(importacoes, 1);
  EXPECT_FALSE(filtro.isVisible());

  // The processed guides do not wait for a protocol: the plain "nothing found".
  mensageiro.Limpar();
  TfrmSelecaoGuias processadas;
  processadas.ImportarProtocolo = [&] { ++importacoes; };
  processadas.Opcoes()->button(static_cast<int>(ModoConsultaGuias::Processadas))->click();
  EXPECT_FALSE(processadas.Consultar());
  EXPECT_EQ(UltimoCodigo(), "ZU0087");
  EXPECT_EQ(importacoes, 1);
}

TEST_F(ConsultaGuiasTotalTest, TwoGuidesMarkedKeepTheGuideTab) {
  AbrirCenario();
  auto c = Consulta();
  c->SelecionarTodas()->click();
  EXPECT_EQ(c->GradeGuias()->Marcadas().size(), 2u);
  c->Abas()->setCurrentIndex(1);
  EXPECT_EQ(c->Abas()->currentIndex(), 0);
  EXPECT_EQ(UltimoCodigo(), "ZU0229");
}

TEST_F(ConsultaGuiasTotalTest, TheWorkerTabShowsTheMarkedGuidesWorkers) {
  AbrirCenario();
  auto c = Consulta();
  c->GradeGuias()->MarcarSomente(1);  // the open guide
  c->Abas()->setCurrentIndex(1);
  ASSERT_EQ(c->Abas()->currentIndex(), 1);
  EXPECT_EQ(c->GuiaCarregada(), CenarioGuias::GuiaAberta);
  ASSERT_EQ(c->GradeTrabalhadores()->Quantidade(), 2);
  EXPECT_EQ(c->GradeTrabalhadores()->Linha(0).textos[1], "ANA LIMA");
  EXPECT_EQ(c->GradeTrabalhadores()->Linha(0).textos[4], "100,05");
  EXPECT_FALSE(c->BotaoExcluir()->isEnabled());
  c->Abas()->setCurrentIndex(0);
  EXPECT_TRUE(c->BotaoExcluir()->isEnabled());
}

TEST_F(ConsultaGuiasTotalTest, APisInTwoGuidesIsResolvedThroughTheSingleChoice) {
  AbrirCenario();
  auto c = Consulta();
  c->DefinirPedidoChave([](TipoChaveConsulta tipo) -> std::optional<std::string> {
    EXPECT_EQ(tipo, TipoChaveConsulta::Empresa);
    return "PIS/PASEP-" + std::to_string(teste::PisA);
  });
  QString titulo;
  teste::QuandoModal([&](QWidget* w) {
    auto* s = dynamic_cast<TfrmSelecaoConsultaGuias*>(w);
    ASSERT_NE(s, nullptr);
    titulo = s->windowTitle();
    EXPECT_FALSE(s->Abas()->isTabVisible(1));
    s->GradeGuias()->MarcarSomente(1);
    s->BotaoImprimir()->click();  // "&Selecionar"
  });
  c->Localizar();
  EXPECT_EQ(titulo, "Seleção de Consulta de Guias");
  EXPECT_EQ(c->Abas()->currentIndex(), 1);
  EXPECT_EQ(c->GuiaCarregada(), CenarioGuias::GuiaAberta);
  const auto marcados = c->GradeTrabalhadores()->Marcadas();
  ASSERT_EQ(marcados.size(), 1u);
  EXPECT_EQ(c->GradeTrabalhadores()->Linha(marcados[0]).textos[1], "ANA LIMA");
}

TEST_F(ConsultaGuiasTotalTest, DeletingEveryGuideEmptiesAndDisablesTheWindow) {
  AbrirCenario();
  auto c = Consulta();
  c->SelecionarTodas()->click();
  mensageiro.Responder(ui::ResultadoSim);
  c->BotaoExcluir()->click();
  EXPECT_EQ(UltimoCodigo(), "ZU0430");
  EXPECT_EQ(c->GradeGuias()->Quantidade(), 0);
  EXPECT_FALSE(c->SelecionarTodas()->isChecked());
  EXPECT_FALSE(c->BotaoExcluir()->isEnabled());
  EXPECT_FALSE(c->BotaoImprimir()->isEnabled());
  EXPECT_FALSE(c->Abas()->isEnabled());
}

TEST_F(ConsultaGuiasTotalTest, PrintingGivesAPagePerMarkedGuideOrWorker) {
  AbrirCenario();
  auto c = Consulta();
  auto paginas = [&] {
    int n = -1;
    teste::QuandoModal([&](QWidget* w) {
      auto* p = dynamic_cast<TQReportPreview*>(w);
      ASSERT_NE(p, nullptr);
      n = p->Paginas();
      p->reject();
    });
    EXPECT_TRUE(c->Imprimir());
    return n;
  };
  c->SelecionarTodas()->click();
  EXPECT_EQ(paginas(), 2);  // one employer guide each

  c->GradeGuias()->MarcarSomente(1);
  ASSERT_TRUE(c->MostrarTrabalhadores());
  c->GradeTrabalhadores()->MarcarSomente(1);
  EXPECT_EQ(paginas(), 1);  // the marked worker's receipt
  c->SelecionarTodos()->click();
  EXPECT_EQ(paginas(), 2);
}

TEST_F(ConsultaGuiasTotalTest, TheStateColumnDrawsTheGuidesIconWithItsHint) {
  AbrirCenario();
  auto c = Consulta();
  const struct {
    const char* codigo;
    TDesenhos::Situacao icone;
    const char* dica;
  } casos[] = {{CenarioGuias::GuiaProcessada, TDesenhos::Situacao::GuiaProcessada, "Guia Processada"},
               {CenarioGuias::GuiaAberta, TDesenhos::Situacao::GuiaValidada, "Guia Validada"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.dica);
    const int linha = LinhaGuia(*c, caso.codigo);
    ASSERT_GE(linha, 0);
    const QModelIndex celula = c->GradeGuias()->Modelo().index(linha, 1);
    EXPECT_FALSE(celula.data(Qt::DisplayRole).isValid());
    EXPECT_EQ(celula.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              TDesenhos::IconeSituacao(caso.icone).cacheKey());
    EXPECT_EQ(celula.data(Qt::ToolTipRole).toString(), caso.dica);
  }
}

// "Razão Social" 260, 244 from 15 guides on; "Nome" 240, 224 from 10 workers
// on; both set again by every fill.
TEST_F(ConsultaGuiasTotalTest, TheNameColumnsNarrowWithTheRowCountAtEveryFill) {
  AbrirProgramaCom([](teste::TBancoTeste& db) {
    CenarioGuias().Inserir(db);
    // 13 more processed guides (15 listed); the first with 9 workers, the second with 10.
    for (int i = 0; i < 13; ++i)
      CenarioGuias::InserirGuia(db, CodigoExtra(i), CenarioGuias::ArqReconhecido, 11000000000100 + i,
                                "EMPRESA " + std::to_string(i), 10, true);
    for (int guia = 0; guia < 2; ++guia)
      for (int t = 0; t < 9 + guia; ++t)
        CenarioGuias::InserirTrabalhadorGuia(
            db, CodigoExtra(guia),
            teste::Chave(11000000000100 + guia, 30000000000 + t, 1, datas::CodificarData(2015, 1, 5)),
            "TRABALHADOR " + std::to_string(t), 1, 0);
  });
  auto c = Consulta();
  const int razao = 3, nome = 2;  // grid columns
  EXPECT_EQ(c->GradeGuias()->Quantidade(), 15);
  EXPECT_EQ(c->GradeGuias()->columnWidth(razao), 244);
  Executar("DELETE FROM ZQMTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '" + CodigoExtra(12) + "'");
  EXPECT_EQ(c->Carregar(), 14);
  EXPECT_EQ(c->GradeGuias()->columnWidth(razao), 260);

  const struct {
    int guia;
    int trabalhadores;
    int largura;
  } casos[] = {{0, 9, 240}, {1, 10, 224}, {0, 9, 240}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.trabalhadores);
    c->MostrarGuias();
    c->GradeGuias()->MarcarSomente(LinhaGuia(*c, CodigoExtra(caso.guia)));
    ASSERT_TRUE(c->MostrarTrabalhadores());
    EXPECT_EQ(c->GradeTrabalhadores()->Quantidade(), caso.trabalhadores);
    EXPECT_EQ(c->GradeTrabalhadores()->columnWidth(nome), caso.largura);
  }
}

TEST_F(ConsultaGuiasTotalTest, PrintingFollowsTheClickedHeaderAndItsDirection) {
  AbrirCenario();
  // An acknowledged guide of a company listed first by inscription, last by
  // name descending.
  Executar(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
      "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, VR_TOTAL_RECOLHIDO) VALUES "
      "('858400000043123456789010999999999997000000000043', '" +
      std::string(CenarioGuias::ArqReconhecido) + "', 1, 191, 'ALFA INDUSTRIA', '2024-03-15', 10)");
  auto c = Consulta();
  const auto pdf = teste::PastaTeste(teste::NomeTesteAtual()) / "impressao.pdf";
  c->SelecionarTodas()->click();
  std::string texto = teste::TextoDaPrevia([&] { c->Imprimir(); }, pdf);
  ASSERT_NE(texto.find("ALFA INDUSTRIA"), std::string::npos) << texto;
  EXPECT_LT(texto.find("ALFA INDUSTRIA"), texto.find("BETA COMERCIO"));  // by inscription
  // "Razão Social", then the other way.
  teste::ClicarCabecalho(*c->GradeGuias(), 2);
  teste::ClicarCabecalho(*c->GradeGuias(), 2);
  texto = teste::TextoDaPrevia([&] { c->Imprimir(); }, pdf);
  EXPECT_LT(texto.find("BETA COMERCIO"), texto.find("ALFA INDUSTRIA"));

  // The receipts of the guide with two workers: by PIS, then by name both ways.
  for (int i = 0; i < c->GradeGuias()->Quantidade(); ++i)
    if (c->Guia(i).CodigoBarras == CenarioGuias::GuiaAberta) c->GradeGuias()->MarcarSomente(i);
  ASSERT_TRUE(c->MostrarTrabalhadores());
  c->SelecionarTodos()->click();
  texto = teste::TextoDaPrevia([&] { c->Imprimir(); }, pdf);
  ASSERT_NE(texto.find("ANA LIMA"), std::string::npos) << texto;
  EXPECT_LT(texto.find("BRUNO COSTA"), texto.find("ANA LIMA"));  // by PIS
  // "Nome", then the other way.
  teste::ClicarCabecalho(*c->GradeTrabalhadores(), 1);
  texto = teste::TextoDaPrevia([&] { c->Imprimir(); }, pdf);
  EXPECT_LT(texto.find("ANA LIMA"), texto.find("BRUNO COSTA"));
  teste::ClicarCabecalho(*c->GradeTrabalhadores(), 1);
  texto = teste::TextoDaPrevia([&] { c->Imprimir(); }, pdf);
  EXPECT_LT(texto.find("BRUNO COSTA"), texto.find("ANA LIMA"));
}
