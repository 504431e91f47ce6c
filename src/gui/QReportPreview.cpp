/*
 * Report preview dialog. It owns a TDocumentoRelatorio built from the given TRelatorio and shows
 * one page at a time in a scroll area through TPaginaPreview, which renders that page into an
 * image at the screen's resolution scaled by the zoom. The page buttons, the zoom list, the zoom
 * menu items and clicks on the page all end in AplicarZoom or IrPara, which clamp their input,
 * redraw and refresh the "Página x de y" status. zoom_ and the 0-based pagina_ are the state they
 * share. Printing goes through Imprimir, with a cancellable progress dialog, and export goes
 * through a file choice and TSaidaPdf.
 */
#include "QReportPreview.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "CursorEspera.h"
#include "DocumentoRelatorio.h"
#include "EscolhaArquivoQt.h"
#include "PastasArquivos.h"
#include "SaidaPdf.h"
#include "app/Global.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {

// The single message shown for every printing failure.
const char* kErroImpressao = "Ocorreu um erro ao tentar imprimir. Verifique se existe impressora instalada!";

}  // namespace

// The page on screen, drawn into an image at the zoom's resolution; a click
// makes one zoom step.
class TPaginaPreview : public QWidget {
 public:
  // It keeps a reference to the preview, whose scroll area is its parent, so the preview outlives
  // it.
  TPaginaPreview(TQReportPreview& preview, QWidget* pai) : QWidget(pai), preview_(preview) {}

  // pagina is 0-based. Page sizes are divided by 25.4, that is, treated as millimetres: a width of
  // 210 at 96 dpi and 100 % gives about 793 pixels, and about 396 at 50 %.
  void Mostrar(int pagina, int zoom) {
    const double dpi = (screen() ? screen()->logicalDotsPerInch() : 96.0) * zoom / 100.0;
    const auto& rel = preview_.Documento().Relatorio();
    const QSize tamanho(static_cast<int>(rel.LarguraPagina() / 25.4 * dpi),
                        static_cast<int>(rel.AlturaPagina() / 25.4 * dpi));
    imagem_ = QImage(tamanho, QImage::Format_RGB32);
    // The resolution is stored as dots per metre (dpi / 0.0254), so painting code that reads the
    // image's resolution sees the same dpi.
    imagem_.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
    imagem_.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
    // The RGB32 image starts uninitialised, so it is filled with white before the page is drawn.
    imagem_.fill(Qt::white);
    QPainter p(&imagem_);
    preview_.Documento().DesenharPagina(p, pagina);
    p.end();
    // A fixed size lets the scroll area scroll over pages larger than the view.
    setFixedSize(tamanho);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, imagem_);
  }
  // A click makes one zoom step in the direction set by aumentar_.
  void mousePressEvent(QMouseEvent*) override { preview_.PassoZoom(); }

 private:
  TQReportPreview& preview_;
  QImage imagem_;
};

const std::vector<int>& TQReportPreview::ValoresZoom() {
  // Builds the list once: 10, 25, 40, 55, 70, 85, 100, 200, 300, 400, 500. It must stay ascending
  // for the binary searches in PassoZoom.
  static const std::vector<int> valores = [] {
    std::vector<int> v;
    for (int z = 10; z < 100; z += 15) v.push_back(z);
    for (int z = 100; z < 600; z += 100) v.push_back(z);
    return v;
  }();
  return valores;
}

TQReportPreview::TQReportPreview(TRelatorio relatorio, QWidget* pai, int zoomInicial, const TEnabledButtons& botoes)
    : QDialog(pai), documento_(std::make_unique<relatorios::TDocumentoRelatorio>(std::move(relatorio))) {
  setObjectName("QReportPreview");
  // The default hook opens the folder with the desktop's file manager. ExportarPdf calls it only
  // when it is non-empty.
  AbrirPasta = [](const std::filesystem::path& pasta) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(pasta.string())));
  };
  setWindowTitle(QString::fromStdString(documento_->Relatorio().titulo.empty() ? std::string("Relatório")
                                                                               : documento_->Relatorio().titulo));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* menus = new QMenuBar(this);
  QMenu* arquivo = menus->addMenu("&Arquivo");
  QAction* imprimirMenu = arquivo->addAction("&Imprimir...", this, &TQReportPreview::ImprimirComDialogo);
  imprimirMenu->setShortcut(QKeySequence("Ctrl+I"));
  imprimirMenu->setEnabled(botoes.Printer);
  arquivo->addSeparator();
  QAction* sair = arquivo->addAction("Sai&r", QKeySequence("Ctrl+R"), this, &QDialog::reject);
  sair->setObjectName("mnuSair");
  // Also the window's own: Ctrl+R closes whatever has the focus.
  addAction(sair);
  QMenu* visualizar = menus->addMenu("&Visualizar");
  // The menu items set the direction, which also checks the matching toolbar button, and then step
  // once at once.
  QAction* maisMenu = visualizar->addAction("Mais zoom", this, [this] {
    DefinirAumentar(true);
    PassoZoom();
  });
  maisMenu->setObjectName("mnuMaisZoom");
  // Shown as "Ctrl++"; the numeric keypad's plus and "=" (plus without Shift)
  // work as well.
  maisMenu->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus),
                          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)),
                          QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  maisMenu->setEnabled(botoes.ZoomIn);
  QAction* menosMenu = visualizar->addAction("Menos zoom", this, [this] {
    DefinirAumentar(false);
    PassoZoom();
  });
  menosMenu->setObjectName("mnuMenosZoom");
  menosMenu->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus),
                           QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))});
  menosMenu->setEnabled(botoes.ZoomOut);
  layout->setMenuBar(menus);

  auto* barra = new QToolBar(this);
  barra->setObjectName("BarraPreview");
  // Adds a toolbar action with its object name, tooltip and the enabled flag taken from
  // TEnabledButtons.
  auto botao = [&](const char* nome, const QString& dica, bool habilitado, auto&& acao) {
    QAction* a = barra->addAction(dica, this, acao);
    a->setObjectName(nome);
    a->setToolTip(dica);
    a->setEnabled(habilitado);
    return a;
  };
  botao("PRINTER", "Imprimir", botoes.Printer, [this] { ImprimirDireto(); });
  barra->addSeparator();
  botao("FIRSTPAGE", "Primeira Página", botoes.FirstPage, [this] { IrPara(1); });
  // IrPara clamps its argument, so "previous" on page 1 and "next" on the last page stay where
  // they are.
  botao("PRIORPAGE", "Página Anterior", botoes.PriorPage, [this] { IrPara(PaginaAtual() - 1); });
  botao("NEXTPAGE", "Próxima Página", botoes.NextPage, [this] { IrPara(PaginaAtual() + 1); });
  botao("LASTPAGE", "Última Página", botoes.LastPage, [this] { IrPara(Paginas()); });
  barra->addSeparator();
  auto* grupo = new QActionGroup(this);
  // These two only choose the direction; the zoom step itself happens on a click on the page. The
  // action group makes the pair exclusive.
  maisZoom_ = botao("ZOOMIN", "Mais Zoom", botoes.ZoomIn, [this] { aumentar_ = true; });
  menosZoom_ = botao("ZOOMOUT", "Menos Zoom", botoes.ZoomOut, [this] { aumentar_ = false; });
  for (QAction* a : {maisZoom_, menosZoom_}) {
    a->setCheckable(true);
    grupo->addAction(a);
  }
  maisZoom_->setChecked(true);
  listaZoom_ = new QComboBox(barra);
  listaZoom_->setObjectName("ListaZoom");
  listaZoom_->setToolTip("Zoom");
  listaZoom_->setEditable(true);
  // NoInsert keeps typed values out of the list.
  listaZoom_->setInsertPolicy(QComboBox::NoInsert);
  for (int v : ValoresZoom()) listaZoom_->addItem(QString::number(v) + "%", v);
  // Accepts up to three digits with an optional "%", so "250%" is allowed but "1000" is not. Empty
  // text is handled by ZoomDigitado.
  listaZoom_->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}%?"), listaZoom_));
  listaZoom_->setEnabled(botoes.Zoom);
  connect(listaZoom_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    // A listed value is applied only when the edit text equals that item's text; a differing
    // edited text is left to ZoomDigitado on Enter.
    if (i >= 0 && listaZoom_->itemData(i).isValid() && listaZoom_->itemText(i) == listaZoom_->currentText())
      AplicarZoom(listaZoom_->itemData(i).toInt());
  });
  connect(listaZoom_->lineEdit(), &QLineEdit::returnPressed, this, &TQReportPreview::ZoomDigitado);
  barra->addWidget(listaZoom_);
  barra->addSeparator();
  botao("EXPORT", "Exportar para PDF", botoes.ExportPDF, [this] { ExportarPdf(); });
  botao("CLOSE", "Fechar Relatório", true, [this] { reject(); });
  layout->addWidget(barra);

  rolagem_ = new QScrollArea(this);
  rolagem_->setObjectName("RolagemPagina");
  rolagem_->setAlignment(Qt::AlignHCenter);
  rolagem_->setBackgroundRole(QPalette::Dark);
  area_ = new TPaginaPreview(*this, rolagem_);
  rolagem_->setWidget(area_);
  layout->addWidget(rolagem_, 1);

  auto* barraStatus = new QStatusBar(this);
  status_ = new QLabel(barraStatus);
  status_->setObjectName("StatusPagina");
  barraStatus->addWidget(status_, 1);
  layout->addWidget(barraStatus);

  // Draws the current page at the initial zoom and fills in the status line.
  AplicarZoom(zoomInicial);

  // Wide enough for every toolbar button (none hidden behind the toolbar's
  // extension arrow), within the screen; Visualizar opens it maximised.
  const QRect tela = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
  // The width is the largest of the toolbar's hint, the menu bar's hint and 800, capped at the
  // screen; the height is 600, also capped.
  const int largura = std::max({barra->sizeHint().width(), menus->sizeHint().width(), 800});
  resize(std::min(largura, tela.width()), std::min(600, tela.height()));
}

TQReportPreview::~TQReportPreview() = default;

void TQReportPreview::Visualizar(TRelatorio relatorio, QWidget* pai) {
  TQReportPreview preview(std::move(relatorio), pai);
  preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
  preview.exec();
}

int TQReportPreview::Paginas() const { return documento_->Paginas(); }

QString TQReportPreview::TextoStatus() const { return status_->text(); }

void TQReportPreview::AtualizarStatus() {
  status_->setText(QString("Página %1 de %2").arg(PaginaAtual()).arg(Paginas()));
}

void TQReportPreview::IrPara(int pagina) {
  // The page is clamped to 1..Paginas() and stored 0-based: with 7 pages, IrPara(9) sets pagina_
  // to 6.
  pagina_ = std::clamp(pagina, 1, Paginas()) - 1;
  area_->Mostrar(pagina_, zoom_);
  AtualizarStatus();
}

void TQReportPreview::AplicarZoom(int percentual) {
  // The combo is set to the matching list entry, or to index −1 for a value not listed. The text
  // is then set explicitly and selected whole, so the next typing replaces it.
  zoom_ = std::clamp(percentual, ZoomMinimo, ZoomMaximo);
  const auto& v = ValoresZoom();
  const auto p = std::find(v.begin(), v.end(), zoom_);
  if (p != v.end())
    listaZoom_->setCurrentIndex(static_cast<int>(p - v.begin()));
  else
    listaZoom_->setCurrentIndex(-1);
  listaZoom_->setEditText(QString::number(zoom_) + "%");
  listaZoom_->lineEdit()->selectAll();
  // Redraws the current page at the new zoom.
  IrPara(PaginaAtual());
}

void TQReportPreview::ZoomDigitado() {
  QString texto = listaZoom_->currentText();
  // The "%" is removed before parsing. Empty or invalid text re-applies the current zoom, which
  // also restores the shown text.
  texto.remove('%');
  bool ok = false;
  const int valor = texto.toInt(&ok);
  AplicarZoom(ok ? valor : zoom_);
}

void TQReportPreview::DefinirAumentar(bool aumentar) {
  aumentar_ = aumentar;
  (aumentar ? maisZoom_ : menosZoom_)->setChecked(true);
}

// Moves to the next listed value up or down. Going up from 100 gives 200; a typed 150 goes up to
// 200 or down to 100. Steps stop at 500 going up and at 10 going down.
void TQReportPreview::PassoZoom() {
  const auto& v = ValoresZoom();
  int novo = zoom_;
  if (aumentar_) {
    const auto p = std::upper_bound(v.begin(), v.end(), zoom_);
    novo = p == v.end() ? v.back() : *p;
  } else {
    const auto p = std::lower_bound(v.begin(), v.end(), zoom_);
    novo = p == v.begin() ? v.front() : *(p - 1);
  }
  AplicarZoom(novo);
}

bool TQReportPreview::Imprimir(QPrinter& impressora, int primeira, int ultima, int copias) {
  // Clamps the pages to the document (the last page to no earlier than the first) and makes at
  // least one copy.
  primeira = std::clamp(primeira, 1, Paginas());
  ultima = std::clamp(ultima, primeira, Paginas());
  copias = std::max(copias, 1);
  // For native output (not to a file), a system with no printers or an invalid printer gets the
  // error message and the call answers false.
  if (impressora.outputFormat() == QPrinter::NativeFormat &&
      (QPrinterInfo::availablePrinters().isEmpty() || !impressora.isValid())) {
    global::Mensageiro->CaixaSistema(kErroImpressao, ui::TituloAplicacao, ui::IconeSistema::Erro);
    return false;
  }
  impressora.setFullPage(true);
  impressora.setPageLayout(documento_->Layout());
  // The loop draws each copy itself, so the progress counts every page drawn. Pages 2..4 in 2
  // copies give a total of 6, and after 3 pages the label reads "50% Concluído".
  impressora.setCopyCount(1);
  const int total = (ultima - primeira + 1) * copias;
  QProgressDialog progresso("", "Cancelar", 0, total, this);
  progresso.setWindowTitle("Progresso de Impressão");
  progresso.setMinimumDuration(0);
  progresso.setAutoClose(false);
  progresso.setAutoReset(false);
  progresso.setFixedWidth(220);
  progresso.show();
  QPainter p;
  if (!p.begin(&impressora)) {
    progresso.close();
    global::Mensageiro->CaixaSistema(kErroImpressao, ui::TituloAplicacao, ui::IconeSistema::Erro);
    return false;
  }
  bool cancelado = false;
  int feitas = 0;
  for (int c = 0; c < copias && !cancelado; ++c)
    for (int pg = primeira; pg <= ultima; ++pg) {
      // Processing events lets a click on "Cancelar" be seen between pages.
      QApplication::processEvents();
      if (progresso.wasCanceled()) {
        cancelado = true;
        break;
      }
      // A new page is started between pages, never before the first one.
      if (feitas > 0) impressora.newPage();
      documento_->DesenharPagina(p, pg - 1);
      ++feitas;
      progresso.setValue(feitas);
      progresso.setLabelText(QString("%1% Concluído").arg(feitas * 100 / total));
    }
  // A cancelled job is aborted before the painter ends; the result of end() decides success only
  // when nothing was cancelled.
  if (cancelado) impressora.abort();
  const bool fim = p.end();
  progresso.close();
  if (cancelado) {
    // A cancel also closes the preview when no print dialog is open at the time.
    if (!dialogoAberto_) reject();
    return false;
  }
  if (!fim) {
    global::Mensageiro->CaixaSistema(kErroImpressao, ui::TituloAplicacao, ui::IconeSistema::Erro);
    return false;
  }
  return true;
}

void TQReportPreview::ImprimirDireto() {
  QPrinter impressora(QPrinter::HighResolution);
  Imprimir(impressora, 1, Paginas(), 1);
}

void TQReportPreview::ImprimirComDialogo() {
  QPrinter impressora(QPrinter::HighResolution);
  QPrintDialog dialogo(&impressora, this);
  // Allows printing to a file, a page range, the selection and the current page, with pages
  // limited to 1..Paginas().
  dialogo.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                     QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintCurrentPage);
  dialogo.setMinMax(1, Paginas());
  dialogo.setFromTo(1, Paginas());
  dialogoAberto_ = true;
  const bool ok = dialogo.exec() == QDialog::Accepted;
  dialogoAberto_ = false;
  if (!ok) return;
  // The copy count is read from the printer as the dialog left it.
  ImprimirEscolha(impressora, dialogo.printRange(), dialogo.fromPage(), dialogo.toPage(), impressora.copyCount());
}

bool TQReportPreview::ImprimirEscolha(QPrinter& impressora, QAbstractPrintDialog::PrintRange faixa, int de, int ate,
                                      int copias) {
  int primeira = 1;
  int ultima = Paginas();
  switch (faixa) {
    // The selection and the current page both print only the page on screen.
    case QAbstractPrintDialog::Selection:
    case QAbstractPrintDialog::CurrentPage:
      primeira = ultima = PaginaAtual();
      break;
    case QAbstractPrintDialog::PageRange:
      primeira = de;
      ultima = ate;
      break;
    case QAbstractPrintDialog::AllPages:
      break;
  }
  return Imprimir(impressora, primeira, ultima, copias);
}

void TQReportPreview::ExportarPdf() {
  ui::TPedidoArquivo pedido;
  pedido.modo = ui::ModoArquivo::Salvar;
  pedido.titulo = "Exportar relatorio para formato pdf";
  pedido.filtro = "Arquivo PDF|*.pdf";
  pedido.pasta = TPastasArquivos::Pdf();
  pedido.nome = "RelatorioTUVO.pdf";
  pedido.extensaoPadrao = "pdf";
  const auto arquivo = TEscolhaArquivoQt::Atual().Escolher(pedido);
  // A cancelled choice, or a file name made only of spaces, exports nothing.
  if (!arquivo || arquivo->filename().string().find_first_not_of(' ') == std::string::npos) return;
  std::string erro;
  relatorios::ResultadoPdf resultado;
  {
    // The wait cursor covers only the writing; its scope ends before any message box.
    TCursorEspera espera;
    resultado = relatorios::TSaidaPdf::Gravar(*documento_, *arquivo, erro);
  }
  // Only Erro shows a message and stops; any other result is treated as written.
  if (resultado == relatorios::ResultadoPdf::Erro) {
    global::Mensageiro->CaixaSistema(erro, ui::TituloAplicacao, ui::IconeSistema::Erro);
    return;
  }
  // Where the PDF went, and its folder opened on request; the next export
  // proposes the same folder.
  const std::filesystem::path pasta = arquivo->parent_path();
  TPastasArquivos::LembrarPdf(pasta);
  // The default button is No; the folder is opened only on Yes and only when AbrirPasta is set.
  ui::TPedidoMensagem aviso = ui::PerguntaSimNao(
      "Relatório exportado para:\n" + arquivo->string() + "\n\nDeseja abrir a pasta do arquivo?", ui::BotaoNao);
  aviso.tipo = ui::TipoMensagem::Informacao;
  aviso.titulo = ui::TituloTipo(ui::TipoMensagem::Informacao);
  if (global::Mensageiro->Exibir(aviso) == ui::ResultadoSim && AbrirPasta) AbrirPasta(pasta);
}

}  // namespace tuvo::gui
