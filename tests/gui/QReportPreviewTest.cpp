// The report preview on the offscreen platform: the page counter and the
// status text of a 15-page listing, the typed zoom kept within its range and the
// steps of the zoom list, printing to a PDF-mode printer (a finished range print
// keeps the preview, Cancelar closes it), the print dialog's page choices, and
// the error box without a printer.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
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
  // Fixed issue data keep the header text the same on every run.
  TEmissao emissao{datas::CodificarData(2024, 3, 5), "3.3.14"};
  TRelatorio r = TRelPadrao::Montar("LISTAGEM DE TESTE", emissao);
  // Each band is 5 high, so this gives the number of lines that fit in one page body.
  const int porPagina = static_cast<int>(r.AlturaCorpo() / 5);
  // Fourteen full pages plus one line that spills onto a fifteenth. If the body held 50 lines,
  // that would be 701 bands and 15 pages.
  for (int i = 0; i < porPagina * 14 + 1; ++i) {
    TBanda& b = r.bandas.emplace_back(5);
    b.Texto(0, 0, 100, 5, "LINHA " + std::to_string(i));
  }
  return r;
}

class QReportPreviewTest : public teste::TesteJanelas {};

// Selecting all first makes the typed text replace the current zoom instead of adding to it;
// Return applies it.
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
  // The page number and the total are padded to three digits.
  EXPECT_EQ(TElementoRelatorio::TextoPagina("PAG: ", preview.PaginaAtual(), preview.Paginas()), "PAG: 001/015");
  // Out-of-range pages are clamped: 99 goes to 15 and 0 goes to 1.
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
  // A value below the range is raised to the minimum of 10.
  Digitar(lista, "5");
  EXPECT_EQ(preview.Zoom(), 10);
  // An empty text keeps the zoom.
  lista->lineEdit()->clear();
  QTest::keyClick(lista->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(preview.Zoom(), 10);
}

// Each step moves to the next value in the zoom list in the chosen direction. It stays put at
// either end, and a value not in the list, such as 85, moves to the next list value above it.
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
  // Prints pages 2 to 3. A completed print leaves the preview open and writes the file.
  EXPECT_TRUE(preview.Imprimir(impressora, 2, 3, 2));
  EXPECT_TRUE(preview.isVisible());
  EXPECT_TRUE(std::filesystem::exists(pasta / "faixa.pdf"));

  impressora.setOutputFileName(QString::fromStdString((pasta / "cancelada.pdf").string()));
  // A zero-delay timer fires once the print's progress dialog lets events run, so the cancel lands
  // in the middle of printing all 15 pages.
  QTimer::singleShot(0, &preview, [&] {
    auto* progresso = preview.findChild<QProgressDialog*>();
    // ASSERT inside the lambda only leaves the lambda; the print then runs uncancelled and the
    // checks below fail.
    ASSERT_NE(progresso, nullptr);
    EXPECT_EQ(progresso->maximum(), 15);
    progresso->cancel();
  });
  // A cancelled print returns false and closes the preview.
  EXPECT_FALSE(preview.Imprimir(impressora, 1, 15, 1));
  EXPECT_FALSE(preview.isVisible());
}

TEST_F(QReportPreviewTest, WithoutAPrinterAnErrorBoxIsShownAndThePreviewStays) {
  // The check needs a machine with no printer at all, so it is skipped elsewhere.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  TQReportPreview preview(Listagem15());
  preview.show();
  preview.ImprimirDireto();
  EXPECT_TRUE(preview.isVisible());
  // The box is collected by the fixture's messenger, so no real dialog blocks the run.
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
  // Page 7 is the page on screen for the current-page and selection cases.
  preview.IrPara(7);
  int n = 0;
  for (const auto& c : casos) {
    const auto pdf = pasta / ("escolha" + std::to_string(++n) + ".pdf");
    QPrinter impressora;
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(preview.ImprimirEscolha(impressora, c.faixa, c.de, c.ate, 1)) << n;
    // `-layout` keeps each page's text together, and `-` sends the text to standard output.
    const auto texto = teste::RodarComando("pdftotext -layout '" + pdf.string() + "' -").saida;
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\f'), static_cast<long>(c.paginas.size())) << n;
    size_t desde = 0;
    for (const auto& pagina : c.paginas) {
      if (pagina.empty()) continue;
      // The search goes on from the last match, so the pages must appear in the expected order.
      desde = texto.find(pagina, desde);
      EXPECT_NE(desde, std::string::npos) << n << ": " << pagina;
    }
  }
  // Printing any choice leaves the page on screen unchanged.
  EXPECT_EQ(preview.PaginaAtual(), 7);
}

TEST_F(QReportPreviewTest, TheZoomShortcutsReadCtrlPlusAndCtrlMinusAndWorkFromBothKeyboards) {
  TQReportPreview preview(Listagem15());
  auto* mais = preview.findChild<QAction*>("mnuMaisZoom");
  auto* menos = preview.findChild<QAction*>("mnuMenosZoom");
  ASSERT_NE(mais, nullptr);
  ASSERT_NE(menos, nullptr);
  EXPECT_EQ(mais->shortcut().toString(QKeySequence::NativeText), "Ctrl++");
  EXPECT_EQ(menos->shortcut().toString(QKeySequence::NativeText), "Ctrl+-");
  preview.show();
  // Shortcuts reach the actions only when the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  const struct {
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    int zoom;
  } casos[] = {
      {Qt::Key_Plus, Qt::ControlModifier, 200},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 300},
      {Qt::Key_Minus, Qt::ControlModifier, 200},
      {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 100},
  };
  for (const auto& c : casos) {
    QTest::keyClick(&preview, c.tecla, c.modificadores);
    EXPECT_EQ(preview.Zoom(), c.zoom) << c.tecla << " " << c.modificadores.toInt();
  }
}

TEST_F(QReportPreviewTest, CtrlRClosesThePreviewWhateverHasTheFocus) {
  // The loop builds a fresh preview for each focus target, because Ctrl+R closes it.
  for (const char* foco : {"ListaZoom", "RolagemPagina", "BarraPreview"}) {
    TQReportPreview preview(Listagem15());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    QWidget* alvo = preview.findChild<QWidget*>(foco);
    ASSERT_NE(alvo, nullptr) << foco;
    // The combo box's line edit is what takes the keys, so the focus goes there.
    if (auto* lista = qobject_cast<QComboBox*>(alvo)) alvo = lista->lineEdit();
    alvo->setFocus();
    QTest::keyClick(alvo, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(preview.isVisible()) << foco;
    EXPECT_EQ(preview.result(), QDialog::Rejected) << foco;
  }
}

TEST_F(QReportPreviewTest, TypingOrChoosingAZoomKeepsThePageOnScreen) {
  TQReportPreview preview(Listagem15());
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  preview.IrPara(7);
  QComboBox* lista = preview.ListaZoom();
  // The zoom is typed with and without the percent sign.
  for (const char* zoom : {"250", "40%", "100"}) {
    Digitar(lista, zoom);
    EXPECT_EQ(preview.PaginaAtual(), 7) << zoom;
    EXPECT_EQ(preview.TextoStatus(), "Página 7 de 15") << zoom;
  }
  lista->setCurrentIndex(0);
  // setCurrentIndex alone does not emit activated, so the signal a user's choice would send is
  // emitted by hand.
  emit lista->activated(0);
  EXPECT_EQ(preview.Zoom(), TQReportPreview::ValoresZoom().front());
  EXPECT_EQ(preview.PaginaAtual(), 7);
}

// Visualizar opens the preview maximised; by itself it opens as wide as its
// toolbar wants (within the screen), and at 1366×768 every toolbar button shows,
// none left behind the toolbar's extension arrow.
TEST_F(QReportPreviewTest, OpensMaximisedOrWideEnoughForEveryToolbarButton) {
  bool maximizada = false;
  teste::QuandoModal([&](QWidget* w) {
    // The hook sees the window while Visualizar runs it, then rejects it so that Visualizar
    // returns.
    maximizada = w->isMaximized() || (w->windowState() & Qt::WindowMaximized);
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
  TQReportPreview::Visualizar(Listagem15());
  EXPECT_TRUE(maximizada);

  TQReportPreview preview(Listagem15());
  auto* barra = preview.findChild<QToolBar*>("BarraPreview");
  ASSERT_NE(barra, nullptr);
  const int tela = preview.screen()->availableGeometry().width();
  // The width is the toolbar's wish, at least 800 and at most the screen. A hint of 1100 on a
  // 1024-wide screen gives 1024.
  EXPECT_EQ(preview.width(), std::min(std::max(barra->sizeHint().width(), 800), tela));
  preview.resize(1366, 768);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  for (QAction* a : barra->actions()) {
    if (a->isSeparator()) continue;
    QWidget* w = barra->widgetForAction(a);
    ASSERT_NE(w, nullptr) << a->text().toStdString();
    EXPECT_TRUE(w->isVisible()) << a->text().toStdString();
    // A button past the toolbar's right edge would be one hidden behind the extension arrow.
    EXPECT_LE(w->geometry().right(), barra->contentsRect().right()) << a->text().toStdString();
  }
}

namespace {
// This fixture supplies the scripted file choice (`escolha`), the messenger and the test folder
// `pasta`.
class QReportPreviewExportacaoTest : public teste::TesteEscolhaArquivo {};
}  // namespace

// "Exportar para PDF" proposes the user's documents, then the last folder a PDF
// went to; a written PDF is named with its full path and its folder opens only
// on Sim.
TEST_F(QReportPreviewExportacaoTest, AnExportedPdfIsNamedAndItsFolderOpensOnRequest) {
  // Clears the remembered PDF folder, so the first proposal is the documents folder.
  TPastasArquivos::LembrarPdf({});  // no PDF exported yet in this run
  TQReportPreview preview(Listagem15());
  std::vector<std::filesystem::path> abertas;
  // Replaced so that opening the folder only records the path.
  preview.AbrirPasta = [&](const std::filesystem::path& p) { abertas.push_back(p); };
  std::filesystem::create_directories(pasta / "pdfs");
  const auto destino = pasta / "pdfs" / "listagem.pdf";

  escolha.Responder(destino);
  // Answering Não keeps the folder closed.
  mensageiro.Responder(ui::ResultadoNao);
  preview.ExportarPdf();
  ASSERT_TRUE(std::filesystem::exists(destino));
  ASSERT_EQ(escolha.Pedidos().size(), 1u);
  EXPECT_EQ(escolha.Pedidos()[0].pasta, TPastasArquivos::Documentos());
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto,
            "Relatório exportado para:\n" + destino.string() + "\n\nDeseja abrir a pasta do arquivo?");
  // Não is the default button, so a careless Enter opens nothing.
  EXPECT_EQ(mensageiro.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_TRUE(abertas.empty());

  escolha.Responder(pasta / "pdfs" / "outra.pdf");
  mensageiro.Responder(ui::ResultadoSim);
  preview.ExportarPdf();
  ASSERT_EQ(escolha.Pedidos().size(), 2u);
  // The second export proposes the folder of the first PDF.
  EXPECT_EQ(escolha.Pedidos()[1].pasta, pasta / "pdfs");
  EXPECT_EQ(abertas, std::vector<std::filesystem::path>{pasta / "pdfs"});

  // Cancelled: nothing written, nothing said.
  escolha.Cancelar();
  preview.ExportarPdf();
  EXPECT_EQ(mensageiro.Mensagens().size(), 2u);
}
