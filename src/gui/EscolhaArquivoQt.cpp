/*
 * Shows the file dialog for a request and returns the chosen path, or nothing when the user
 * cancels; Atual returns the installed port, or this one when none is installed.
 */
#include "EscolhaArquivoQt.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include "CursorEspera.h"
#include "DialogoEscolhaArquivo.h"
#include "app/Global.h"

namespace tuvo::gui {

std::optional<std::filesystem::path> TEscolhaArquivoQt::Escolher(const ui::TPedidoArquivo& pedido) {
  if (qApp && QThread::currentThread() != qApp->thread()) {
    std::optional<std::filesystem::path> escolhido;
    QMetaObject::invokeMethod(
        qApp, [&] { escolhido = Escolher(pedido); }, Qt::BlockingQueuedConnection);
    return escolhido;
  }
  // The user must be able to choose even while a command shows the hourglass.
  TCursorEspera normal(Qt::ArrowCursor);
  TDialogoEscolhaArquivo dialogo(pedido, QApplication::activeWindow());
  if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
  return dialogo.Escolhido();
}

ui::IEscolhaArquivo& TEscolhaArquivoQt::Atual() {
  static TEscolhaArquivoQt propria;
  return global::EscolhaArquivo ? *global::EscolhaArquivo : propria;
}

}  // namespace tuvo::gui
