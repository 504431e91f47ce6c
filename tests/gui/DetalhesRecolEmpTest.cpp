// The detail screen of simulated workers over the fixture tree with the sample
// index edition of April 2024 and the movement paid on 10/04/2024.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "AmbienteJanelas.h"
#include "DetalhesRecolEmp.h"
#include "amostras/EdicaoExemplo.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "persistence/IbxUtils.h"
#include "support/DatasTeste.h"

namespace tuvo::gui {
namespace {

using tuvo::teste::D;

class DetalhesRecolEmpTest : public teste::TesteJanelas {
 protected:
  // Order matters: the sample edition must be loaded before the two UPDATEs. The first sets the
  // payment date on every opening row, since it has no WHERE. The second gives the link with PIS
  // 12022334455 the option date and notice code that the tests read back.
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    teste::CarregarEdicaoExemplo(D(1, 4, 2024));
    Executar("UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = '2024-04-10'");
    Executar(
        "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET DT_OPCAO = '2010-06-10', IC_AVISO_PREVIO = 2 "
        "WHERE NU_PIS = 12022334455");
  }
  // José's key carries 10/06/2010, the same date SetUp writes into DT_OPCAO for his PIS.
  TChaveVinculo Jose() { return TChaveVinculo{1, 45723174000110, 12022334455, 1, D(10, 6, 2010)}; }
  TChaveVinculo Ana() { return TChaveVinculo{1, 45723174000110, 12011223344, 1, D(1, 2, 2015)}; }
};

TEST_F(DetalhesRecolEmpTest, ShowsTheLinkComputedAgainWithItsParcelsAndTotals) {
  // The third argument is the index of the key shown first; with a single key both navigation
  // buttons stay disabled, as checked at the end.
  TfrmDetalhesRecolEmp tela(global::SessaoAtual(), {Jose()}, 0);
  EXPECT_EQ(tela.windowTitle().toStdString(), "Detalhes do Recolhimento por Empregado");
  EXPECT_EQ(tela.Texto("lblInscricao").toStdString(), "45.723.174/0001-10");
  EXPECT_EQ(tela.Texto("lblRazaoSocial").toStdString(), "MERCADO BOA VISTA LTDA");
  EXPECT_EQ(tela.Texto("lblDataPagamento").toStdString(), "10/04/2024");
  EXPECT_EQ(tela.Texto("lblPis").toStdString(), "120.22334.45-5");
  EXPECT_EQ(tela.Texto("lblNome").toStdString(), "JOSE CARLOS LIMA");
  EXPECT_EQ(tela.Texto("lblDataRescisao").toStdString(), "20/03/2024");
  EXPECT_EQ(tela.Texto("lblMovimentacao").toStdString(), "I1");
  // Follows from IC_AVISO_PREVIO = 2 written in SetUp.
  EXPECT_EQ(tela.Texto("lblAvisoPrevio").toStdString(), "2 - Indenizado");
  EXPECT_EQ(tela.Texto("lblCategoria").toStdString(), "01");
  using C = TfrmDetalhesRecolEmp;
  // Campo takes a row and a column; rows 0 to 2 are checked as single parcels and row 3 as the
  // totals.
  EXPECT_EQ(tela.Campo(0, C::Remuneracao)->text().toStdString(), "3.250,00");
  EXPECT_EQ(tela.Campo(1, C::Remuneracao)->text().toStdString(), "1.234,56");
  EXPECT_EQ(tela.Campo(2, C::Remuneracao)->text().toStdString(), "3.250,00");
  EXPECT_FALSE(tela.Campo(0, C::DataDevida)->text().isEmpty());
  // Deposits at 8 % (the fine's base is the balance plus the three monthly
  // deposits) and the totals of the sample edition.
  EXPECT_EQ(tela.Campo(0, C::Deposito)->text().toStdString(), "260,00");
  // 8 % of 1.234,56 is 98,7648, shown to two places as 98,76; likewise 8 % of 3.250,00 gives
  // 260,00 in rows 0 and 2.
  EXPECT_EQ(tela.Campo(1, C::Deposito)->text().toStdString(), "98,76");
  EXPECT_EQ(tela.Campo(3, C::Remuneracao)->text().toStdString(), "18.765,43");
  EXPECT_EQ(tela.Campo(3, C::Deposito)->text().toStdString(), "7.753,96");
  EXPECT_EQ(tela.Campo(1, C::DataDevida)->text().toStdString(), "30/03/2024");
  EXPECT_EQ(tela.Texto("lblTotalTrabalhador").toStdString(), "8.373,43");
  EXPECT_EQ(tela.Texto("lblTotal").toStdString(), "9.219,31");
  // No message may be raised while the screen computes the link; on failure the last message's
  // text is printed.
  EXPECT_EQ(mensageiro.Mensagens().size(), 0u) << mensageiro.Ultima().texto;
  EXPECT_FALSE(tela.BotaoAnterior()->isEnabled());
  EXPECT_FALSE(tela.BotaoProximo()->isEnabled());
}

TEST_F(DetalhesRecolEmpTest, AnteriorAndProximoMoveThroughTheRows) {
  // Starting on index 1, the last of two keys, only Anterior can be enabled.
  TfrmDetalhesRecolEmp tela(global::SessaoAtual(), {Ana(), Jose()}, 1);
  EXPECT_EQ(tela.Texto("lblNome").toStdString(), "JOSE CARLOS LIMA");
  EXPECT_TRUE(tela.BotaoAnterior()->isEnabled());
  EXPECT_FALSE(tela.BotaoProximo()->isEnabled());
  // The click moves Atual back and reloads every label for the key at the new index.
  tela.BotaoAnterior()->click();
  EXPECT_EQ(tela.Atual(), 0u);
  EXPECT_EQ(tela.Texto("lblNome").toStdString(), "ANA MARIA SOUZA");
  EXPECT_FALSE(tela.BotaoAnterior()->isEnabled());
  EXPECT_TRUE(tela.BotaoProximo()->isEnabled());
  tela.BotaoProximo()->click();
  EXPECT_EQ(tela.Texto("lblNome").toStdString(), "JOSE CARLOS LIMA");
}

}  // namespace
}  // namespace tuvo::gui
