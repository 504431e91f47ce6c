// The resend request screen: the checks of Incluir with the field that takes
// the focus (SP0242 on a wrong third block, SP0471 for a guide listed twice),
// SP0088 opening no save dialog, and a request saved with SP0243 and SP0485.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "AmbienteJanelas.h"
#include "EditData.h"
#include "GradeMarcacao.h"
#include "ReenvioArqProcessado.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "support/EscolhaArquivoRoteiro.h"

namespace tuvo::gui {
namespace {

// The line is built by the same utility the screen checks against; SetUp confirms that it passes.
const std::string kLinha = TUtilitarios::LinhaDigitavel("85810000001234567890123456789012345678901234");

class ReenvioArqProcessadoTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    // The screen gets the test's messenger and file choice, so its messages and save dialog are
    // scripted.
    tela = std::make_unique<TfrmReenvioArqProcessado>(global::SessaoAtual(), mensageiro, escolha);
    tela->show();
    tela->activateWindow();
    // The focus checks need the window active, since focusWidget reports focus only there.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    ASSERT_TRUE(TUtilitarios::LinhaConfere(kLinha));
  }
  // Types a guide; an empty text leaves its field empty.
  void Digitar(int tipo, const std::string& inscricao, TDataHora pagamento, const std::string& linha) {
    // Type 0 gives index -1, which leaves the combo with no choice.
    tela->TipoInscricao()->setCurrentIndex(tipo - 1);
    tela->Inscricao()->setText(QString::fromStdString(inscricao));
    tela->DataPagamento()->DefinirData(pagamento);
    size_t p = 0;
    for (int i = 0; i < 8; ++i) {
      // The eight fields alternate 11 and 1 characters, 48 in all. A 30-character line fills
      // fields 0 to 3; field 4 needs characters 24 to 34 and is left empty, as are the rest.
      const size_t n = i % 2 == 0 ? 11 : 1;
      tela->CampoBarras(i)->setText(QString::fromStdString(linha.size() >= p + n ? linha.substr(p, n) : ""));
      p += n;
    }
  }
  // Six characters hold a code such as SP0240, and an empty string means nothing was shown.
  std::string Mostrado() { return mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto.substr(0, 6); }

  teste::TEscolhaArquivoRoteiro escolha;
  std::unique_ptr<TfrmReenvioArqProcessado> tela;
  const TDataHora pagamento = datas::CodificarData(2024, 4, 10);
};

TEST_F(ReenvioArqProcessadoTest, EachCheckShowsItsCodeAndFocusesItsField) {
  std::string terceiroErrado = kLinha;
  // Index 35 is the one-character field right after the third 11-character block. Its digit moves
  // up by one, wrapping 9 to 0, so only that block's check fails.
  terceiroErrado[35] = static_cast<char>('0' + (terceiroErrado[35] - '0' + 1) % 10);
  struct TCaso {
    int tipo;
    std::string inscricao;
    TDataHora data;
    std::string linha;
    std::string codigo;
    QWidget* (*foco)(TfrmReenvioArqProcessado&);
  };
  auto inscricao = [](TfrmReenvioArqProcessado& t) -> QWidget* { return t.Inscricao(); };
  auto tipo = [](TfrmReenvioArqProcessado& t) -> QWidget* { return t.TipoInscricao(); };
  auto data = [](TfrmReenvioArqProcessado& t) -> QWidget* { return t.DataPagamento()->Edicao(); };
  auto barras = [](TfrmReenvioArqProcessado& t) -> QWidget* { return t.CampoBarras(0); };
  const TCaso casos[] = {
      {1, "", pagamento, kLinha, "SP0240", inscricao},
      {0, "45723174000110", pagamento, kLinha, "SP0239", tipo},
      {1, "45723174000111", pagamento, kLinha, "SP", inscricao},
      {1, "45723174000110", DataNula, kLinha, "SP0063", data},
      {1, "45723174000110", pagamento, kLinha.substr(0, 30), "SP0241", barras},
      {1, "45723174000110", pagamento, terceiroErrado, "SP0242", barras},
  };
  for (const auto& c : casos) {
    mensageiro.Limpar();
    Digitar(c.tipo, c.inscricao, c.data, c.linha);
    EXPECT_FALSE(tela->Incluir()) << c.codigo;
    // Compares only as many characters as the expected code has, so the "SP" case checks just the
    // prefix.
    EXPECT_EQ(Mostrado().substr(0, c.codigo.size()), c.codigo);
    EXPECT_EQ(QApplication::focusWidget(), c.foco(*tela)) << c.codigo;
  }
  // No failed check added a row.
  EXPECT_EQ(tela->Grade()->Quantidade(), 0);
}

TEST_F(ReenvioArqProcessadoTest, TheSameGuideTwiceGivesSp0471) {
  Digitar(1, "45723174000110", pagamento, kLinha);
  ASSERT_TRUE(tela->Incluir()) << Mostrado();
  EXPECT_EQ(tela->Grade()->Quantidade(), 1);
  EXPECT_EQ(tela->Grade()->Linha(0).textos[0].toStdString(), "45.723.174/0001-10");
  EXPECT_EQ(tela->Grade()->Linha(0).textos[4].toStdString(), TUtilitarios::CodigoDeLinha(kLinha));
  EXPECT_TRUE(tela->CampoBarras(0)->text().isEmpty());
  // After a guide is included, the barcode fields are emptied and the focus goes back to the first
  // field for the next guide.
  EXPECT_EQ(QApplication::focusWidget(), tela->TipoInscricao());
  Digitar(1, "45723174000110", pagamento, kLinha);
  EXPECT_FALSE(tela->Incluir());
  EXPECT_EQ(Mostrado(), "SP0471");
}

TEST_F(ReenvioArqProcessadoTest, SalvarWithAnEmptyListGivesSp0088WithoutADialog) {
  tela->BotaoSalvar()->click();
  EXPECT_EQ(Mostrado(), "SP0088");
  // The empty-list check comes before the save dialog, so no file was asked for.
  EXPECT_TRUE(escolha.Pedidos().empty());
  EXPECT_TRUE(tela->BotaoSalvar()->isEnabled());
}

TEST_F(ReenvioArqProcessadoTest, SalvarWritesTheRequestAndEmptiesTheList) {
  Digitar(1, "45723174000110", pagamento, kLinha);
  ASSERT_TRUE(tela->Incluir());
  // Scripts the save dialog's answer.
  escolha.Responder(pasta / "GuiaTUVO.ZUT");
  ASSERT_TRUE(tela->Salvar()) << Mostrado();
  ASSERT_GE(mensageiro.Mensagens().size(), 2u);
  const auto& m = mensageiro.Mensagens();
  // SP0243 is the message before the last; the last one names the generated resend file.
  EXPECT_EQ(m[m.size() - 2].texto.substr(0, 6), "SP0243");
  EXPECT_NE(m.back().texto.find("de Reenvio gerado"), std::string::npos) << m.back().texto;
  EXPECT_EQ(tela->Grade()->Quantidade(), 0);
  EXPECT_TRUE(std::filesystem::exists(pasta / "GuiaTUVO.ZUT"));
  // One record of the file is kept in ZQMTBG13_ARQUIVO under the number the test expects.
  EXPECT_EQ(global::SessaoAtual()
                .AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG13_ARQUIVO WHERE NU_ARQUIVO = 6")
                ->Campo("N")
                .AsInteger(),
            1);
}

}  // namespace
}  // namespace tuvo::gui
