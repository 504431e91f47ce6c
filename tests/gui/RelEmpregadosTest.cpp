// "Relatório de Trabalhadores": without an ordering chosen nothing is printed,
// the user is told to choose one and the dialog stays; with one and no link,
// the listing's empty message.
#include <QAbstractButton>
#include <QButtonGroup>

#include "AmbienteJanelas.h"
#include "RelEmpregados.h"

using namespace tuvo;
using namespace tuvo::gui;

namespace {

class RelEmpregadosTest : public teste::TesteJanelas {};

}  // namespace

TEST_F(RelEmpregadosTest, WithoutAnOrderingNothingIsPrinted) {
  TfrmRelEmpregados dialogo({11222333000181}, false, OrdemEmpresas::RazaoSocial);
  dialogo.show();
  EXPECT_EQ(dialogo.windowTitle(), "Relatório de Trabalhadores");
  EXPECT_FALSE(dialogo.Imprimir());
  EXPECT_TRUE(dialogo.isVisible());
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto, "Selecione a ordenação do relatório.");
  EXPECT_EQ(mensageiro.Ultima().tipo, ui::TipoMensagem::Aviso);
}

TEST_F(RelEmpregadosTest, AnOrderingOverCompaniesWithoutLinksShowsTheEmptyMessage) {
  AbrirPrograma(false);
  TfrmRelEmpregados dialogo({}, true, OrdemEmpresas::RazaoSocial);
  dialogo.Ordens()->button(static_cast<int>(OrdemTrabalhadores::Admissao))->click();
  EXPECT_FALSE(dialogo.Imprimir());
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Mensagens()[0].texto.rfind("RE0086", 0), 0u) << mensageiro.Mensagens()[0].texto;
}
