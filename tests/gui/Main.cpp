// Widget-test entry point: one application object (the program's own, so its
// error handling is the one under test) on the offscreen platform unless told
// otherwise; "--build-template" builds the shared database template and exits.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "AplicacaoQt.h"
#include "Formatos.h"
#include "support/BancoTeste.h"

namespace {

// The offscreen platform warns about what it cannot do (raise a window, grab the
// keyboard); those lines say nothing about the program.
QtMessageHandler anterior = nullptr;

void FiltrarAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  if (texto.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (anterior)
    anterior(tipo, contexto, texto);
  else
    std::cerr << qPrintable(qFormatLogMessage(tipo, contexto, texto)) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--build-template") == 0) {
      try {
        tuvo::teste::ConstruirModelo(/*refazer=*/false);
        return 0;
      } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
      }
    }
  ::testing::InitGoogleTest(&argc, argv);
  tuvo::teste::LimparPastasAoPassar();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  anterior = qInstallMessageHandler(FiltrarAvisos);
  tuvo::gui::TAplicacaoQt app(argc, argv);
  tuvo::gui::TFormatos::Instalar();
  return RUN_ALL_TESTS();
}
