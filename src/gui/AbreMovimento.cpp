/*
 * A frame for opening a movement that shows the session's payment date and lets the user key and
 * store a new one through TAberturaMovimento. Modo switches the bar between viewing (Nova
 * Abertura, Simulação, Fechamento) and editing (Salvar, Cancelar). HabilitarComandos enables
 * simulation and closing by whether a movement is open. NovaAbertura keeps the shown date in
 * dataAnterior_ for Cancelar to restore, and Salvar returns to viewing only once the date was
 * stored, then calls AoGravar. Every callback is checked before it is called.
 */
#include "AbreMovimento.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "CursorEspera.h"
#include "EditData.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "calculation/AberturaMovimento.h"

namespace tuvo::gui {

TfrmAbreMovimento::TfrmAbreMovimento(QWidget* pai)
    : TFramePadrao(QStringLiteral("frmAbreMovimento"), Q("Abertura de Movimento"), pai) {
  paginas_ = new QTabWidget(this);
  paginas_->setObjectName(QStringLiteral("pcAbertura"));
  auto* pagina = new QWidget(paginas_);
  pagina->setObjectName(QStringLiteral("tsInformacoesGerais"));
  dteDataRecolhimento_ = new TEditData(pagina);
  dteDataRecolhimento_->setObjectName(QStringLiteral("dteDataRecolhimento"));
  // The date edit starts disabled; only Modo(true) enables it.
  dteDataRecolhimento_->setEnabled(false);
  auto* f = new QFormLayout(pagina);
  f->addRow(Q("Data de Recolhimento :"), dteDataRecolhimento_);
  paginas_->addTab(pagina, Q("Informações Gerais"));
  Corpo()->addWidget(paginas_, 1);

  btnNovaAbertura_ = new QPushButton(Q("&Nova Abertura"), this);
  btnNovaAbertura_->setObjectName(QStringLiteral("btnNovaAbertura"));
  btnSimulacao_ = new QPushButton(Q("&Simulação"), this);
  btnSimulacao_->setObjectName(QStringLiteral("btnSimulacao"));
  btnFechamento_ = new QPushButton(Q("Fec&hamento"), this);
  btnFechamento_->setObjectName(QStringLiteral("btnFechamento"));
  // The frame's own buttons go first on its button bar, before the inherited ones.
  const int inicio = BarraBotoes()->indexOf(BotaoAlterar());
  BarraBotoes()->insertWidget(inicio, btnFechamento_);
  BarraBotoes()->insertWidget(inicio, btnSimulacao_);
  BarraBotoes()->insertWidget(inicio, btnNovaAbertura_);
  for (QPushButton* b : {btnNovaAbertura_, btnSimulacao_, btnFechamento_}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
  }
  connect(btnNovaAbertura_, &QPushButton::clicked, this, [this] { NovaAbertura(); });
  connect(btnSimulacao_, &QPushButton::clicked, this, [this] {
    if (AoSimular) AoSimular();
  });
  connect(btnFechamento_, &QPushButton::clicked, this, [this] {
    if (AoFechar) AoFechar();
  });
  Modo(false);
}

void TfrmAbreMovimento::Modo(bool editando) {
  btnNovaAbertura_->setVisible(!editando);
  btnSimulacao_->setVisible(!editando);
  btnFechamento_->setVisible(!editando);
  // Alterar and Excluir are hidden in both modes, so editing is reached only through Nova
  // Abertura.
  BotaoAlterar()->hide();
  BotaoExcluir()->hide();
  BotaoSalvar()->setVisible(editando);
  BotaoSalvar()->setEnabled(editando);
  BotaoCancelar()->setVisible(editando);
  BotaoCancelar()->setEnabled(editando);
  dteDataRecolhimento_->setEnabled(editando);
}

void TfrmAbreMovimento::HabilitarComandos(bool movimentoAberto) {
  btnSimulacao_->setEnabled(movimentoAberto);
  // The closing comes with its own flow.
  btnFechamento_->setEnabled(movimentoAberto && static_cast<bool>(AoFechar));
}

void TfrmAbreMovimento::MostrarDados() {
  // While editing, the shown date is left alone, so a refresh cannot overwrite what the user
  // keyed.
  if (Editando()) return;
  // A payment date above zero means an open movement; zero or less clears the edit to DataNula.
  const bool aberto = global::DatasMovimento().Pagamento > 0;
  dteDataRecolhimento_->DefinirData(aberto ? global::DatasMovimento().Pagamento : DataNula);
  HabilitarComandos(aberto);
  Modo(false);
}

void TfrmAbreMovimento::NovaAbertura() {
  // The button toggles: from viewing it starts editing, and while editing it goes back to viewing.
  const bool editar = !Editando();
  dataAnterior_ = dteDataRecolhimento_->Data();
  // A shown date above zero is written back into the session's movement dates; with none, the
  // commands are disabled.
  if (dataAnterior_ > 0)
    global::DatasMovimento().Pagamento = dataAnterior_;
  else
    HabilitarComandos(false);
  // Navigation is turned off while editing and on again on the way back.
  ModoNavegacao(!editar);
  Modo(editar);
  if (editar) dteDataRecolhimento_->setFocus(Qt::OtherFocusReason);
}

void TfrmAbreMovimento::Salvar() {
  TCursorEspera espera;
  TAberturaMovimento abertura(global::SessaoAtual(), *global::Mensageiro);
  // Any result other than Gravada keeps the frame in editing, with the focus back on the date.
  if (abertura.SalvarDataPagamento(dteDataRecolhimento_->Data()) != ResultadoAbertura::Gravada) {
    dteDataRecolhimento_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The edit is reloaded from the session, so it shows the date as stored rather than as typed.
  dteDataRecolhimento_->DefinirData(global::DatasMovimento().Pagamento);
  HabilitarComandos(true);
  // The base Salvar runs only after the store succeeded; the buttons then return to viewing and
  // AoGravar follows.
  TFramePadrao::Salvar();
  Modo(false);
  if (AoGravar) AoGravar();
}

void TfrmAbreMovimento::Cancelar() {
  // A previous date above zero comes back; otherwise the edit is cleared and the commands stay
  // disabled.
  dteDataRecolhimento_->DefinirData(dataAnterior_ > 0 ? dataAnterior_ : DataNula);
  HabilitarComandos(dataAnterior_ > 0);
  // Cancelar sets the viewing mode itself instead of calling the base Cancelar.
  DefinirModo(ModoEdicao::Visualizando);
  ModoNavegacao(true);
  Modo(false);
}

}  // namespace tuvo::gui
