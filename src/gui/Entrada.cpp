/*
 * Builds the first-run wizard: a logo beside an introduction block (texts, three radio choices and
 * a notice) that swaps places with the responsible-form panel, with Voltar, Avançar and Cancelar
 * below. A choice is enabled only while a path is registered for it. AtualizarEscolhas keeps one
 * enabled choice checked and turns Avançar and the notice on or off to match. Avançar runs the
 * checked choice's path with the whole dialog disabled and accepts when the path answers true.
 * Each showing starts over on the introduction.
 */
#include "Entrada.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Desenhos.h"
#include "TextoQt.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {
constexpr int Largura = 660;
}  // namespace

TfrmEntrada::TfrmEntrada(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmEntrada"));
  setWindowTitle(QString::fromUtf8(ui::TituloAplicacao));
  setWindowIcon(TDesenhos::IconePrograma());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(TDesenhos::Logotipo(230));
  logo->setAlignment(Qt::AlignTop);

  auto* texto1 = new QLabel(Q("Esta é a primeira vez que o sistema está sendo executado. Para continuar\n"
                              "é necessário que os dados do responsável sejam cadastrados."),
                            this);
  texto1->setObjectName(QStringLiteral("lblTexto1"));
  auto* texto2 = new QLabel(Q("Você pode optar por importar os dados de uma folha de pagamento ou\n"
                              "cadastrá-los através de formulário, ou restaurar Backup da base."),
                            this);
  texto2->setObjectName(QStringLiteral("lblTexto2"));

  auto* grupo = new QGroupBox(Q("Escolha uma das Opções"), this);
  grupo->setObjectName(QStringLiteral("grpOpcoes"));
  auto* lg = new QVBoxLayout(grupo);
  const char* legendas[] = {"Importar Folha de Pagamento", "Cadastrar Responsável", "Restaurar Backup"};
  const char* nomes[] = {"rbImportarFolha", "rbCadastrarResponsavel", "rbRestaurarBackup"};
  for (size_t i = 0; i < escolhas_.size(); ++i) {
    escolhas_[i] = new QRadioButton(Q(legendas[i]), grupo);
    escolhas_[i]->setObjectName(QString::fromLatin1(nomes[i]));
    lg->addWidget(escolhas_[i]);
    // Any check change runs AtualizarEscolhas again, which keeps the selection on a choice that
    // has a path.
    connect(escolhas_[i], &QRadioButton::toggled, this, [this] { AtualizarEscolhas(); });
  }

  aviso_ = new QLabel(Q("Nenhuma das opções está disponível nesta versão do programa."), this);
  aviso_->setObjectName(QStringLiteral("lblSemOpcoes"));
  aviso_->setEnabled(false);

  painelResponsavel_ = new QWidget(this);
  painelResponsavel_->setObjectName(QStringLiteral("pnlResponsavel"));
  painelResponsavel_->setLayout(new QVBoxLayout);
  painelResponsavel_->layout()->setContentsMargins(0, 0, 0, 0);
  painelResponsavel_->hide();

  // The texts and the choices give their place to the responsible form.
  introducao_ = new QWidget(this);
  introducao_->setObjectName(QStringLiteral("pnlIntroducao"));
  auto* li = new QVBoxLayout(introducao_);
  li->setContentsMargins(0, 0, 0, 0);
  li->setSpacing(12);
  li->addWidget(texto1);
  li->addWidget(texto2);
  li->addWidget(grupo);
  li->addWidget(aviso_);
  li->addStretch(1);

  auto* direita = new QVBoxLayout;
  direita->setSpacing(12);
  direita->addWidget(introducao_, 1);
  direita->addWidget(painelResponsavel_, 1);

  auto* corpo = new QHBoxLayout;
  corpo->setSpacing(16);
  corpo->addWidget(logo);
  corpo->addLayout(direita, 1);

  btnVoltar_ = new QPushButton(Q("&Voltar"), this);
  btnVoltar_->setObjectName(QStringLiteral("btnVoltar"));
  btnVoltar_->hide();
  btnAvancar_ = new QPushButton(Q("&Avançar"), this);
  btnAvancar_->setObjectName(QStringLiteral("btnAvancar"));
  btnAvancar_->setDefault(true);
  btnCancelar_ = new QPushButton(Q("&Cancelar"), this);
  btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
  connect(btnVoltar_, &QPushButton::clicked, this, [this] { ExibirPainelResponsavel(false); });
  connect(btnAvancar_, &QPushButton::clicked, this, [this] { Avancar(); });
  connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnVoltar_);
  botoes->addWidget(btnAvancar_);
  botoes->addWidget(btnCancelar_);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(12, 12, 12, 12);
  raiz->addLayout(corpo, 1);
  raiz->addLayout(botoes);

  setFixedSize(Largura, AlturaNormal);
  // Called once the buttons exist: with no path registered yet, every choice is disabled, Avançar
  // is off and the notice shows.
  AtualizarEscolhas();
}

void TfrmEntrada::DefinirCaminho(OpcaoEntrada opcao, TCaminho caminho) {
  caminhos_[static_cast<size_t>(opcao)] = std::move(caminho);
  AtualizarEscolhas();
}

bool TfrmEntrada::TemCaminho(OpcaoEntrada opcao) const {
  return static_cast<bool>(caminhos_[static_cast<size_t>(opcao)]);
}

OpcaoEntrada TfrmEntrada::Opcao() const {
  for (size_t i = 0; i < escolhas_.size(); ++i)
    if (escolhas_[i]->isChecked()) return static_cast<OpcaoEntrada>(i);
  // With nothing checked, the answer falls back to ImportarFolha, whether or not that choice has a
  // path.
  return OpcaoEntrada::ImportarFolha;
}

void TfrmEntrada::Escolher(OpcaoEntrada opcao) { Escolha(opcao)->setChecked(true); }

void TfrmEntrada::AtualizarEscolhas() {
  bool algumaMarcada = false;
  for (size_t i = 0; i < escolhas_.size(); ++i) {
    const bool tem = static_cast<bool>(caminhos_[i]);
    escolhas_[i]->setEnabled(tem);
    if (escolhas_[i]->isChecked() && tem) algumaMarcada = true;
  }
  // When no enabled choice is checked, the first choice with a path is checked instead; the radio
  // buttons share one parent and exclude each other, so this also unchecks a checked choice that
  // lost its path.
  if (!algumaMarcada)
    for (size_t i = 0; i < escolhas_.size(); ++i)
      if (caminhos_[i]) {
        // Blocking the signal keeps the toggled connection from running this method again partway
        // through.
        QSignalBlocker b(escolhas_[i]);
        escolhas_[i]->setChecked(true);
        algumaMarcada = true;
        break;
      }
  // For example, with a path only for CadastrarResponsavel, that choice alone is enabled and
  // checked, Avançar is on and the notice is hidden.
  btnAvancar_->setEnabled(algumaMarcada);
  aviso_->setVisible(!algumaMarcada);
}

void TfrmEntrada::ExibirPainelResponsavel(bool exibir) {
  introducao_->setVisible(!exibir);
  painelResponsavel_->setVisible(exibir);
  btnVoltar_->setVisible(exibir);
  setFixedSize(Largura, exibir ? AlturaFormulario : AlturaNormal);
  // Centres the window again because its height changes between 324 and 430.
  Centralizar();
}

// isHidden reads the panel's own flag, so the answer holds even while the dialog itself is not on
// screen.
bool TfrmEntrada::PainelResponsavelVisivel() const { return !painelResponsavel_->isHidden(); }

void TfrmEntrada::Avancar() {
  // The path is copied, so it outlives a DefinirCaminho call that replaces it while it runs.
  const TCaminho caminho = caminhos_[static_cast<size_t>(Opcao())];
  if (!caminho) return;
  // Disabling the whole dialog keeps a second Avançar from starting while the path runs.
  setEnabled(false);
  bool concluido = false;
  try {
    concluido = caminho(*this);
  } catch (...) {
    setEnabled(true);
    throw;
  }
  setEnabled(true);
  // A path that answers false leaves the wizard open on whichever panel it left shown.
  if (concluido) accept();
}

void TfrmEntrada::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Each showing resets to the introduction, with the panel hidden and the normal height, whatever
  // the last run left.
  introducao_->show();
  painelResponsavel_->hide();
  btnVoltar_->hide();
  setFixedSize(Largura, AlturaNormal);
  Centralizar();
  btnAvancar_->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::Centralizar() {
  if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
}

}  // namespace tuvo::gui
