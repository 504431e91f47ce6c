/*
 * Builds and runs the main window: a company tree with Cadastro and Movimento tabs on the left, a
 * stack of data frames on the right, and menus, a toolbar and tree pop-ups that share one QAction
 * per command. Each action runs through ExecutarComando, which looks up the flow registered for
 * that command with DefinirFluxo. AplicarRegras recomputes each action's visibility and enable
 * state from the selection and the tab, and an action with no flow stays disabled. Selecting a
 * node or changing tab shows that node's frame for the tab, and commands that change data refresh
 * that view afterwards. Exceptions from flows go to the global handler through ComTratamento.
 */
#include "Principal.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>

#include "AberturaConsultas.h"
#include "AberturaRelatorios.h"
#include "AbreMovimento.h"
#include "ArquivosBanco.h"
#include "ArvoreWidget.h"
#include "Backup.h"
#include "Carregando.h"
#include "CursorEspera.h"
#include "DadosComplementares.h"
#include "Declaracao.h"
#include "Desenhos.h"
#include "DialogoArquivoFolha.h"
#include "Empresas.h"
#include "EscolhaArquivoQt.h"
#include "Funcionarios.h"
#include "GuiaUsuario.h"
#include "ImportInstConsig.h"
#include "ImportacaoFolha.h"
#include "ImportacaoIndice.h"
#include "Localizar.h"
#include "ProgImporta.h"
#include "Responsavel.h"
#include "RestaurarBackup.h"
#include "SaldoRecisorio.h"
#include "SelecaoEmpresa.h"
#include "SimulaMovimento.h"
#include "SinalTermino.h"
#include "Sobre.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "app/Inicializacao.h"
#include "app/TratadorExcecao.h"
#include "base/Formatacao.h"
#include "calculation/Simulacao.h"
#include "domain/AlteracaoCadastral.h"
#include "domain/CargaDatasMovimento.h"
#include "domain/EdicaoIndices.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "flows/FluxoAlteracaoPendente.h"
#include "flows/FluxoEmpresa.h"
#include "flows/FluxoFechamento.h"
#include "flows/FluxoParticipacao.h"
#include "flows/FluxoResponsavel.h"
#include "flows/FluxoSimulacao.h"
#include "flows/FluxoTrabalhador.h"
#include "maintenance/AtualizacaoConsignataria.h"
#include "persistence/Utilitarios.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"

namespace tuvo::gui {

namespace {

// Runs over many links that end within this time show no progress window.
constexpr std::chrono::milliseconds AtrasoProgresso{1000};

// The maker's web site (Ajuda > Site da TORVI).
const char* const SiteTorvi = "https://www.torvi.example/";

// Runs f and sends any exception to the global handler, so a failing command never escapes into
// the Qt event loop. The caller then carries on with whatever values f had set before it threw.
template <class F>
void ComTratamento(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    TTratadorExcecao::TratarExcecao(e);
  } catch (...) {
    TTratadorExcecao::TratarExcecaoDesconhecida();
  }
}

}  // namespace

// Without a given tree builder, the default one builds the model's tree and reports its failure.
// montadorPadrao_ records that choice, so that RecarregarArvore can pass a progress window to the
// default build.
TfrmPrincipal::TfrmPrincipal(TMontador montador, QWidget* pai) : QMainWindow(pai), montador_(std::move(montador)) {
  setObjectName(QStringLiteral("frmPrincipal"));
  setWindowTitle(QString::fromUtf8(ui::TituloAplicacao));
  setWindowIcon(TDesenhos::IconePrograma());
  montadorPadrao_ = !montador_;
  if (!montador_)
    montador_ = [](IVisaoArvore& v) {
      bool ok = false;
      ComTratamento([&] { ok = Modelo().MontarArvore(v); });
      if (!ok) InformarFalhaArvore();
      return ok;
    };

  // 1. The frames, hidden behind one another in the right panel.
  CriarAcoes();
  CriarPainel();
  // The menus, the toolbar and the tree pop-ups all insert the QActions CriarAcoes made, so one
  // enable state shows in every place a command appears.
  CriarMenus();
  CriarBarraFerramentas();
  CriarMenusArvore();
  statusBar()->setObjectName(QStringLiteral("sbPrincipal"));
  statusBar()->setSizeGripEnabled(false);
  // Fixed border, 990 x 635.
  setFixedSize(990, 635);

  // 2. The version text, read once.
  ComTratamento([&] {
    // Without an open session the version text stays empty. An error while reading it is handled,
    // and building goes on.
    if (global::Sessao) versao_ = QString::fromStdString(global::MensagensAtuais().VersaoSistema(true));
  });

  // Flows are registered before the tree exists. Each DefinirFluxo call already recomputes the
  // command states.
  RegistrarFluxos();

  // 3-5. The splash window while the tree is built; the first node selected.
  {
    TCursorEspera espera;
    TfrmCarregando splash(this);
    splash.DefinirMensagem(Q("Inicializando sistema ..."));
    splash.show();
    // Lets the splash window paint before the tree build blocks the thread, while user input stays
    // queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool ok = false;
    {
      // The tree is built with selection changes held back, so no frame is loaded for half-built
      // nodes. The first node is then selected explicitly, which shows its frame.
      TArvoreWidget::TBloqueioSelecao bloqueio(*arvore_);
      ok = montador_(*arvore_);
    }
    if (ok && arvore_->Primeiro()) ComTratamento([&] { arvore_->Selecionar(arvore_->Primeiro()); });
  }
  // Sets the command states once more, even when the build failed and nothing was selected.
  AplicarRegras();
}

void TfrmPrincipal::resizeEvent(QResizeEvent* evento) {
  QMainWindow::resizeEvent(evento);
  // Once the splitter has taken the new size.
  QTimer::singleShot(0, this, [this] { AjustarDivisor(); });
}

// Only ever widens the tree side. The wanted width is the names' width plus the left panel's
// borders, capped at 45% of the splitter and at what leaves the right panel its minimum width. For
// example, a total of 990 with names needing 500 gives at most 445.
void TfrmPrincipal::AjustarDivisor() {
  auto* divisor = qobject_cast<QSplitter*>(centralWidget());
  if (!divisor || divisor->count() != 2) return;
  const QList<int> tamanhos = divisor->sizes();
  const int total = tamanhos[0] + tamanhos[1];
  // What the left panel adds around the tree, such as its layout margins.
  const int bordas = painelEsquerdo_->width() - arvore_->width();
  const int desejada = std::min(arvore_->LarguraNomes() + bordas, total * 45 / 100);
  const int esquerda = std::min(desejada, total - painel_->minimumSizeHint().width());
  if (esquerda > tamanhos[0]) divisor->setSizes({esquerda, total - esquerda});
}

TfrmPrincipal::~TfrmPrincipal() {
  // The tree goes with the window's children; its last signals must not reach
  // a half-destroyed window.
  arvore_->blockSignals(true);
  // Nor may the institutions' update refill the worker form once it is gone,
  // nor the worker form's field rules (run as its fields lose the focus while
  // the children go) reach the window's members.
  TAtualizacaoConsignataria::DefinirRecargaLista({});
  funcionarios_->AoSalvar = {};
  funcionarios_->AoExcluir = {};
  funcionarios_->AoSairPis = {};
  funcionarios_->AoRecalcularSaldo = {};
  funcionarios_->AoConferirSaldo = {};
  funcionarios_->AoEscolherSaldo = {};
  funcionarios_->AoOcorrenciaSaldo = {};
  funcionarios_->AoAvisar = {};
}

// ------------------------------------------------------------------ building

void TfrmPrincipal::CriarAcoes() {
  using F = TDesenhos::Ferramenta;
  // Creates one QAction per command table entry, stored by the command's index. An empty shortcut
  // text gives no shortcut. Every action's trigger goes through ExecutarComando, never straight to
  // a flow.
  for (const auto& d : TabelaComandos()) {
    auto* a = new QAction(QString::fromUtf8(d.legenda), this);
    a->setObjectName(QString::fromLatin1(d.nome));
    if (*d.atalho) a->setShortcut(QKeySequence(QString::fromLatin1(d.atalho)));
    const Comando c = d.comando;
    connect(a, &QAction::triggered, this, [this, c] { ExecutarComando(c); });
    acoes_[Indice(c)] = a;
  }
  Acao(Comando::BarraNovo)->setIcon(TDesenhos::IconeFerramenta(F::Novo));
  Acao(Comando::Alterar)->setIcon(TDesenhos::IconeFerramenta(F::Alterar));
  Acao(Comando::Excluir)->setIcon(TDesenhos::IconeFerramenta(F::Excluir));
  Acao(Comando::ImportarFolha)->setIcon(TDesenhos::IconeFerramenta(F::ImportarFolha));
  Acao(Comando::BarraRelatorios)->setIcon(TDesenhos::IconeFerramenta(F::Relatorios));
  Acao(Comando::Localizar)->setIcon(TDesenhos::IconeFerramenta(F::Localizar));
  Acao(Comando::Ajuda)->setIcon(TDesenhos::IconeFerramenta(F::Ajuda));
  Acao(Comando::Sair)->setIcon(TDesenhos::IconeFerramenta(F::Sair));
  // Hidden from the start. AplicarRegras also forces it invisible every time it runs.
  Acao(Comando::ArquivoReenvioRejeitado)->setVisible(false);
}

// Creates a second action for a command under another caption. It runs the same command, and
// AplicarRegras gives it the command's visibility and enable state through espelhos_.
QAction* TfrmPrincipal::Espelho(Comando c, const QString& legenda) {
  auto* a = new QAction(legenda, this);
  a->setObjectName(QString::fromLatin1(DefinicaoComando(c).nome) + QStringLiteral("Barra"));
  connect(a, &QAction::triggered, this, [this, c] { ExecutarComando(c); });
  espelhos_.emplace_back(c, a);
  return a;
}

// Builds the same report tree for the menu bar and for the toolbar's drop-down. Only the toolbar
// copy uses its own caption for the rescisory inconsistency and adds a disabled entry that has no
// action.
void TfrmPrincipal::MontarMenuRelatorios(QMenu* menu, bool barra) {
  using C = Comando;
  QMenu* cadastro = menu->addMenu(Q("&Cadastro"));
  cadastro->addAction(Acao(C::RelatorioEmpresa));
  cadastro->addAction(Acao(C::RelatorioTrabalhador));
  cadastro->addAction(Acao(C::RelatorioAlteracaoCadastral));
  QMenu* incons = menu->addMenu(Q("&Inconsistência"));
  incons->addAction(Acao(C::InconsistenciaFolha));
  incons->addAction(Acao(C::InconsistenciaFechamento));
  if (barra) {
    incons->addAction(Espelho(C::InconsistenciaSaldo, Q("&Arquivo Rescisório")));
    QAction* semAcao = incons->addAction(Q("Arquivo Guias para R&ecolhimento"));
    semAcao->setObjectName(QStringLiteral("actInconsistenciaRecolhimentoBarra"));
    semAcao->setEnabled(false);  // an entry without action
  } else {
    incons->addAction(Acao(C::InconsistenciaSaldo));
  }
  incons->addAction(Acao(C::InconsistenciaGuias));
  menu->addAction(Acao(C::OcorrenciaSaldo));
  menu->addAction(Acao(C::OcorrenciaChave));
  QMenu* guias = menu->addMenu(Q("&Guias"));
  guias->addAction(Acao(C::GuiasPorGuias));
  guias->addAction(Acao(C::GuiasPorProtocolo));
}

void TfrmPrincipal::CriarMenus() {
  using C = Comando;
  QMenuBar* barra = menuBar();
  barra->setObjectName(QStringLiteral("mmPrincipal"));

  QMenu* arquivo = barra->addMenu(Q("&Arquivo"));
  arquivo->setObjectName(QStringLiteral("mnuArquivo"));
  QMenu* novo = arquivo->addMenu(Q("&Novo"));
  novo->setObjectName(QStringLiteral("mnuNovo"));
  novo->addAction(Acao(C::NovoEmpresa));
  novo->addAction(Acao(C::NovoTrabalhador));
  arquivo->addAction(Acao(C::Alterar));
  arquivo->addAction(Acao(C::Excluir));
  arquivo->addSeparator();
  arquivo->addAction(Acao(C::ImportarFolha));
  arquivo->addSeparator();
  arquivo->addAction(Acao(C::Sair));

  QMenu* editar = barra->addMenu(Q("&Editar"));
  editar->setObjectName(QStringLiteral("mnuEditar"));
  editar->addAction(Acao(C::MarcarParticipacao));
  editar->addAction(Acao(C::DesmarcarParticipacao));
  editar->addAction(Acao(C::RetirarFechamento));
  editar->addSeparator();
  editar->addAction(Acao(C::Localizar));
  // Editar's entries depend on the current selection, so the rules are recomputed just before the
  // menu opens.
  connect(editar, &QMenu::aboutToShow, this, [this] { AplicarRegras(); });

  QMenu* exibir = barra->addMenu(Q("E&xibir"));
  exibir->setObjectName(QStringLiteral("mnuExibir"));
  exibir->addAction(Acao(C::ArquivosGerados));
  exibir->addAction(Acao(C::SaldoRescisorio));
  exibir->addAction(Acao(C::ArquivoReenvioRejeitado));

  QMenu* relatorios = barra->addMenu(Q("&Relatórios"));
  relatorios->setObjectName(QStringLiteral("mnuRelatorios"));
  MontarMenuRelatorios(relatorios, false);

  QMenu* ferramentas = barra->addMenu(Q("&Ferramentas"));
  ferramentas->setObjectName(QStringLiteral("mnuFerramentas"));
  QMenu* carga = ferramentas->addMenu(Q("&Carga"));
  carga->addAction(Acao(C::CargaGuiasProcessadas));
  carga->addAction(Acao(C::CargaValorRescisorio));
  carga->addAction(Acao(C::CargaOcorrenciaChave));
  carga->addAction(Acao(C::CargaIndices));
  carga->addAction(Acao(C::CargaInstituicao));
  QMenu* gerar = ferramentas->addMenu(Q("&Gerar"));
  gerar->addAction(Acao(C::GerarSolicitacaoSaldo));
  gerar->addAction(Acao(C::GerarSolicitacaoReenvio));
  ferramentas->addSeparator();
  ferramentas->addAction(Acao(C::FazerBackup));
  ferramentas->addAction(Acao(C::RestaurarBackup));

  QMenu* ajuda = barra->addMenu(Q("A&juda"));
  ajuda->setObjectName(QStringLiteral("mnuAjuda"));
  ajuda->addAction(Acao(C::Ajuda));
  ajuda->addAction(Acao(C::SiteTorvi));
  ajuda->addSeparator();
  ajuda->addAction(Acao(C::Sobre));

  // These are the menus HabilitarNavegacao enables and disables as a whole.
  menus_ = {arquivo, editar, exibir, relatorios, ferramentas, ajuda};
}

void TfrmPrincipal::CriarBarraFerramentas() {
  using C = Comando;
  barra_ = addToolBar(Q("Ferramentas"));
  barra_->setObjectName(QStringLiteral("cbPrincipal"));
  barra_->setMovable(false);
  barra_->setFloatable(false);
  barra_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  barra_->setIconSize(QSize(24, 24));
  // With its toggle action disabled and the window's context menu off, the user cannot hide the
  // toolbar.
  barra_->toggleViewAction()->setEnabled(false);
  setContextMenuPolicy(Qt::NoContextMenu);

  auto* menuNovo = new QMenu(this);
  menuNovo->addAction(Acao(C::NovoEmpresa));
  menuNovo->addAction(Acao(C::NovoTrabalhador));
  Acao(C::BarraNovo)->setMenu(menuNovo);
  barra_->addAction(Acao(C::BarraNovo));
  // InstantPopup makes the whole button open the drop-down instead of running BarraNovo itself.
  // BarraNovo has no flow, and TemFluxo counts it as usable while one of its entries has one.
  if (auto* b = qobject_cast<QToolButton*>(barra_->widgetForAction(Acao(C::BarraNovo))))
    b->setPopupMode(QToolButton::InstantPopup);
  barra_->addAction(Acao(C::Alterar));
  barra_->addAction(Acao(C::Excluir));
  barra_->addSeparator();
  barra_->addAction(Acao(C::ImportarFolha));

  auto* menuRelatorios = new QMenu(this);
  menuRelatorios->setObjectName(QStringLiteral("pmRelatorios"));
  MontarMenuRelatorios(menuRelatorios, true);
  Acao(C::BarraRelatorios)->setMenu(menuRelatorios);
  barra_->addAction(Acao(C::BarraRelatorios));
  if (auto* b = qobject_cast<QToolButton*>(barra_->widgetForAction(Acao(C::BarraRelatorios))))
    b->setPopupMode(QToolButton::InstantPopup);

  barra_->addAction(Acao(C::Localizar));
  barra_->addSeparator();
  barra_->addAction(Acao(C::Ajuda));
  barra_->addAction(Acao(C::Sair));
}

void TfrmPrincipal::CriarMenusArvore() {
  using C = Comando;
  // One pop-up per tree menu kind, keyed in menusArvore_. AoPedirMenu opens the one the rules
  // name. Because the actions are shared, a disabled command is also disabled in every pop-up.
  auto novoMenu = [this](MenuArvore m, const char* nome) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(nome));
    menusArvore_[m] = menu;
    return menu;
  };

  QMenu* responsavel = novoMenu(MenuArvore::Responsavel, "pmResponsavel");
  QMenu* novo = responsavel->addMenu(Q("&Novo"));
  novo->addAction(Acao(C::NovoEmpresa));
  responsavel->addAction(Acao(C::Alterar));
  responsavel->addAction(Acao(C::Excluir));
  responsavel->addSeparator();
  responsavel->addAction(Acao(C::Localizar));

  QMenu* empresa = novoMenu(MenuArvore::Empresa, "pmEmpresa");
  novo = empresa->addMenu(Q("&Novo"));
  novo->addAction(Acao(C::NovoTrabalhador));
  empresa->addAction(Acao(C::Alterar));
  empresa->addAction(Acao(C::Excluir));
  empresa->addSeparator();
  empresa->addAction(Acao(C::Localizar));

  QMenu* trabalhador = novoMenu(MenuArvore::Trabalhador, "pmTrabalhador");
  // A disabled entry with no action, in the place of Novo.
  QAction* novoDesabilitado = trabalhador->addAction(Q("&Novo"));
  novoDesabilitado->setEnabled(false);
  trabalhador->addAction(Acao(C::Alterar));
  trabalhador->addAction(Acao(C::Excluir));
  trabalhador->addAction(Acao(C::ImprimirGuiaProcessada));
  trabalhador->addSeparator();
  trabalhador->addAction(Acao(C::Localizar));

  QMenu* marcar = novoMenu(MenuArvore::Marcar, "pmMarcar");
  marcar->addAction(Acao(C::PopupMarcar));
  marcar->addAction(Acao(C::PopupMarcarTodos));
  marcar->addAction(Acao(C::PopupDesmarcarTodos));
  marcar->addSeparator();
  marcar->addAction(Acao(C::PopupSimulacaoTodos));
  marcar->addAction(Acao(C::PopupRetirarFechamento));
  marcar->addSeparator();
  marcar->addAction(Acao(C::Localizar));

  QMenu* desmarcar = novoMenu(MenuArvore::Desmarcar, "pmDesmarcar");
  desmarcar->addAction(Acao(C::PopupDesmarcar));
  desmarcar->addAction(Acao(C::PopupDesmarcarTodos));
  desmarcar->addSeparator();
  desmarcar->addAction(Acao(C::PopupSimulacao));
  desmarcar->addAction(Acao(C::PopupRetirarFechamento));
  desmarcar->addSeparator();
  desmarcar->addAction(Acao(C::Localizar));
}

void TfrmPrincipal::CriarPainel() {
  painelEsquerdo_ = new QWidget(this);
  painelEsquerdo_->setObjectName(QStringLiteral("pnlEsquerdo"));
  painelEsquerdo_->setMinimumWidth(50);
  abas_ = new QTabBar(painelEsquerdo_);
  abas_->setObjectName(QStringLiteral("tcArvore"));
  abas_->addTab(Q("&Cadastro"));
  abas_->addTab(Q("&Movimento"));
  abas_->setExpanding(false);
  arvore_ = new TArvoreWidget(painelEsquerdo_);
  auto* l = new QVBoxLayout(painelEsquerdo_);
  l->setContentsMargins(4, 4, 0, 4);
  l->setSpacing(0);
  l->addWidget(abas_);
  l->addWidget(arvore_, 1);

  painel_ = new QStackedWidget(this);
  painel_->setObjectName(QStringLiteral("pnlDireita"));
  // Creates one frame per slot of frames_, in Frame order. Each frame uses this window as its
  // navigation and is stacked in the right panel.
  for (size_t i = 0; i < frames_.size(); ++i) {
    TFramePadrao* f = nullptr;
    // Any Frame value not named in this chain becomes the worker frame.
    if (static_cast<Frame>(i) == Frame::AbreMovimento)
      f = abreMovimento_ = new TfrmAbreMovimento(painel_);
    else if (static_cast<Frame>(i) == Frame::Responsavel)
      f = responsavel_ = new TfrmResponsavel(painel_);
    else if (static_cast<Frame>(i) == Frame::Empresas)
      f = empresas_ = new TfrmEmpresas(painel_);
    else if (static_cast<Frame>(i) == Frame::DadosComplementares)
      f = dadosComplementares_ = new TfrmDadosComplementares(painel_);
    else
      f = funcionarios_ = new TfrmFuncionarios(painel_);
    f->DefinirNavegacao(this);
    frames_[i] = f;
    painel_->addWidget(f);
  }
  // The frame callbacks run business flows under ComTratamento and hand back a
  // TResultadoFormulario. Here the result is what the flow returned, or a default-constructed one
  // when it threw.
  responsavel_->AoSalvar = [this](const TCamposEstabelecimento& campos) {
    TResultadoFormulario r;
    ComTratamento([&] {
      TCursorEspera espera;
      r = TFluxoResponsavel(Modelo(), *arvore_, global::SessaoAtual(), *global::Mensageiro).Salvar(campos);
    });
    return r;
  };
  responsavel_->AoNovaEmpresa = [this] { ComTratamento([this] { NovaEmpresa(); }); };
  // Builds a fresh flow object on each call, over the current tree model, tree and session.
  const auto fluxoEmpresa = [this] {
    return TFluxoEmpresa(Modelo(), *arvore_, global::SessaoAtual(), *global::Mensageiro);
  };
  empresas_->AoVerificarInscricao = [=, this](TCamposEstabelecimento& campos, ModoEdicao& modo) {
    TResultadoFormulario r;
    ComTratamento([&] { r = fluxoEmpresa().VerificarInscricao(campos, modo, true); });
    return r;
  };
  empresas_->AoSalvar = [=, this](const TCamposEstabelecimento& campos, ModoEdicao modo) {
    TResultadoFormulario r;
    // Preset to FalhaBanco, so a flow that throws reports a database failure to the frame.
    r.desfecho = DesfechoFormulario::FalhaBanco;
    ComTratamento([&] {
      TCursorEspera espera;
      r = fluxoEmpresa().Salvar(campos, modo);
    });
    // A new company: the root is selected again, expanded, with its new child.
    if (r.Feito() && modo == ModoEdicao::Inserindo && arvore_->Primeiro()) arvore_->Selecionar(arvore_->Primeiro());
    return r;
  };
  empresas_->AoExcluir = [=, this](int tipo, int64_t inscricao) {
    TResultadoFormulario r;
    r.desfecho = DesfechoFormulario::FalhaBanco;
    ComTratamento([&] {
      TCursorEspera espera;
      r = fluxoEmpresa().Excluir(tipo, inscricao);
    });
    if (r.Feito() && arvore_->Primeiro()) arvore_->Selecionar(arvore_->Primeiro());
    return r;
  };
  connect(dadosComplementares_, &TfrmDadosComplementares::ExclusaoAlterada, this, [this] { AplicarRegras(); });
  dadosComplementares_->AoSimular = [this] {
    // A simulation asked from a frame button is ignored while the navigation is locked.
    if (navegacaoHabilitada_) ComTratamento([this] { Simular(arvore_->Selecionado()); });
  };
  ConectarFuncionarios();
  abreMovimento_->AoSimular = [this] {
    // Simulates from the first node, as the pop-up's simulate-all command does.
    if (navegacaoHabilitada_) ComTratamento([this] { Simular(arvore_->Primeiro()); });
  };
  abreMovimento_->AoGravar = [this] { ComTratamento([this] { AposAbrirMovimento(); }); };
  abreMovimento_->AoFechar = [this] {
    if (navegacaoHabilitada_) ComTratamento([this] { FecharMovimento(); });
  };
  // A blank page shown until a node is selected. FrameVisivel returns null while it is current.
  auto* vazio = new QWidget(painel_);
  vazio->setObjectName(QStringLiteral("pnlVazio"));
  painel_->addWidget(vazio);
  painel_->setCurrentWidget(vazio);

  auto* divisor = new QSplitter(Qt::Horizontal, this);
  divisor->setObjectName(QStringLiteral("splDivisor"));
  divisor->addWidget(painelEsquerdo_);
  divisor->addWidget(painel_);
  divisor->setStretchFactor(0, 0);
  divisor->setStretchFactor(1, 1);
  divisor->setCollapsible(0, false);
  divisor->setCollapsible(1, false);
  // 320 + 670 fill the fixed 990-pixel width. AjustarDivisor may widen the left side later.
  divisor->setSizes({320, 670});
  setCentralWidget(divisor);

  // A selection change or a tab change reshows the view, and a right-click on a node asks for its
  // pop-up.
  connect(arvore_, &TArvoreWidget::SelecaoAlterada, this, [this](TNoArvore no) { AoSelecionar(no); });
  connect(arvore_, &TArvoreWidget::MenuSolicitado, this,
          [this](TNoArvore no, const QPoint& onde) { AoPedirMenu(no, onde); });
  connect(abas_, &QTabBar::currentChanged, this, [this](int) { AoMudarAba(); });
}

// Flows the main window carries out itself. The other commands get theirs from
// the screens and processes that own them, one DefinirFluxo line each; until
// then they stay disabled.
void TfrmPrincipal::RegistrarFluxos() {
  using C = Comando;
  DefinirFluxo(C::Sair, [this] { Sair(); });
  DefinirFluxo(C::Ajuda, [this] { TGuiaUsuario::Abrir(this); });
  DefinirFluxo(C::SiteTorvi, [] {
    // The browser is opened inside TSinalTermino::ComSinaisAbertos.
    TSinalTermino::ComSinaisAbertos([] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(SiteTorvi))); });
  });
  DefinirFluxo(C::Sobre, [this] { MostrarSobre(); });
  DefinirFluxo(C::ImportarFolha, [this] { ImportarFolha(); });
  // Participation and simulation, on the Movimento tab.
  auto selecionado = [this] { return arvore_->Selecionado(); };
  DefinirFluxo(C::MarcarParticipacao, [=, this] { MarcarParticipacao(selecionado()); });
  DefinirFluxo(C::PopupMarcar, [=, this] { MarcarParticipacao(selecionado()); });
  DefinirFluxo(C::PopupMarcarTodos, [this] { MarcarTodos(); });
  DefinirFluxo(C::DesmarcarParticipacao, [=, this] { DesmarcarParticipacao(selecionado()); });
  DefinirFluxo(C::PopupDesmarcar, [=, this] { DesmarcarParticipacao(selecionado()); });
  DefinirFluxo(C::PopupDesmarcarTodos, [this] { DesmarcarTodos(); });
  DefinirFluxo(C::RetirarFechamento, [=, this] { RetirarFechamento(selecionado()); });
  DefinirFluxo(C::PopupRetirarFechamento, [=, this] { RetirarFechamento(selecionado()); });
  DefinirFluxo(C::PopupSimulacao, [=, this] { Simular(selecionado()); });
  DefinirFluxo(C::PopupSimulacaoTodos, [this] { Simular(arvore_->Primeiro()); });
  // Maintenance.
  DefinirFluxo(C::FazerBackup, [this] { ExecutarTelaModal([this] { TfrmBackup::Exibir(this); }); });
  DefinirFluxo(C::RestaurarBackup, [this] { ExecutarTelaModal([this] { TfrmRestaurarBackup::Exibir(this, this); }); });
  // The index import and the consignee update keep the navigation; the
  // movement view follows them (the index import removes the open movement).
  DefinirFluxo(C::CargaIndices, [this] {
    // The index import runs without the navigation lock, and the view is refreshed after it
    // returns.
    TfrmImportacaoIndice(this).Importar();
    AtualizarTela();
  });
  DefinirFluxo(C::CargaInstituicao, [this] {
    // The view is refreshed only when Atualizar answers true.
    if (TfrmImportInstConsig(this).Atualizar(global::PastaPrograma)) AtualizarTela();
  });
  // The bank's answer files.
  TArquivosBanco::Registrar(*this);
  // Reports.
  TAberturaRelatorios::Registrar(*this);
  TAberturaConsultas::Registrar(*this);
  DefinirFluxo(C::Localizar, [this] { LocalizarNo(); });
  DefinirFluxo(C::NovoEmpresa, [this] { NovaEmpresa(); });
  DefinirFluxo(C::NovoTrabalhador, [this] { NovoTrabalhador(); });
  // Alterar (F8) and Excluir (F9) press the shown form's own buttons, while
  // they are shown and enabled.
  const auto botao = [this](QPushButton* (TFramePadrao::*qual)() const) {
    TFramePadrao* f = FrameVisivel();
    QPushButton* b = f ? (f->*qual)() : nullptr;
    if (b && b->isVisible() && b->isEnabled()) b->click();
  };
  DefinirFluxo(C::Alterar, [=] { botao(&TFramePadrao::BotaoAlterar); });
  DefinirFluxo(C::Excluir, [=] { botao(&TFramePadrao::BotaoExcluir); });
  // Relatórios > Cadastro > Trabalhador: the company selection of the worker listing.
  DefinirFluxo(C::RelatorioTrabalhador, [this] { ExecutarTelaModal([this] { TfrmSelecaoEmpresa::Abrir(this); }); });
  // The balance road's consultations and requests.
  TAberturaConsultas::Registrar(*this);
}

// ------------------------------------------------------------------ commands

void TfrmPrincipal::DefinirFluxo(Comando c, std::function<void()> fluxo) {
  // An empty function unregisters the command. Either way the rules are recomputed, so the
  // action's enabled state follows at once.
  if (fluxo)
    fluxos_[c] = std::move(fluxo);
  else
    fluxos_.erase(c);
  AplicarRegras();
}

bool TfrmPrincipal::TemFluxo(Comando c) const {
  using C = Comando;
  // A drop-down button is usable while one of its entries is.
  static const std::vector<C> novo = {C::NovoEmpresa, C::NovoTrabalhador};
  static const std::vector<C> relatorios = {
      C::RelatorioEmpresa,    C::RelatorioTrabalhador,     C::RelatorioAlteracaoCadastral,
      C::InconsistenciaFolha, C::InconsistenciaFechamento, C::InconsistenciaSaldo,
      C::InconsistenciaGuias, C::OcorrenciaSaldo,          C::OcorrenciaChave,
      C::GuiasPorGuias,       C::GuiasPorProtocolo};
  auto algum = [this](const std::vector<C>& entradas) {
    for (C e : entradas)
      if (fluxos_.count(e)) return true;
    return false;
  };
  // For example, with only RelatorioEmpresa registered, BarraRelatorios already counts as having a
  // flow.
  if (c == C::BarraNovo) return algum(novo);
  if (c == C::BarraRelatorios) return algum(relatorios);
  return fluxos_.count(c) > 0;
}

void TfrmPrincipal::ExecutarComando(Comando c) {
  // Refuses while the navigation is locked, when no flow is registered, and when the action is
  // disabled. Shortcuts and calls from code therefore obey the same rules as the menus.
  if (!navegacaoHabilitada_) return;
  auto it = fluxos_.find(c);
  if (it == fluxos_.end() || !Acao(c)->isEnabled()) return;
  // The copy keeps the callable alive if the flow calls DefinirFluxo on its own command and the
  // map entry is replaced while it runs.
  const auto fluxo = it->second;  // the flow may replace itself
  ComTratamento(fluxo);
}

void TfrmPrincipal::ExecutarTelaModal(const std::function<void()>& tela, bool travarNavegacao) {
  // Locks the navigation around tela and releases it even when tela throws, then rethrows. With
  // travarNavegacao false, only the wait cursor applies.
  TCursorEspera espera;
  if (travarNavegacao) HabilitarNavegacao(false, false);
  try {
    tela();
  } catch (...) {
    if (travarNavegacao) HabilitarNavegacao(true, true);
    throw;
  }
  if (travarNavegacao) HabilitarNavegacao(true, true);
}

int TfrmPrincipal::ExecutarDialogo(QDialog& dialogo) {
  // Forces the arrow cursor while the dialog runs, over the wait cursor of an enclosing
  // ExecutarTelaModal.
  TCursorEspera normal(Qt::ArrowCursor);
  return dialogo.exec();
}

void TfrmPrincipal::AplicarRegras() {
  // Before CriarPainel, arvore_ is null and nothing is done. An action ends up enabled only when
  // the rules allow it and a flow exists for it.
  if (!arvore_) return;
  estado_ = TRegrasComandos::Calcular(TContextoComandos::Ler(*arvore_, arvore_->Selecionado(), AbaAtual()));
  estado_[Comando::ArquivoReenvioRejeitado].visivel = false;
  // On the Movimento tab Excluir (F9) deletes the shown complement while the
  // complementary data form's own Excl&uir is enabled.
  if (AbaAtual() == Aba::Movimento && FrameVisivel() == dadosComplementares_)
    estado_[Comando::Excluir].habilitado = dadosComplementares_->BotaoExcluir()->isEnabled();
  for (const auto& d : TabelaComandos()) {
    QAction* a = Acao(d.comando);
    // Commands that have no action created are skipped.
    if (!a) continue;
    a->setVisible(estado_[d.comando].visivel);
    a->setEnabled(estado_[d.comando].habilitado && TemFluxo(d.comando));
  }
  for (auto& [c, a] : espelhos_) {
    a->setVisible(estado_[c].visivel);
    a->setEnabled(estado_[c].habilitado && TemFluxo(c));
  }
}

QMenu* TfrmPrincipal::MenuPopup(MenuArvore menu) const {
  auto it = menusArvore_.find(menu);
  return it == menusArvore_.end() ? nullptr : it->second;
}

void TfrmPrincipal::AoPedirMenu(TNoArvore no, const QPoint& onde) {
  // No pop-up without a node or while the navigation is locked. The rules run first, so the chosen
  // pop-up and its entries match the current selection.
  if (!no || !navegacaoHabilitada_) return;
  AplicarRegras();
  if (QMenu* m = MenuPopup(estado_.menu)) m->popup(onde);
}

// ---------------------------------------------------------------- navigation

void TfrmPrincipal::HabilitarNavegacao(bool habilitar, bool painel) {
  // navegacaoHabilitada_ is also what ExecutarComando, AoPedirMenu and the frames' simulate and
  // close callbacks check. On enable, the tree gets the focus back only when the window is shown
  // and enabled itself.
  navegacaoHabilitada_ = habilitar;
  abas_->setEnabled(habilitar);
  arvore_->setEnabled(habilitar);
  for (QMenu* m : menus_) m->menuAction()->setEnabled(habilitar);
  barra_->setEnabled(habilitar);
  if (habilitar) {
    painel_->setEnabled(true);
    if (isVisible() && isEnabled()) arvore_->setFocus(Qt::OtherFocusReason);
  } else {
    painel_->setEnabled(painel);
  }
}

void TfrmPrincipal::HabilitarBarraFerramentas(bool habilitar) { barra_->setEnabled(habilitar); }

void TfrmPrincipal::ExibirCadastroSelecionado() {
  if (const TNoArvore no = arvore_->Selecionado()) ExibirCadastro(no);
}

void TfrmPrincipal::FocarArvore() { arvore_->setFocus(Qt::OtherFocusReason); }

// Tab index 1 is Movimento. Every other index, -1 included, reads as Cadastro.
Aba TfrmPrincipal::AbaAtual() const { return abas_->currentIndex() == 1 ? Aba::Movimento : Aba::Cadastro; }

void TfrmPrincipal::MudarAba(Aba aba) { abas_->setCurrentIndex(aba == Aba::Movimento ? 1 : 0); }

TFramePadrao* TfrmPrincipal::FrameVisivel() const {
  // Null while the blank page is shown.
  for (TFramePadrao* f : frames_)
    if (painel_->currentWidget() == f) return f;
  return nullptr;
}

void TfrmPrincipal::MostrarFrame(Frame f) { painel_->setCurrentWidget(FrameDe(f)); }

// Handles two cases. A missing responsible is not an error: it is logged when a program folder
// exists and told in a warning box. Any stored exception is rethrown inside ComTratamento, so the
// global handler reports it like any other failure.
void TfrmPrincipal::InformarFalhaArvore() {
  TArvore& modelo = Modelo();
  if (modelo.SemResponsavel) {
    // Nothing failed: there is nothing to show. The user still learns why.
    if (!global::PastaPrograma.empty())
      TTratadorExcecao::GravarEntrada(global::PastaPrograma, modelo.MensagemErro, modelo.MensagemErro, "TArvore");
    if (global::Mensageiro)
      global::Mensageiro->CaixaSistema(modelo.MensagemErro, ui::TituloAplicacao, ui::IconeSistema::Aviso);
    return;
  }
  if (!modelo.Erro) return;
  ComTratamento([&] { std::rethrow_exception(modelo.Erro); });
}

TArvore& TfrmPrincipal::Modelo() { return global::ArvoreAtual(); }

void TfrmPrincipal::AoSelecionar(TNoArvore no) {
  // A null node shows nothing but still updates the commands.
  if (no) {
    ComTratamento([&] {
      if (AbaAtual() == Aba::Cadastro)
        ExibirCadastro(no);
      else
        ExibirMovimento(no);
    });
  }
  AplicarRegras();
}

// Changing tab reshows the same node in the other tab's frame.
void TfrmPrincipal::AoMudarAba() { AoSelecionar(arvore_->Selecionado()); }

void TfrmPrincipal::ExibirCadastro(TNoArvore no) {
  // Node levels as used here: 0 the responsible, 1 a company, 2 a worker, 3 and deeper a pending
  // change under a worker.
  if (!no || !arvore_->Existe(no)) return;
  // A pending cadastral change is settled by its own flow; the handler then
  // goes on with the worker above it.
  if (arvore_->Nivel(no) >= 3) {
    // The parent is taken before the flow runs. Afterwards the worker may be gone too, hence the
    // existence check.
    const TNoArvore trabalhador = arvore_->Pai(no);
    ResolverAlteracaoPendente(no);
    no = trabalhador;
    if (!arvore_->Existe(no)) return;
  }
  const int nivel = arvore_->Nivel(no);
  const TChaveNo chave = arvore_->Chave(no);
  const Frame f = nivel == 0 ? Frame::Responsavel : nivel == 1 ? Frame::Empresas : Frame::Funcionarios;
  MostrarFrame(f);

  // The node becomes the tree model's current record; the edit mode viewing.
  TCursorEspera espera;
  Modelo().Posicionar(no);
  TFramePadrao::DefinirModo(ModoEdicao::Visualizando);
  if (nivel == 0) {
    tipoInscricaoResponsavel_ = QString::number(chave.chave.TipoInscricao);
    inscricaoResponsavel_ = QString::number(chave.chave.Inscricao);
    nomeResponsavel_ = QString::fromStdString(arvore_->Texto(no));
    // The responsible's own form, over the row on file.
    if (!responsavel_->ListasCarregadas()) responsavel_->CarregarListas(global::SessaoAtual());
    auto entidade = std::make_unique<TResponsavel>(global::SessaoAtual());
    entidade->CarregarResponsavel();
    responsavel_->DefinirEntidade(std::move(entidade));
    responsavel_->MostrarDados();
    return;
  }
  if (nivel == 1) {
    ExibirEmpresa(no);
    // The focus goes back to the tree after a company or a worker is shown, but not after the
    // responsible.
    arvore_->setFocus(Qt::OtherFocusReason);
    return;
  }
  ExibirTrabalhador(no);
  arvore_->setFocus(Qt::OtherFocusReason);
}

void TfrmPrincipal::ExibirMovimento(TNoArvore no) {
  // Uses the same level mapping as ExibirCadastro. Here a change node shows its worker without
  // being resolved, and the root shows the movement-opening frame.
  try {
    if (!no || !arvore_->Existe(no)) return;
    if (arvore_->Nivel(no) >= 3) no = arvore_->Pai(no);
    const int nivel = arvore_->Nivel(no);
    const TChaveNo chave = arvore_->Chave(no);
    TFramePadrao::DefinirModo(ModoEdicao::Visualizando);
    if (nivel == 0) {
      MostrarFrame(Frame::AbreMovimento);
      abreMovimento_->MostrarDados();
      return;
    }
    if (nivel == 1) {
      MostrarFrame(Frame::Empresas);
      ExibirEmpresa(no);
    } else {
      MostrarFrame(Frame::DadosComplementares);
      const TChaveVinculo& v = chave.chave;
      dadosComplementares_->DefinirSessao(global::SessaoAtual(), *global::Mensageiro);
      // The frame's captions are the formatted inscription with the company name from the parent
      // node, and the formatted PIS with the worker's name from the node.
      dadosComplementares_->DefinirVinculo(
          v,
          QString::fromStdString(TFormatacao::FormatarInscricao(v.TipoInscricao, v.Inscricao) + " - " +
                                 arvore_->Texto(arvore_->Pai(no))),
          QString::fromStdString(TFormatacao::FormatarPIS(v.PisTexto()) + " - " + arvore_->Texto(no)));
      dadosComplementares_->MostrarDados();
    }
  } catch (...) {
    // The Movimento handler ends silently on any error.
  }
}

// Reshows the selected node for the current tab without selecting it again, then recomputes the
// rules. It is used after flows that change data behind the shown frame.
void TfrmPrincipal::AtualizarTela() {
  if (const TNoArvore no = arvore_->Selecionado()) {
    ComTratamento([&] {
      if (AbaAtual() == Aba::Cadastro)
        ExibirCadastro(no);
      else
        ExibirMovimento(no);
    });
  }
  AplicarRegras();
}

// Reloads the payment dates, then clears and rebuilds the tree with selection changes held back.
// Only the default builder gets the progress window. On success the first node is selected;
// otherwise only the rules are recomputed for the empty or failed tree.
bool TfrmPrincipal::RecarregarArvore(ui::IProgresso* progresso) {
  TCargaDatasMovimento::RecarregarPagamento(global::SessaoAtual());
  bool ok = false;
  {
    TArvoreWidget::TBloqueioSelecao bloqueio(*arvore_);
    arvore_->Limpar();
    if (montadorPadrao_) {
      ComTratamento([&] { ok = Modelo().MontarArvore(*arvore_, progresso); });
      if (!ok) InformarFalhaArvore();
    } else
      ok = montador_(*arvore_);
  }
  if (ok && arvore_->Primeiro())
    arvore_->Selecionar(arvore_->Primeiro());
  else
    AplicarRegras();
  return ok;
}

// ------------------------------------------------------------- own commands

void TfrmPrincipal::ImportarFolha() {
  // The import's own window shows the progress: no navigation lock here.
  const auto arquivo = TDialogoArquivoFolha::EscolherNaPrincipal();
  // A cancelled choice or a blank path imports nothing.
  if (!arquivo || QString::fromStdString(arquivo->string()).trimmed().isEmpty()) return;
  TImportacaoFolha::Importar(*arquivo, *this, this);
}

// ------------------------------------------------------------ participation

TFluxoParticipacao TfrmPrincipal::FluxoParticipacao() {
  // The closing-inconsistency report is offered only when that command has a flow. It then runs
  // through ExecutarComando with the usual checks.
  TFluxoParticipacao fluxo(Modelo(), *arvore_, global::SessaoAtual(), *global::Mensageiro);
  if (TemFluxo(Comando::InconsistenciaFechamento))
    fluxo.ExibirInconsistenciasFechamento = [this] { ExecutarComando(Comando::InconsistenciaFechamento); };
  return fluxo;
}

void TfrmPrincipal::MarcarParticipacao(TNoArvore no) {
  if (!no || !arvore_->Existe(no)) return;
  TCursorEspera espera;
  // Whatever Marcar does to the model's position, on leaving, even by exception, the model is put
  // back on the selected node.
  struct TReposicionar {
    TfrmPrincipal& janela;
    ~TReposicionar() {
      if (const TNoArvore s = janela.arvore_->Selecionado()) Modelo().Posicionar(s);
    }
  } reposicionar{*this};
  // Marking an employer or everything shows its progress when it takes long.
  TfrmProgImporta progresso(this);
  progresso.DefinirAtrasoExibicao(AtrasoProgresso);
  TFluxoParticipacao fluxo = FluxoParticipacao();
  fluxo.Progresso = &progresso;
  // Marking the root, as MarcarTodos does, marks everything.
  fluxo.Marcar(no);
  AtualizarTela();
}

void TfrmPrincipal::MarcarTodos() { MarcarParticipacao(arvore_->Primeiro()); }

void TfrmPrincipal::DesmarcarParticipacao(TNoArvore no) {
  if (!no || !arvore_->Existe(no)) return;
  TCursorEspera espera;
  FluxoParticipacao().Desmarcar(no);
  AtualizarTela();
}

void TfrmPrincipal::DesmarcarTodos() { DesmarcarParticipacao(arvore_->Primeiro()); }

void TfrmPrincipal::RetirarFechamento(TNoArvore no) {
  if (!no || !arvore_->Existe(no)) return;
  TCursorEspera espera;
  FluxoParticipacao().RetirarFechamento(no);
  AtualizarTela();
}

// The simulation window opens only for a finished run, under the navigation lock. It uses the
// flow's simulation object, which lives until this method returns.
void TfrmPrincipal::Simular(TNoArvore no) {
  TCursorEspera espera;
  TfrmProgImporta progresso(this);
  progresso.DefinirAtrasoExibicao(AtrasoProgresso);
  TFluxoSimulacao fluxo(Modelo(), *arvore_, global::SessaoAtual(), *global::Mensageiro);
  fluxo.Progresso = &progresso;
  const ResultadoSimulacao r = fluxo.Simular(no);
  TSimulacao& simulacao = fluxo.Simulacao();
  // Links that failed were taken out of the movement: the tree shows it.
  AtualizarTela();
  // The refresh happens before this check because failed links were already taken out of the
  // movement.
  if (r != ResultadoSimulacao::Concluida) return;
  ExecutarTelaModal([&] {
    TfrmSimulaMovimento tela(simulacao, global::SessaoAtual(), this);
    ExecutarDialogo(tela);
  });
}

void TfrmPrincipal::FecharMovimento() {
  // The whole closing runs under the navigation lock, so its inconsistency report must skip
  // ExecutarComando, which would refuse it.
  ExecutarTelaModal([this] {
    TfrmProgImporta progresso(this);
    TFluxoFechamento fluxo(Modelo(), *arvore_, global::SessaoAtual(), *global::Mensageiro, TEscolhaArquivoQt::Atual());
    fluxo.Progresso = &progresso;
    fluxo.Declarar = [this] { return TfrmDeclaracao::Perguntar(this); };
    // The report is offered while the closing still holds the navigation lock,
    // which ExecutarComando honours: its flow is run directly.
    if (auto it = fluxos_.find(Comando::InconsistenciaFechamento); it != fluxos_.end())
      fluxo.ExibirInconsistencias = [relatorio = it->second] { relatorio(); };
    fluxo.Fechar();
  });
  // Icons and employer states follow; the date shows what is left of the opening.
  AtualizarTela();
  // Reloads the opening frame's data even when another frame is shown.
  abreMovimento_->MostrarDados();
}

void TfrmPrincipal::AposAbrirMovimento() {
  TArvore& modelo = Modelo();
  // Nothing happens when no worker is left open. Otherwise the user is asked, with No as the
  // default, and Yes selects that worker.
  const TNoArvore trabalhador = modelo.PrimeiroTrabalhadorNaoFechado();
  if (!trabalhador) return;
  // The worker's complementary data are shown on the Movimento tab.
  if (global::Mensageiro->Exibir(ui::PerguntaSimNao("Deseja Incluir Complemento Saldo?", ui::BotaoNao)) ==
      ui::ResultadoSim)
    arvore_->Selecionar(trabalhador);
}

void TfrmPrincipal::ResolverAlteracaoPendente(TNoArvore no) {
  const TNoArvore trabalhador = arvore_->Pai(no);
  if (!trabalhador) return;
  // The tree's change event stays quiet while the flow edits the nodes.
  TArvoreWidget::TBloqueioSelecao bloqueio(*arvore_);
  TFluxoAlteracaoPendente(Modelo(), *arvore_, global::SessaoAtual(), *global::Mensageiro).Resolver(no);
  // The worker is selected explicitly only if it survived the flow.
  if (arvore_->Existe(trabalhador)) arvore_->Selecionar(trabalhador);
}

void TfrmPrincipal::MostrarSobre() {
  ExecutarTelaModal([this] {
    QString vigencia;
    ComTratamento([&] {
      // The validity range is read only with a session. An error leaves it empty, and the dialog
      // still opens.
      if (global::Sessao) vigencia = QString::fromStdString(TEdicaoIndices::FaixaProrata(global::SessaoAtual(), true));
    });
    TfrmSobre sobre(versao_, vigencia, this);
    ExecutarDialogo(sobre);
  });
}

void TfrmPrincipal::Encerrar() {
  // Sair calls Encerrar and then close(), whose closeEvent calls it again. The flag turns that
  // second call into a no-op, so the session is ended once.
  if (encerrada_) return;
  encerrada_ = true;
  if (!global::PastaPrograma.empty()) {
    std::error_code ec;
    const auto temp = global::PastaPrograma / "TEMP";
    // The program folder's TEMP subfolder is emptied only when it is a directory. A file system
    // error counts as absent.
    if (std::filesystem::is_directory(temp, ec)) TUtilitarios::LimparPasta(temp);
  }
  TInicializacao::Encerrar();  // rolls back and releases the session; errors end it silently
}

void TfrmPrincipal::Sair() {
  Encerrar();
  close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento) {
  Encerrar();
  QMainWindow::closeEvent(evento);
  // Fechada is what ExibirModal's local loop waits for.
  emit Fechada();
}

void TfrmPrincipal::ExibirModal() {
  // Centres the window on its screen, shows it and blocks in a local event loop until closeEvent
  // emits Fechada.
  if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
  QEventLoop laco;
  connect(this, &TfrmPrincipal::Fechada, &laco, &QEventLoop::quit);
  show();
  // A stop asked while the window was being built found nothing to close.
  if (TSinalTermino::Recebido()) close();
  // If the window was already closed, Fechada has already been emitted, and exec would wait for
  // ever.
  if (!isVisible()) return;
  laco.exec();
}

// ------------------------------------------------------------------ search

void TfrmPrincipal::LocalizarNo() {
  std::optional<TAchado> achado;
  // The search dialog runs under the navigation lock. A found record is positioned in the tree
  // model, which gives back its node, and that node is then selected and expanded.
  ExecutarTelaModal([&] {
    TfrmLocalizar dialogo(global::SessaoAtual(), *global::Mensageiro, this);
    ExecutarDialogo(dialogo);
    achado = dialogo.Resultado();
  });
  if (!achado) return;
  TCursorEspera espera;
  const TNoArvore no = TFluxoLocalizar::Posicionar(Modelo(), *achado);
  if (!no || !arvore_->Existe(no)) return;
  arvore_->Selecionar(no);
  arvore_->Expandir(no);
}

// ------------------------------------------------------------------ companies

void TfrmPrincipal::ExibirEmpresa(TNoArvore no) {
  // Loads the active company without its related data; a missing record shows empty fields.
  // Alterar is enabled only on Cadastro and when the node's icon is not the closed-company icon.
  // Excluir and Novo Trabalhador are enabled on Cadastro only.
  const TChaveNo chave = arvore_->Chave(no);
  if (!empresas_->ListasCarregadas()) empresas_->CarregarListas(global::SessaoAtual());
  TEmpresa empresa(global::SessaoAtual());
  empresa.CarregaRelacionados = false;
  empresa.CarregarAtiva(chave.chave.TipoInscricao, chave.chave.Inscricao);
  empresas_->MostrarCampos(empresa.TemRegistro() ? TCamposEstabelecimento::DaEmpresa(empresa)
                                                 : TCamposEstabelecimento{});
  const bool cadastro = AbaAtual() == Aba::Cadastro;
  empresas_->BotaoAlterar()->setEnabled(cadastro && arvore_->Icone(no) != icone::EmpresaFechada);
  empresas_->BotaoExcluir()->setEnabled(cadastro);
  empresas_->BotaoNovoTrabalhador()->setEnabled(cadastro);
}

void TfrmPrincipal::NovaEmpresa() {
  const TNoArvore raiz = arvore_->Primeiro();
  // Acts only while the root is the selected node; otherwise the command does nothing.
  if (!raiz || arvore_->Selecionado() != raiz) return;
  if (!empresas_->ListasCarregadas()) empresas_->CarregarListas(global::SessaoAtual());
  MostrarFrame(Frame::Empresas);
  empresas_->NovaEmpresa();
}

// ------------------------------------------------------------------ workers

void TfrmPrincipal::ConectarFuncionarios() {
  // Builds a new TFluxoTrabalhador on each callback.
  const auto fluxo = [this] {
    return TFluxoTrabalhador(Modelo(), *arvore_, global::SessaoAtual(), *global::Mensageiro);
  };
  // The link of the worker shown: the selected node's (its key cannot change).
  const auto chave = [this]() -> std::optional<TChaveVinculo> {
    const TNoArvore no = arvore_->Selecionado();
    // Only a level-2 node is a worker. With any other selection, the callbacks that need a key
    // skip the flow and return their defaults.
    if (!no || arvore_->Nivel(no) != 2) return std::nullopt;
    return arvore_->Chave(no).chave;
  };
  funcionarios_->AoSalvar = [=, this](const TCamposTrabalhador& campos, ModoEdicao modo) {
    TResultadoFormulario r;
    r.desfecho = DesfechoFormulario::FalhaBanco;
    ComTratamento([&] {
      TCursorEspera espera;
      r = fluxo().Salvar(campos, modo, funcionarios_->TipoEmpresa(), funcionarios_->InscricaoEmpresa());
    });
    // A failed save leaves the tree and the form as they are.
    if (!r.Feito()) return r;
    // The new node selected (its handler shows it) or the altered one shown again.
    if (modo == ModoEdicao::Inserindo && r.no && arvore_->Existe(r.no))
      arvore_->Selecionar(r.no);
    else
      AtualizarTela();
    return r;
  };
  funcionarios_->AoExcluir = [=, this] {
    TResultadoFormulario r;
    r.desfecho = DesfechoFormulario::FalhaBanco;
    const auto c = chave();
    // With no worker selected, it answers FalhaBanco without calling the flow.
    if (!c) return r;
    ComTratamento([&] { r = fluxo().Excluir(*c); });
    if (r.Feito()) AtualizarTela();
    return r;
  };
  funcionarios_->AoSairPis = [=](TCamposTrabalhador& campos) {
    // SemTrabalhador is also the answer when the flow throws.
    auto r = TFluxoTrabalhador::CopiaPis::SemTrabalhador;
    ComTratamento([&] { r = fluxo().SairPis(campos); });
    return r;
  };
  funcionarios_->AoRecalcularSaldo = [=, this](TCamposTrabalhador& campos) {
    ComTratamento(
        [&] { fluxo().RecalcularSaldo(campos, funcionarios_->TipoEmpresa(), funcionarios_->InscricaoEmpresa()); });
  };
  funcionarios_->AoConferirSaldo = [=](const TCamposTrabalhador& campos) {
    // With no worker selected, or when the check throws, seguir stays true and the save goes on.
    bool seguir = true;
    if (const auto c = chave()) ComTratamento([&] { seguir = fluxo().ConferirSaldo(campos, *c); });
    return seguir;
  };
  // The company form's new-worker button goes through ExecutarComando, so the navigation lock and
  // the rules apply to it.
  connect(empresas_->BotaoNovoTrabalhador(), &QPushButton::clicked, this,
          [this] { ExecutarComando(Comando::NovoTrabalhador); });
  funcionarios_->AoEscolherSaldo = [=, this] {
    std::optional<double> saldo;
    if (const auto c = chave())
      ComTratamento(
          [&] { saldo = TfrmSaldoRecisorio::Escolher(global::SessaoAtual(), *global::Mensageiro, *c, this); });
    return saldo;
  };
  funcionarios_->AoOcorrenciaSaldo = [=, this] {
    if (const auto c = chave()) ComTratamento([&] { TAberturaRelatorios::OcorrenciasSaldo(*c, this); });
  };
  // The institutions' update refills the form's list (0504 when it cannot).
  TAtualizacaoConsignataria::DefinirRecargaLista([this] {
    // Answers true when the form has not loaded its lists yet, since there is nothing to refill
    // then.
    return !funcionarios_->ListasCarregadas() || funcionarios_->RecarregarConsignatarias(global::SessaoAtual());
  });
  funcionarios_->AoAvisar = [](const std::string& codigo) {
    // Codes are shown as simple error messages only while a session exists.
    if (global::Sessao) global::MensagensAtuais().ExibirMensagemSimples(codigo, ui::TipoMensagem::Erro);
  };
}

void TfrmPrincipal::ExibirTrabalhador(TNoArvore no) {
  TIbxUtils& sessao = global::SessaoAtual();
  if (!funcionarios_->ListasCarregadas()) funcionarios_->CarregarListas(sessao);
  const TChaveVinculo chave = arvore_->Chave(no).chave;
  const TRecArvore* registro = Modelo().Registro(no);
  // A record whose EstadoMovimento is 2 or 3 disables Alterar and the balance-occurrence button; a
  // node with no record counts as not closed.
  const bool fechado = registro && (registro->EstadoMovimento == 2 || registro->EstadoMovimento == 3);
  const TNoArvore empresa = arvore_->Pai(no);
  funcionarios_->DefinirEmpresa(chave.TipoInscricao, chave.Inscricao, empresa ? arvore_->Texto(empresa) : "");
  TFluxoTrabalhador fluxo(Modelo(), *arvore_, sessao, *global::Mensageiro);
  // A link the flow cannot load shows empty fields, together with the stored balance.
  funcionarios_->DefinirVinculo(fluxo.Carregar(chave).value_or(TCamposTrabalhador{}), fluxo.SaldoArmazenado(chave));
  const bool cadastro = AbaAtual() == Aba::Cadastro;
  funcionarios_->BotaoAlterar()->setEnabled(cadastro && !fechado);
  funcionarios_->BotaoExcluir()->setEnabled(cadastro);
  funcionarios_->BotaoOcorrenciaSaldo()->setEnabled(!fechado);
  funcionarios_->MostrarDados();
}

void TfrmPrincipal::NovoTrabalhador() {
  const TNoArvore no = arvore_->Selecionado();
  // Only with a company node (level 1) selected. The model is positioned on it, and the worker
  // form opens empty for that company.
  if (!no || arvore_->Nivel(no) != 1) return;
  const TChaveVinculo chave = arvore_->Chave(no).chave;
  Modelo().Posicionar(no);
  if (!funcionarios_->ListasCarregadas()) funcionarios_->CarregarListas(global::SessaoAtual());
  funcionarios_->DefinirEmpresa(chave.TipoInscricao, chave.Inscricao, arvore_->Texto(no));
  MostrarFrame(Frame::Funcionarios);
  funcionarios_->NovoTrabalhador();
}

}  // namespace tuvo::gui
