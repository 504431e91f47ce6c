/*
 * Builds and fills the per-worker detail dialog. The constructor lays out a grid of bold heading
 * labels, which are later found by object name. It adds four parcel groups of seven labels each,
 * whose pointers are kept in campos_, then a totals row and the navigation buttons. It ends by
 * showing the requested row. Mostrar reloads the link for a row key, runs a new TCalculo on it and
 * writes the results into those labels. Anterior and Proximo only move atual_ by one and call
 * Mostrar again.
 */
#include "DetalhesRecolEmp.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CursorEspera.h"
#include "Formatos.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "base/Texto.h"
#include "calculation/Calculo.h"
#include "domain/EdicaoIndices.h"
#include "domain/Empresa.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"

namespace tuvo::gui {

// The label is parented to the dialog and named, so findChild in Texto and in Mostrar can find it
// later. It is selectable by mouse, so its value can be copied.
QLabel* TfrmDetalhesRecolEmp::Rotulo(const char* nome) {
  auto* l = new QLabel(this);
  l->setObjectName(QString::fromLatin1(nome));
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

TfrmDetalhesRecolEmp::TfrmDetalhesRecolEmp(TIbxUtils& sessao, std::vector<TChaveVinculo> linhas, size_t atual,
                                           QWidget* pai)
    : QDialog(pai), sessao_(sessao), linhas_(std::move(linhas)) {
  setObjectName(QStringLiteral("frmDetalhesRecolEmp"));
  setWindowTitle(Q("Detalhes do Recolhimento por Empregado"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // The employer and the worker.
  auto* cabecalho = new QGroupBox(this);
  auto* gc = new QGridLayout(cabecalho);
  // Each entry gives the caption, the value label's name, the grid row and the caption's column.
  // The value goes in the next column and spans largura columns; for example, Razão Social's
  // caption is at row 0, column 2, and its value fills columns 3 to 5.
  const struct {
    const char* rotulo;
    const char* nome;
    int linha, coluna, largura;
  } campos[] = {
      {"Empregador:", "lblInscricao", 0, 0, 1},
      {"Razão Social:", "lblRazaoSocial", 0, 2, 3},
      {"Data Prevista Pgto:", "lblDataPagamento", 1, 0, 1},
      {"PIS/PASEP:", "lblPis", 1, 2, 1},
      {"Nome:", "lblNome", 1, 4, 1},
      {"Data Rescisão:", "lblDataRescisao", 2, 0, 1},
      {"Cód. Movimentação:", "lblMovimentacao", 2, 2, 1},
      {"Aviso Prévio:", "lblAvisoPrevio", 2, 4, 1},
      {"Categoria:", "lblCategoria", 3, 0, 1},
  };
  for (const auto& c : campos) {
    gc->addWidget(new QLabel(Q(c.rotulo), cabecalho), c.linha, c.coluna, Qt::AlignRight);
    QLabel* v = Rotulo(c.nome);
    QFont f = v->font();
    f.setBold(true);
    v->setFont(f);
    gc->addWidget(v, c.linha, c.coluna + 1, 1, c.largura);
  }
  // Column 5 is the rightmost value column, so extra width goes to the right-hand values.
  gc->setColumnStretch(5, 1);

  // The four parcels.
  const char* grupos[] = {"Mês Anterior à Rescisão", "Mês de Rescisão", " Aviso Prévio Indenizado ",
                          "Multa Rescisória"};
  // The order of these captions must match the Coluna enum, because c indexes both this array and
  // campos_[p].
  const char* colunas[] = {"Remuneração",           "Depósito",   "Jam", "Contrib. Social", "Multa",
                           "Multa Contrib. Social", "Data Devida"};
  auto* parcelas = new QGridLayout;
  for (int p = 0; p < 4; ++p) {
    auto* g = new QGroupBox(Q(grupos[p]), this);
    g->setObjectName(QStringLiteral("grpParcela%1").arg(p + 1));
    auto* f = new QFormLayout(g);
    f->setLabelAlignment(Qt::AlignRight);
    for (int c = 0; c < QuantidadeColunas; ++c) {
      // The name carries the 1-based group and the 0-based column; for example, group 2, column 3
      // (Contrib. Social) is named lblParcela2_3.
      const QString nome = QStringLiteral("lblParcela%1_%2").arg(p + 1).arg(c);
      auto* v = new QLabel(g);
      v->setObjectName(nome);
      v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      v->setMinimumWidth(110);
      campos_[p][c] = v;
      // In the fourth group the remuneration row is captioned Saldo Rescisório, and Mostrar fills
      // it with calculo.BaseSaldo.
      f->addRow(Q(p == 3 && c == Remuneracao ? "Saldo Rescisório" : colunas[c]), v);
    }
    // This makes a 2x2 grid: p=0 goes to (0,0), p=1 to (0,1), p=2 to (1,0) and p=3 to (1,1).
    parcelas->addWidget(g, p / 2, p % 2);
  }

  auto* totais = new QHBoxLayout;
  totais->addStretch(1);
  totais->addWidget(new QLabel(Q(" Total do Trabalhador"), this));
  totais->addWidget(Rotulo("lblTotalTrabalhador"));
  totais->addSpacing(24);
  totais->addWidget(new QLabel(Q("Total a Recolher"), this));
  totais->addWidget(Rotulo("lblTotal"));
  // These two labels were just created by Rotulo, which gave them these names and made the dialog
  // their parent, so findChild finds them here.
  for (const char* n : {"lblTotalTrabalhador", "lblTotal"}) {
    auto* l = findChild<QLabel*>(QString::fromLatin1(n));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumWidth(110);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

  btnAnterior_ = new QPushButton(Q("&Anterior"), this);
  btnAnterior_->setObjectName(QStringLiteral("btnAnterior"));
  btnProximo_ = new QPushButton(Q("&Próximo"), this);
  btnProximo_->setObjectName(QStringLiteral("btnProximo"));
  btnFechar_ = new QPushButton(Q("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));
  // With autoDefault off, the arrows do not become the Enter button when they get focus.
  for (QPushButton* b : {btnAnterior_, btnProximo_}) b->setAutoDefault(false);
  connect(btnAnterior_, &QPushButton::clicked, this, [this] { Anterior(); });
  connect(btnProximo_, &QPushButton::clicked, this, [this] { Proximo(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::accept);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btnAnterior_);
  botoes->addWidget(btnProximo_);
  botoes->addStretch(1);
  botoes->addWidget(btnFechar_);

  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(cabecalho);
  raiz->addLayout(parcelas);
  raiz->addLayout(totais);
  raiz->addLayout(botoes);

  // The start index is clamped to the last row; for example, with 5 rows and atual 9, row 4 is
  // shown. With no rows, index 0 reaches Mostrar, which returns false with both arrows disabled.
  Mostrar(std::min(atual, linhas_.empty() ? size_t{0} : linhas_.size() - 1));
}

// Answers an empty string when no label has that name.
QString TfrmDetalhesRecolEmp::Texto(const char* nome) const {
  const auto* l = findChild<QLabel*>(QString::fromLatin1(nome));
  return l ? l->text() : QString();
}

void TfrmDetalhesRecolEmp::Anterior() {
  if (atual_ > 0) Mostrar(atual_ - 1);
}

void TfrmDetalhesRecolEmp::Proximo() {
  if (atual_ + 1 < linhas_.size()) Mostrar(atual_ + 1);
}

// atual_ and the arrow states are set before the link is loaded, so the arrows follow the
// requested row even when the load returns false.
bool TfrmDetalhesRecolEmp::Mostrar(size_t indice) {
  // Both arrows are turned off first, so an out-of-range index leaves them disabled.
  btnAnterior_->setEnabled(false);
  btnProximo_->setEnabled(false);
  if (indice >= linhas_.size()) return false;
  atual_ = indice;
  btnAnterior_->setEnabled(atual_ > 0);
  btnProximo_->setEnabled(atual_ + 1 < linhas_.size());

  TCursorEspera espera;
  const TChaveVinculo& k = linhas_[indice];
  TVinculo vinculo(sessao_);
  // A link removed since the simulation is not computed.
  if (!vinculo.CarregarPorChave(k) || !vinculo.TemRegistro()) return false;
  TCalculo calculo(sessao_);
  // The result is kept, but the fields are filled either way; the error message comes only after
  // the values have been written.
  const bool ok = calculo.Calcular(vinculo);
  const TEntradaCalculo entrada = calculo.EntradaDoVinculo(vinculo);

  // A name with no matching label is skipped without notice.
  auto definir = [this](const char* nome, const QString& texto) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(nome))) l->setText(texto);
  };
  definir("lblInscricao", Q(TFormatacao::FormatarInscricao(k.TipoInscricao, k.Inscricao)));
  definir("lblRazaoSocial", Q(texto::Maiusculas(texto::Aparar(vinculo.Empresa().RazaoSocial))));
  definir("lblDataPagamento", TFormatos::Data(entrada.dataPagamento));
  definir("lblPis", Q(TFormatacao::FormatarPIS(std::to_string(k.Pis))));
  definir("lblNome", Q(texto::Aparar(vinculo.Trabalhador().Nome)));
  definir("lblDataRescisao", TFormatos::Data(vinculo.DataMovimentacao));
  definir("lblMovimentacao", Q(texto::Aparar(vinculo.CodigoMovimentacao)));
  definir("lblAvisoPrevio", Q(vinculo.TextoAvisoPrevio()));
  // The category is zero-padded to two digits; for example, 5 is shown as "05".
  definir("lblCategoria", QStringLiteral("%1").arg(k.Categoria, 2, 10, QLatin1Char('0')));

  // The remunerations follow the group order: the previous month, the termination month, the
  // notice value and the base saldo.
  const double remuneracoes[] = {entrada.remuneracaoAnterior, entrada.remuneracaoRescisao, entrada.valorAvisoPrevio,
                                 calculo.BaseSaldo};
  for (int p = 0; p < 4; ++p) {
    const TRegParcela& r = calculo.Parcelas[static_cast<size_t>(p)];
    campos_[p][Remuneracao]->setText(TFormatos::Valor(remuneracoes[p]));
    campos_[p][Deposito]->setText(TFormatos::Valor(r.deposito));
    campos_[p][Jam]->setText(TFormatos::Valor(r.jam));
    campos_[p][Contribuicao]->setText(TFormatos::Valor(r.contribuicao));
    campos_[p][Multa]->setText(TFormatos::Valor(r.multa));
    campos_[p][MultaContribuicao]->setText(TFormatos::Valor(r.multaContribuicao));
    // A due date of zero or less leaves the cell empty.
    campos_[p][DataDevida]->setText(r.dataDevida > 0 ? TFormatos::Data(r.dataDevida) : QString());
  }
  // The worker's total comes in cents and is divided by 100; for example, 12345 is shown as
  // 123.45.
  definir("lblTotalTrabalhador", TFormatos::Valor(static_cast<double>(calculo.CentavosTrabalhador()) / 100.0));
  definir("lblTotal", TFormatos::Valor(calculo.ValorTotal()));

  // A message is shown only when the calculation failed with a nonzero code and a global session
  // exists.
  if (!ok && calculo.CodigoErro != 0 && global::Sessao) {
    // An index error shows message 000372 with the pro-rata range. Any other code is shown padded
    // to six digits; for example, 42 becomes "000042".
    if (calculo.CodigoErro == TCalculo::ErroIndice)
      global::MensagensAtuais().ExibirMensagem(
          "000372", ContextoMensagem::DetalheRecolhimento, ui::TipoMensagem::Erro, 0, {}, ui::BotaoSim,
          {TEdicaoIndices::FaixaProrata(global::SessaoAtual(), false)}, ui::BotoesOK);
    else
      global::MensagensAtuais().ExibirMensagemSimples(
          TFormatacao::CompletarZeros(std::to_string(calculo.CodigoErro), 6), ui::TipoMensagem::Erro);
  }
  return ok;
}

}  // namespace tuvo::gui
