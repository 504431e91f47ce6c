// The report preview: one laid-out report shown a page at a time at a zoom,
// printed with a progress window, exported to PDF. Only the page on screen is
// drawn; every output paints the same paginated document.
#pragma once

#include <QAbstractPrintDialog>
#include <QDialog>
#include <QImage>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "reports/Relatorio.h"

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace tuvo::relatorios {
class TDocumentoRelatorio;
}

namespace tuvo::gui {

// Which buttons and menu entries are enabled (SaveReport and LoadReport enable
// nothing).
struct TEnabledButtons {
  bool Printer = true;
  bool ExportPDF = true;
  bool FirstPage = true;
  bool PriorPage = true;
  bool NextPage = true;
  bool LastPage = true;
  bool ZoomIn = true;
  bool ZoomOut = true;
  bool Zoom = true;
  bool SaveReport = true;
  bool LoadReport = true;
};

class TPaginaPreview;

class TQReportPreview : public QDialog {
  Q_OBJECT

 public:
  // The zoom list's values, in percent.
  static const std::vector<int>& ValoresZoom();
  static constexpr int ZoomMinimo = 10;
  static constexpr int ZoomMaximo = 999;

  // The report is paginated here, once.
  explicit TQReportPreview(TRelatorio relatorio, QWidget* pai = nullptr, int zoomInicial = 100,
                           const TEnabledButtons& botoes = {});
  ~TQReportPreview() override;

  // Shows a report modally with its title as the window's caption.
  static void Visualizar(TRelatorio relatorio, QWidget* pai = nullptr);

  int Paginas() const;
  int PaginaAtual() const { return pagina_ + 1; }
  int Zoom() const { return zoom_; }
  QString TextoStatus() const;
  QComboBox* ListaZoom() const { return listaZoom_; }
  const relatorios::TDocumentoRelatorio& Documento() const { return *documento_; }

  void IrPara(int pagina);  // 1-based, kept within 1..Paginas()
  // Applies a zoom kept within 10..999 and shows it in the list ("250%").
  void AplicarZoom(int percentual);
  // One step of the zoom list in the direction of the toggle that is down.
  void PassoZoom();
  void DefinirAumentar(bool aumentar);

  // Prints pages primeira..ultima (1-based) the given number of times with the
  // progress window; false when cancelled or failed (the error box shown).
  // A cancel from the progress window closes the preview unless a print
  // dialog is open.
  bool Imprimir(QPrinter& impressora, int primeira, int ultima, int copias);
  // The toolbar's Imprimir: the default printer, every page.
  void ImprimirDireto();
  // The menu's "&Imprimir...": the print dialog.
  void ImprimirComDialogo();
  // What the print dialog's answer prints: every page, the range (from..to),
  // or, for the current page and the selection alike, the page on screen.
  bool ImprimirEscolha(QPrinter& impressora, QAbstractPrintDialog::PrintRange faixa, int de, int ate, int copias);
  // "Exportar para PDF": the save dialog (in the last folder a PDF went to, else
  // the user's documents), then the PDF; a written PDF is named in a message that
  // offers to open its folder (default Não).
  void ExportarPdf();
  // Opens a folder in the desktop's file manager.
  std::function<void(const std::filesystem::path&)> AbrirPasta;

 private:
  void AtualizarStatus();
  void ZoomDigitado();

  std::unique_ptr<relatorios::TDocumentoRelatorio> documento_;
  int pagina_ = 0;
  int zoom_ = 100;
  bool aumentar_ = true;
  bool dialogoAberto_ = false;
  TPaginaPreview* area_ = nullptr;
  QScrollArea* rolagem_ = nullptr;
  QComboBox* listaZoom_ = nullptr;
  QLabel* status_ = nullptr;
  QAction* maisZoom_ = nullptr;
  QAction* menosZoom_ = nullptr;
};

}  // namespace tuvo::gui
