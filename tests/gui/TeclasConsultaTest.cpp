// The consultation windows' keys, one table over the guide consultation, the
// generated-files control and the identification-key occurrences: any key,
// a modifier too, hides the hint shown; a lone Alt never reaches the focused
// widget, while Alt+letter still presses the captioned button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <memory>

#include "AmbienteJanelas.h"
#include "ArquivosEnviadosTv.h"
#include "ConsultaGuiasTotal.h"
#include "ConsultaOcorrenciaChaveIdentificacao.h"
#include "GradeMarcacao.h"
#include "app/Global.h"
#include "core/flows/CenarioGuias.h"

namespace tuvo::gui {
namespace {

// Counts the key events a widget receives, the Alt key's apart.
class TEspiaTeclas : public QObject {
 public:
  int alt = 0;
  int outras = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
      ++(static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt ? alt : outras);
    return false;
  }
};

class TeclasConsultaTest : public teste::TesteJanelas {
 protected:
  teste::TEscolhaArquivoRoteiro escolha;
};

TEST_F(TeclasConsultaTest, AnyKeyHidesTheHintAndALoneAltIsSwallowed) {
  AbrirProgramaCom([](teste::TBancoTeste& db) { teste::TCenarioGuias().Inserir(db); });
  const struct {
    const char* janela;
    std::function<std::unique_ptr<QDialog>()> criar;
  } casos[] = {
      {"Consulta de Guias",
       [&]() -> std::unique_ptr<QDialog> {
         auto c = std::make_unique<TfrmConsultaGuiasTotal>(global::SessaoAtual(), mensageiro, ModoConsultaGuias::Todas);
         c->Carregar();
         return c;
       }},
      {"Arquivos Gerados",
       [&]() -> std::unique_ptr<QDialog> {
         auto c = std::make_unique<TfrmArquivosEnviadosTv>(global::SessaoAtual(), mensageiro, escolha);
         c->Carregar();
         return c;
       }},
      {"Ocorrência Chave Identificação",
       [&]() -> std::unique_ptr<QDialog> {
         auto c = std::make_unique<TfrmConsultaOcorrenciaChaveIdentificacao>(global::SessaoAtual(), mensageiro);
         c->Carregar();
         return c;
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.janela);
    const auto janela = caso.criar();
    janela->show();
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    auto* grade = janela->findChild<TGradeMarcacao*>();
    ASSERT_NE(grade, nullptr);
    grade->setFocus();

    // Shift alone: the hint goes all the same.
    QToolTip::showText(grade->mapToGlobal(QPoint(10, 10)), "dica", grade);
    ASSERT_TRUE(QToolTip::isVisible());
    QTest::keyClick(grade, Qt::Key_Shift);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));

    TEspiaTeclas espia;
    grade->installEventFilter(&espia);
    QTest::keyClick(grade, Qt::Key_Alt);
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(espia.alt, 0);
    EXPECT_EQ(espia.outras, 2);

    // "&Fechar" by its accelerator.
    QTest::keyClick(grade, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !janela->isVisible(); }));
    EXPECT_EQ(janela->result(), QDialog::Rejected);
  }
}

}  // namespace
}  // namespace tuvo::gui
