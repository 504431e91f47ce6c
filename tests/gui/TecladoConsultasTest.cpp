// The consultation windows, their selection dialogs, the resend request screen
// and the key-entry dialogs as a keyboard user meets them, one table over the
// windows: Tab reaches each list and button in screen order, Space marks and
// unmarks the current row, Enter presses the default button and nothing else,
// Escape closes as cancelled, and every captioned Alt+letter presses its
// button. Then the resend screen's typed fields: digits only, moving on when
// full, the date as dd/mm/yyyy and the inscription masked by its type.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "AmbienteJanelas.h"
#include "ArquivosEnviadosTv.h"
#include "ConfAtualSaldoRescisorio.h"
#include "ConsultaGuiasTotal.h"
#include "ConsultaOcorrenciaChaveIdentificacao.h"
#include "ConsultaSaldoCarregadoIS.h"
#include "EditData.h"
#include "GradeMarcacao.h"
#include "LocalizaEmpresa.h"
#include "LocalizaProtocolo.h"
#include "LocalizaTrabalhador.h"
#include "ReenvioArqProcessado.h"
#include "SaldoRecisorio.h"
#include "SelecaoArqEnvio.h"
#include "SelecaoConsultaGuias.h"
#include "SelecaoContaSaldo.h"
#include "SelecaoGuias.h"
#include "SolicitacaoIS.h"
#include "app/Global.h"
#include "core/flows/CenarioGuias.h"
#include "files/ArqCargaSaldo.h"
#include "flows/ConsultaArquivosGerados.h"
#include "flows/EscolhaSaldo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

namespace tuvo::gui {
namespace {

// A window as the keyboard meets it, on the page it opens with.
struct TJanelaTeclado {
  // Shared ownership lets a case lambda hand the window to the fixture. TearDown clears janela,
  // which destroys the window before the base teardown runs.
  std::shared_ptr<QDialog> dialogo;
  // The lists, boxes, fields and buttons of the page, in screen order.
  std::vector<QWidget*> ordem;
  // The list Space marks rows in (none: the window has no list with rows).
  TGradeMarcacao* grade = nullptr;
  // What Enter presses (none: Enter presses nothing).
  QPushButton* padrao = nullptr;
  // Alt + letter and the button it presses.
  std::vector<std::pair<Qt::Key, QAbstractButton*>> atalhos;
  // What the window needs alive while it is open.
  std::shared_ptr<void> apoio;
};

// Declared ahead so CasoTeclado's function type can take a TecladoTest& before the class is
// defined.
class TecladoTest;

// One window case. nome becomes the suffix of the parameterised test's name, so it may hold only
// letters, digits and underscores. abrir opens the program and builds the window on the given
// fixture.
struct CasoTeclado {
  const char* nome;
  std::function<TJanelaTeclado(TecladoTest&)> abrir;
};

// Who the widget is, for the failure messages.
std::string Nome(const QWidget* w) {
  // With no widget, as when the focus has left the application, the failure message still reads
  // sensibly.
  if (!w) return "(nothing)";
  // A button is named by its caption (ampersand included, e.g. "&Salvar"), other widgets by object
  // name, and the class name is the last resort.
  if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
    return b->text().toStdString();
  if (!w->objectName().isEmpty()) return w->objectName().toStdString();
  return w->metaObject()->className();
}

// The Tab test compares these names rather than pointers, so a failure prints readable lists.
std::vector<std::string> Nomes(const std::vector<QWidget*>& ws) {
  std::vector<std::string> r;
  for (const QWidget* w : ws) r.push_back(Nome(w));
  return r;
}

// The public using-declarations open the base's protected members to the case lambdas in kCasos,
// which reach the fixture from outside the class.
class TecladoTest : public teste::TesteJanelas {
 public:
  using teste::TesteJanelas::AbrirPrograma;
  using teste::TesteJanelas::Executar;
  using teste::TesteJanelas::InserirConta;
  using teste::TesteJanelas::InserirOcorrenciaChave;
  using teste::TesteJanelas::mensageiro;

  // The program over the guide scenario.
  void AbrirGuias() {
    // The guide scenario's rows are written to the test database as the program opens.
    AbrirProgramaCom([](teste::TBancoTeste& db) { teste::TCenarioGuias().Inserir(db); });
  }

  // Shows the window as the active one.
  static void Ativar(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    // An ASSERT here returns only from Ativar, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop the test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  // Types into whatever has the focus, key by key, as auto-advance moves it.
  static void Digitar(const char* texto) {
    // Each key goes to whichever widget has the focus at that moment. When a full field hands the
    // focus on, the remaining keys land in the next field.
    for (const char* c = texto; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
  }

  // The scripted file chooser is handed to the windows that ask where to write.
  teste::TEscolhaArquivoRoteiro escolha;
};

TPedirChave SemChave() {
  // A key prompt that answers nothing (nullopt) every time it is asked.
  return [](TipoChaveConsulta) -> std::optional<std::string> { return std::nullopt; };
}

// Every case runs under each TEST_P below in a fresh fixture, so each opens its own program and
// database.
const std::vector<CasoTeclado> kCasos = {
    {"BalanceRequest",
     [](TecladoTest& t) {
       t.AbrirPrograma();
       auto d = std::make_shared<TfrmSolicitacaoIS>(global::SessaoAtual(), t.mensageiro, t.escolha);
       d->Carregar();
       d->MoverEmpresas(true, false);  // both lists hold rows
       using T = TfrmSolicitacaoIS;
       TJanelaTeclado j;
       // The table names only the forward pair of move buttons. The Tab loop ignores widgets the
       // table does not name, so other widgets met on the way do not fail it.
       j.ordem = {d->Abas()->tabBar(),
                  d->EmpresasDisponiveis(),
                  d->BotaoMover(T::AbaEmpresa, 0),
                  d->BotaoMover(T::AbaEmpresa, 1),
                  d->EmpresasSelecionadas(),
                  d->BotaoSolicitar(),
                  d->BotaoFechar()};
       j.grade = d->EmpresasDisponiveis();
       // Enter should press Solicitar; the tests that press keys first cut off the buttons'
       // actions, so no request is written.
       j.padrao = d->BotaoSolicitar();
       j.atalhos = {{Qt::Key_S, d->BotaoSolicitar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"BalanceRequestWorkers",
     [](TecladoTest& t) {
       t.AbrirPrograma();
       using T = TfrmSolicitacaoIS;
       auto d = std::make_shared<T>(global::SessaoAtual(), t.mensageiro, t.escolha);
       d->Carregar();
       d->MoverEmpresas(true, true);
       // The shop's workers, two of the three sent back to the available list.
       auto* empresas = d->EmpresasSelecionadas();
       // MarcarSomente replaces the mark on each match, so only the last matching row stays marked
       // and the worker tab opens for exactly one company.
       for (int i = 0; i < empresas->Quantidade(); ++i)
         if (empresas->Linha(i).textos[1] == "MERCADO BOA VISTA LTDA") empresas->MarcarSomente(i);
       d->Abas()->setCurrentIndex(T::AbaTrabalhador);
       // EXPECT, not ASSERT: the lambda returns a TJanelaTeclado, and a fatal assertion needs a
       // void function.
       EXPECT_EQ(d->Abas()->currentIndex(), T::AbaTrabalhador);
       // Row 0 is marked and moved back twice, and the list shrinks each time. Three requested
       // workers become one requested and two available, which gives the Space test its two rows.
       d->TrabalhadoresSelecionados()->MarcarSomente(0);
       d->MoverTrabalhadores(false, false);
       d->TrabalhadoresSelecionados()->MarcarSomente(0);
       d->MoverTrabalhadores(false, false);
       TJanelaTeclado j;
       j.ordem = {d->Abas()->tabBar(),
                  d->TrabalhadoresDisponiveis(),
                  d->BotaoMover(T::AbaTrabalhador, 0),
                  d->BotaoMover(T::AbaTrabalhador, 1),
                  d->TrabalhadoresSelecionados(),
                  d->BotaoSolicitar(),
                  d->BotaoFechar()};
       j.grade = d->TrabalhadoresDisponiveis();
       j.padrao = d->BotaoSolicitar();
       j.atalhos = {{Qt::Key_S, d->BotaoSolicitar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"BalanceUpdateConfirmation",
     [](TecladoTest& t) {
       t.AbrirPrograma();
       // Builds a loaded account with the given key and movement state; its name and balance are
       // the same in both rows.
       auto conta = [](const TChaveVinculo& chave, int estado) {
         TContaCarregada c;
         c.chave = chave;
         c.estadoMovimento = estado;
         c.nome = "NOME NO ARQUIVO";
         c.saldo = 100;
         return c;
       };
       // The dialog is built from *fila, and apoio keeps the vector alive until TearDown clears
       // janela.
       auto fila = std::make_shared<std::vector<TContaCarregada>>(std::vector<TContaCarregada>{
           conta({1, 45723174000110, 12022334455, 1, datas::CodificarData(2010, 6, 10)}, 1),
           conta({1, 60701190000104, 12044556677, 1, datas::CodificarData(2005, 4, 4)}, 2)});
       auto d = std::make_shared<TfrmConfAtualSaldoRescisorio>(global::SessaoAtual(), *fila);
       EXPECT_TRUE(d->Preparar());
       TJanelaTeclado j;
       j.ordem = {d->Grade(), d->SelecionarTodas(), d->BotaoSalvar(), d->BotaoCancelar()};
       j.grade = d->Grade();
       j.padrao = nullptr;  // Enter never saves
       // "&Selecionar Todas" and "&Salvar" share the S: Alt+S only moves the
       // focus between them, it presses neither.
       j.atalhos = {{Qt::Key_C, d->BotaoCancelar()}};
       j.dialogo = d;
       j.apoio = fila;
       return j;
     }},
    {"BalanceAccountSelection",
     [](TecladoTest& t) {
       t.AbrirPrograma();
       // Two accounts for the same company, PIS and admission date, differing in the fourth and
       // fifth arguments (111/500 and 222/300), so the selection grid has two rows.
       t.InserirConta(45723174000110, 12011223344, "2015-02-01", 111, 500);
       t.InserirConta(45723174000110, 12011223344, "2015-02-01", 222, 300);
       auto escolha =
           std::make_shared<TEscolhaSaldo>(global::SessaoAtual(), TUtilitarios(global::SessaoAtual(), t.mensageiro));
       // The key {1, inscription, PIS, 1, date} matches the two accounts inserted above.
       EXPECT_TRUE(escolha->Preparar({1, 45723174000110, 12011223344, 1, datas::CodificarData(2015, 2, 1)}));
       auto d = std::make_shared<TfrmSaldoRecisorio>(*escolha);
       EXPECT_TRUE(d->Preparar());
       TJanelaTeclado j;
       j.ordem = {d->Grade(), d->BotaoSelecionar(), d->BotaoFechar()};
       j.grade = d->Grade();
       j.padrao = d->BotaoSelecionar();
       j.atalhos = {{Qt::Key_S, d->BotaoSelecionar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       // The dialog is built from *escolha; apoio holds it for as long as the window.
       j.apoio = escolha;
       return j;
     }},
    {"GuideFilter",
     [](TecladoTest& t) {
       t.AbrirGuias();
       auto d = std::make_shared<TfrmSelecaoGuias>();
       TJanelaTeclado j;
       // The filter has no list. Its page starts at the option group's checked button, so Inicio()
       // returns that button and the Space test is skipped.
       j.ordem = {d->Opcoes()->checkedButton(), d->BotaoConsultar(), d->BotaoFechar()};
       j.padrao = d->BotaoConsultar();
       j.atalhos = {{Qt::Key_C, d->BotaoConsultar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"GuideConsultation",
     [](TecladoTest& t) {
       t.AbrirGuias();
       auto d = std::make_shared<TfrmConsultaGuiasTotal>(global::SessaoAtual(), t.mensageiro, ModoConsultaGuias::Todas);
       // Set before Carregar, so any key asked for while loading gets no answer.
       d->DefinirPedidoChave(SemChave());
       d->Carregar();
       TJanelaTeclado j;
       j.ordem = {d->Abas()->tabBar(), d->GradeGuias(),   d->SelecionarTodas(), d->BotaoImprimir(),
                  d->BotaoLocalizar(), d->BotaoExcluir(), d->BotaoFechar()};
       j.grade = d->GradeGuias();
       j.padrao = d->BotaoImprimir();
       j.atalhos = {{Qt::Key_I, d->BotaoImprimir()},
                    {Qt::Key_L, d->BotaoLocalizar()},
                    {Qt::Key_U, d->BotaoExcluir()},
                    {Qt::Key_F, d->BotaoFechar()},
                    {Qt::Key_S, d->SelecionarTodas()}};
       j.dialogo = d;
       return j;
     }},
    {"GuideSingleChoice",
     [](TecladoTest& t) {
       t.AbrirGuias();
       auto d =
           std::make_shared<TfrmSelecaoConsultaGuias>(global::SessaoAtual(), t.mensageiro, ModoConsultaGuias::Todas);
       d->Carregar();
       TJanelaTeclado j;
       j.ordem = {d->Abas()->tabBar(), d->GradeGuias(), d->BotaoImprimir(), d->BotaoFechar()};
       j.grade = d->GradeGuias();
       j.padrao = d->BotaoImprimir();  // "&Selecionar"
       j.atalhos = {{Qt::Key_S, d->BotaoImprimir()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"GeneratedFiles",
     [](TecladoTest& t) {
       t.AbrirGuias();
       auto d = std::make_shared<TfrmArquivosEnviadosTv>(global::SessaoAtual(), t.mensageiro, t.escolha);
       d->DefinirPedidoChave(SemChave());
       EXPECT_TRUE(d->Carregar());
       // A rescission file, which shows "&Salvar Arquivo".
       for (int i = 0; i < d->GradeArquivos()->Quantidade(); ++i)
         if (d->GradeArquivos()->Linha(i).textos[8] == QString::fromStdString(teste::TCenarioGuias::ArqReconhecido))
           d->GradeArquivos()->MarcarSomente(i);
       TJanelaTeclado j;
       j.ordem = {d->Abas()->tabBar(), d->GradeArquivos(), d->BotaoLocalizar(), d->BotaoSalvar(),
                  d->BotaoExcluir(),   d->BotaoImprimir(), d->BotaoFechar()};
       j.grade = d->GradeArquivos();
       j.padrao = d->BotaoImprimir();
       j.atalhos = {{Qt::Key_L, d->BotaoLocalizar()},
                    {Qt::Key_S, d->BotaoSalvar()},
                    {Qt::Key_U, d->BotaoExcluir()},
                    {Qt::Key_I, d->BotaoImprimir()},
                    {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"GeneratedFilesEmployers",
     [](TecladoTest& t) {
       t.AbrirGuias();
       auto d = std::make_shared<TfrmArquivosEnviadosTv>(global::SessaoAtual(), t.mensageiro, t.escolha);
       d->DefinirPedidoChave(SemChave());
       EXPECT_TRUE(d->Carregar());
       // A paid-guides file: its employer list has columns of its own.
       for (int i = 0; i < d->GradeArquivos()->Quantidade(); ++i)
         if (d->GradeArquivos()->Linha(i).textos[8] == QString::fromStdString(teste::TCenarioGuias::ArqPago))
           d->GradeArquivos()->MarcarSomente(i);
       // The details page is opened, and its Tab order starts at the protocol field. grade is left
       // unset, so the Space test skips this case.
       EXPECT_TRUE(d->AbrirDetalhes());
       TJanelaTeclado j;
       j.ordem = {d->Protocolo(),      d->AbasDetalhe()->tabBar(), d->GradeEmpresas(),
                  d->BotaoLocalizar(), d->BotaoImprimir(),         d->BotaoFechar()};
       j.padrao = d->BotaoImprimir();
       j.atalhos = {{Qt::Key_L, d->BotaoLocalizar()}, {Qt::Key_I, d->BotaoImprimir()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"FileChoice",
     [](TecladoTest& t) {
       t.AbrirGuias();
       auto arquivos = TConsultaArquivosGerados(global::SessaoAtual(), t.mensageiro).Arquivos();
       // Two files at least, so the choice grid has the rows the Space test needs; with none, the
       // dialog gets an empty list and the EXPECT reports it.
       EXPECT_TRUE(arquivos && arquivos->size() >= 2);
       auto d = std::make_shared<TfrmSelecaoArqEnvio>(arquivos ? *arquivos : std::vector<TLinhaArquivoGerado>{});
       TJanelaTeclado j;
       j.ordem = {d->Grade(), d->BotaoSelecionar(), d->BotaoFechar()};
       j.grade = d->Grade();
       j.padrao = d->BotaoSelecionar();
       j.atalhos = {{Qt::Key_S, d->BotaoSelecionar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"BalanceConsultation",
     [](TecladoTest& t) {
       t.AbrirPrograma();
       t.InserirConta(45723174000110, 12011223344, "2015-02-01", 1, 100);
       t.InserirConta(60701190000104, 12044556677, "2005-04-04", 3, 200);
       // The view and the tree go into one object so a single shared_ptr in apoio keeps both
       // alive. The tree, declared last, is destroyed before its view.
       struct TArvoreAberta {
         TVisaoArvoreMemoria visao;
         std::unique_ptr<TArvore> arvore;
       };
       auto a = std::make_shared<TArvoreAberta>();
       a->arvore = std::make_unique<TArvore>(global::SessaoAtual(), t.mensageiro);
       // The tree is built into the view before the consultation window is made from both.
       EXPECT_TRUE(a->arvore->MontarArvore(a->visao));
       auto d =
           std::make_shared<TfrmConsultaSaldoCarregadoIS>(*a->arvore, a->visao, global::SessaoAtual(), t.mensageiro);
       EXPECT_TRUE(d->Carregar());
       TJanelaTeclado j;
       j.ordem = {d->Abas()->tabBar(), d->GradeEmpresas(),  d->BotaoImprimir(),
                  d->BotaoExcluir(),   d->BotaoLocalizar(), d->BotaoFechar()};
       j.grade = d->GradeEmpresas();
       j.padrao = d->BotaoImprimir();
       j.atalhos = {{Qt::Key_I, d->BotaoImprimir()},
                    {Qt::Key_U, d->BotaoExcluir()},
                    {Qt::Key_L, d->BotaoLocalizar()},
                    {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       j.apoio = a;
       return j;
     }},
    {"BalanceAccountChoice",
     [](TecladoTest& t) {
       t.AbrirPrograma(false);
       // The rows are given directly; this window reads no database.
       auto d = std::make_shared<TfrmSelecaoContaSaldo>(std::vector<TEmpresaComSaldo>{
           {1, 45723174000110, "MERCADO BOA VISTA LTDA", 100}, {1, 60701190000104, "OFICINA SAO JORGE ME", 30}});
       TJanelaTeclado j;
       j.ordem = {d->Grade(), d->BotaoSelecionar(), d->BotaoFechar()};
       j.grade = d->Grade();
       j.padrao = d->BotaoSelecionar();
       j.atalhos = {{Qt::Key_S, d->BotaoSelecionar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"KeyOccurrencesCompanies",
     [](TecladoTest& t) {
       t.AbrirPrograma(false);
       // One key occurrence holding two entries; Carregar reports that one occurrence.
       t.InserirOcorrenciaChave(datas::CodificarData(2024, 3, 1), {{2, 11111111111}, {4, 12011223344}});
       auto d = std::make_shared<TfrmConsultaOcorrenciaChaveIdentificacao>(global::SessaoAtual(), t.mensageiro);
       EXPECT_EQ(d->Carregar(), 1);
       // The company tab is chosen before the window is shown, so ordem describes that page.
       d->Abas()->setCurrentIndex(TfrmConsultaOcorrenciaChaveIdentificacao::AbaEmpresa);
       TJanelaTeclado j;
       j.ordem = {d->Abas()->tabBar(), d->GradeEmpresas(), d->TodasEmpresas(), d->BotaoImprimir(),
                  d->BotaoLocalizar(), d->BotaoExcluir(),  d->BotaoFechar()};
       j.grade = d->GradeEmpresas();
       j.padrao = d->BotaoImprimir();
       j.atalhos = {{Qt::Key_I, d->BotaoImprimir()},
                    {Qt::Key_L, d->BotaoLocalizar()},
                    {Qt::Key_U, d->BotaoExcluir()},
                    {Qt::Key_F, d->BotaoFechar()},
                    {Qt::Key_S, d->TodasEmpresas()}};
       j.dialogo = d;
       return j;
     }},
    {"ResendRequest",
     [](TecladoTest& t) {
       t.AbrirPrograma();
       auto d = std::make_shared<TfrmReenvioArqProcessado>(global::SessaoAtual(), t.mensageiro, t.escolha);
       TJanelaTeclado j;
       // The type, the inscription and the date's edit field come first, then the eight typed-line
       // fields, then Incluir, the grid, Salvar and Fechar. With grade unset, the Space test skips
       // the case.
       j.ordem = {d->TipoInscricao(), d->Inscricao(), d->DataPagamento()->Edicao()};
       for (int i = 0; i < 8; ++i) j.ordem.push_back(d->CampoBarras(i));
       for (QWidget* w :
            std::initializer_list<QWidget*>{d->BotaoIncluir(), d->Grade(), d->BotaoSalvar(), d->BotaoFechar()})
         j.ordem.push_back(w);
       j.padrao = d->BotaoIncluir();  // never "&Salvar"
       j.atalhos = {{Qt::Key_I, d->BotaoIncluir()}, {Qt::Key_S, d->BotaoSalvar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"CompanyKey",
     [](TecladoTest& t) {
       t.AbrirPrograma(false);
       auto d = std::make_shared<TfrmLocalizaEmpresa>(3);
       // A field starts filled. The Alt test asserts that the Localizar button is enabled before
       // it presses it.
       d->Inscricao()->setText("1");
       TJanelaTeclado j;
       j.ordem = {d->Inscricao(), d->RazaoSocial(), d->Pis(), d->BotaoLocalizar(), d->BotaoFechar()};
       j.padrao = d->BotaoLocalizar();
       j.atalhos = {{Qt::Key_L, d->BotaoLocalizar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"WorkerKey",
     [](TecladoTest& t) {
       t.AbrirPrograma(false);
       auto d = std::make_shared<TfrmLocalizaTrabalhador>();
       d->Nome()->setText("ANA");
       TJanelaTeclado j;
       j.ordem = {d->Pis(), d->Nome(), d->BotaoLocalizar(), d->BotaoFechar()};
       j.padrao = d->BotaoLocalizar();
       j.atalhos = {{Qt::Key_L, d->BotaoLocalizar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
    {"ProtocolKey",
     [](TecladoTest& t) {
       t.AbrirPrograma(false);
       auto d = std::make_shared<TfrmLocalizaProtocolo>(2);
       d->Pis()->setText("12011223344");
       TJanelaTeclado j;
       j.ordem = {d->Inscricao(), d->Pis(), d->Protocolo(), d->BotaoLocalizar(), d->BotaoFechar()};
       j.padrao = d->BotaoLocalizar();
       j.atalhos = {{Qt::Key_L, d->BotaoLocalizar()}, {Qt::Key_F, d->BotaoFechar()}};
       j.dialogo = d;
       return j;
     }},
};

class TecladoConsultasTest : public TecladoTest, public ::testing::WithParamInterface<CasoTeclado> {
 protected:
  void SetUp() override {
    TecladoTest::SetUp();
    // The case runs after the base SetUp, so it can open the program as its window needs.
    janela = GetParam().abrir(*this);
    ASSERT_TRUE(janela.dialogo);
    // This stops the test when the ASSERT inside Ativar fails, since that ASSERT leaves only
    // Ativar.
    ASSERT_NO_FATAL_FAILURE(Ativar(janela.dialogo.get()));
  }
  void TearDown() override {
    // Clearing janela destroys the window while the program is still open. Memberwise assignment
    // releases dialogo before apoio, so the window goes before what it was built from.
    janela = {};
    TecladoTest::TearDown();
  }
  // Where keys are typed: the list, or the first field or list of the page.
  QWidget* Inicio() const {
    // The order is the list if there is one, else the first entry that is not a tab bar, else the
    // front entry when every entry is a tab bar.
    if (janela.grade) return janela.grade;
    for (QWidget* w : janela.ordem)
      if (!qobject_cast<QTabBar*>(w)) return w;
    return janela.ordem.front();
  }
  // The push buttons' own actions are cut off: what is checked is which
  // button a key presses, not what the button then does.
  void SoltarBotoes() {
    // Every receiver of clicked is dropped: the dialog neither closes nor acts, so the window
    // stays open across the Alt loop. Spies made afterwards still count the signal.
    for (QPushButton* b : janela.dialogo->findChildren<QPushButton*>())
      QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
  }

  TJanelaTeclado janela;
};

TEST_P(TecladoConsultasTest, TabReachesEachListAndButtonInScreenOrder) {
  const auto& ordem = janela.ordem;
  // The lap starts from the first widget in the table. It must hold the focus, or every later
  // check would measure from the wrong place.
  ordem.front()->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), ordem.front());
  // A hidden widget cannot take the focus, so each listed widget must be shown.
  for (QWidget* w : ordem) ASSERT_TRUE(w->isVisible()) << Nome(w);
  // One lap of Tab presses, keeping the widgets the table names.
  std::vector<QWidget*> visitados = {ordem.front()};
  // At most 60 presses. The lap ends when the focus comes back to the first widget or leaves the
  // application. Only listed widgets are kept, each one the first time it is reached.
  for (int i = 0; i < 60; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    if (f == ordem.front() || !f) break;
    if (std::find(ordem.begin(), ordem.end(), f) != ordem.end() &&
        std::find(visitados.begin(), visitados.end(), f) == visitados.end())
      visitados.push_back(f);
  }
  EXPECT_EQ(QApplication::focusWidget(), ordem.front()) << "Tab did not come round";
  EXPECT_EQ(Nomes(visitados), Nomes(ordem));
}

TEST_P(TecladoConsultasTest, SpaceMarksAndUnmarksTheCurrentRow) {
  TGradeMarcacao* g = janela.grade;
  if (!g) GTEST_SKIP() << "no list with rows";
  // Two rows are needed: the mark starts on row 0 and the keys work on row 1.
  ASSERT_GE(g->Quantidade(), 2);
  g->setFocus(Qt::TabFocusReason);
  g->MarcarSomente(0);
  // With single selection, moving down may itself select the new row. The mark is cleared again
  // after Down, so only Space's mark is measured.
  if (g->selectionMode() == QAbstractItemView::SingleSelection) {
    // One mark at most: Space puts it on the current row.
    g->Desmarcar();
    QTest::keyClick(g, Qt::Key_Down);
    g->Desmarcar();
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->Marcadas(), std::vector<int>{1});
    return;
  }
  // Ctrl+Down moves on without marking; Space marks, Space again unmarks.
  QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
  ASSERT_EQ(g->LinhaAtual(), 1);
  EXPECT_EQ(g->Marcadas(), std::vector<int>{0});
  QTest::keyClick(g, Qt::Key_Space);
  EXPECT_EQ(g->Marcadas(), (std::vector<int>{0, 1}));
  QTest::keyClick(g, Qt::Key_Space);
  EXPECT_EQ(g->Marcadas(), std::vector<int>{0});
}

TEST_P(TecladoConsultasTest, EnterPressesTheDefaultButtonAndNoOther) {
  SoltarBotoes();
  // A spy per push button, made after the actions were cut off. Exactly the default button must
  // count one click, and with no default (padrao null) every count must stay zero.
  std::vector<std::unique_ptr<QSignalSpy>> espioes;
  const auto botoes = janela.dialogo->findChildren<QPushButton*>();
  for (QPushButton* b : botoes) espioes.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
  Inicio()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Inicio(), Qt::Key_Return);
  // Qt lists are indexed by qsizetype; the spies' vector needs size_t.
  for (qsizetype i = 0; i < botoes.size(); ++i)
    EXPECT_EQ(espioes[static_cast<size_t>(i)]->count(), botoes[i] == janela.padrao ? 1 : 0) << Nome(botoes[i]);
}

TEST_P(TecladoConsultasTest, EscapeClosesTheWindowAsCancelled) {
  Inicio()->setFocus(Qt::TabFocusReason);
  // Escape must hide the window and leave its result as Rejected, whatever the focused widget is.
  QTest::keyClick(Inicio(), Qt::Key_Escape);
  EXPECT_FALSE(janela.dialogo->isVisible());
  EXPECT_EQ(janela.dialogo->result(), QDialog::Rejected);
}

TEST_P(TecladoConsultasTest, EachAltLetterPressesItsCaptionedButton) {
  SoltarBotoes();
  for (const auto& [tecla, botao] : janela.atalhos) {
    SCOPED_TRACE(Nome(botao));
    ASSERT_TRUE(botao->isVisible() && botao->isEnabled());
    // The check state before the press, to prove the select-all box toggled.
    const bool marcada = botao->isChecked();
    QSignalSpy clicado(botao, &QAbstractButton::clicked);
    // The focus is put back at the start each round, because an earlier Alt press may have moved
    // it.
    Inicio()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier);
    if (clicado.isEmpty()) clicado.wait(1000);  // the press is animated
    EXPECT_EQ(clicado.count(), 1);
    if (auto* caixa = qobject_cast<QCheckBox*>(botao)) {
      // The select-all box ticks and marks every row.
      EXPECT_NE(caixa->isChecked(), marcada);
      // Only the select-all boxes reach here, and each belongs to a case that sets grade.
      EXPECT_TRUE(janela.grade && janela.grade->TodasMarcadas());
    }
  }
}

// The case's nome names each instance, e.g.
// Janelas/TecladoConsultasTest.EscapeClosesTheWindowAsCancelled/FileChoice.
INSTANTIATE_TEST_SUITE_P(Janelas, TecladoConsultasTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoTeclado>& i) { return std::string(i.param.nome); });

// The resend request's typed fields.
class TecladoReenvioTest : public TecladoTest {
 protected:
  void SetUp() override {
    TecladoTest::SetUp();
    AbrirPrograma();
    tela = std::make_unique<TfrmReenvioArqProcessado>(global::SessaoAtual(), mensageiro, escolha);
    // The screen is shown as the active window so key clicks reach it and the focus can move.
    ASSERT_NO_FATAL_FAILURE(Ativar(tela.get()));
  }
  void TearDown() override {
    tela.reset();
    TecladoTest::TearDown();
  }
  std::unique_ptr<TfrmReenvioArqProcessado> tela;
};

TEST_F(TecladoReenvioTest, TypedLineFieldsTakeOnlyDigitsAndMoveOnWhenFull) {
  tela->CampoBarras(0)->setFocus(Qt::TabFocusReason);
  // Eleven digits, then the check digit, four times.
  const char* campos[8] = {"85800000001", "2", "16000000000", "3", "10000000000", "5", "00456000000", "1"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(QApplication::focusWidget(), tela->CampoBarras(i));
    // A letter and a sign in between are refused; one digit short it stays.
    const std::string digitos = campos[i];
    // For field 0 this types "a8580000000-". The letter and sign are refused and the ten digits
    // stay, so the focus stays; the final "1" fills the eleven digits and moves the focus to field
    // 1.
    Digitar(("a" + digitos.substr(0, digitos.size() - 1) + "-").c_str());
    EXPECT_EQ(QApplication::focusWidget(), tela->CampoBarras(i));
    Digitar(digitos.substr(digitos.size() - 1).c_str());
    EXPECT_EQ(tela->CampoBarras(i)->text().toStdString(), digitos);
  }
  // The last field full, the typing goes on to "&Incluir".
  EXPECT_EQ(QApplication::focusWidget(), tela->BotaoIncluir());
}

TEST_F(TecladoReenvioTest, TheDateTakesDdMmYyyyAndMovesOnOnceComplete) {
  tela->DataPagamento()->Edicao()->setFocus(Qt::TabFocusReason);
  // The letter is refused, leaving the seven digits 1503202. The eighth digit "4" completes
  // 15/03/2024, and the focus moves to the first typed-line field.
  Digitar("15a03202");
  EXPECT_EQ(QApplication::focusWidget(), tela->DataPagamento()->Edicao());  // not a date yet
  Digitar("4");
  EXPECT_EQ(tela->DataPagamento()->Edicao()->text(), "15/03/2024");
  EXPECT_EQ(tela->DataPagamento()->Data(), datas::CodificarData(2024, 3, 15));
  EXPECT_EQ(QApplication::focusWidget(), tela->CampoBarras(0));
}

struct CasoInscricao {
  const char* tipo;  // the key typed on "Tipo de Inscrição"
  const char* digitado;
  const char* mostrado;
};

TEST_F(TecladoReenvioTest, TheInscriptionIsMaskedByItsTypeAndMovesOnWhenFull) {
  // Type 1 takes fourteen digits masked as in "11.222.333/0001-81". Type 2 takes twelve digits
  // shown unmasked. The letter inside each typed text is refused.
  const CasoInscricao casos[] = {
      {"1", "11a222333000181", "11.222.333/0001-81"},
      {"2", "12345x6789012", "123456789012"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    tela->TipoInscricao()->setFocus(Qt::TabFocusReason);
    // A key typed soon after another searches the list for both.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    Digitar(c.tipo);
    ASSERT_EQ(QApplication::focusWidget(), tela->Inscricao());
    // Clears the previous case's inscription, so each case types into an empty field from its
    // start.
    tela->Inscricao()->clear();
    tela->Inscricao()->setCursorPosition(0);
    std::string texto = c.digitado;
    Digitar(texto.substr(0, texto.size() - 1).c_str());
    EXPECT_EQ(QApplication::focusWidget(), tela->Inscricao());  // one digit short
    Digitar(texto.substr(texto.size() - 1).c_str());
    EXPECT_EQ(tela->Inscricao()->text().toStdString(), c.mostrado);
    EXPECT_EQ(QApplication::focusWidget(), tela->DataPagamento()->Edicao());
  }
}

TEST_F(TecladoReenvioTest, WithoutATypeTheInscriptionStaysPutAndTakesOnlyDigits) {
  tela->Inscricao()->setFocus(Qt::TabFocusReason);
  // With no type chosen, the letter and the dot are refused, leaving "457", and the focus stays in
  // the field.
  Digitar("4a5.7");
  EXPECT_EQ(QApplication::focusWidget(), tela->Inscricao());
  EXPECT_EQ(tela->Inscricao()->text().toStdString(), "457");
}

}  // namespace
}  // namespace tuvo::gui
