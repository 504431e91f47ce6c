/*
 * Builds the import progress dialog and serves the progress interface from two sides. The worker's
 * calls (MarcarEtapa, DefinirTotalProgresso, AvancarProgresso, AguardarOutraCopia) only write the
 * mutex-guarded TEstado and then call Atualizar. Atualizar applies the state at once on the
 * interface thread, or posts a single queued Aplicar from any other thread. Aplicar copies the
 * state under the lock and sets the widgets from that copy. On the caller's side, PrepararEtapas
 * resets everything before a run, and AguardarTermino shows the window and spins a local event
 * loop until the wait function reports the end. Fechar is what lets the window actually close.
 */
#include "ProgImporta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "Desenhos.h"
#include "LinhaInterface.h"
#include "TextoQt.h"
#include "files/ExecucaoImportacao.h"

namespace tuvo::gui {

namespace {

// How often the waiting loop asks whether the worker has finished.
constexpr int IntervaloEspera = 20;

// Creates a hidden 18×18 label holding the marker's 16×16 icon. Its object name is the prefix plus
// the step number, so step 3 gets "imgAndamento3". The dialog is the parent, so Qt frees the label
// with it.
QLabel* NovoMarcador(TDesenhos::Marcador m, const char* nome, int n, QWidget* pai) {
  auto* l = new QLabel(pai);
  l->setObjectName(QString::fromLatin1(nome) + QString::number(n));
  l->setPixmap(TDesenhos::IconeMarcador(m).pixmap(16, 16));
  l->setFixedSize(18, 18);
  l->hide();
  return l;
}

}  // namespace

TfrmProgImporta::TfrmProgImporta(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmProgImporta"));
  setWindowTitle(Q("Importação"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Together with reject and closeEvent, this keeps the window from being dismissed until Fechar
  // sets fechada_.
  setWindowFlag(Qt::WindowCloseButtonHint, false);

  titulo_ = new QLabel(this);
  titulo_->setObjectName(QStringLiteral("lblTitulo"));
  QFont negrito = titulo_->font();
  negrito.setBold(true);
  titulo_->setFont(negrito);

  auto* grade = new QGridLayout;
  grade->setHorizontalSpacing(8);
  grade->setVerticalSpacing(4);
  grade->setColumnMinimumWidth(0, 18);
  // Index i is 0-based, but the object names use i + 1 so that they match the 1-based n taken by
  // Etapa and the marker getters.
  for (int i = 0; i < ui::QuantidadeEtapas; ++i) {
    andamento_[i] = NovoMarcador(TDesenhos::Marcador::EmAndamento, "imgAndamento", i + 1, this);
    concluido_[i] = NovoMarcador(TDesenhos::Marcador::Concluido, "imgConcluido", i + 1, this);
    etapas_[i] = new QLabel(this);
    etapas_[i]->setObjectName(QStringLiteral("lblEtapa") + QString::number(i + 1));
    etapas_[i]->hide();
    // Both markers share the cell: at most one of them is shown.
    grade->addWidget(andamento_[i], i, 0);
    grade->addWidget(concluido_[i], i, 0);
    grade->addWidget(etapas_[i], i, 1);
  }
  grade->setColumnStretch(1, 1);

  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("pbProgresso"));
  barra_->setTextVisible(false);
  // A range of 0..1 at value 0 shows an empty bar until Aplicar sets the maximum from the worker's
  // total.
  barra_->setRange(0, 1);
  barra_->setValue(0);

  espera_ = new QLabel(QString::fromUtf8(ui::TextoAguardandoOutraCopia), this);
  espera_->setObjectName(QStringLiteral("lblAguardando"));
  espera_->setWordWrap(true);
  espera_->hide();

  aviso_ = new QLabel(Q("Cancelando a operação, aguarde..."), this);
  aviso_->setObjectName(QStringLiteral("lblCancelando"));
  aviso_->hide();

  btnCancelar_ = new QPushButton(Q("&Cancelar"), this);
  btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
  // Keeps the normal pointer over the button while AguardarTermino puts the busy cursor on the
  // dialog.
  btnCancelar_->setCursor(Qt::ArrowCursor);
  // Stops Enter from triggering a cancel.
  btnCancelar_->setAutoDefault(false);
  connect(btnCancelar_, &QPushButton::clicked, this, [this] { Cancelar(); });

  auto* rodape = new QHBoxLayout;
  rodape->addWidget(aviso_, 1);
  rodape->addStretch(0);
  rodape->addWidget(btnCancelar_);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(14, 12, 14, 12);
  raiz->setSpacing(8);
  raiz->addWidget(titulo_);
  raiz->addLayout(grade);
  raiz->addWidget(barra_);
  raiz->addWidget(espera_);
  raiz->addLayout(rodape);
  setFixedWidth(440);
}

TfrmProgImporta::~TfrmProgImporta() = default;

TResultadoImportacao TfrmProgImporta::Executar(TTarefaImportacao& tarefa, TIbxUtils& sessao) {
  return TExecucaoImportacao::Executar(tarefa, *this, sessao);
}

TResultadoImportacao TfrmProgImporta::Importar(TTarefaImportacao& tarefa, TIbxUtils& sessao, QWidget* pai) {
  // The window lives on the stack for this one run. With no parent it takes the active window,
  // which it is then centred over.
  TfrmProgImporta janela(pai ? pai : QApplication::activeWindow());
  return janela.Executar(tarefa, sessao);
}

QString TfrmProgImporta::Titulo() const { return titulo_->text(); }

// n is 1-based; at() throws std::out_of_range when n is outside 1..QuantidadeEtapas.
QLabel* TfrmProgImporta::Etapa(int n) const { return etapas_.at(static_cast<size_t>(n - 1)); }
QLabel* TfrmProgImporta::MarcadorAndamento(int n) const { return andamento_.at(static_cast<size_t>(n - 1)); }
QLabel* TfrmProgImporta::MarcadorConcluido(int n) const { return concluido_.at(static_cast<size_t>(n - 1)); }

// ------------------------------------------------------------ caller's side

void TfrmProgImporta::PrepararEtapas(const std::string& titulo, const ui::TEtapas& etapas) {
  {
    std::lock_guard<std::mutex> guarda(trava_);
    // The state is reset under the lock because the worker writes it from its own thread; the
    // marks, totals and waiting flag of a previous run are cleared.
    estado_ = TEstado{};
  }
  titulo_->setText(QString::fromStdString(titulo));
  for (int i = 0; i < ui::QuantidadeEtapas; ++i) {
    etapas_[i]->setText(QString::fromStdString(etapas[static_cast<size_t>(i)]));
    // A step with empty text keeps its line hidden; MarcarEtapa can still reveal the last line
    // later, through quartaVisivel.
    etapas_[i]->setVisible(!etapas[static_cast<size_t>(i)].empty());
    andamento_[i]->hide();
    concluido_[i]->hide();
  }
  aviso_->hide();
  btnCancelar_->setEnabled(true);
  // Clearing fechada_ again makes close attempts during the new run be swallowed.
  fechada_ = false;
  Aplicar();
  adjustSize();
}

void TfrmProgImporta::AguardarTermino(const ui::TAguardar& aguardar) {
  using std::chrono::milliseconds;
  // executando_ gates Cancelar. TFim's destructor clears it and the cursor on every way out,
  // including the early return and an exception thrown by aguardar.
  executando_ = true;
  struct TFim {
    TfrmProgImporta& janela;
    ~TFim() {
      janela.executando_ = false;
      janela.unsetCursor();
    }
  } fim{*this};

  // A short run ends before anything is shown.
  if (atraso_.count() > 0 && aguardar(atraso_)) return;
  // While the local loop runs, application modality blocks every other window, and the busy cursor
  // covers the dialog.
  setCursor(Qt::BusyCursor);
  setWindowModality(Qt::ApplicationModal);
  // The window is centred only when it is first shown: over the owner's frame when the owner is
  // visible, otherwise over the screen's free area, and not moved when neither exists. For
  // example, a 440-wide dialog over a 1000-wide owner lands about 280 pixels from its left edge.
  if (!isVisible()) {
    adjustSize();
    const QWidget* dono = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = dono && dono->isVisible() ? dono->frameGeometry()
                       : screen()                ? screen()->availableGeometry()
                                                 : QRect();
    if (area.isValid()) move(area.center() - rect().center());
  }
  show();
  raise();
  activateWindow();

  // A zero-time check before the loop starts spares a worker that has already finished the wait
  // for a first timer tick.
  if (aguardar(milliseconds(0))) {
    Aplicar();
    return;
  }
  // The local loop keeps the interface processing queued updates and the cancel click. The timer
  // asks with a zero wait every IntervaloEspera ms and ends the loop once the worker is done.
  QEventLoop laco;
  QTimer relogio;
  relogio.setInterval(IntervaloEspera);
  connect(&relogio, &QTimer::timeout, &laco, [&] {
    if (aguardar(milliseconds(0))) laco.quit();
  });
  relogio.start();
  laco.exec();
  // Draws the final state now, without waiting for any update still in the queue.
  Aplicar();
}

// Only hides the window; fechada_ stays false, so closing is still refused.
void TfrmProgImporta::Esconder() { hide(); }

void TfrmProgImporta::Fechar() {
  // Set before close() so that closeEvent and reject let the window go.
  fechada_ = true;
  aviso_->hide();
  close();
}

void TfrmProgImporta::Cancelar() {
  // The call is ignored outside AguardarTermino and when Cancelavel answers false.
  if (!executando_ || !Cancelavel()) return;
  // The button is disabled before the request so that a second click cannot ask again.
  btnCancelar_->setEnabled(false);
  aviso_->show();
  // Refused when the run passed its point of no return meanwhile: it goes on
  // to its end, and nothing is being cancelled.
  if (!SolicitarCancelamento()) aviso_->hide();
}

void TfrmProgImporta::AoEncerrarCancelamento() {
  auto desabilitar = [this] { btnCancelar_->setEnabled(false); };
  // This can be called from the worker thread; widgets are touched only on the interface thread,
  // so the call is queued from anywhere else.
  if (NaLinhaDaInterface())
    desabilitar();
  else
    QMetaObject::invokeMethod(this, desabilitar, Qt::QueuedConnection);
}

void TfrmProgImporta::reject() {
  // Escape reaches reject, which is ignored until Fechar has run.
  if (fechada_) QDialog::reject();
}

void TfrmProgImporta::closeEvent(QCloseEvent* evento) {
  if (!fechada_) {
    evento->ignore();
    return;
  }
  QDialog::closeEvent(evento);
}

// ------------------------------------------------------------ worker's side

void TfrmProgImporta::MarcarEtapa(int n) {
  // Calls 1..N mark step n as in progress, and N+1..2N mark step n − N as done. With N = 4, n = 6
  // sets marca[1] = 2, so step 2 shows done. Any other n is ignored.
  if (n < 1 || n > 2 * ui::QuantidadeEtapas) return;
  {
    std::lock_guard<std::mutex> guarda(trava_);
    if (n <= ui::QuantidadeEtapas) {
      estado_.marca[static_cast<size_t>(n - 1)] = 1;
      // Marking the last step as in progress makes its line visible even when PrepararEtapas hid
      // it for having empty text.
      if (n == ui::QuantidadeEtapas) estado_.quartaVisivel = true;
    } else {
      estado_.marca[static_cast<size_t>(n - ui::QuantidadeEtapas - 1)] = 2;
    }
  }
  Atualizar();
}

void TfrmProgImporta::DefinirTotalProgresso(int64_t total) {
  {
    std::lock_guard<std::mutex> guarda(trava_);
    // A negative total is stored as 0.
    estado_.total = std::max<int64_t>(total, 0);
  }
  Atualizar();
}

void TfrmProgImporta::AvancarProgresso(bool estender) {
  {
    std::lock_guard<std::mutex> guarda(trava_);
    // With estender, the total grows together with the position, for a run that counts as it goes.
    if (estender) ++estado_.total;
    ++estado_.posicao;
  }
  Atualizar();
}

void TfrmProgImporta::Atualizar() {
  if (NaLinhaDaInterface()) {
    Aplicar();
    return;
  }
  // exchange returns the previous flag, so only the first call since the last update posts one.
  // Later calls are folded in, because Aplicar reads the newest state.
  if (agendado_.exchange(true)) return;
  // Tied to this window: a window destroyed before the update runs drops it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The flag is cleared before applying, so a write made during Aplicar posts another
        // update.
        agendado_ = false;
        Aplicar();
      },
      Qt::QueuedConnection);
}

void TfrmProgImporta::Aplicar() {
  // The state is copied under the lock so that the widgets are set without holding the mutex.
  TEstado e;
  {
    std::lock_guard<std::mutex> guarda(trava_);
    e = estado_;
  }
  for (int i = 0; i < ui::QuantidadeEtapas; ++i) {
    andamento_[i]->setVisible(e.marca[i] == 1);
    concluido_[i]->setVisible(e.marca[i] == 2);
  }
  if (e.quartaVisivel) etapas_[ui::QuantidadeEtapas - 1]->show();
  // The bar counts in int: very long runs are drawn to scale.
  const int64_t escala = e.total > INT_MAX ? e.total / INT_MAX + 1 : 1;
  // The maximum is at least 1, so a total of 0 gives a range of 0..1 with an empty bar.
  const int maximo = static_cast<int>(std::max<int64_t>(e.total / escala, 1));
  const int valor = static_cast<int>(std::min<int64_t>(e.posicao / escala, maximo));
  // Widgets are set only when the value changes, which avoids a repaint on every call.
  if (barra_->maximum() != maximo) barra_->setMaximum(maximo);
  if (barra_->value() != valor) barra_->setValue(valor);
  if (espera_->isVisible() != e.aguardando) espera_->setVisible(e.aguardando);
}

void TfrmProgImporta::AguardarOutraCopia(bool aguardando) {
  {
    std::lock_guard<std::mutex> guarda(trava_);
    estado_.aguardando = aguardando;
  }
  Atualizar();
}

}  // namespace tuvo::gui
