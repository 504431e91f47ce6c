/*
 * Builds the worker variant by relabelling the base's inscription field as PIS/PASEP; its key
 * pairs that text with the name.
 */
#include "LocalizaTrabalhador.h"

#include <QLabel>
#include <QLineEdit>

#include "flows/ChaveBusca.h"

namespace tuvo::gui {

TfrmLocalizaTrabalhador::TfrmLocalizaTrabalhador(QWidget* pai) : TfrmLocalizaPadrao(pai) {
  setObjectName(QStringLiteral("frmLocalizaTrabalhador"));
  setWindowTitle(QStringLiteral("Localizar Trabalhador"));
  // The base's inscription field takes the PIS/PASEP.
  Legenda(Inscricao())->setText(QStringLiteral("PIS/PASEP"));
  Inscricao()->setObjectName(QStringLiteral("edtPis"));
  // The field keeps the digits-only validator from CampoDigitos; only its limit drops from 14 to
  // 11.
  Inscricao()->setMaxLength(11);
  Nome()->setMaxLength(70);
}

std::string TfrmLocalizaTrabalhador::MontarChave() const {
  return TChaveBusca::Trabalhador(Inscricao()->text().toStdString(), Nome()->text().toStdString());
}

std::string TfrmLocalizaTrabalhador::Perguntar(QWidget* pai) {
  TfrmLocalizaTrabalhador dialogo(pai);
  return dialogo.Executar();
}

}  // namespace tuvo::gui
