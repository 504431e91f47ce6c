// The identification-key occurrence consultation over two stored files: the
// tab rules (ZU0229, an empty level going back), the PIS search opening the
// worker tab, deletes by company line and with "Selecionar Todas" returning to
// the first tab, and the last record closing the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

#include "AmbienteJanelas.h"
#include "ConsultaOcorrenciaChaveIdentificacao.h"
#include "Desenhos.h"
#include "GradeMarcacao.h"
#include "ImpressaoConsulta.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"

namespace tuvo::gui {
namespace {

using T = TfrmConsultaOcorrenciaChaveIdentificacao;

class ConsultaOcorrenciaChaveTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma(false);
    primeiro = InserirOcorrenciaChave(datas::CodificarData(2024, 3, 1), {{2, 11111111111}, {4, 12011223344}});
    segundo = InserirOcorrenciaChave(datas::CodificarData(2024, 3, 9), {{1, 13333333333}});
    tela = std::make_unique<T>(global::SessaoAtual(), mensageiro);
    // Carregar returns the number of responsible rows loaded, one per stored file. The later tests
    // rely on this count being 2.
    ASSERT_EQ(tela->Carregar(), 2);
  }
  // Gives only the six-character code at the head of the last message, or an empty string when
  // none was shown, so tests compare codes and not wording.
  std::string Mostrado() { return mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto.substr(0, 6); }

  std::string primeiro, segundo;
  std::unique_ptr<T> tela;
};

TEST_F(ConsultaOcorrenciaChaveTest, LeavingTheResponsibleTabNeedsExactlyOneMarkedRow) {
  EXPECT_EQ(tela->windowTitle().toStdString(), "Consulta Ocorrência Chave Identificação");
  // Localizar starts disabled on the responsible tab and is enabled once the company tab is shown.
  EXPECT_FALSE(tela->BotaoLocalizar()->isEnabled());
  // With two responsible rows marked, leaving the tab shows ZU0229 and returns to the responsible
  // tab.
  tela->GradeResponsaveis()->MarcarTodas();
  tela->Abas()->setCurrentIndex(T::AbaEmpresa);
  EXPECT_EQ(Mostrado(), "ZU0229");
  EXPECT_EQ(tela->Abas()->currentIndex(), T::AbaResponsavel);
  // Straight to the worker tab goes back too.
  tela->GradeResponsaveis()->MarcarSomente(0);
  // The company level has no row marked yet, so the worker tab is refused even though exactly one
  // responsible row is now marked.
  tela->Abas()->setCurrentIndex(T::AbaTrabalhador);
  EXPECT_EQ(tela->Abas()->currentIndex(), T::AbaResponsavel);
  tela->Abas()->setCurrentIndex(T::AbaEmpresa);
  ASSERT_EQ(tela->Abas()->currentIndex(), T::AbaEmpresa);
  // Row 0 is the first file, so the grid shows its two company lines.
  EXPECT_EQ(tela->GradeEmpresas()->Quantidade(), 2);
  EXPECT_TRUE(tela->BotaoLocalizar()->isEnabled());
  // The same rule applies one level down: two marked companies keep the company tab.
  tela->GradeEmpresas()->MarcarTodas();
  tela->Abas()->setCurrentIndex(T::AbaTrabalhador);
  EXPECT_EQ(tela->Abas()->currentIndex(), T::AbaEmpresa);
  tela->GradeEmpresas()->MarcarSomente(1);
  tela->Abas()->setCurrentIndex(T::AbaTrabalhador);
  ASSERT_EQ(tela->Abas()->currentIndex(), T::AbaTrabalhador);
  EXPECT_EQ(tela->GradeTrabalhadores()->Linha(0).textos[0].toStdString(), "120.11223.34-4");
  EXPECT_FALSE(tela->BotaoExcluir()->isEnabled());
}

TEST_F(ConsultaOcorrenciaChaveTest, PisSearchOpensTheWorkerTabOnTheWorker) {
  tela->GradeResponsaveis()->MarcarSomente(1);
  tela->Abas()->setCurrentIndex(T::AbaEmpresa);
  // The key is a field name, a dash and a value. A PIS hit switches to the worker tab and marks
  // that worker's row, which Marcadas reads back.
  tela->Localizar(std::string("PIS/PASEP-120.11223.34-4"));
  ASSERT_EQ(tela->Abas()->currentIndex(), T::AbaTrabalhador);
  EXPECT_EQ(tela->GradeTrabalhadores()->Linha(tela->GradeTrabalhadores()->Marcadas().at(0)).textos[1].toStdString(),
            "TRABALHADOR 4");
  tela->Abas()->setCurrentIndex(T::AbaEmpresa);
  // An unknown PIS and values holding quotes or a percent sign must match nothing and report
  // ZU0092.
  for (const char* chave : {"PIS/PASEP-99999999999", "RAZAO-'%", "INSCRICAO-1' OR '1'='1"}) {
    // Clearing first keeps a code left by the previous key from passing as this key's result.
    mensageiro.Limpar();
    tela->Localizar(std::string(chave));
    EXPECT_EQ(Mostrado(), "ZU0092") << chave;
  }
}

TEST_F(ConsultaOcorrenciaChaveTest, SelectAllDeleteTakesTheFileAndReturnsToTheFirstTab) {
  tela->GradeResponsaveis()->MarcarSomente(0);
  tela->Abas()->setCurrentIndex(T::AbaEmpresa);
  tela->GradeEmpresas()->MarcarSomente(0);
  // Responder queues the answer to the next confirmation; without it the delete is not carried
  // out.
  mensageiro.Responder(ui::ResultadoSim);
  tela->BotaoExcluir()->click();
  EXPECT_EQ(tela->GradeEmpresas()->Quantidade(), 1);
  // With "Selecionar Todas" checked, the delete takes the whole first file and not just the
  // remaining company line.
  tela->TodasEmpresas()->click();
  ASSERT_TRUE(tela->TodasEmpresas()->isChecked());
  mensageiro.Responder(ui::ResultadoSim);
  tela->BotaoExcluir()->click();
  EXPECT_EQ(Mostrado(), "ZU0036");
  EXPECT_EQ(tela->Abas()->currentIndex(), T::AbaResponsavel);
  EXPECT_EQ(tela->GradeResponsaveis()->Quantidade(), 1);
  // Counts straight in the worker table by file identifier, so rows that are merely hidden from
  // the grid would fail the test.
  EXPECT_EQ(global::SessaoAtual()
                .AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG21_EMPREGADO_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = '" +
                               primeiro + "'")
                ->Campo("N")
                .AsInteger(),
            0);
}

TEST_F(ConsultaOcorrenciaChaveTest, DeletingTheLastRecordClosesTheWindow) {
  // The window is shown so that isVisible reflects whether the last delete closed it.
  tela->show();
  tela->GradeResponsaveis()->MarcarSomente(0);
  // With no answer queued, the confirmation does not agree and both rows stay.
  tela->BotaoExcluir()->click();  // not answered yes
  EXPECT_EQ(tela->GradeResponsaveis()->Quantidade(), 2);
  mensageiro.Responder(ui::ResultadoSim);
  tela->BotaoExcluir()->click();
  EXPECT_TRUE(tela->isVisible());
  ASSERT_EQ(tela->GradeResponsaveis()->Quantidade(), 1);
  // After row 0 goes, the remaining row is marked, so the next Excluir needs no new marking.
  EXPECT_EQ(tela->GradeResponsaveis()->Marcadas(), std::vector<int>{0});
  mensageiro.Responder(ui::ResultadoSim);
  tela->BotaoExcluir()->click();
  EXPECT_FALSE(tela->isVisible());
  EXPECT_EQ(tela->result(), QDialog::Accepted);
}

// Situation "1" draws the accepted icon, "2" the rejected one, "0" nothing;
// each with its hint, and never a text.
TEST_F(ConsultaOcorrenciaChaveTest, TheSituationColumnDrawsTheAnswersIconWithItsHint) {
  // The last argument sets the situation. The fixture's files use the default, and the expected
  // case for segundo is the accepted icon.
  const std::string semProcuracao = InserirOcorrenciaChave(datas::CodificarData(2024, 3, 20), {{1, 14444444444}}, "0");
  const std::string rejeitado = InserirOcorrenciaChave(datas::CodificarData(2024, 3, 21), {{1, 15555555555}}, "2");
  ASSERT_EQ(tela->Carregar(), 4);
  const struct {
    std::string identificador;
    // Holds the expected QIcon cacheKey, where 0 means that no icon is set.
    qint64 icone;
    const char* dica;
  } casos[] = {{segundo, TDesenhos::IconeSituacao(TDesenhos::Situacao::Acatado).cacheKey(), "Acatado"},
               {semProcuracao, 0, "Sem Procuração"},
               {rejeitado, TDesenhos::IconeSituacao(TDesenhos::Situacao::Rejeitado).cacheKey(), "Rejeitado"}};
  const TGradeMarcacao& g = *tela->GradeResponsaveis();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dica);
    int linha = -1;
    // Rows are found by the identifier in column 4, so the test does not depend on Carregar's
    // order.
    for (int i = 0; i < g.Quantidade(); ++i)
      if (g.Linha(i).textos[4].toStdString() == c.identificador) linha = i;
    ASSERT_GE(linha, 0);
    const QModelIndex celula = g.Modelo().index(linha, 1);
    EXPECT_FALSE(celula.data(Qt::DisplayRole).isValid());
    const QVariant icone = celula.data(Qt::DecorationRole);
    // An absent decoration counts as key 0, so the "0" case passes only when no icon is set.
    EXPECT_EQ(icone.isValid() ? icone.value<QIcon>().cacheKey() : 0, c.icone);
    EXPECT_EQ(celula.data(Qt::ToolTipRole).toString(), QString::fromUtf8(c.dica));
  }
}

TEST_F(ConsultaOcorrenciaChaveTest, OpenerShowsRe0087WithoutRecords) {
  Executar("DELETE FROM ZQMTBG21_EMPREGADO_HMLGO");
  Executar("DELETE FROM ZQMTBG20_EMPRESA_HMLGO");
  Executar("DELETE FROM ZQMTBG19_RESPONSAVEL_HMLGO");
  // With all three tables emptied, Exibir returns false after showing RE0087.
  EXPECT_FALSE(T::Exibir(nullptr));
  EXPECT_EQ(Mostrado(), "RE0087");
}

}  // namespace

TEST_F(ConsultaOcorrenciaChaveTest, PrintingTheCompaniesFollowsTheirClickedHeader) {
  tela->show();
  const auto pdf = teste::PastaTeste(teste::NomeTesteAtual()) / "impressao.pdf";
  // Marks the first file's responsible row, whose companies are MERCADO LINHA 2 and 4.
  for (int i = 0; i < tela->GradeResponsaveis()->Quantidade(); ++i)
    if (tela->GradeResponsaveis()->Linha(i).textos[4] == QString::fromStdString(primeiro))
      tela->GradeResponsaveis()->MarcarSomente(i);
  tela->Abas()->setCurrentIndex(T::AbaEmpresa);
  ASSERT_EQ(tela->Abas()->currentIndex(), T::AbaEmpresa);
  tela->GradeEmpresas()->MarcarTodas();
  // TextoDaPrevia runs the click and returns the text of the preview printed to the PDF.
  std::string texto = teste::TextoDaPrevia([&] { tela->BotaoImprimir()->click(); }, pdf);
  ASSERT_NE(texto.find("MERCADO LINHA 4"), std::string::npos) << texto;
  EXPECT_LT(texto.find("MERCADO LINHA 2"), texto.find("MERCADO LINHA 4"));  // the file's order
  // "Razão Social", then the other way.
  teste::ClicarCabecalho(*tela->GradeEmpresas(), 1);
  teste::ClicarCabecalho(*tela->GradeEmpresas(), 1);
  // After the second click the order is descending, so LINHA 4 now comes before LINHA 2 and the
  // report follows the grid's sort.
  texto = teste::TextoDaPrevia([&] { tela->BotaoImprimir()->click(); }, pdf);
  ASSERT_NE(texto.find("MERCADO LINHA 2"), std::string::npos) << texto;
  EXPECT_LT(texto.find("MERCADO LINHA 4"), texto.find("MERCADO LINHA 2"));
}
}  // namespace tuvo::gui
