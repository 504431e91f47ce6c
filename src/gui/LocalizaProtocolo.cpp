/*
 * Builds the protocol variant. It hides the base's name row and adds a PIS/PASEP row and a masked
 * Protocolo row. It overrides both the enablement check and the key, which carries the protocol,
 * inscription and PIS texts.
 */
#include "LocalizaProtocolo.h"

#include <QLineEdit>
#include <utility>

#include "flows/ChaveBusca.h"

namespace tuvo::gui {

TfrmLocalizaProtocolo::TfrmLocalizaProtocolo(int modo, QString texto, QWidget* pai)
    : TfrmLocalizaPadrao(pai), modo_(modo), texto_(std::move(texto)) {
  setObjectName(QStringLiteral("frmLocalizaProtocolo"));
  setWindowTitle(QStringLiteral("Localizar Protocolo"));
  edtPis_ = CampoDigitos("edtPis", 11);
  AdicionarCampo(QStringLiteral("PIS/PASEP"), edtPis_);
  edtProtocolo_ = new QLineEdit(this);
  edtProtocolo_->setObjectName(QStringLiteral("edtProtocolo"));
  // Upper case, optional letters and digits: a partly typed protocol is a key too.
  edtProtocolo_->setInputMask(QStringLiteral(">nnnnnnnn.nnnnnnnn.nnnnnnnn.nnnnnnnn;_"));
  // Thirty-six W widths leave room for the 35 characters of the mask.
  edtProtocolo_->setMinimumWidth(edtProtocolo_->fontMetrics().horizontalAdvance(QStringLiteral("W").repeated(36)));
  AdicionarCampo(QStringLiteral("Protocolo"), edtProtocolo_);
  ExibirCampo(Nome(), false);
  ExibirCampo(edtPis_, modo_ == 2);
  // The explicit order runs Inscrição, PIS, Protocolo, leaving out the hidden name.
  setTabOrder(Inscricao(), edtPis_);
  setTabOrder(edtPis_, edtProtocolo_);
}

// The mask keeps its dots in text() even when empty, so the base's non-empty test would always
// pass. The protocol is therefore judged by TChaveBusca instead.
bool TfrmLocalizaProtocolo::Preenchido() const {
  return TChaveBusca::ProtocoloPreenchido(edtProtocolo_->text().toStdString()) || !edtPis_->text().isEmpty() ||
         !Inscricao()->text().isEmpty();
}

std::string TfrmLocalizaProtocolo::MontarChave() const {
  return TChaveBusca::Protocolo(edtProtocolo_->text().toStdString(), Inscricao()->text().toStdString(),
                                edtPis_->text().toStdString());
}

std::string TfrmLocalizaProtocolo::Perguntar(int modo, QWidget* pai) {
  TfrmLocalizaProtocolo dialogo(modo, {}, pai);
  return dialogo.Executar();
}

}  // namespace tuvo::gui
