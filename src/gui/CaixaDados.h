// The read-only box the consultation and request windows show above a list:
// the inscription and the name of the company (or responsible) the list
// belongs to, under a caption such as " Dados da Empresa ".
#pragma once

#include <QGroupBox>

class QLineEdit;

namespace tuvo::gui {

class TCaixaDados : public QGroupBox {
  Q_OBJECT

 public:
  explicit TCaixaDados(const QString& titulo, QWidget* pai = nullptr);

  void Mostrar(const QString& inscricao, const QString& razaoSocial);
  QLineEdit* Inscricao() const { return edtInscricao_; }
  QLineEdit* RazaoSocial() const { return edtRazaoSocial_; }

 private:
  QLineEdit* edtInscricao_ = nullptr;
  QLineEdit* edtRazaoSocial_ = nullptr;
};

}  // namespace tuvo::gui
