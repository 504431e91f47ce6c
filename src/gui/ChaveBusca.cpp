/*
 * Builds a search dialog: the user picks one of the captioned keys and types a value, and
 * Localizar stores "tag-value" in resultado_ and accepts. Separar splits such a string back into
 * tag and value.
 */
#include "ChaveBusca.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tuvo::gui {

TfrmChaveBusca::TfrmChaveBusca(const QString& titulo, std::vector<std::pair<QString, std::string>> chaves, QWidget* pai)
    : QDialog(pai), chaves_(std::move(chaves)) {
  setObjectName(QStringLiteral("frmChaveBusca"));
  setWindowTitle(titulo);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  cbChave_ = new QComboBox(this);
  cbChave_->setObjectName(QStringLiteral("cbChave"));
  for (const auto& [legenda, tag] : chaves_) cbChave_->addItem(legenda);
  edtConteudo_ = new QLineEdit(this);
  edtConteudo_->setObjectName(QStringLiteral("edtConteudo"));
  edtConteudo_->setMaxLength(60);
  btnLocalizar_ = new QPushButton(QString::fromUtf8("&Localizar"), this);
  btnLocalizar_->setObjectName(QStringLiteral("btnLocalizar"));
  btnLocalizar_->setDefault(true);
  auto* fechar = new QPushButton(QString::fromUtf8("&Fechar"), this);
  // Not auto-default, so Enter in the value field triggers Localizar.
  fechar->setAutoDefault(false);
  connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnLocalizar_, &QPushButton::clicked, this, [this] {
    const std::string texto = edtConteudo_->text().trimmed().toStdString();
    const int i = cbChave_->currentIndex();
    // A blank value or no key leaves the dialog open with no result.
    if (texto.empty() || i < 0) return;
    // Tag "T" and text "  x y " give "T-x y", since the text is trimmed first.
    resultado_ = chaves_[static_cast<size_t>(i)].second + "-" + texto;
    accept();
  });
  auto* campos = new QFormLayout;
  campos->addRow(QString::fromUtf8("Procurar por:"), cbChave_);
  campos->addRow(QString::fromUtf8("Conteúdo:"), edtConteudo_);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnLocalizar_);
  botoes->addWidget(fechar);
  auto* raiz = new QVBoxLayout(this);
  raiz->addLayout(campos);
  raiz->addLayout(botoes);
  edtConteudo_->setFocus();
}

// Splits at the first hyphen, so "T-a-b" gives {"T","a-b"}; with no hyphen the whole string is the
// tag and the value is empty.
std::pair<std::string, std::string> TfrmChaveBusca::Separar(const std::string& chave) {
  const auto p = chave.find('-');
  if (p == std::string::npos) return {chave, {}};
  return {chave.substr(0, p), chave.substr(p + 1)};
}

}  // namespace tuvo::gui
