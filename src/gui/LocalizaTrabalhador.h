// "Localizar Trabalhador": the worker key - "PIS/PASEP" (11 digits) or "Nome".
#pragma once

#include "LocalizaPadrao.h"

namespace tuvo::gui {

class TfrmLocalizaTrabalhador : public TfrmLocalizaPadrao {
  Q_OBJECT

 public:
  explicit TfrmLocalizaTrabalhador(QWidget* pai = nullptr);

  // The dialog shown modally: its key, "" when closed without one.
  static std::string Perguntar(QWidget* pai);

  QLineEdit* Pis() const { return Inscricao(); }

 protected:
  std::string MontarChave() const override;
};

}  // namespace tuvo::gui
