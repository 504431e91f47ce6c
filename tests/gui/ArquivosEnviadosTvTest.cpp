// The generated-files control over the guide scenario: no file ("AE0310"), a
// resend request without worker tab or protocol box, a rescission file whose
// lines were never stored ("AE0306"), a PIS found in two files through
// "Seleção de Arquivo", and deleting every file disabling the buttons.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "AmbienteJanelas.h"
#include "ArquivosEnviadosTv.h"
#include "GradeMarcacao.h"
#include "ImpressaoConsulta.h"
#include "SelecaoArqEnvio.h"
#include "app/Global.h"
#include "core/flows/CenarioGuias.h"
#include "support/EscolhaArquivoRoteiro.h"

using namespace tuvo;
using namespace tuvo::gui;
using C = teste::TCenarioGuias;

namespace {

class ArquivosEnviadosTvTest : public teste::TesteJanelas {
 protected:
  void AbrirCenario() {
    AbrirProgramaCom([](teste::TBancoTeste& db) { C().Inserir(db); });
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
  Marcar(*c, C::ArqReenvio);
  EXPECT_FALSE(c->BotaoSalvar()->isVisible());
  c->Abas()->setCurrentIndex(1);
  ASSERT_EQ(c->Abas()->currentIndex(), 1);
  EXPECT_FALSE(c->AbasDetalhe()->isTabVisible(1));
  EXPECT_FALSE(c->Protocolo()->isVisible());
  EXPECT_FALSE(c->BotaoExcluir()->isVisible());

  // A rescission file shows both, and its workers with the employer in the box.
  c->Abas()->setCurrentIndex(0);
  Marcar(*c, C::ArqReconhecido);
  EXPECT_TRUE(c->BotaoSalvar()->isVisible());
  ASSERT_TRUE(c->AbrirDetalhes());
  EXPECT_TRUE(c->AbasDetalhe()->isTabVisible(1));
  EXPECT_EQ(c->Protocolo()->text().toStdString(), C::Protocolo);
  EXPECT_EQ(c->DataRecolhimento()->text(), "15/03/2024");
  c->AbasDetalhe()->setCurrentIndex(1);
  EXPECT_EQ(c->GradeTrabalhadores()->Quantidade(), 2);
  EXPECT_EQ(c->RotuloProtocolo()->text(), "Empresa:");
  EXPECT_EQ(c->Protocolo()->text(), "98.765.432/0001-98 - BETA COMERCIO");
}

TEST_F(ArquivosEnviadosTvTest, SavingAFileWithoutStoredLinesShowsAE0306) {
  AbrirCenario();
  auto c = Controle();
  Marcar(*c, C::ArqSemProtocolo);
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
  EXPECT_EQ(c->ArquivoAtual()->Identificador, C::ArqSaldo);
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

TEST_F(ArquivosEnviadosTvTest, PrintingFollowsTheClickedHeadersOfBothLists) {
  AbrirProgramaCom([](teste::TBancoTeste& db) {
    C().Inserir(db);
    // A second employer of the acknowledged file: first by inscription, last by
    // name descending.
    C::InserirEnvio(db, C::ArqReconhecido, 191, "ALFA INDUSTRIA", 10, "");
  });
  auto c = Controle();
  const auto pdf = teste::PastaTeste(teste::NomeTesteAtual()) / "impressao.pdf";
  Marcar(*c, C::ArqReconhecido);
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
