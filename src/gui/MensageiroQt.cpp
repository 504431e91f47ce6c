#include "MensageiroQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include "CursorEspera.h"
#include "DialogoMensagem.h"
#include "LinhaInterface.h"

namespace tuvo::gui {

int TMensageiroQt::Exibir(const ui::TPedidoMensagem& pedido) {
  if (!NaLinhaDaInterface()) {
    int resultado = ui::ResultadoNenhum;
    QMetaObject::invokeMethod(
        qApp, [&] { resultado = Exibir(pedido); }, Qt::BlockingQueuedConnection);
    return resultado;
  }
  // The user must be able to answer even while a command shows the hourglass.
  TCursorEspera cursor(Qt::ArrowCursor);
  TfrmMensagem dialogo(pedido, QApplication::activeWindow());
  return dialogo.exec();
}

void TMensageiroQt::CaixaSistema(const std::string& texto, const std::string& titulo, ui::IconeSistema icone) {
  if (!NaLinhaDaInterface()) {
    QMetaObject::invokeMethod(
        qApp, [&] { CaixaSistema(texto, titulo, icone); }, Qt::BlockingQueuedConnection);
    return;
  }
  // The user must be able to answer even while a command shows the hourglass.
  TCursorEspera cursor(Qt::ArrowCursor);
  const QMessageBox::Icon i = icone == ui::IconeSistema::Erro    ? QMessageBox::Critical
                              : icone == ui::IconeSistema::Aviso ? QMessageBox::Warning
                                                                 : QMessageBox::Information;
  QMessageBox caixa(i, QString::fromStdString(titulo), QString::fromStdString(texto), QMessageBox::Ok,
                    QApplication::activeWindow());
  caixa.setObjectName(QStringLiteral("CaixaSistema"));
  caixa.exec();
}

}  // namespace tuvo::gui
