// The main window (frmPrincipal): menus, toolbar, the two tabs over the company
// tree, the data frame of the selected node on the right and the status bar. It
// owns the command table's actions and applies the command-state rules; every
// command runs the flow registered for it (DefinirFluxo), and a command without a
// flow stays disabled. Flows that open a modal screen use ExecutarTelaModal.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Comandos.h"
#include "Navegacao.h"
#include "RegrasComandos.h"
#include "tree/VisaoArvore.h"

class QCloseEvent;
class QDialog;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;

namespace tuvo {
class TArvore;
class TFluxoParticipacao;
class TIbxUtils;
namespace ui {
class IProgresso;
}
}  // namespace tuvo

namespace tuvo::gui {

class TArvoreWidget;
class TfrmAbreMovimento;
class TFramePadrao;
class TfrmResponsavel;
class TfrmEmpresas;
class TfrmDadosComplementares;
class TfrmFuncionarios;

// The five data frames of the right panel.
enum class Frame { Responsavel = 0, Empresas, Funcionarios, DadosComplementares, AbreMovimento };

class TfrmPrincipal : public QMainWindow, public INavegacao {
  Q_OBJECT

 public:
  // Builds the company tree into the view; answers whether it succeeded.
  using TMontador = std::function<bool(IVisaoArvore&)>;

  // With no builder, the tree comes from the process-wide company tree model
  // (global::Arvore, created when missing), which the participation commands
  // drive.
  explicit TfrmPrincipal(TMontador montador = {}, QWidget* pai = nullptr);
  ~TfrmPrincipal() override;

  // Shows the window and returns when it has closed.
  void ExibirModal();

  // ------------------------------------------------------------- commands
  QAction* Acao(Comando c) const { return acoes_[Indice(c)]; }
  // Registers the flow a command runs (an empty function takes it away) and
  // applies the command-state rules again.
  void DefinirFluxo(Comando c, std::function<void()> fluxo);
  bool TemFluxo(Comando c) const;
  // Runs the command's flow; an error that escapes it goes to the global error
  // handler. Nothing runs while the main navigation is locked.
  void ExecutarComando(Comando c);
  // The modal-screen pattern: hourglass cursor, main navigation (and the right
  // panel) locked unless told otherwise, the screen run, then navigation and
  // cursor restored - also when the screen raises, the error going on to the caller.
  void ExecutarTelaModal(const std::function<void()>& tela, bool travarNavegacao = true);
  // Runs a dialog modally with the normal cursor; answers its result.
  static int ExecutarDialogo(QDialog& dialogo);

  // The command-state rules for the current tab and selection.
  void AplicarRegras();
  const TEstadoComandos& Estado() const { return estado_; }
  // The tree pop-up menu the rules chose for the selection (null for none).
  QMenu* MenuPopup(MenuArvore menu) const;

  // -------------------------------------------------------- INavegacao & co.
  void HabilitarNavegacao(bool habilitar, bool painel) override;
  void ExibirCadastroSelecionado() override;
  void FocarArvore() override;
  bool NavegacaoHabilitada() const { return navegacaoHabilitada_; }
  void HabilitarBarraFerramentas(bool habilitar);
  // The Cadastro tab's selection handler for a node.
  void ExibirCadastro(TNoArvore no);
  // The Movimento tab's selection handler (its errors end it silently).
  void ExibirMovimento(TNoArvore no);
  // Re-applies the current tab's selection handler, then the rules.
  void AtualizarTela();
  // Reloads the open movement's payment date, rebuilds the tree (advancing the
  // progress display per row when one is given) and selects its first node;
  // answers whether the tree was built.
  bool RecarregarArvore(ui::IProgresso* progresso = nullptr);
  // Arquivo > Importar Folha: the file dialog, the import, the post-import reset.
  void ImportarFolha();

  // ------------------------------------------------------ participation
  // Each with the hourglass; the tree model writes the states and the icons.

  // Marks the company or worker of the node (everything for the root), after
  // the warning question the model asks for; failures of a company's workers
  // lead to the FE0224 / FE0400 exchange.
  void MarcarParticipacao(TNoArvore no);
  void MarcarTodos();
  // Unmarks the company (with its workers) or the worker; everything for the root.
  void DesmarcarParticipacao(TNoArvore no);
  void DesmarcarTodos();
  // "Retirar Fechamento" of the node's scope, after the confirmation.
  void RetirarFechamento(TNoArvore no);
  // The simulation of the node's scope (the root: every marked link) and, when
  // links were computed, the simulation screen.
  void Simular(TNoArvore no);
  // The closing of the movement (the opening frame's Fechamento).
  void FecharMovimento();
  // Localizar: the search dialog, then the chosen hit selected and expanded in the tree.
  void LocalizarNo();
  // The company form over the company of a node (lists filled on first use);
  // editable only on the Cadastro tab and, there, not for a closed company.
  void ExibirEmpresa(TNoArvore no);
  // Novo > Empresa: the company form empty, inserting, with the root selected.
  void NovaEmpresa();
  // The worker form over the link of a node (lists filled on first use);
  // editable only on the Cadastro tab and, there, not for a closed worker.
  void ExibirTrabalhador(TNoArvore no);
  // Novo > Trabalhador: the worker form empty, inserting, under the selected company.
  void NovoTrabalhador();
  // The pending name change of a level-3 node (990301): adopt the bank's name,
  // keep the registered one, or leave it pending; the worker node is selected
  // afterwards.
  void ResolverAlteracaoPendente(TNoArvore no);
  // The process-wide company tree model (created when missing).
  static TArvore& Modelo();
  // Why the tree model could not be built, for the user (a message) and the
  // error log: a database without a responsible, or the error itself through
  // the global error handler.
  static void InformarFalhaArvore();

  // ------------------------------------------------------------- state
  TArvoreWidget* Arvore() const { return arvore_; }
  Aba AbaAtual() const;
  void MudarAba(Aba aba);
  QTabBar* Abas() const { return abas_; }
  TFramePadrao* FrameDe(Frame f) const { return frames_[static_cast<size_t>(f)]; }
  TfrmAbreMovimento* AbreMovimento() const { return abreMovimento_; }
  // The frame shown in the right panel.
  TFramePadrao* FrameVisivel() const;
  QToolBar* BarraFerramentas() const { return barra_; }
  const std::vector<QMenu*>& Menus() const { return menus_; }

  QString VersaoTexto() const { return versao_; }
  QString TipoInscricaoResponsavel() const { return tipoInscricaoResponsavel_; }
  QString InscricaoResponsavel() const { return inscricaoResponsavel_; }
  QString NomeResponsavel() const { return nomeResponsavel_; }

  // The exit command: empties "TEMP", releases the database session, closes.
  void Sair();

 signals:
  void Fechada();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void CriarAcoes();
  void CriarMenus();
  void CriarBarraFerramentas();
  void CriarMenusArvore();
  void CriarPainel();
  // Widens the tree's side (never narrows it) so its names show whole, while
  // the window has room: at most 45 % of it, the forms keeping their minimum.
  void AjustarDivisor();
  void RegistrarFluxos();
  void MontarMenuRelatorios(QMenu* menu, bool barra);
  QAction* Espelho(Comando c, const QString& legenda);
  void AoSelecionar(TNoArvore no);
  void AoMudarAba();
  void AoPedirMenu(TNoArvore no, const QPoint& onde);
  void MostrarFrame(Frame f);
  void MostrarSobre();
  // The participation flow over the window's tree, offering the closing
  // inconsistency report when the window has it.
  TFluxoParticipacao FluxoParticipacao();
  // The movement was opened: the offer of the balance complements.
  void AposAbrirMovimento();
  // The worker form's commands over the worker flow.
  void ConectarFuncionarios();
  void Encerrar();

  TMontador montador_;
  std::array<QAction*, QuantidadeComandos> acoes_{};
  std::map<Comando, std::function<void()>> fluxos_;
  std::vector<std::pair<Comando, QAction*>> espelhos_;
  TEstadoComandos estado_;
  std::vector<QMenu*> menus_;
  std::map<MenuArvore, QMenu*> menusArvore_;
  QToolBar* barra_ = nullptr;
  QTabBar* abas_ = nullptr;
  TArvoreWidget* arvore_ = nullptr;
  QWidget* painelEsquerdo_ = nullptr;
  QStackedWidget* painel_ = nullptr;
  std::array<TFramePadrao*, 5> frames_{};
  TfrmAbreMovimento* abreMovimento_ = nullptr;
  TfrmResponsavel* responsavel_ = nullptr;
  TfrmEmpresas* empresas_ = nullptr;
  TfrmDadosComplementares* dadosComplementares_ = nullptr;
  TfrmFuncionarios* funcionarios_ = nullptr;
  bool montadorPadrao_ = false;
  bool navegacaoHabilitada_ = true;
  bool encerrada_ = false;

  QString versao_;
  QString tipoInscricaoResponsavel_;
  QString inscricaoResponsavel_;
  QString nomeResponsavel_;
};

}  // namespace tuvo::gui
