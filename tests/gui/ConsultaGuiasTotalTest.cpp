// The guide consultation windows over the guide scenario: the filter dialog
// opening "Consulta de Guias" ("Todas Guias" without duplicates, "ZU0087" when
// nothing is listed), the worker tab refused with two guides marked
// ("ZU0229"), the workers of one guide, a PIS in two guides through
// "Seleção de Consulta de Guias", and the select-all delete.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "AmbienteJanelas.h"
#include "ConsultaGuiasTotal.h"
#include "GradeMarcacao.h"
#include "ImpressaoConsulta.h"
#include "QReportPreview.h"
#include "SelecaoConsultaGuias.h"
#include "SelecaoGuias.h"
#include "app/Global.h"
#include "core/flows/CenarioGuias.h"

using namespace tuvo;
using namespace tuvo::gui;
using C = teste::TCenarioGuias;

namespace {

class ConsultaGuiasTotalTest : public teste::TesteJanelas {
 protected:
  void AbrirCenario() {
    AbrirProgramaCom([](teste::TBancoTeste& db) { C().Inserir(db); });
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
};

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
  EXPECT_EQ(c->GuiaCarregada(), C::GuiaAberta);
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
  EXPECT_EQ(c->GuiaCarregada(), C::GuiaAberta);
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

TEST_F(ConsultaGuiasTotalTest, PrintingFollowsTheClickedHeaderAndItsDirection) {
  AbrirCenario();
  // An acknowledged guide of a company listed first by inscription, last by
  // name descending.
  Executar(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
      "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, VR_TOTAL_RECOLHIDO) VALUES "
      "('858400000043123456789010999999999997000000000043', '" +
      std::string(C::ArqReconhecido) + "', 1, 191, 'ALFA INDUSTRIA', '2024-03-15', 10)");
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
    if (c->Guia(i).CodigoBarras == C::GuiaAberta) c->GradeGuias()->MarcarSomente(i);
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
