// A widget-test fixture with the main window shown and active over the program
// folder with the tree fixture, for the tests that drive its forms.
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "AmbienteJanelas.h"
#include "Principal.h"

namespace tuvo::teste {

class TesteJanelaPrincipal : public TesteJanelas {
 protected:
  void SetUp() override {
    TesteJanelas::SetUp();
    AbrirPrograma();
    janela = std::make_unique<gui::TfrmPrincipal>();
    janela->show();
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
  }
  void TearDown() override {
    janela.reset();
    TesteJanelas::TearDown();
  }
  // The code of the last message shown.
  std::string UltimoCodigo() const { return mensageiro.Ultima().texto.substr(0, 6); }

  std::unique_ptr<gui::TfrmPrincipal> janela;
};

}  // namespace tuvo::teste
