// The whole road of a new user, through the real windows over an empty program
// folder with the sample index edition of April 2024 (pinned, never today's):
// a payroll file imported through the first-run wizard, the main window on the
// Movimento tab, a new payment date, an employer marked, the simulation with
// its two grids, their ordering and the detail screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "AbreMovimento.h"
#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "CaminhosEntrada.h"
#include "DetalhesRecolEmp.h"
#include "DialogoEscolhaArquivo.h"
#include "EditData.h"
#include "Entrada.h"
#include "Principal.h"
#include "SimulaMovimento.h"
#include "amostras/GeradorFolha.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "support/DatasTeste.h"
#include "tree/IconeArvore.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

using C = Comando;

using tuvo::teste::D;

class FluxoMovimentoTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma(/*comArvore=*/false);
    global::PastaPrograma = pasta;
    teste::CarregarEdicaoExemplo(D(1, 4, 2024));
    fs::create_directories(pasta / "Arquivos");
    TOpcoesFolha o;
    o.empresas = 2;
    o.trabalhadores = 5;
    o.anoEdital = 2024;
    o.mesEdital = 4;
    o.semente = 7;
    o.complementos = false;
    folha = TGeradorFolha::Gerar(o);
    ASSERT_TRUE(folha.Gravar(pasta / "Arquivos" / "TUVO.re"));
  }
  void TearDown() override {
    janela.reset();
    global::PastaPrograma.clear();
    teste::TesteJanelas::TearDown();
  }
  int Contar(const std::string& tabelaEFiltro) {
    return global::SessaoAtual().AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabelaEFiltro)->Campo("N").AsInteger();
  }

  void ImportarPeloAssistente() {
    TfrmEntrada entrada;
    TCaminhosEntrada::Registrar(entrada);
    entrada.Escolher(OpcaoEntrada::ImportarFolha);
    entrada.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&entrada));
    const fs::path arquivo = pasta / "Arquivos" / "TUVO.re";
    teste::QuandoModal([arquivo](QWidget* w) {
      auto* d = qobject_cast<TDialogoEscolhaArquivo*>(w);
      ASSERT_NE(d, nullptr);
      d->selectFile(QString::fromStdString(arquivo.string()));
      d->accept();
    });
    QTest::mouseClick(entrada.BotaoAvancar(), Qt::LeftButton);
    ASSERT_EQ(entrada.result(), QDialog::Accepted) << (mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto);
  }

  void AbrirJanela() {
    janela = std::make_unique<TfrmPrincipal>();
    janela->show();
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
  }
  TArvoreWidget& Arvore() { return *janela->Arvore(); }

  TFolhaGerada folha;
  std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(FluxoMovimentoTest, ImportMarkOpenSimulateAndLookAtTheGrids) {
  ImportarPeloAssistente();
  ASSERT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 5);
  AbrirJanela();
  const std::vector<TNoArvore> empresas = Arvore().Filhos(Arvore().Primeiro());
  ASSERT_EQ(empresas.size(), 2u);

  // The Movimento tab: the opening frame shows the payment date of the file.
  janela->MudarAba(Aba::Movimento);
  TfrmAbreMovimento* abertura = janela->AbreMovimento();
  ASSERT_EQ(janela->FrameVisivel(), abertura);
  EXPECT_EQ(abertura->DataRecolhimento()->Data(), folha.dataPagamento);

  // A new payment date, keyed in and saved.
  QTest::mouseClick(abertura->BotaoNovaAbertura(), Qt::LeftButton);
  ASSERT_TRUE(abertura->Editando());
  EXPECT_FALSE(Arvore().isEnabled());
  EXPECT_TRUE(abertura->BotaoSalvar()->isVisible());
  EXPECT_FALSE(abertura->BotaoNovaAbertura()->isVisible());
  abertura->DataRecolhimento()->Edicao()->selectAll();
  QTest::keyClicks(abertura->DataRecolhimento()->Edicao(), "10042024");
  mensageiro.Limpar();
  QTest::mouseClick(abertura->BotaoSalvar(), Qt::LeftButton);
  ASSERT_FALSE(abertura->Editando()) << (mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto);
  EXPECT_EQ(global::DatasMovimento().Pagamento, D(10, 4, 2024));
  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2024-04-10'"), 1);
  EXPECT_TRUE(Arvore().isEnabled());
  EXPECT_TRUE(abertura->BotaoSimulacao()->isEnabled());
  // The offer of the balance complements, answered No.
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Ultima().texto, "Deseja Incluir Complemento Saldo?");

  // The first employer marked with the Editar menu's command.
  const TNoArvore empresa = empresas.front();
  Arvore().Selecionar(empresa);
  mensageiro.Limpar();
  janela->ExecutarComando(C::MarcarParticipacao);
  EXPECT_TRUE(mensageiro.Mensagens().empty()) << mensageiro.Ultima().texto;
  EXPECT_EQ(Arvore().Icone(empresa), icone::EmpresaParticipante);
  const std::vector<TNoArvore> trabalhadores = Arvore().Filhos(empresa);
  for (TNoArvore t : trabalhadores) EXPECT_EQ(Arvore().Icone(t), icone::TrabalhadorParticipante) << Arvore().Texto(t);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"),
            static_cast<int>(trabalhadores.size()));
  EXPECT_EQ(Arvore().Icone(empresas.back()), icone::EmpresaNaoParticipante);

  // The simulation of everything marked, from the root's pop-up menu.
  Arvore().Selecionar(Arvore().Primeiro());
  ASSERT_TRUE(janela->Acao(C::PopupSimulacaoTodos)->isEnabled());
  bool vista = false;
  // Typed: a window shown before the simulation's (the calculation's progress)
  // is waited out instead of taken for it, which left the simulation open.
  teste::QuandoAbrir<TfrmSimulaMovimento>([&](TfrmSimulaMovimento* tela) {
    // Whatever a failed check leaves, the screen closes.
    struct TFechar {
      QDialog* d;
      ~TFechar() { d->reject(); }
    } fechar{tela};
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
    vista = true;
    EXPECT_EQ(tela->windowTitle().toStdString(), "Simulação de Cálculo TUVO");
    QTableWidget* e = tela->GradeEmpresa();
    std::vector<std::string> titulos;
    for (int c = 0; c < e->columnCount(); ++c) titulos.push_back(e->horizontalHeaderItem(c)->text().toStdString());
    EXPECT_EQ(titulos, (std::vector<std::string>{"Inscrição", "Razão Social", "Data Prevista Pgto", "Valor a Recolher",
                                                 "Tipo"}));
    EXPECT_TRUE(e->isColumnHidden(TfrmSimulaMovimento::EmpTipo));
    ASSERT_EQ(e->rowCount(), 1);
    EXPECT_EQ(e->item(0, TfrmSimulaMovimento::EmpRazaoSocial)->text().toStdString(), Arvore().Texto(empresa));
    EXPECT_EQ(e->item(0, TfrmSimulaMovimento::EmpDataPrevista)->text().toStdString(), "10/04/2024");
    const QString valorEmpresa = e->item(0, TfrmSimulaMovimento::EmpValor)->text();
    EXPECT_TRUE(valorEmpresa.contains(QLatin1Char(','))) << valorEmpresa.toStdString();
    EXPECT_NE(valorEmpresa.toStdString(), "0,00");

    // The employer's workers, by double-clicking it.
    const QRect celula = e->visualRect(e->model()->index(0, 1));
    // A double-click is a click and a second press on the same cell.
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
    QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
    ASSERT_EQ(tela->Abas()->currentIndex(), 1);
    EXPECT_EQ(tela->RazaoSocial()->text(), e->item(0, TfrmSimulaMovimento::EmpRazaoSocial)->text());
    QTableWidget* t = tela->GradeTrabalhador();
    ASSERT_EQ(t->rowCount(), static_cast<int>(trabalhadores.size()));
    auto coluna = [t](int c) {
      std::vector<std::string> v;
      for (int r = 0; r < t->rowCount(); ++r) v.push_back(t->item(r, c)->text().toStdString());
      return v;
    };
    // The workers' amounts add up to the employer's.
    double soma = 0;
    for (const auto& v : coluna(TfrmSimulaMovimento::TrabValor)) {
      std::string s = v;
      s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
      std::replace(s.begin(), s.end(), ',', '.');
      soma += std::stod(s);
    }
    std::string total = valorEmpresa.toStdString();
    total.erase(std::remove(total.begin(), total.end(), '.'), total.end());
    std::replace(total.begin(), total.end(), ',', '.');
    EXPECT_NEAR(soma, std::stod(total), 0.005);

    // Ordering by a header: the name ascending, then descending.
    QTest::mouseClick(t->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(t->horizontalHeader()->sectionViewportPosition(TfrmSimulaMovimento::TrabNome) + 5, 5));
    EXPECT_EQ(tela->Ordem(), std::make_pair(TSimulacao::Ordem::Nome, false));
    auto nomes = coluna(TfrmSimulaMovimento::TrabNome);
    EXPECT_TRUE(std::is_sorted(nomes.begin(), nomes.end()));
    tela->OrdenarPor(TfrmSimulaMovimento::TrabNome);
    EXPECT_EQ(tela->Ordem(), std::make_pair(TSimulacao::Ordem::Nome, true));
    nomes = coluna(TfrmSimulaMovimento::TrabNome);
    EXPECT_TRUE(std::is_sorted(nomes.rbegin(), nomes.rend()));

    // The detail screen of the first row shown, and its way back out.
    t->selectRow(0);
    teste::QuandoModal([&, nome = nomes.front()](QWidget* w2) {
      auto* detalhes = qobject_cast<TfrmDetalhesRecolEmp*>(w2);
      ASSERT_NE(detalhes, nullptr);
      EXPECT_EQ(detalhes->Texto("lblNome").toStdString(), nome);
      EXPECT_EQ(detalhes->Texto("lblDataPagamento").toStdString(), "10/04/2024");
      EXPECT_FALSE(detalhes->BotaoAnterior()->isEnabled());
      EXPECT_EQ(detalhes->BotaoProximo()->isEnabled(), nomes.size() > 1);
      QTest::mouseClick(detalhes->BotaoFechar(), Qt::LeftButton);
    });
    QTest::mouseClick(tela->BotaoDetalhes(), Qt::LeftButton);
    QTest::mouseClick(tela->BotaoFechar(), Qt::LeftButton);
  });
  mensageiro.Limpar();
  janela->ExecutarComando(C::PopupSimulacaoTodos);
  EXPECT_TRUE(vista) << (mensageiro.Mensagens().empty() ? "" : mensageiro.Ultima().texto);
  // Nothing computed was kept and the links are still marked.
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"),
            static_cast<int>(trabalhadores.size()));
  EXPECT_TRUE(Arvore().isEnabled());
}

}  // namespace
}  // namespace tuvo::gui
