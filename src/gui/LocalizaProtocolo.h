// "Localizar Protocolo": "Inscrição" (14 digits), "PIS/PASEP" (11 digits, shown
// in mode 2 only) and "Protocolo", four upper-case groups of eight characters
// separated by dots; the name field is hidden. Localizar is enabled while the
// protocol holds anything besides its dots or another field holds text. The
// text given at creation is kept for the screen that opened the dialog.
#pragma once

#include <QString>

#include "LocalizaPadrao.h"

namespace tuvo::gui {

class TfrmLocalizaProtocolo : public TfrmLocalizaPadrao {
  Q_OBJECT

 public:
  explicit TfrmLocalizaProtocolo(int modo = 1, QString texto = {}, QWidget* pai = nullptr);

  // The dialog shown modally: its key, "" when closed without one.
  static std::string Perguntar(int modo, QWidget* pai);

  int Modo() const { return modo_; }
  const QString& Texto() const { return texto_; }
  QLineEdit* Pis() const { return edtPis_; }
  QLineEdit* Protocolo() const { return edtProtocolo_; }

 protected:
  std::string MontarChave() const override;
  bool Preenchido() const override;

 private:
  int modo_;
  QString texto_;
  QLineEdit* edtPis_ = nullptr;
  QLineEdit* edtProtocolo_ = nullptr;
};

}  // namespace tuvo::gui
