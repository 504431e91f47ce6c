/*
 * Helpers that drive a consultation's printing through the widgets. ClicarCabecalho clicks the
 * middle of a grid header section. TextoDaPrevia arms a modal callback that prints the opened
 * preview to a PDF, runs the print action, and returns the PDF's text from pdftotext, or an empty
 * string when nothing was printed.
 */
#include "ImpressaoConsulta.h"

#include <QHeaderView>
#include <QPrinter>
#include <QTest>

#include "AmbienteJanelas.h"
#include "GradeMarcacao.h"
#include "QReportPreview.h"
#include "support/ExecucaoCli.h"

namespace tuvo::teste {

void ClicarCabecalho(gui::TGradeMarcacao& grade, int coluna) {
  QHeaderView* h = grade.horizontalHeader();
  // Section 0 is the mark column, so definition column n is header section n + 1.
  const int secao = coluna + 1;
  const QPoint p(h->sectionViewportPosition(secao) + h->sectionSize(secao) / 2, h->height() / 2);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

std::string TextoDaPrevia(const std::function<void()>& imprimir, const std::filesystem::path& pdf) {
  std::filesystem::remove(pdf);
  bool impresso = false;
  QuandoModal([&](QWidget* w) {
    if (auto* previa = dynamic_cast<gui::TQReportPreview*>(w)) {
      QPrinter impressora;
      impressora.setOutputFormat(QPrinter::PdfFormat);
      impressora.setOutputFileName(QString::fromStdString(pdf.string()));
      impresso = previa->Imprimir(impressora, 1, previa->Paginas(), 1);
    }
    w->close();
  });
  imprimir();
  if (!impresso) return {};
  return RodarComando("pdftotext -layout '" + pdf.string() + "' -").saida;
}

}  // namespace tuvo::teste
