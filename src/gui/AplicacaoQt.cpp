#include "AplicacaoQt.h"

#include <QStyleFactory>
#include <exception>

#include "EstiloSetaOrdem.h"
#include "app/TratadorExcecao.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

TAplicacaoQt::TAplicacaoQt(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromUtf8(ui::TituloAplicacao));
  setApplicationVersion(QStringLiteral(TUVO_VERSION));
  // The main window is shown in its own loop; closing a window never ends the
  // process behind start-up's back.
  setQuitOnLastWindowClosed(false);
  // The style chosen for this machine (or by -style), with the grids' sort
  // arrows pointing the way the rows go.
  setStyle(new TEstiloSetaOrdem(QStyleFactory::create(style()->name())));

  traducaoQtInstalada_ = traducaoQt_.Carregar() && installTranslator(&traducaoQt_);
  if (!traducaoQtInstalada_)
    qWarning("%s.qm não encontrado em %s: as janelas padrão do Qt ficam em inglês", TTraducaoQt::Arquivo,
             qPrintable(TTraducaoQt::Pastas().join(QStringLiteral(", "))));
}

bool TAplicacaoQt::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (const std::exception& e) {
    TTratadorExcecao::TratarExcecao(e);
  } catch (...) {
    TTratadorExcecao::TratarExcecaoDesconhecida();
  }
  return false;
}

}  // namespace tuvo::gui
