/*
 * Builds the company variant of the key dialog. It reuses the base's inscription and name rows,
 * renaming the name row, and adds a PIS/PASEP row. The mode decides whether one, two or three of
 * those rows are shown, and its key always carries all three texts.
 */
#include "LocalizaEmpresa.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace tuvo::gui {

// Modes outside 1..3 are clamped, so 0 acts as 1 and 5 acts as 3.
TfrmLocalizaEmpresa::TfrmLocalizaEmpresa(int modo, QWidget* pai)
    : TfrmLocalizaPadrao(pai), modo_(std::clamp(modo, 1, 3)) {
  setObjectName(QStringLiteral("frmLocalizaEmpresa"));
  setWindowTitle(QStringLiteral("Localizar Empresa"));
  Legenda(Nome())->setText(QString::fromUtf8("Razão Social"));
  Nome()->setMaxLength(70);
  edtPis_ = CampoDigitos("edtPis", 11);
  AdicionarCampo(QStringLiteral("PIS/PASEP"), edtPis_);
  // The mode decides how many of the fields can be reached.
  ExibirCampo(Nome(), modo_ >= 2);
  ExibirCampo(edtPis_, modo_ >= 3);
}

std::string TfrmLocalizaEmpresa::MontarChave() const {
  return TChaveBusca::Empresa(Inscricao()->text().toStdString(), Nome()->text().toStdString(),
                              edtPis_->text().toStdString());
}

std::string TfrmLocalizaEmpresa::Perguntar(int modo, QWidget* pai) {
  TfrmLocalizaEmpresa dialogo(modo, pai);
  return dialogo.Executar();
}

TRegistroBusca TfrmLocalizaEmpresa::PerguntarRegistro(QWidget* pai) { return TChaveBusca::Registro(Perguntar(3, pai)); }

}  // namespace tuvo::gui
