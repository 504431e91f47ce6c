// The report preview on the offscreen platform: the page counter and the
// status text of a 15-page listing, the typed zoom kept within its range and the
// steps of the zoom list, printing to a PDF-mode printer (a finished range print
// keeps the preview, Cancelar closes it), the print dialog's page choices, and
// the error box without a printer.
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AmbienteJanelas.h"
#include "DocumentoRelatorio.h"
#include "PastasArquivos.h"
#include "QReportPreview.h"
#include "reports/RelPadrao.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

using namespace tuvo;
using namespace tuvo::gui;

namespace {

// A listing of 15 pages on the common frame.
TRelatorio Listagem15() {
  TEmissao emissao{datas::CodificarData(2024, 3, 5), "3.3.14"};
  TRelatorio r = TRelPadrao::Montar("LISTAGEM DE TESTE", emissao);
  const int porPagina = static_cast<int>(r.AlturaCorpo() / 5);
  for (int i = 0; i < porPagina * 14 + 1; ++i) {
    TBanda& b = r.bandas.emplace_back(5);
    b.Texto(0, 0, 100, 5, "LINHA " + std::to_string(i));
  }
  return r;
}

class QReportPreviewTest : public teste::TesteJanelas {};

void Digitar(QComboBox* lista, const QString& texto) {
  lista->lineEdit()->selectAll();
  QTest::keyClicks(lista->lineEdit(), texto);
  QTest::keyClick(lista->lineEdit(), Qt::Key_Return);
}

}  // namespace

TEST_F(QReportPreviewTest, AFifteenPageListingShowsItsCountOnTheFirstPage) {
  TQReportPreview preview(Listagem15());
  EXPECT_EQ(preview.Paginas(), 15);
  EXPECT_EQ(preview.TextoStatus(), "Página 1 de 15");
  EXPECT_EQ(TElementoRelatorio::TextoPagina("PAG: ", preview.PaginaAtual(), preview.Paginas()), "PAG: 001/015");
  preview.IrPara(99);
  EXPECT_EQ(preview.TextoStatus(), "Página 15 de 15");
  preview.IrPara(0);
  EXPECT_EQ(preview.PaginaAtual(), 1);
}

TEST_F(QReportPreviewTest, ATypedZoomIsAppliedWithinItsRange) {
  TQReportPreview preview(Listagem15());
  QComboBox* lista = preview.ListaZoom();
  Digitar(lista, "250");
  EXPECT_EQ(preview.Zoom(), 250);
  EXPECT_EQ(lista->currentText(), "250%");
  Digitar(lista, "5");
  EXPECT_EQ(preview.Zoom(), 10);
  // An empty text keeps the zoom.
  lista->lineEdit()->clear();
  QTest::keyClick(lista->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(preview.Zoom(), 10);
}

TEST_F(QReportPreviewTest, ZoomStepsFollowTheListAndStopAtItsEnds) {
  TQReportPreview preview(Listagem15());
  preview.AplicarZoom(150);
  preview.DefinirAumentar(false);
  preview.PassoZoom();
  EXPECT_EQ(preview.Zoom(), 100);
  preview.AplicarZoom(10);
  preview.PassoZoom();
  EXPECT_EQ(preview.Zoom(), 10);
  preview.DefinirAumentar(true);
  preview.AplicarZoom(500);
  preview.PassoZoom();
  EXPECT_EQ(preview.Zoom(), 500);
  preview.AplicarZoom(85);
  preview.PassoZoom();
  EXPECT_EQ(preview.Zoom(), 100);
}

TEST_F(QReportPreviewTest, AFinishedRangePrintKeepsThePreviewAndCancelarClosesIt) {
  const auto pasta = teste::PastaTeste(teste::NomeTesteAtual());
  TQReportPreview preview(Listagem15());
  preview.show();
  QPrinter impressora;
  impressora.setOutputFormat(QPrinter::PdfFormat);
  impressora.setOutputFileName(QString::fromStdString((pasta / "faixa.pdf").string()));
  EXPECT_TRUE(preview.Imprimir(impressora, 2, 3, 2));
  EXPECT_TRUE(preview.isVisible());
  EXPECT_TRUE(std::filesystem::exists(pasta / "faixa.pdf"));

  impressora.setOutputFileName(QString::fromStdString((pasta / "cancelada.pdf").string()));
  QTimer::singleShot(0, &preview, [&] {
    auto* progresso = preview.findChild<QProgressDialog*>();
    ASSERT_NE(progresso, nullptr);
    EXPECT_EQ(progresso->maximum(), 15);
    progresso->cancel();
  });
  EXPECT_FALSE(preview.Imprimir(impressora, 1, 15, 1));
  EXPECT_FALSE(preview.isVisible());
}

TEST_F(QReportPreviewTest, WithoutAPrinterAnErrorBoxIsShownAndThePreviewStays) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  TQReportPreview preview(Listagem15());
  preview.show();
  preview.ImprimirDireto();
  EXPECT_TRUE(preview.isVisible());
  ASSERT_EQ(mensageiro.Caixas().size(), 1u);
  EXPECT_EQ(mensageiro.Caixas()[0].texto,
            "Ocorreu um erro ao tentar imprimir. Verifique se existe impressora instalada!");
}

// The print dialog's answer: the current page and the selection print the page
// on screen alone, a range its pages, "all" every page. The PDF's text is read
// back by pdftotext, one form feed after each page.
TEST_F(QReportPreviewTest, TheDialogsCurrentPageAndSelectionPrintOnlyThePageOnScreen) {
  struct Caso {
    QAbstractPrintDialog::PrintRange faixa;
    int de, ate;
    std::vector<std::string> paginas;
  };
  const Caso casos[] = {
      {QAbstractPrintDialog::CurrentPage, 0, 0, {"PAG: 007/015"}},
      {QAbstractPrintDialog::Selection, 0, 0, {"PAG: 007/015"}},
      {QAbstractPrintDialog::PageRange, 2, 3, {"PAG: 002/015", "PAG: 003/015"}},
      {QAbstractPrintDialog::AllPages, 0, 0, std::vector<std::string>(15)},
  };
  const auto pasta = teste::PastaTeste(teste::NomeTesteAtual());
  TQReportPreview preview(Listagem15());
  preview.show();
  preview.IrPara(7);
  int n = 0;
  for (const auto& c : casos) {
    const auto pdf = pasta / ("escolha" + std::to_string(++n) + ".pdf");
    QPrinter impressora;
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(preview.ImprimirEscolha(impressora, c.faixa, c.de, c.ate, 1)) << n;
    const auto texto = teste::RodarComando("pdftotext -layout '" + pdf.string() + "' -").saida;
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\f'), static_cast<long>(c.paginas.size())) << n;
    size_t desde = 0;
    for (const auto& pagina : c.paginas) {
      if (pagina.empty()) continue;
      desde = texto.find(pagina, desde);
      EXPECT_NE(desde, std::string::npos) << n << ": " << pagina;
    }
  }
  EXPECT_EQ(preview.PaginaAtual(), 7);
}

namespace {
class QReportPreviewExportacaoTest : public teste::TesteEscolhaArquivo {};
}  // namespace

// "Exportar para PDF" proposes the user's documents, then the last folder a PDF
// went to; a written PDF is named with its full path and its folder opens only
// on Sim.
TEST_F(QReportPreviewExportacaoTest, AnExportedPdfIsNamedAndItsFolderOpensOnRequest) {
  TPastasArquivos::LembrarPdf({});  // no PDF exported yet in this run
  TQReportPreview preview(Listagem15());
  std::vector<std::filesystem::path> abertas;
  preview.AbrirPasta = [&](const std::filesystem::path& p) { abertas.push_back(p); };
  std::filesystem::create_directories(pasta / "pdfs");
  const auto destino = pasta / "pdfs" / "listagem.pdf";

  escolha.Responder(destino);
  mensageiro.Responder(ui::ResultadoNao);
  preview.ExportarPdf();
  ASSERT_TRUE(std::filesystem::exists(destino));
  ASSERT_EQ(escolha.Pedidos().size(), 1u);
  EXPECT_EQ(escolha.Pedidos()[0].pasta, TPastasArquivos::Documentos());
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto,
            "Relatório exportado para:\n" + destino.string() + "\n\nDeseja abrir a pasta do arquivo?");
  EXPECT_EQ(mensageiro.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_TRUE(abertas.empty());

  escolha.Responder(pasta / "pdfs" / "outra.pdf");
  mensageiro.Responder(ui::ResultadoSim);
  preview.ExportarPdf();
  ASSERT_EQ(escolha.Pedidos().size(), 2u);
  EXPECT_EQ(escolha.Pedidos()[1].pasta, pasta / "pdfs");
  EXPECT_EQ(abertas, std::vector<std::filesystem::path>{pasta / "pdfs"});

  // Cancelled: nothing written, nothing said.
  escolha.Cancelar();
  preview.ExportarPdf();
  EXPECT_EQ(mensageiro.Mensagens().size(), 2u);
}
