// The main window's consultation commands: Exibir › Arquivos Gerados with no
// generated file ("AE0310", nothing opened), and Relatórios › Guias › Por
// Guias down to a guide delete whose link reset the company tree shows, and
// Por Protocolo storing a receipt and opening its file's guides for payment.
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "ConsultaGuiasTotal.h"
#include "GradeMarcacao.h"
#include "JanelaPrincipalTeste.h"
#include "LocalizaEmpresa.h"
#include "SelecaoGuias.h"
#include "app/Global.h"
#include "support/CmsTeste.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "tree/Arvore.h"

using namespace tuvo;
using namespace tuvo::gui;

namespace {

// The generated-files control takes the file-choice port the program sets.
class AberturaConsultasTest : public teste::TesteJanelaPrincipal {
 protected:
  // Installs the scripted port in place of the program's global file-choice port after the base
  // setup. TearDown puts the previous pointer back before the base TearDown runs.
  void SetUp() override {
    teste::TesteJanelaPrincipal::SetUp();
    anterior_ = global::EscolhaArquivo;
    global::EscolhaArquivo = &escolha_;
  }
  void TearDown() override {
    global::EscolhaArquivo = anterior_;
    teste::TesteJanelaPrincipal::TearDown();
  }

  // These tests queue no answers, so any file choice the window asks for ends cancelled; Pedidos
  // records what was asked.
  teste::TEscolhaArquivoRoteiro escolha_;

 private:
  ui::IEscolhaArquivo* anterior_ = nullptr;
};

// Its values repeat the inscription, PIS, category and admission date used by the guide rows of
// the delete test, which is how that test finds the affected node in the tree.
const TChaveVinculo kPedro{1, 60701190000104, 12055667788, 1, datas::CodificarData(2018, 8, 8)};

}  // namespace

// The command must be enabled even though no generated file exists; running it reports AE0310
// through the test messenger.
TEST_F(AberturaConsultasTest, NoGeneratedFileShowsAE0310AndOpensNothing) {
  ASSERT_TRUE(janela->Acao(Comando::ArquivosGerados)->isEnabled());
  janela->ExecutarComando(Comando::ArquivosGerados);
  EXPECT_EQ(UltimoCodigo(), "AE0310");
}

TEST_F(AberturaConsultasTest, DeletingAGuideFromTheMenuReturnsItsLinkToClosedInTheTree) {
  // The totalling guide and the individual guide share the barcode '8581', which ties the guide to
  // the worker's link.
  Executar(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, "
      "DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES ('8581', 1, 60701190000104, "
      "'OFICINA SAO JORGE ME', '2024-03-10', '2024-03-11', '2024-03-12', 10.00)");
  Executar(
      "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
      "NO_EMPREGADO) VALUES ('8581', 12055667788, '2018-08-08', 1, 'PEDRO HENRIQUE ALVES')");
  TArvore& modelo = TfrmPrincipal::Modelo();
  // The tree shows the link in movement state 3 before the delete; after the delete it must read
  // 2.
  ASSERT_EQ(modelo.Registro(modelo.NoVinculo(kPedro))->EstadoMovimento, 3);

  int listadas = -1;
  // QuandoModal callbacks nest. The outer one drives the filter dialog, and it registers the inner
  // one before Consultar, so the inner one runs inside the consultation's modal loop. The scripted
  // Sim is queued before Excluir so that the confirmation question gets answered.
  teste::QuandoModal([&](QWidget* w) {
    auto* filtro = dynamic_cast<TfrmSelecaoGuias*>(w);
    ASSERT_NE(filtro, nullptr);
    teste::QuandoModal([&](QWidget* c) {
      auto* consulta = dynamic_cast<TfrmConsultaGuiasTotal*>(c);
      ASSERT_NE(consulta, nullptr);
      listadas = consulta->GradeGuias()->Quantidade();
      mensageiro.Responder(ui::ResultadoSim);
      consulta->Excluir();
      consulta->reject();
    });
    filtro->Consultar();
    filtro->reject();
  });
  // ExecutarComando returns only after the modal loops end, and the callbacks above run inside
  // those loops, so the checks below see the values they recorded.
  janela->ExecutarComando(Comando::GuiasPorGuias);
  EXPECT_EQ(listadas, 1);
  EXPECT_EQ(modelo.Registro(modelo.NoVinculo(kPedro))->EstadoMovimento, 2);
}

// Right after a closing, Por Guias finds nothing because the file waits for
// the bank's protocol: ZU0540 offers the import, and Sim closes the filter and
// asks for the receipt.
TEST_F(AberturaConsultasTest, AnEmptyConsultationAfterAClosingLeadsToTheProtocolImport) {
  // The guide is tied to this file row through NU_IDENTIFICADOR_ARQUIVO, and unlike the other
  // tests it has no DT_QUITACAO or DT_PROCESSAMENTO.
  Executar(
      "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO) VALUES "
      "('202403011030150001234567890001', 3, 'GuiaTUVO.ZUT', '2024-03-01 10:30:15')");
  Executar(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
      "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, VR_TOTAL_RECOLHIDO) VALUES ('8581', "
      "'202403011030150001234567890001', 1, 60701190000104, 'OFICINA SAO JORGE ME', '2024-03-10', 10.00)");
  bool fechado = false;
  teste::QuandoModal([&](QWidget* w) {
    auto* filtro = dynamic_cast<TfrmSelecaoGuias*>(w);
    ASSERT_NE(filtro, nullptr);
    // Sim is queued before Consultar so it answers the ZU0540 question that Consultar raises.
    mensageiro.Responder(ui::ResultadoSim);
    filtro->Consultar();
    // If Consultar left the filter open, it is rejected here so the modal loop still ends and the
    // assertion reports the failure.
    fechado = !filtro->isVisible();
    if (!fechado) filtro->reject();
  });
  janela->ExecutarComando(Comando::GuiasPorGuias);
  EXPECT_EQ(Codigos(), std::vector<std::string>{"ZU0540"});
  EXPECT_TRUE(fechado);
  ASSERT_EQ(escolha_.Pedidos().size(), 1u);  // the receipt asked for (and cancelled)
  EXPECT_EQ(escolha_.Pedidos()[0].titulo, "Selecione o arquivo de Protocolo");
}

// The consultation's "&Localizar" asks through the company key dialog on the
// guide tab; closing the dialog leaves the consultation as it was.
TEST_F(AberturaConsultasTest, LocalizarInTheGuideConsultationAsksTheCompanyKeyDialog) {
  Executar(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, "
      "DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES ('8581', 1, 60701190000104, "
      "'OFICINA SAO JORGE ME', '2024-03-10', '2024-03-11', '2024-03-12', 10.00)");
  // The starting values differ from the expected ones, so a callback that never ran makes the
  // checks fail.
  bool habilitado = false;
  int modo = 0;
  int listadas = -1;
  teste::QuandoModal([&](QWidget* w) {
    auto* filtro = dynamic_cast<TfrmSelecaoGuias*>(w);
    ASSERT_NE(filtro, nullptr);
    teste::QuandoModal([&](QWidget* c) {
      auto* consulta = dynamic_cast<TfrmConsultaGuiasTotal*>(c);
      ASSERT_NE(consulta, nullptr);
      habilitado = consulta->BotaoLocalizar()->isEnabled();
      // A third nesting level: Modo is read only when the dialog is the company-key one, but any
      // dialog is rejected so that Localizar always returns.
      teste::QuandoModal([&](QWidget* d) {
        if (auto* chave = dynamic_cast<TfrmLocalizaEmpresa*>(d)) modo = chave->Modo();
        if (auto* dialogo = qobject_cast<QDialog*>(d)) dialogo->reject();
      });
      consulta->Localizar();
      listadas = consulta->GradeGuias()->Quantidade();
      consulta->reject();
    });
    filtro->Consultar();
    filtro->reject();
  });
  janela->ExecutarComando(Comando::GuiasPorGuias);
  EXPECT_TRUE(habilitado);
  EXPECT_EQ(modo, 3);
  EXPECT_EQ(listadas, 1);
}

namespace {

// The file identifier written into the receipt's content_id and stored on the guide, so the
// receipt and the guide point to the same file.
const std::string kArquivo = "202403011030150001234567890123";

class ProtocoloConsultaTest : public teste::TesteJanelaPrincipal {
 protected:
  void SetUp() override {
    teste::TesteJanelaPrincipal::SetUp();
    // Points the global port at this fixture's script; only PastaCertificados is cleared in this
    // class's TearDown.
    global::EscolhaArquivo = &escolha;
    Executar("INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO) VALUES ('" + kArquivo + "', 3)");
    Executar(
        "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
        "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, VR_TOTAL_RECOLHIDO) VALUES ('8582', '" +
        kArquivo + "', 1, 60701190000104, 'OFICINA SAO JORGE ME', '2024-03-10', 10.00)");
    // The bank's authority trusted through the configured folder.
    global::PastaCertificados = pasta / "confianca";
    std::filesystem::create_directories(global::PastaCertificados);
    // Writes the authority certificate into the trusted folder. The bank identity below is issued
    // by this authority, so a receipt signed by the bank can chain to it.
    ac.GravarCertificado(global::PastaCertificados / "ac.pem");
  }
  void TearDown() override {
    global::PastaCertificados.clear();
    teste::TesteJanelaPrincipal::TearDown();
  }
  // Writes a receipt whose footer carries the given signature text, with content_id set to
  // kArquivo and fixed protocol and date values.
  std::filesystem::path Recibo(const std::string& assinatura) {
    const std::filesystem::path arquivo = pasta / "recibo.xml";
    std::ofstream f(arquivo, std::ios::binary);
    f << "<receipt><footer><signature>" << assinatura << "</signature><content_id>" << kArquivo
      << "</content_id><protocol_id>PRT77</protocol_id><protocol_date>05/03/2024</protocol_date></footer></receipt>";
    return arquivo;
  }

  teste::TEscolhaArquivoRoteiro escolha;
  // Members are initialised in declaration order, so agora exists before ac and ac before banco,
  // which needs it. Both identities are valid from a day before now to a day after.
  const time_t agora = time(nullptr);
  teste::TIdentidadeTeste ac = teste::TIdentidadeTeste::Autoridade("AC Teste", agora - 86400, agora + 86400);
  teste::TIdentidadeTeste banco = teste::TIdentidadeTeste::Assinante("Banco Teste", ac, agora - 86400, agora + 86400);
};

}  // namespace

TEST_F(ProtocoloConsultaTest, AStoredReceiptOpensTheGuidesForPaymentOfItsFile) {
  // The signed content is built from the same identifier, protocol and date that Recibo writes
  // into the footer.
  escolha.Responder(Recibo(teste::AssinarCms(teste::ConteudoRecibo(kArquivo, "PRT77", "05/03/2024"), banco)));
  int listadas = -1;
  bool trabalhadores = false;
  teste::QuandoModal([&](QWidget* w) {
    auto* consulta = dynamic_cast<TfrmConsultaGuiasTotal*>(w);
    ASSERT_NE(consulta, nullptr);
    listadas = consulta->GradeGuias()->Quantidade();
    // Tab 1 being visible is taken as the sign that the workers' tab is shown for this file's
    // guides.
    trabalhadores = consulta->Abas()->isTabVisible(1);
    consulta->reject();
  });
  janela->ExecutarComando(Comando::GuiasPorProtocolo);
  EXPECT_EQ(listadas, 1);
  EXPECT_TRUE(trabalhadores);
  EXPECT_EQ(escolha.Pedidos().at(0).titulo, "Selecione o arquivo de Protocolo");
}

TEST_F(ProtocoloConsultaTest, ARefusedReceiptIsShownWithItsCode) {
  std::filesystem::path arquivo = pasta / "recibo.xml";
  // A receipt with no footer and no signature; the command must report FE0385.
  std::ofstream(arquivo) << "<receipt/>";
  escolha.Responder(arquivo);
  janela->ExecutarComando(Comando::GuiasPorProtocolo);
  EXPECT_EQ(UltimoCodigo(), "FE0385");
}
