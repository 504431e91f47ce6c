/*
 * Builds the program's modal message box from a TPedidoMensagem. It shows an icon picked by
 * message type, or no icon for Personalizada, next to plain wrapped text. The buttons are created
 * in index order up to BotaoAjuda, and every button except help closes the dialog with its own
 * result code. The default button gets focus when the dialog is built and again when it is shown,
 * and on show the dialog is also centred on its screen. Escape resolves to the first present
 * button among Cancelar, Nao and OK.
 */
#include "DialogoMensagem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tuvo::gui {

namespace {

// Gives each button index a fixed object name, so buttons can be looked up without depending on
// their translated captions.
const char* NomeBotao(int indice) {
  static const char* nomes[] = {"Sim",     "Nao",   "OK",           "Cancelar",     "Abortar", "Repetir",
                                "Ignorar", "Todos", "NaoParaTodos", "SimParaTodos", "Ajuda"};
  return nomes[indice];
}

QIcon IconeTipo(ui::TipoMensagem tipo) {
  QStyle* estilo = QApplication::style();
  switch (tipo) {
    case ui::TipoMensagem::Aviso:
      return estilo->standardIcon(QStyle::SP_MessageBoxWarning);
    case ui::TipoMensagem::Erro:
      return estilo->standardIcon(QStyle::SP_MessageBoxCritical);
    case ui::TipoMensagem::Informacao:
      return estilo->standardIcon(QStyle::SP_MessageBoxInformation);
    case ui::TipoMensagem::Confirmacao:
      return estilo->standardIcon(QStyle::SP_MessageBoxQuestion);
    // No icon is returned for this type, so the constructor hides the icon label.
    case ui::TipoMensagem::Personalizada:
      break;
  }
  return {};
}

}  // namespace

TfrmMensagem::TfrmMensagem(const ui::TPedidoMensagem& pedido, QWidget* pai) : QDialog(pai), pedido_(pedido) {
  setObjectName(QStringLiteral("frmMensagem"));
  const std::string titulo = pedido.titulo.empty() ? ui::TituloTipo(pedido.tipo) : pedido.titulo;
  setWindowTitle(QString::fromStdString(titulo));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(true);

  auto* corpo = new QHBoxLayout;
  corpo->setSpacing(16);
  icone_ = new QLabel(this);
  icone_->setObjectName(QStringLiteral("Image"));
  const QIcon icone = IconeTipo(pedido.tipo);
  if (!icone.isNull()) {
    icone_->setPixmap(icone.pixmap(32, 32));
    icone_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    corpo->addWidget(icone_);
  } else {
    icone_->hide();
  }
  texto_ = new QLabel(QString::fromStdString(pedido.texto), this);
  texto_->setObjectName(QStringLiteral("Message"));
  texto_->setWordWrap(true);
  // Plain text format keeps any markup in the message from being interpreted.
  texto_->setTextFormat(Qt::PlainText);
  texto_->setMinimumWidth(260);
  texto_->setMaximumWidth(480);
  texto_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  corpo->addWidget(texto_, 1);

  auto* barra = new QHBoxLayout;
  barra->addStretch(1);
  padrao_ = ui::BotaoPadraoEfetivo(pedido);
  // Only the buttons present in pedido.botoes are created, so the other slots of botoes_ stay
  // null.
  for (int i = 0; i <= ui::BotaoAjuda; ++i) {
    if (!ui::TemBotao(pedido.botoes, i)) continue;
    auto* b = new QPushButton(QString::fromUtf8(ui::LegendaBotao(i)), this);
    b->setObjectName(QString::fromLatin1(NomeBotao(i)));
    b->setMinimumWidth(75);
    botoes_[static_cast<size_t>(i)] = b;
    barra->addWidget(b);
    // The help button is not connected, so clicking it does not close the dialog.
    if (i == ui::BotaoAjuda) continue;  // help: nothing to close with
    const int resultado = ui::ResultadoBotao(i);
    connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
  }
  barra->addStretch(1);
  // A negative padrao_ means there is no default button.
  if (padrao_ >= 0) {
    botoes_[static_cast<size_t>(padrao_)]->setDefault(true);
    botoes_[static_cast<size_t>(padrao_)]->setFocus(Qt::OtherFocusReason);
  }

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(16, 16, 16, 12);
  raiz->setSpacing(16);
  raiz->addLayout(corpo);
  raiz->addLayout(barra);
  // The fixed-size constraint sizes the dialog to its contents and prevents resizing.
  raiz->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* TfrmMensagem::Botao(int indice) const {
  // Answers nullptr for an index out of range or for a button the request did not include.
  return indice >= 0 && indice <= ui::BotaoAjuda ? botoes_[static_cast<size_t>(indice)] : nullptr;
}

bool TfrmMensagem::TemIcone() const { return !icone_->isHidden(); }

// For example, with Sim and Nao the result is Nao's; with Sim alone it falls back to
// ResultadoCancelar.
int TfrmMensagem::ResultadoEscape() const {
  for (int i : {ui::BotaoCancelar, ui::BotaoNao, ui::BotaoOK})
    if (ui::TemBotao(pedido_.botoes, i)) return ui::ResultadoBotao(i);
  return ui::ResultadoCancelar;
}

// Escape and the window's close button end the dialog with that mapped code instead of QDialog's
// Rejected.
void TfrmMensagem::reject() { done(ResultadoEscape()); }

void TfrmMensagem::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (QScreen* tela = screen()) {
    const QRect area = tela->availableGeometry();
    // Running after the base showEvent means the final size is known when the dialog is centred on
    // the screen's available area.
    move(area.center() - rect().center());
  }
  // Focus is set again here, so the default button has it once the dialog is visible.
  if (padrao_ >= 0) botoes_[static_cast<size_t>(padrao_)]->setFocus(Qt::OtherFocusReason);
}

}  // namespace tuvo::gui
