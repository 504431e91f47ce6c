// "Localizar Empresa": the company key - "Inscrição" (14 digits), "Razão
// Social" (70) and "PIS/PASEP" (11 digits). Its mode (1, 2 or 3) shows that
// many of the fields; the mode-3 dialog also answers the search record of the
// balance-load consultation.
#pragma once

#include "LocalizaPadrao.h"
#include "flows/ChaveBusca.h"

namespace tuvo::gui {

class TfrmLocalizaEmpresa : public TfrmLocalizaPadrao {
  Q_OBJECT

 public:
  explicit TfrmLocalizaEmpresa(int modo = 1, QWidget* pai = nullptr);

  // The dialog of the mode shown modally: its key, "" when closed without one.
  static std::string Perguntar(int modo, QWidget* pai);
  // The mode-3 dialog shown modally, read back as a search record.
  static TRegistroBusca PerguntarRegistro(QWidget* pai);

  int Modo() const { return modo_; }
  QLineEdit* RazaoSocial() const { return Nome(); }
  QLineEdit* Pis() const { return edtPis_; }

 protected:
  std::string MontarChave() const override;

 private:
  int modo_;
  QLineEdit* edtPis_ = nullptr;
};

}  // namespace tuvo::gui
