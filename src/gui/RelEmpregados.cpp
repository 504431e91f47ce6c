/*
 * Asks for the order of the workers' report and, on Imprimir, builds the report over the
 * process-wide session and hands it to TAberturaRelatorios to show. The inscriptions, the todas
 * flag and the company order come from the caller and are passed to the report as given.
 */
#include "RelEmpregados.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "AberturaRelatorios.h"
#include "CursorEspera.h"
#include "app/Global.h"
#include "reports/Emissao.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

TfrmRelEmpregados::TfrmRelEmpregados(std::vector<int64_t> inscricoes, bool todas, OrdemEmpresas ordemEmpresas,
                                     QWidget* pai)
    : QDialog(pai), inscricoes_(std::move(inscricoes)), todas_(todas), ordemEmpresas_(ordemEmpresas) {
  setObjectName("frmRelEmpregados");
  setWindowTitle("Relatório de Trabalhadores");
  auto* layout = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(" Ordenado por ", this);
  auto* opcoes = new QVBoxLayout(grupo);
  ordens_ = new QButtonGroup(this);
  const std::pair<const char*, OrdemTrabalhadores> itens[] = {{"PIS/PASEP", OrdemTrabalhadores::Pis},
                                                              {"Nome do Trabalhador", OrdemTrabalhadores::Nome},
                                                              {"Data de Admissão", OrdemTrabalhadores::Admissao},
                                                              {"Categoria", OrdemTrabalhadores::Categoria}};
  for (const auto& [texto, ordem] : itens) {
    auto* b = new QRadioButton(texto, grupo);
    opcoes->addWidget(b);
    // The button ids are the enum values, so checkedId() converts straight back to the order. None
    // is checked at the start.
    ordens_->addButton(b, static_cast<int>(ordem));
  }
  layout->addWidget(grupo);
  auto* botoes = new QHBoxLayout;
  imprimir_ = new QPushButton("&Imprimir", this);
  fechar_ = new QPushButton("&Fechar", this);
  botoes->addStretch();
  botoes->addWidget(imprimir_);
  botoes->addWidget(fechar_);
  layout->addLayout(botoes);
  connect(imprimir_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(fechar_, &QPushButton::clicked, this, &QDialog::accept);
  setFixedSize(sizeHint());
}

bool TfrmRelEmpregados::Imprimir() {
  // checkedId() returns -1 while no option is chosen.
  if (ordens_->checkedId() < 0) {
    // Nothing chosen is said, not ignored.
    global::Mensageiro->Exibir({ui::TipoMensagem::Aviso, ui::TituloTipo(ui::TipoMensagem::Aviso),
                                "Selecione a ordenação do relatório.", ui::BotoesOK, ui::BotaoOK});
    return false;
  }
  const auto ordem = static_cast<OrdemTrabalhadores>(ordens_->checkedId());
  TRelTrabalhadores rel(global::SessaoAtual(), inscricoes_, todas_);
  // Both buttons stay disabled while the report is built and while Mostrar runs, so neither can be
  // pressed again in that time.
  imprimir_->setEnabled(false);
  fechar_->setEnabled(false);
  SituacaoRelatorio s;
  {
    TCursorEspera espera;
    s = rel.Montar(ordem, ordemEmpresas_, TEmissao::Agora(global::SessaoAtual()));
  }
  const bool mostrado = TAberturaRelatorios::Mostrar(s, rel.Relatorio(), this);
  imprimir_->setEnabled(true);
  fechar_->setEnabled(true);
  // The result is whatever Mostrar returns.
  return mostrado;
}

}  // namespace tuvo::gui
