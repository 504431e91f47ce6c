/*
 * Shows the accounts loaded into a TEscolhaSaldo in a marking grid and returns the balance that
 * the choice computes. Escolher runs the sequence: the availability check, loading the accounts
 * under a wait cursor, filling the grid through Preparar, then the modal run with the arrow
 * cursor. Each row keeps its account's index in Contas as its data, so Selecionar maps marked rows
 * back to accounts even after the grid is sorted. TEscolhaSaldo::Selecionar computes the balance
 * or refuses, and only a computed balance closes the dialog.
 */
#include "SaldoRecisorio.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CursorEspera.h"
#include "GradeMarcacao.h"
#include "TextoQt.h"
#include "base/Formatacao.h"
#include "flows/EscolhaSaldo.h"
#include "persistence/Utilitarios.h"

namespace tuvo::gui {

namespace {

std::vector<TColunaGrade> ColunasSaldoRecisorio() {
  TColunaGrade batida(Q("Batida"), 60);
  batida.alinhamento = Qt::AlignCenter;
  TColunaGrade numero(Q("Código do Trabalhador na Torvi"), 200);
  numero.alinhamento = Qt::AlignCenter;
  TColunaGrade valor(Q("Valor"), 120);
  valor.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
  // The value column sorts by number rather than as text; the other two columns are centred.
  valor.tipo = TipoOrdenacaoGrade::Numero;
  return {batida, numero, valor};
}

}  // namespace

TfrmSaldoRecisorio::TfrmSaldoRecisorio(TEscolhaSaldo& escolha, QWidget* pai) : QDialog(pai), escolha_(escolha) {
  setObjectName(QStringLiteral("frmSaldoRecisorio"));
  setWindowTitle(Q("Saldo Base para Fins Rescisórios"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(Q("Para selecionar mais de um item pressione CTRL\ne clique sobre os ítens."), this));
  grade_ = new TGradeMarcacao(ColunasSaldoRecisorio(), this);
  grade_->setObjectName(QStringLiteral("sgContas"));
  // Extended mode lets CTRL-click mark several rows, as the label above tells the user.
  grade_->DefinirModo(TGradeMarcacao::Modo::Extendida);
  grade_->setMinimumSize(440, 160);
  l->addWidget(grade_, 1);
  auto* batidas =
      new QLabel(Q("As contas batidas já compõem o Saldo Base para Fins Rescisório e não permitem seleção."), this);
  batidas->setWordWrap(true);
  l->addWidget(batidas);
  auto* naoBatidas = new QLabel(
      Q("As contas não batidas permitem seleção e poderão ser acrescentadas ao Saldo Base para Fins Rescisórios."),
      this);
  naoBatidas->setWordWrap(true);
  l->addWidget(naoBatidas);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  btnSelecionar_ = new QPushButton(Q("&Selecionar"), this);
  btnSelecionar_->setObjectName(QStringLiteral("btnSelecionar"));
  btnSelecionar_->setDefault(true);
  btnFechar_ = new QPushButton(Q("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));
  btnFechar_->setAutoDefault(false);
  botoes->addWidget(btnSelecionar_);
  botoes->addWidget(btnFechar_);
  l->addLayout(botoes);
  connect(btnSelecionar_, &QPushButton::clicked, this, [this] { Selecionar(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSaldoRecisorio::~TfrmSaldoRecisorio() = default;

bool TfrmSaldoRecisorio::Preparar() {
  std::vector<TLinhaGrade> linhas;
  const auto& contas = escolha_.Contas();
  for (size_t i = 0; i < contas.size(); ++i) {
    const auto& c = contas[i];
    linhas.push_back({{c.batida ? Q("SIM") : Q("NÃO"),
                       QString::fromStdString(TFormatacao::CompletarZeros(std::to_string(c.numeroTorvi), 11)),
                       QString::fromStdString(TFormatacao::FormatarValor(c.valor))},
                      QVariant::fromValue(static_cast<qulonglong>(i))});
  }
  grade_->Preencher(std::move(linhas));
  // The grid is filled even when there are no accounts; false then tells Escolher not to show the
  // dialog.
  return !contas.empty();
}

void TfrmSaldoRecisorio::Selecionar() {
  std::vector<size_t> marcadas;
  // Marked positions are grid rows; each row's data gives the original account index, whatever the
  // sort order.
  for (int linha : grade_->Marcadas()) marcadas.push_back(grade_->Linha(linha).dado.toULongLong());
  const auto saldo = escolha_.Selecionar(marcadas);
  // A refusal leaves the dialog open with its marks, and saldo_ unchanged.
  if (!saldo) return;
  saldo_ = saldo;
  accept();
}

std::optional<double> TfrmSaldoRecisorio::Escolher(TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                                                   const TChaveVinculo& chave, QWidget* pai) {
  TEscolhaSaldo escolha(sessao, TUtilitarios(sessao, mensageiro));
  // When the choice is not available, nothing is loaded and no dialog is built.
  if (!escolha.Disponivel(chave)) return std::nullopt;
  {
    // The scope ends the wait cursor before the dialog appears, on failure and on success.
    TCursorEspera espera;
    if (!escolha.Preparar(chave)) return std::nullopt;
  }
  TfrmSaldoRecisorio dialogo(escolha, pai);
  if (!dialogo.Preparar()) return std::nullopt;
  // The arrow cursor is held for the modal run until the function returns.
  TCursorEspera normal(Qt::ArrowCursor);
  dialogo.exec();
  // Closing with "&Fechar" never sets saldo_, so the answer is then nullopt.
  return dialogo.SaldoEscolhido();
}

}  // namespace tuvo::gui
