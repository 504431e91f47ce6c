// The balance-update confirmation over the tree fixture's links in movement
// (JOSE CARLOS LIMA marked, MARIA DAS DORES closed, PEDRO HENRIQUE ALVES with
// his guide processed): one unchecked row per link, the checks the user makes
// and what "&Salvar" and "&Cancelar" hand back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "AmbienteJanelas.h"
#include "ConfAtualSaldoRescisorio.h"
#include "Desenhos.h"
#include "GradeMarcacao.h"
#include "app/Global.h"
#include "files/ArqCargaSaldo.h"
#include "persistence/IbxUtils.h"
#include "tree/IconeArvore.h"

namespace tuvo::gui {
namespace {

using Tela = TfrmConfAtualSaldoRescisorio;

// Keys of the three fixture links: inscription type 1, employer inscription, PIS, category 1 and
// admission date.
const TChaveVinculo kJose{1, 45723174000110, 12022334455, 1, datas::CodificarData(2010, 6, 10)};
const TChaveVinculo kMaria{1, 60701190000104, 12044556677, 1, datas::CodificarData(2005, 4, 4)};
const TChaveVinculo kPedro{1, 60701190000104, 12055667788, 1, datas::CodificarData(2018, 8, 8)};

// Builds a loaded account with a movement state and number; its name differs from the registered
// one, so the tests can show that the grid displays the registered name.
TContaCarregada Conta(const TChaveVinculo& chave, int estado, int64_t numero) {
  TContaCarregada c;
  c.chave = chave;
  c.estadoMovimento = estado;
  c.nome = "NOME NO ARQUIVO";
  c.empregadoTorvi = numero;
  c.saldo = 100;
  return c;
}

class ConfAtualSaldoRescisorioTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    // Two accounts of the closed link: still one row.
    fila = {Conta(kMaria, 2, 7), Conta(kJose, 1, 5), Conta(kMaria, 2, 8), Conta(kPedro, 3, 9)};
    dialogo = std::make_unique<Tela>(global::SessaoAtual(), fila);
    // Preparar must succeed before the grid has any rows to check.
    ASSERT_TRUE(dialogo->Preparar());
  }
  // Reads the text stored for a row, indexed by the Col constants.
  QString Texto(int linha, int coluna) const { return dialogo->Grade()->Linha(linha).textos[coluna]; }
  // Makes column 1 of the row current without changing the selection, then presses Space to toggle
  // the row's mark the way a user would.
  void Alternar(int linha) {
    dialogo->Grade()->selectionModel()->setCurrentIndex(dialogo->Grade()->Modelo().index(linha, 1),
                                                        QItemSelectionModel::NoUpdate);
    QTest::keyClick(dialogo->Grade(), Qt::Key_Space);
  }

  std::vector<TContaCarregada> fila;
  std::unique_ptr<Tela> dialogo;
};

TEST_F(ConfAtualSaldoRescisorioTest, ShowsOneUncheckedRowPerLinkWithItsStateAndRegisteredName) {
  EXPECT_EQ(dialogo->windowTitle().toStdString(), "Confirmação de Atualização de Saldo Rescisório");
  // Four accounts give three rows, one per link, none marked and select-all unchecked.
  ASSERT_EQ(dialogo->Grade()->Quantidade(), 3);
  EXPECT_TRUE(dialogo->Grade()->Marcadas().empty());
  EXPECT_FALSE(dialogo->SelecionarTodas()->isChecked());
  const struct {
    const char* nome;
    int icone;
    const char* pis;
  } esperadas[] = {{"MARIA DAS DORES", icone::TrabalhadorFechado, "120.44556.67-7"},
                   {"JOSE CARLOS LIMA", icone::TrabalhadorParticipante, "120.22334.45-5"},
                   {"PEDRO HENRIQUE ALVES", icone::TrabalhadorGuiaProcessada, "120.55667.78-8"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Texto(i, Tela::ColNome).toStdString(), esperadas[i].nome);
    // The state cell draws the tree's image of the state, and no text.
    const QModelIndex estado = dialogo->Grade()->Modelo().index(i, Tela::ColEstado + 1);
    // Equal cache keys show the cell uses the same QIcon the tree draws for that state.
    EXPECT_EQ(estado.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              TDesenhos::IconeArvore(esperadas[i].icone).cacheKey());
    EXPECT_FALSE(estado.data(Qt::DisplayRole).isValid());
    // The PIS is shown in its formatted form with dots and a dash.
    EXPECT_EQ(Texto(i, Tela::ColPis).toStdString(), esperadas[i].pis);
  }
  // Row 0 is Maria: the inscription is formatted as a company number, the date as day/month/year
  // and the category with two digits.
  EXPECT_EQ(Texto(0, Tela::ColInscricao).toStdString(), "60.701.190/0001-04");
  EXPECT_EQ(Texto(0, Tela::ColAdmissao).toStdString(), "04/04/2005");
  EXPECT_EQ(Texto(0, Tela::ColCategoria).toStdString(), "01");
}

TEST_F(ConfAtualSaldoRescisorioTest, SaveAsksForACheckedRowAndAConfirmationAndHandsBackTheCheckedLinks) {
  // With no row marked, Salvar shows CT0230 and hands back no choice.
  dialogo->Salvar();
  EXPECT_EQ(mensageiro.Ultima().texto.substr(0, 6), "CT0230");
  EXPECT_FALSE(dialogo->Escolha());

  // Toggling row 2 twice leaves only row 1, Jose, marked.
  Alternar(1);
  Alternar(2);
  Alternar(2);
  // Answering No to "Confirmar dados?" keeps the dialog open with no choice.
  mensageiro.Responder(ui::ResultadoNao);
  dialogo->Salvar();
  EXPECT_EQ(mensageiro.Ultima().texto, "Confirmar dados?");
  EXPECT_FALSE(dialogo->Escolha());

  // Yes hands back exactly the marked link keys and accepts the dialog.
  mensageiro.Responder(ui::ResultadoSim);
  dialogo->Salvar();
  ASSERT_TRUE(dialogo->Escolha());
  EXPECT_EQ(*dialogo->Escolha(), std::vector<TChaveVinculo>{kJose});
  EXPECT_EQ(dialogo->result(), QDialog::Accepted);
}

TEST_F(ConfAtualSaldoRescisorioTest, SelectAllChecksAndUnchecksEveryRowAndFollowsTheChecks) {
  // The select-all box marks all three rows, unchecks itself when one row is unmarked, checks
  // itself again when all three are marked, and a second click unmarks everything.
  dialogo->SelecionarTodas()->click();
  EXPECT_EQ(dialogo->Grade()->Marcadas().size(), 3u);
  Alternar(0);
  EXPECT_FALSE(dialogo->SelecionarTodas()->isChecked());
  Alternar(0);
  EXPECT_TRUE(dialogo->SelecionarTodas()->isChecked());
  dialogo->SelecionarTodas()->click();
  EXPECT_TRUE(dialogo->Grade()->Marcadas().empty());
}

// "Inscrição" sorts by inscription type and number, the marks follow their rows.
TEST_F(ConfAtualSaldoRescisorioTest, TheInscriptionHeaderSortsByTypeAndNumber) {
  // Marks Maria's row; sorting by inscription puts Jose's 45723174000110 before 60701190000104, so
  // Jose comes first and the mark moves with Maria's row.
  Alternar(0);
  dialogo->Grade()->Ordenar(Tela::ColInscricao, Qt::AscendingOrder);
  EXPECT_EQ(Texto(0, Tela::ColNome).toStdString(), "JOSE CARLOS LIMA");
  ASSERT_EQ(dialogo->Grade()->Marcadas().size(), 1u);
  EXPECT_EQ(Texto(dialogo->Grade()->Marcadas()[0], Tela::ColNome).toStdString(), "MARIA DAS DORES");
}

TEST_F(ConfAtualSaldoRescisorioTest, CancelHandsBackNothing) {
  // Even with every row marked, Cancelar hands back nothing and rejects the dialog.
  dialogo->SelecionarTodas()->click();
  dialogo->BotaoCancelar()->click();
  EXPECT_FALSE(dialogo->Escolha());
  EXPECT_EQ(dialogo->result(), QDialog::Rejected);
}

}  // namespace
}  // namespace tuvo::gui
