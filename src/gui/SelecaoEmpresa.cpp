/*
 * Adds "&Imprimir" to the inherited company selection and opens the worker listing from it. Abrir
 * loads every company under a wait cursor, fills the dialog and shows it only when Preencher
 * succeeds. Imprimir collects the marked inscriptions unless Todas is set, then passes them with
 * the chosen order to TfrmRelEmpregados, run modally.
 */
#include "SelecaoEmpresa.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "AberturaRelatorios.h"
#include "CursorEspera.h"
#include "RelEmpregados.h"
#include "app/Global.h"
#include "domain/Empresa.h"

namespace tuvo::gui {

TfrmSelecaoEmpresa::TfrmSelecaoEmpresa(QWidget* pai) : TfrmModeloSelecaoEmpresaTrabalhador(pai) {
  setObjectName(QStringLiteral("frmSelecaoEmpresa"));
  setWindowTitle(QStringLiteral("Selecionar Empresas"));
  btnImprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
  btnImprimir_->setObjectName(QStringLiteral("btnImprimir"));
  btnImprimir_->setDefault(true);
  // Inserted just before the last widget of the button row.
  Botoes()->insertWidget(Botoes()->count() - 1, btnImprimir_);
  connect(btnImprimir_, &QPushButton::clicked, this, [this] { Imprimir(); });
}

void TfrmSelecaoEmpresa::Imprimir() {
  std::vector<int64_t> inscricoes;
  const bool todas = Todas();
  {
    TCursorEspera espera;
    // Inscriptions are read only when not every company is chosen; with Todas the list stays
    // empty.
    if (!todas) inscricoes = Inscricoes();
  }
  // With neither all companies nor any marked, NadaEscolhido is shown and no report window opens.
  if (!todas && inscricoes.empty()) {
    TAberturaRelatorios::NadaEscolhido();
    return;
  }
  TfrmRelEmpregados relatorio(std::move(inscricoes), todas, OrdemDe(Ordenacao()), this);
  TCursorEspera normal(Qt::ArrowCursor);
  relatorio.exec();
}

bool TfrmSelecaoEmpresa::Abrir(QWidget* pai) {
  TfrmSelecaoEmpresa dialogo(pai);
  {
    TCursorEspera espera;
    TEmpresa empresas(global::SessaoAtual());
    // The companies are loaded with CarregaRelacionados turned off.
    empresas.CarregaRelacionados = false;
    empresas.CarregarTodas();
    // Returning here ends the wait cursor's scope, and the dialog is never shown.
    if (!dialogo.Preencher(empresas)) return false;
  }
  TCursorEspera normal(Qt::ArrowCursor);
  dialogo.exec();
  return true;
}

}  // namespace tuvo::gui
