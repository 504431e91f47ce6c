/*
 * Shows the links queued by the balance load in a checkable grid and returns the ones the user
 * confirms. The constructor derives the links from the queue and pairs each with its first queued
 * account with the same key. Preparar turns each pair into a grid row whose data is the link's
 * index. Salvar maps the checked rows back through that index. Escolher runs the whole sequence:
 * construct, Preparar, show modally only when rows exist, then read Escolha.
 */
#include "ConfAtualSaldoRescisorio.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "CursorEspera.h"
#include "Desenhos.h"
#include "GradeMarcacao.h"
#include "Principal.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "base/Formatacao.h"
#include "base/Texto.h"
#include "domain/Trabalhador.h"
#include "files/ArqCargaSaldo.h"
#include "flows/ConfirmacaoSaldo.h"
#include "flows/MensagensCatalogo.h"
#include "tree/IconeArvore.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {

// Zero-pads a number to the given width: Digitos(7, 2) gives "07" and Digitos(123, 11) gives
// "00000000123". A number wider than the width keeps all its digits.
std::string Digitos(int64_t valor, int largura) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%0*lld", largura, static_cast<long long>(valor));
  return texto;
}

// The vector is sized to the last column, so every Coluna value indexes it, and each one is
// assigned below.
std::vector<TColunaGrade> Colunas() {
  using C = TfrmConfAtualSaldoRescisorio;
  std::vector<TColunaGrade> c(C::ColInscricaoNumero + 1);
  // The link's movement state, drawn as the company tree draws it.
  c[C::ColEstado] = {QString(), 22};
  // Icons are keyed by the texts "1" to "3", the values Preparar writes from each account's
  // movement state.
  for (int e = 1; e <= 3; ++e)
    c[C::ColEstado].icones.push_back({QString::number(e), TDesenhos::IconeArvore(IconeTrabalhador(e)), {}});
  c[C::ColTipoInscricao] = {QString(), 0};
  c[C::ColTipoInscricao].oculta = true;
  c[C::ColInscricao] = {QStringLiteral("Inscrição"), 130};
  // Sorting by inscription compares the hidden type first and then the hidden 14 zero-padded
  // digits, so text order follows numeric order.
  c[C::ColInscricao].chaves = {C::ColTipoInscricao, C::ColInscricaoNumero};
  c[C::ColPis] = {QStringLiteral("PIS/PASEP"), 112};
  c[C::ColNome] = {QStringLiteral("Nome"), 240};
  c[C::ColAdmissao] = {QStringLiteral("Admissão"), 78};
  c[C::ColAdmissao].alinhamento = Qt::AlignCenter;
  c[C::ColAdmissao].tipo = TipoOrdenacaoGrade::Data;
  c[C::ColCategoria] = {QStringLiteral("Categoria"), 64};
  c[C::ColCategoria].alinhamento = Qt::AlignCenter;
  for (int oculta : {C::ColSituacao, C::ColEmpregadoTorvi, C::ColInscricaoNumero}) {
    c[static_cast<size_t>(oculta)] = {QString(), 0};
    c[static_cast<size_t>(oculta)].oculta = true;
  }
  return c;
}

}  // namespace

TfrmConfAtualSaldoRescisorio::TfrmConfAtualSaldoRescisorio(TIbxUtils& sessao, const std::vector<TContaCarregada>& fila,
                                                           QWidget* pai)
    : QDialog(pai), sessao_(sessao) {
  setObjectName(QStringLiteral("frmConfAtualSaldoRescisorio"));
  setWindowTitle(QStringLiteral("Confirmação de Atualização de Saldo Rescisório"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // One row per link, with its first queued account's state and numbers.
  vinculos_ = TConfirmacaoSaldo::Vinculos(fila);
  // contas_ is filled parallel to vinculos_ and holds pointers into fila, so fila has to outlive
  // Preparar; Escolher keeps it alive for the whole run.
  for (const TChaveVinculo& v : vinculos_)
    for (const TContaCarregada& c : fila)
      if (c.chave == v) {
        contas_.push_back(&c);
        break;
      }

  auto* atencao = new QLabel(QStringLiteral("Atenção:"), this);
  QFont negrito = atencao->font();
  negrito.setBold(true);
  atencao->setFont(negrito);
  auto* texto1 = new QLabel(
      QStringLiteral("Os trabalhadores relacionados abaixo encontram-se com movimento Fechado ou Participando."), this);
  auto* texto2 = new QLabel(QStringLiteral("Selecione o(s) trabalhador(es) para atualizar o saldo rescisório."), this);

  grade_ = new TGradeMarcacao(Colunas(), this);
  grade_->setObjectName(QStringLiteral("grdTrabalhadores"));
  grade_->DefinirModo(TGradeMarcacao::Modo::Alternada);
  grade_->setMinimumSize(680, 220);

  todas_ = new QCheckBox(QStringLiteral("&Selecionar Todas"), this);
  todas_->setObjectName(QStringLiteral("chkSelecionarTodas"));
  // Unticking unchecks every row (the consultations' box keeps the first).
  connect(todas_, &QCheckBox::clicked, this, [this](bool marcada) {
    if (marcada)
      grade_->MarcarTodas();
    else
      grade_->Desmarcar();
  });
  // Keeps the box in step with the grid: it is ticked only when at least one row exists and all
  // rows are checked. setChecked does not emit clicked, so the handler above is not triggered
  // again from here.
  connect(grade_, &TGradeMarcacao::marcasMudaram, this,
          [this] { todas_->setChecked(grade_->Quantidade() > 0 && grade_->TodasMarcadas()); });

  btnSalvar_ = new QPushButton(QStringLiteral("&Salvar"), this);
  btnSalvar_->setObjectName(QStringLiteral("btnSalvar"));
  btnCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
  // Enter must not save: the dialog has no default button.
  btnSalvar_->setAutoDefault(false);
  btnCancelar_->setAutoDefault(false);
  connect(btnSalvar_, &QPushButton::clicked, this, &TfrmConfAtualSaldoRescisorio::Salvar);
  connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);

  auto* rodape = new QHBoxLayout;
  rodape->addWidget(todas_);
  rodape->addStretch(1);
  rodape->addWidget(btnSalvar_);
  rodape->addWidget(btnCancelar_);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(14, 12, 14, 12);
  raiz->addWidget(atencao);
  raiz->addWidget(texto1);
  raiz->addWidget(texto2);
  raiz->addWidget(grade_, 1);
  raiz->addLayout(rodape);
}

TfrmConfAtualSaldoRescisorio::~TfrmConfAtualSaldoRescisorio() = default;

bool TfrmConfAtualSaldoRescisorio::Preparar() {
  TCursorEspera espera;
  TTrabalhador trabalhador(sessao_);
  std::vector<TLinhaGrade> linhas;
  // Row i comes from vinculos_[i] and contas_[i]. The name is the registered worker's, found by
  // the 11-digit PIS, and falls back to the name the load carried.
  for (size_t i = 0; i < vinculos_.size(); ++i) {
    const TChaveVinculo& v = vinculos_[i];
    const TContaCarregada& c = *contas_[i];
    const std::string pis = Digitos(v.Pis, 11);
    const std::string nome = trabalhador.CarregarPorPis(pis) ? trabalhador.Nome : c.nome;
    TLinhaGrade l;
    l.textos = QStringList(ColInscricaoNumero + 1);
    l.textos[ColEstado] = QString::number(c.estadoMovimento);
    l.textos[ColTipoInscricao] = QString::number(v.TipoInscricao);
    l.textos[ColInscricao] = Q(TFormatacao::FormatarInscricao(v.TipoInscricao, v.Inscricao));
    l.textos[ColPis] = Q(TFormatacao::FormatarPIS(pis));
    l.textos[ColNome] = Q(texto::MaiusculasAcentos(nome));
    l.textos[ColAdmissao] = Q(datas::Formatar("dd/mm/yyyy", v.DataAdmissao()));
    l.textos[ColCategoria] = Q(Digitos(v.Categoria, 2));
    l.textos[ColSituacao] = QString::number(c.situacaoConta);
    l.textos[ColEmpregadoTorvi] = QString::number(c.empregadoTorvi);
    l.textos[ColInscricaoNumero] = Q(Digitos(v.Inscricao, 14));
    // The row's data is its index into vinculos_, which stays valid however the grid is later
    // sorted.
    l.dado = static_cast<int>(i);
    linhas.push_back(std::move(l));
  }
  grade_->Preencher(std::move(linhas));
  // Rows start unchecked. An empty queue yields false, so Escolher never shows an empty dialog.
  grade_->Desmarcar();
  return grade_->Quantidade() > 0;
}

void TfrmConfAtualSaldoRescisorio::Salvar() {
  // Each checked row's index is mapped back to its link only after the "Confirmar dados?" question
  // gets Yes. Answering No returns with the dialog still open and escolha_ unset.
  const std::vector<int> marcadas = grade_->Marcadas();
  if (marcadas.empty()) {
    TMensagensCatalogo(sessao_, *global::Mensageiro).ExibirMensagemSimples("CT0230", ui::TipoMensagem::Erro);
    return;
  }
  if (global::Mensageiro->Exibir(ui::PerguntaSimNao("Confirmar dados?", ui::BotaoSim)) != ui::ResultadoSim) return;
  std::vector<TChaveVinculo> escolhidos;
  for (int linha : marcadas) escolhidos.push_back(vinculos_.at(static_cast<size_t>(grade_->Linha(linha).dado.toInt())));
  escolha_ = std::move(escolhidos);
  accept();
}

std::optional<std::vector<TChaveVinculo>> TfrmConfAtualSaldoRescisorio::Escolher(
    TIbxUtils& sessao, const std::vector<TContaCarregada>& fila, QWidget* pai) {
  // When Preparar finds no rows, the dialog is never shown and the result is empty, the same as a
  // cancel; Cancel also leaves escolha_ empty.
  TfrmConfAtualSaldoRescisorio dialogo(sessao, fila, pai);
  if (!dialogo.Preparar()) return std::nullopt;
  TfrmPrincipal::ExecutarDialogo(dialogo);
  return dialogo.Escolha();
}

}  // namespace tuvo::gui
