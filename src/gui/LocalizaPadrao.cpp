/*
 * Implements the shared key dialog. Fields go into a grid in call order, and each field's text
 * change re-runs the enablement check, which is virtual so variants can override it. Localizar and
 * Fechar set the confirmation flag that Chave reads. Variants call AdicionarCampo, ExibirCampo and
 * Legenda from their constructors, after the base has added Inscrição and Nome. Executar then runs
 * the modal loop and returns the variant's MontarChave only when the dialog was confirmed.
 */
#include "LocalizaPadrao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "CursorEspera.h"

namespace tuvo::gui {

TfrmLocalizaPadrao::TfrmLocalizaPadrao(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmLocalizaPadrao"));
  setWindowTitle(QStringLiteral("Localizar ..."));
  grade_ = new QGridLayout;
  edtInscricao_ = CampoDigitos("edtInscricao", 14);
  edtNome_ = new QLineEdit(this);
  edtNome_->setObjectName(QStringLiteral("edtNome"));
  AdicionarCampo(QString::fromUtf8("Inscrição"), edtInscricao_);
  AdicionarCampo(QStringLiteral("Nome"), edtNome_);

  btnLocalizar_ = new QPushButton(QStringLiteral("&Localizar"), this);
  btnLocalizar_->setObjectName(QStringLiteral("btnLocalizar"));
  btnLocalizar_->setDefault(true);
  btnLocalizar_->setEnabled(false);
  btnFechar_ = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));
  btnFechar_->setAutoDefault(false);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnLocalizar_);
  botoes->addWidget(btnFechar_);
  auto* l = new QVBoxLayout(this);
  l->addLayout(grade_);
  l->addStretch(1);
  l->addLayout(botoes);

  // An accepted key in the inscription clears the name; any key in the name
  // clears the inscription.
  connect(edtInscricao_, &QLineEdit::textEdited, this, [this] { edtNome_->clear(); });
  // textEdited fires only on user typing, so these clear() calls do not set each other off, while
  // the textChanged they cause still refreshes the button.
  connect(edtNome_, &QLineEdit::textEdited, this, [this] { edtInscricao_->clear(); });
  connect(btnLocalizar_, &QPushButton::clicked, this, [this] {
    confirmado_ = true;
    accept();
  });
  connect(btnFechar_, &QPushButton::clicked, this, [this] {
    confirmado_ = false;
    reject();
  });
  // Escape and closing the window reject without going through Fechar, and this clears any earlier
  // confirmation in those cases too.
  connect(this, &QDialog::rejected, this, [this] { confirmado_ = false; });
}

void TfrmLocalizaPadrao::AdicionarCampo(const QString& legenda, QLineEdit* campo) {
  auto* rotulo = new QLabel(legenda, this);
  rotulo->setBuddy(campo);
  // The row is the count of fields so far: Inscrição is row 0, Nome row 1 and a variant's first
  // field row 2.
  const int linha = static_cast<int>(campos_.size());
  grade_->addWidget(rotulo, linha, 0);
  grade_->addWidget(campo, linha, 1);
  // A variant's field, created after the buttons, is still reached before them.
  if (!campos_.empty()) setTabOrder(campos_.back().second, campo);
  campos_.emplace_back(rotulo, campo);
  connect(campo, &QLineEdit::textChanged, this, [this] { AtualizarLocalizar(); });
}

QLineEdit* TfrmLocalizaPadrao::CampoDigitos(const char* nome, int tamanho) {
  auto* campo = new QLineEdit(this);
  campo->setObjectName(QString::fromLatin1(nome));
  campo->setMaxLength(tamanho);
  static const QRegularExpression digitos(QStringLiteral("[0-9]*"));
  // The validator is parented to the field, which deletes it. An empty text passes, so the field
  // can still be cleared.
  campo->setValidator(new QRegularExpressionValidator(digitos, campo));
  return campo;
}

QLabel* TfrmLocalizaPadrao::Legenda(QLineEdit* campo) const {
  for (const auto& [rotulo, c] : campos_)
    if (c == campo) return rotulo;
  return nullptr;
}

void TfrmLocalizaPadrao::ExibirCampo(QLineEdit* campo, bool exibir) {
  campo->setVisible(exibir);
  if (QLabel* rotulo = Legenda(campo)) rotulo->setVisible(exibir);
  // adjustSize lets the dialog shrink or grow to fit the rows left visible.
  adjustSize();
}

bool TfrmLocalizaPadrao::Preenchido() const {
  for (const auto& [rotulo, campo] : campos_)
    if (!campo->text().isEmpty()) return true;
  return false;
}

void TfrmLocalizaPadrao::AtualizarLocalizar() { btnLocalizar_->setEnabled(Preenchido()); }

std::string TfrmLocalizaPadrao::Chave() const { return confirmado_ ? MontarChave() : std::string(); }

std::string TfrmLocalizaPadrao::Executar() {
  {
    // The cursor override lives only for the modal loop and ends before the key is read.
    TCursorEspera normal(Qt::ArrowCursor);
    exec();
  }
  return Chave();
}

}  // namespace tuvo::gui
