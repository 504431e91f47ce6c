/*
 * Builds the complement form's widgets and drives them from the complement flow. The constructor
 * lays out three read-only grids in tabs, six total fields and the Simulação and Novo Complemento
 * buttons. DefinirSessao and DefinirVinculo set what MostrarDados reads; without a session and
 * message port MostrarDados shows an empty panel and both commands return at once. MostrarDados
 * rebuilds grids, totals and button states from a fresh panel, while NovoComplemento and Excluir
 * each work through a new TFluxoComplemento and call MostrarDados again on success. The current
 * tab index plus one is the type passed to every flow call.
 */
#include "DadosComplementares.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "AdicionarCompetencia.h"
#include "CursorEspera.h"
#include "Navegacao.h"
#include "TextoQt.h"
#include "base/Formatacao.h"

namespace tuvo::gui {

namespace {

QString Valor(double v) { return Q(TFormatacao::FormatarValor(v)); }

// A four-column grid that selects one whole row and edits nothing, in the system's fixed-width
// font; the given name becomes the object name so the grid can be found by it.
QTableWidget* NovaGrade(const char* nome, QWidget* pai) {
  auto* g = new QTableWidget(0, 4, pai);
  g->setObjectName(QString::fromLatin1(nome));
  g->setHorizontalHeaderLabels({Q("Mês da Competência"), Q("Valor da Remuneração"), Q("Valor VELK Trabalhador"), {}});
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  g->setFont(fixa);
  const QFontMetrics m(fixa);
  const QFontMetrics cabecalho(g->horizontalHeader()->font());
  // Widths of 13, 20 and 20 characters (at least the heading's); the fourth
  // column holds nothing.
  const int larguras[] = {13, 20, 20};
  // Each of the first three columns takes the wider of (characters + 2) zeros in the fixed font
  // and the heading text plus 24 pixels. If a '0' is 8 pixels, column 0 gets 8 × 15 = 120 unless
  // its heading plus 24 is wider.
  for (int c = 0; c < 3; ++c)
    g->setColumnWidth(c, std::max(m.horizontalAdvance(QLatin1Char('0')) * (larguras[c] + 2),
                                  cabecalho.horizontalAdvance(g->horizontalHeaderItem(c)->text()) + 24));
  g->setColumnWidth(3, 0);
  // Without this the zero-width fourth column would stretch to fill the grid's leftover width.
  g->horizontalHeader()->setStretchLastSection(false);
  return g;
}

// Appends one row at the end with a right-aligned item per string; columns past the list's length
// get no item, so the fourth column stays empty.
void AcrescentarLinha(QTableWidget* g, const QStringList& celulas) {
  const int linha = g->rowCount();
  g->insertRow(linha);
  for (int c = 0; c < celulas.size(); ++c) {
    auto* item = new QTableWidgetItem(celulas[c]);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, c, item);
  }
}

}  // namespace

TfrmDadosComplementares::TfrmDadosComplementares(QWidget* pai)
    : TFramePadrao(QStringLiteral("frmDadosComplementares"), Q("Complemento de Saldo do Trabalhador"), pai) {
  auto* paginas = new QTabWidget(this);
  paginas->setObjectName(QStringLiteral("pcComplemento"));
  auto* pagina = new QWidget(paginas);
  pagina->setObjectName(QStringLiteral("tsComplemento"));
  paginas->addTab(pagina, Q("Com&plemento Saldo"));
  auto* l = new QVBoxLayout(pagina);

  auto* ident = new QGroupBox(pagina);
  auto* gi = new QGridLayout(ident);
  lblEmpresa_ = new QLabel(ident);
  lblEmpresa_->setObjectName(QStringLiteral("lblEmpresa"));
  lblTrabalhador_ = new QLabel(ident);
  lblTrabalhador_->setObjectName(QStringLiteral("lblTrabalhador"));
  gi->addWidget(new QLabel(Q("Empresa:"), ident), 0, 0);
  gi->addWidget(lblEmpresa_, 0, 1);
  gi->addWidget(new QLabel(Q("Trabalhador:"), ident), 1, 0);
  gi->addWidget(lblTrabalhador_, 1, 1);
  gi->setColumnStretch(1, 1);
  l->addWidget(ident);

  abas_ = new QTabWidget(pagina);
  abas_->setObjectName(QStringLiteral("pcTipos"));
  const char* nomes[] = {"grdNaoRecolhidos", "grdNaoProcessados", "grdNaoIndividualizados"};
  const char* titulos[] = {"Não Recolhidos", "Recolhidos e Não Processados", "Recolhidos e Não Individualizados"};
  // The names, titles and grades_ are paired by index, and index i is type i + 1, because Tipo
  // returns the tab index plus one and Grade(tipo) reads tipo - 1. The tab order must therefore
  // follow the type order.
  for (size_t i = 0; i < grades_.size(); ++i) {
    grades_[i] = NovaGrade(nomes[i], abas_);
    abas_->addTab(grades_[i], Q(titulos[i]));
  }
  l->addWidget(abas_, 1);

  auto* painel = new QGroupBox(pagina);
  auto* gt = new QGridLayout(painel);
  const char* rotulos[] = {"Saldo Base para Fins Rescisórios + JAM atualizado:",
                           "Total de Depósitos + JAM não Recolhidos:",
                           "Total de Depósitos + JAM Recolhidos e não Processados:",
                           "Total de Depósitos + JAM Recolhidos e não Individualizados:",
                           "Total Depósito + JAM da TUVO:",
                           "Total do Saldo Base para Fins Rescisórios :"};
  // The six labels pair with totais_ by index; the label at index 4 is kept so that MostrarDados
  // can hide it together with its field.
  for (size_t i = 0; i < totais_.size(); ++i) {
    auto* rotulo = new QLabel(Q(rotulos[i]), painel);
    auto* e = new QLineEdit(painel);
    e->setObjectName(QStringLiteral("edtTotal%1").arg(i));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);  // read-only amounts: a click takes no focus
    e->setAlignment(Qt::AlignRight);
    gt->addWidget(rotulo, static_cast<int>(i), 0);
    gt->addWidget(e, static_cast<int>(i), 1);
    totais_[i] = e;
    if (i == 4) lblTuvo_ = rotulo;
  }
  gt->setColumnStretch(0, 1);
  l->addWidget(painel);
  lblObservacao_ = new QLabel(Q("Para o fechamento o valor do saldo base para fins rescisórios será corrigido até a "
                                "data de recolhimento e acrescido dos depósitos + JAM da TUVO"),
                              pagina);
  lblObservacao_->setObjectName(QStringLiteral("lblObservacao"));
  lblObservacao_->setWordWrap(true);
  l->addWidget(lblObservacao_);
  Corpo()->addWidget(paginas, 1);

  btnSimulacao_ = new QPushButton(Q("&Simulação"), this);
  btnSimulacao_->setObjectName(QStringLiteral("btnSimulacao"));
  btnNovo_ = new QPushButton(Q("&Novo Complemento"), this);
  btnNovo_->setObjectName(QStringLiteral("btnNovoComplemento"));
  // Both start disabled until MostrarDados decides; with auto-default off, Enter does not press
  // them.
  for (QPushButton* b : {btnSimulacao_, btnNovo_}) {
    b->setAutoDefault(false);
    b->setEnabled(false);
  }
  BarraBotoes()->insertWidget(1, btnSimulacao_);
  BarraBotoes()->insertWidget(2, btnNovo_);
  // The form edits nothing in place: no Alterar.
  BotaoAlterar()->hide();
  // Excluir starts disabled; AtualizarExcluir turns it on once a row and an editable link exist.
  BotaoExcluir()->setEnabled(false);

  connect(btnSimulacao_, &QPushButton::clicked, this, [this] {
    if (AoSimular) AoSimular();
  });
  // An unexpected error of a command reaches the application's global handler.
  connect(btnNovo_, &QPushButton::clicked, this, [this] { NovoComplemento(); });
  // A new tab changes Tipo(), so Excluir is recomputed against the newly shown grid.
  connect(abas_, &QTabWidget::currentChanged, this, [this](int) { AtualizarExcluir(); });
}

void TfrmDadosComplementares::DefinirSessao(TIbxUtils& sessao, ui::IMensageiro& mensageiro) {
  sessao_ = &sessao;
  mensageiro_ = &mensageiro;
}

void TfrmDadosComplementares::DefinirVinculo(const TChaveVinculo& chave, const QString& empresa,
                                             const QString& trabalhador) {
  chave_ = chave;
  lblEmpresa_->setText(empresa);
  lblTrabalhador_->setText(trabalhador);
}

// A new flow over the stored pointers on each call; it dereferences them, so each caller checks
// sessao_ and mensageiro_ first.
TFluxoComplemento TfrmDadosComplementares::Fluxo() const { return TFluxoComplemento(*sessao_, *mensageiro_); }

int TfrmDadosComplementares::Tipo() const { return abas_->currentIndex() + 1; }

// Row count alone cannot tell, since MostrarDados leaves one blank row in an empty grid; only a
// non-empty first cell counts as a complement.
bool TfrmDadosComplementares::TemLinha() const {
  const QTableWidget* g = Grade(Tipo());
  return g->rowCount() > 0 && g->item(0, 0) && !g->item(0, 0)->text().isEmpty();
}

void TfrmDadosComplementares::AtualizarExcluir() {
  // The signal goes out on every call, even when the enabled state did not change.
  BotaoExcluir()->setEnabled(editavel_ && TemLinha());
  emit ExclusaoAlterada();
}

void TfrmDadosComplementares::MostrarDados() {
  // Reset first, so that without a session the form shows an empty panel rather than the previous
  // link's data.
  painel_ = TPainelComplementos{};
  if (sessao_ && mensageiro_) painel_ = Fluxo().Carregar(chave_);
  for (size_t i = 0; i < grades_.size(); ++i) {
    QTableWidget* g = grades_[i];
    g->setRowCount(0);
    for (const TLinhaComplemento& c : painel_.linhas[i])
      AcrescentarLinha(g, {Q(c.Competencia()), Valor(c.remuneracao), Valor(c.deposito)});
    if (g->rowCount() == 0) g->setRowCount(1);  // an empty grid keeps one blank row
    if (g->rowCount() > 0) g->setCurrentCell(0, 0);
  }
  // A closed link shows the TUVO total and its label and hides the note about closing; an open
  // link shows the reverse.
  const bool fechado = painel_.Fechado();
  totais_[0]->setText(Valor(painel_.saldoBase));
  for (size_t i = 0; i < 3; ++i) totais_[i + 1]->setText(Valor(painel_.totais[i]));
  totais_[4]->setText(Valor(painel_.totalTuvo));
  totais_[5]->setText(Valor(painel_.totalGeral));
  totais_[4]->setVisible(fechado);
  lblTuvo_->setVisible(fechado);
  lblObservacao_->setVisible(!fechado);
  // Simulação is enabled only for movement state 1.
  btnSimulacao_->setEnabled(painel_.estadoMovimento == 1);
  // A closed worker, or one whose guide was processed, takes no complement.
  editavel_ = !fechado && sessao_;
  btnNovo_->setEnabled(editavel_);
  AtualizarExcluir();
}

void TfrmDadosComplementares::NovoComplemento() {
  if (!sessao_ || !mensageiro_) return;
  const int tipo = Tipo();
  TFluxoComplemento fluxo = Fluxo();
  if (!fluxo.PodeIncluir(chave_, tipo).Feito()) {
    if (Navegacao()) Navegacao()->FocarArvore();
    return;
  }
  TfrmAdicionarCompetencia dialogo(fluxo, chave_, tipo, Relogio(), this);
  {
    TCursorEspera normal(Qt::ArrowCursor);
    dialogo.exec();
  }
  // Either field empty means the dialog was left without choosing; nothing is written.
  if (dialogo.Competencia().isEmpty() || dialogo.RemuneracaoInformada().isEmpty()) return;
  TResultadoFormulario r;
  {
    TCursorEspera espera;
    r = fluxo.Incluir(chave_, tipo, dialogo.MesEscolhido().toStdString(), dialogo.AnoEscolhido().toStdString(),
                      dialogo.RemuneracaoInformada().toStdString());
  }
  if (r.Feito()) MostrarDados();
}

void TfrmDadosComplementares::Excluir() {
  if (!sessao_ || !mensageiro_) return;
  // Characters 1-2 of the competence are the month, 4-7 the year; without a
  // row the flow answers "0290".
  const QTableWidget* g = Grade(Tipo());
  int mes = 0, ano = 0;
  if (TemLinha()) {
    // The current row, or row 0 when none is current.
    const int linha = g->currentRow() >= 0 ? g->currentRow() : 0;
    const QString competencia = g->item(linha, 0) ? g->item(linha, 0)->text() : QString();
    // For "03/2021", left(2) gives 3 and mid(3, 4) gives 2021.
    mes = competencia.left(2).toInt();
    ano = competencia.mid(3, 4).toInt();
  }
  TResultadoFormulario r;
  {
    TCursorEspera espera;
    r = Fluxo().Excluir(chave_, Tipo(), mes, ano);
  }
  if (r.Feito()) MostrarDados();
  // Runs even when the flow refuses, so Excluir matches the grid as it now stands.
  AtualizarExcluir();
}

}  // namespace tuvo::gui
