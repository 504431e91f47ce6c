/*
 * Asks which guides to consult through three radio options whose button ids are the
 * ModoConsultaGuias values, then runs TfrmConsultaGuiasTotal in that mode. Consultar disables the
 * dialog while it works and lets Preparar adjust the consultation first. It shows the consultation
 * only when Carregar lists something. Otherwise it checks whether guides are waiting for a
 * protocol and offers ImportarProtocolo, or else reports that nothing was found. Every path
 * enables the dialog again before returning.
 */
#include "SelecaoGuias.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ConsultaGuiasTotal.h"
#include "TeclasConsulta.h"
#include "app/Global.h"
#include "flows/MensagensCatalogo.h"

namespace tuvo::gui {

TfrmSelecaoGuias::TfrmSelecaoGuias(QWidget* pai) : QDialog(pai) {
  setObjectName("frmSelecaoGuias");
  setWindowTitle("Filtro de Pesquisa de Guia");
  auto* layout = new QVBoxLayout(this);
  auto* grupo = new QGroupBox("Seleção por:", this);
  auto* lg = new QVBoxLayout(grupo);
  opcoes_ = new QButtonGroup(this);
  const std::pair<const char*, ModoConsultaGuias> itens[] = {
      {"Guias Processadas na TORVI", ModoConsultaGuias::Processadas},
      {"Guias de Recolhimento para pagamento", ModoConsultaGuias::Informativas},
      {"Todas Guias", ModoConsultaGuias::Todas}};
  for (const auto& [texto, modo] : itens) {
    auto* b = new QRadioButton(texto, grupo);
    lg->addWidget(b);
    // The enum value is the button id, so ModoEscolhido can cast checkedId straight back to the
    // mode.
    opcoes_->addButton(b, static_cast<int>(modo));
  }
  // "Todas Guias" starts checked; ModoEscolhido still handles the case where no button is checked.
  opcoes_->button(static_cast<int>(ModoConsultaGuias::Todas))->setChecked(true);
  layout->addWidget(grupo);
  auto* botoes = new QHBoxLayout;
  btnConsultar_ = new QPushButton("&Consultar", this);
  btnFechar_ = new QPushButton("&Fechar", this);
  btnConsultar_->setDefault(true);
  botoes->addStretch();
  botoes->addWidget(btnConsultar_);
  botoes->addWidget(btnFechar_);
  layout->addLayout(botoes);
  connect(btnConsultar_, &QPushButton::clicked, this, [this] { Consultar(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  TTeclasConsulta::Instalar(this);
  setFixedSize(sizeHint());
}

std::optional<ModoConsultaGuias> TfrmSelecaoGuias::ModoEscolhido() const {
  // checkedId is -1 when no button is checked.
  if (opcoes_->checkedId() < 0) return std::nullopt;
  return static_cast<ModoConsultaGuias>(opcoes_->checkedId());
}

bool TfrmSelecaoGuias::Consultar() {
  TMensagensCatalogo u(global::SessaoAtual(), *global::Mensageiro);
  const auto modo = ModoEscolhido();
  if (!modo) {
    u.ExibirMensagemSimples("ZU0264", ui::TipoMensagem::Informacao);
    return false;
  }
  setEnabled(false);
  TfrmConsultaGuiasTotal consulta(global::SessaoAtual(), *global::Mensageiro, *modo, this);
  if (Preparar) Preparar(consulta);
  // Carregar answers a count, and only a positive count shows the consultation.
  const bool mostrar = consulta.Carregar({}, true) > 0;
  if (mostrar) {
    consulta.exec();
    setEnabled(true);
    return true;
  }
  // Nothing listed right after a closing: its guides wait for the bank's
  // protocol. Say so and offer the import rather than a bare "nothing found".
  if (ImportarProtocolo && TConsultaGuias(global::SessaoAtual(), *global::Mensageiro).AguardamProtocolo(*modo)) {
    const int resposta =
        u.ExibirMensagem("ZU0540", ui::TipoMensagem::Confirmacao, 0, {}, ui::BotaoSim, {}, ui::BotoesSimNao);
    setEnabled(true);
    if (resposta == ui::ResultadoSim) {
      // This dialog is accepted before the import starts, so the import does not run under it.
      accept();
      ImportarProtocolo();
    }
    return false;
  }
  // The fallback when nothing was listed and no protocol import applies.
  u.ExibirMensagemSimples("ZU0087", ui::TipoMensagem::Informacao);
  setEnabled(true);
  return false;
}

}  // namespace tuvo::gui
