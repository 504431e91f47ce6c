// The main window's consultation commands: Exibir › Arquivos Gerados with no
// generated file ("AE0310", nothing opened), and Relatórios › Guias › Por
// Guias down to a guide delete whose link reset the company tree shows.
#include <QDialog>

#include "ConsultaGuiasTotal.h"
#include "GradeMarcacao.h"
#include "JanelaPrincipalTeste.h"
#include "SelecaoGuias.h"
#include "tree/Arvore.h"

using namespace tuvo;
using namespace tuvo::gui;

namespace {

class AberturaConsultasTest : public teste::TesteJanelaPrincipal {};

const TChaveVinculo kPedro{1, 60701190000104, 12055667788, 1, datas::CodificarData(2018, 8, 8)};

}  // namespace

TEST_F(AberturaConsultasTest, NoGeneratedFileShowsAE0310AndOpensNothing) {
  ASSERT_TRUE(janela->Acao(Comando::ArquivosGerados)->isEnabled());
  janela->ExecutarComando(Comando::ArquivosGerados);
  EXPECT_EQ(UltimoCodigo(), "AE0310");
}

TEST_F(AberturaConsultasTest, DeletingAGuideFromTheMenuReturnsItsLinkToClosedInTheTree) {
  Executar(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, "
      "DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES ('8581', 1, 60701190000104, "
      "'OFICINA SAO JORGE ME', '2024-03-10', '2024-03-11', '2024-03-12', 10.00)");
  Executar(
      "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
      "NO_EMPREGADO) VALUES ('8581', 12055667788, '2018-08-08', 1, 'PEDRO HENRIQUE ALVES')");
  TArvore& modelo = TfrmPrincipal::Modelo();
  ASSERT_EQ(modelo.Registro(modelo.NoVinculo(kPedro))->EstadoMovimento, 3);

  int listadas = -1;
  teste::QuandoModal([&](QWidget* w) {
    auto* filtro = dynamic_cast<TfrmSelecaoGuias*>(w);
    ASSERT_NE(filtro, nullptr);
    teste::QuandoModal([&](QWidget* c) {
      auto* consulta = dynamic_cast<TfrmConsultaGuiasTotal*>(c);
      ASSERT_NE(consulta, nullptr);
      listadas = consulta->GradeGuias()->Quantidade();
      mensageiro.Responder(ui::ResultadoSim);
      consulta->Excluir();
      consulta->reject();
    });
    filtro->Consultar();
    filtro->reject();
  });
  janela->ExecutarComando(Comando::GuiasPorGuias);
  EXPECT_EQ(listadas, 1);
  EXPECT_EQ(modelo.Registro(modelo.NoVinculo(kPedro))->EstadoMovimento, 2);
}
