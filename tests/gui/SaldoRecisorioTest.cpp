// The account choice of the worker form's "...": its grid of the link's
// accounts, the refusals of "&Selecionar" (nothing marked 400290, a "SIM" row
// 400287) that keep it open, the chosen sum, and the worker's balance left as
// it was when the dialog closes without a choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "Funcionarios.h"
#include "GradeMarcacao.h"
#include "JanelaPrincipalTeste.h"
#include "Principal.h"
#include "SaldoRecisorio.h"
#include "app/Global.h"
#include "flows/EscolhaSaldo.h"
#include "persistence/Utilitarios.h"

namespace tuvo::gui {
namespace {

// ANA MARIA SOUZA at MERCADO BOA VISTA LTDA.
const TChaveVinculo kVinculoAna(1, 45723174000110, 12011223344, 1, datas::CodificarData(2015, 2, 1));

// A main-window fixture whose helpers put accounts on Ana's link and open her worker form.
class SaldoRecisorioTest : public teste::TesteJanelaPrincipal {
 protected:
  // Inserts one account row for the same link that kVinculoAna keys: the same type, inscription,
  // PIS, category and admission date. Rows differ only in account number, balance and PIS
  // situation, and the balance goes through SQLValor.
  void Conta(int64_t numero, double saldo, int situacaoPis) {
    Executar(
        "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_EMPRESA_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
        "NU_SITUACAO_CONTA_EMPRESA, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
        "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, DT_CREDITO_JUROS) VALUES (1, 45723174000110, 12011223344, 1, "
        "'2015-02-01', 'ANA MARIA SOUZA', " +
        std::to_string(numero) + ", 777, 0, 0, " + std::to_string(situacaoPis) + ", 2024, 2, " +
        TUtilitarios::SQLValor(saldo) + ", '2024-03-01', '2024-02-10')");
  }
  // Three accounts that add up to 1.000,00: 111 (500, situation 1), 222 (300) and 333 (200, both
  // situation 2). In the grid, account 111 shows SIM and the next row shows NÃO.
  void Contas() {
    Conta(111, 500, 1);
    Conta(222, 300, 2);
    Conta(333, 200, 2);
  }
  // Selecting Ana's node by its path shows the worker frame, which is then returned. It is null if
  // that frame is not a TfrmFuncionarios.
  TfrmFuncionarios* FormAna() {
    janela->Arvore()->Selecionar(teste::NoPorCaminho(*janela->Arvore(), "MERCADO BOA VISTA LTDA/ANA MARIA SOUZA"));
    return qobject_cast<TfrmFuncionarios*>(janela->FrameDe(Frame::Funcionarios));
  }
};

// The SIM row's balance is always part of the sum. Marking row 1 (300) gives 500 + 300 = 800. The
// two refusals before that leave the dialog open with no balance chosen.
TEST_F(SaldoRecisorioTest, SelectingAddsTheMarkedAccountsToTheMatchedOnes) {
  Contas();
  TEscolhaSaldo escolha(global::SessaoAtual(), TUtilitarios(global::SessaoAtual(), mensageiro));
  ASSERT_TRUE(escolha.Preparar(kVinculoAna));
  TfrmSaldoRecisorio dialogo(escolha);
  ASSERT_TRUE(dialogo.Preparar());
  TGradeMarcacao* g = dialogo.Grade();
  ASSERT_EQ(g->Quantidade(), 3);
  EXPECT_EQ(g->Linha(0).textos,
            (QStringList{QStringLiteral("SIM"), QStringLiteral("00000000111"), QStringLiteral("500,00")}));
  EXPECT_EQ(g->Linha(1).textos.at(0), QString::fromUtf8("NÃO"));

  g->Desmarcar();
  dialogo.Selecionar();
  EXPECT_EQ(UltimoCodigo(), "400290");
  g->MarcarSomente(0);
  dialogo.Selecionar();
  EXPECT_EQ(UltimoCodigo(), "400287");
  EXPECT_FALSE(dialogo.SaldoEscolhido());
  EXPECT_EQ(dialogo.result(), QDialog::Rejected);

  g->MarcarSomente(1);
  dialogo.Selecionar();
  ASSERT_TRUE(dialogo.SaldoEscolhido());
  EXPECT_DOUBLE_EQ(*dialogo.SaldoEscolhido(), 800);
  EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

// Closing the dialog leaves the text as it was. Marking only row 2 (200) then gives 500 + 200 =
// 700,00.
TEST_F(SaldoRecisorioTest, TheFormTakesTheChosenBalanceAndKeepsItsOwnWhenClosed) {
  Contas();
  TfrmFuncionarios* f = FormAna();
  f->BotaoAlterar()->click();
  ASSERT_TRUE(f->BotaoEscolhaSaldo()->isEnabled());
  const QString antes = f->Edicao("torvi-balance")->text();
  // The handler is registered before the click because the dialog runs modally and the click would
  // otherwise not return.
  teste::QuandoModal([](QWidget* w) { qobject_cast<TfrmSaldoRecisorio*>(w)->BotaoFechar()->click(); });
  f->BotaoEscolhaSaldo()->click();
  EXPECT_EQ(f->Edicao("torvi-balance")->text(), antes);

  teste::QuandoModal([](QWidget* w) {
    auto* d = qobject_cast<TfrmSaldoRecisorio*>(w);
    // Marking all rows and then clearing them means only row 2 is marked when Selecionar is
    // clicked.
    d->Grade()->MarcarTodas();
    d->Grade()->Desmarcar();
    d->Grade()->MarcarSomente(2);
    d->BotaoSelecionar()->click();
  });
  f->BotaoEscolhaSaldo()->click();
  EXPECT_EQ(f->Edicao("torvi-balance")->text().toStdString(), "700,00");
}

// With only the SIM account there is no other account to choose, so 400408 is shown and no modal
// dialog opens.
TEST_F(SaldoRecisorioTest, WithoutAnUnmatchedAccountTheChoiceIsNotOpened) {
  Conta(111, 500, 1);
  TfrmFuncionarios* f = FormAna();
  f->BotaoAlterar()->click();
  f->BotaoEscolhaSaldo()->click();
  EXPECT_EQ(UltimoCodigo(), "400408");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SaldoRecisorioTest, SavingABalanceTheAccountsNoLongerGiveOffersTheChoiceFirst) {
  Contas();
  TfrmFuncionarios* f = FormAna();
  f->BotaoAlterar()->click();
  // The accounts add up to 1.000,00; the form shows 0,00: Yes to 400414.
  bool aberta = false;
  teste::QuandoModal([&](QWidget* w) {
    aberta = qobject_cast<TfrmSaldoRecisorio*>(w) != nullptr;
    if (aberta) qobject_cast<TfrmSaldoRecisorio*>(w)->BotaoFechar()->click();
  });
  // The Yes answer is queued before Salvar so that question 400414 gets it.
  mensageiro.Responder(ui::ResultadoSim);
  f->BotaoSalvar()->click();
  EXPECT_EQ(UltimoCodigo(), "400414");
  EXPECT_TRUE(aberta);
  EXPECT_FALSE(f->Navegando());
  // After the choice is closed, the form stays in editing on the financial page.
  EXPECT_EQ(f->Paginas()->currentIndex(), TfrmFuncionarios::Financeiros);
}

}  // namespace
}  // namespace tuvo::gui
