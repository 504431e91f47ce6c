/*
 * Lists the generated files it is given, one row each, in a single-choice grid, and reports the
 * identifier of the current row. The constructor fills the grid once from its own copy of the
 * rows. Each row keeps its index into arquivos_, so Escolhido finds the right file even after the
 * grid is sorted. "&Selecionar" and a double-click accept and "&Fechar" rejects; Escolhido does
 * not check how the dialog closed.
 */
#include "SelecaoArqEnvio.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "GradeMarcacao.h"
#include "TeclasConsulta.h"
#include "base/Datas.h"
#include "reports/RelArquivosEnviados.h"

namespace tuvo::gui {

TfrmSelecaoArqEnvio::TfrmSelecaoArqEnvio(std::vector<TLinhaArquivoGerado> arquivos, QWidget* pai)
    : QDialog(pai), arquivos_(std::move(arquivos)) {
  setObjectName("frmSelecaoArqEnvio");
  setWindowTitle("Seleção de Arquivo");
  auto* layout = new QVBoxLayout(this);
  TColunaGrade data("Data", 85);
  // Typed as a date, so the column sorts by date and not by the "dd/mm/yyyy" text, which would
  // order by day first.
  data.tipo = TipoOrdenacaoGrade::Data;
  grade_ = new TGradeMarcacao({TColunaGrade("Tipo Arquivo", 260), data, TColunaGrade("Protocolo", 290)}, this);
  grade_->setObjectName("grdArquivos");
  grade_->DefinirModo(TGradeMarcacao::Modo::Unica);
  std::vector<TLinhaGrade> linhas;
  for (size_t i = 0; i < arquivos_.size(); ++i) {
    const auto& a = arquivos_[i];
    linhas.push_back({{QString::fromStdString(a.Descricao),
                       a.DataEnvio > 0 ? QString::fromStdString(datas::Formatar("dd/mm/yyyy", a.DataEnvio)) : QString(),
                       QString::fromStdString(TRelArquivosEnviados::FormatarProtocolo(a.Protocolo))},
                      static_cast<int>(i)});
  }
  grade_->Preencher(std::move(linhas));
  layout->addWidget(grade_);
  auto* botoes = new QHBoxLayout;
  btnSelecionar_ = new QPushButton("&Selecionar", this);
  btnFechar_ = new QPushButton("&Fechar", this);
  btnSelecionar_->setDefault(true);
  botoes->addStretch();
  botoes->addWidget(btnSelecionar_);
  botoes->addWidget(btnFechar_);
  layout->addLayout(botoes);
  connect(btnSelecionar_, &QPushButton::clicked, this, &QDialog::accept);
  connect(grade_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  TTeclasConsulta::Instalar(this);
  resize(680, 260);
}

std::string TfrmSelecaoArqEnvio::Escolhido() const {
  const int linha = grade_->LinhaAtual();
  // With no current row the answer is an empty identifier.
  if (linha < 0) return {};
  // The stored index was set from arquivos_ in the constructor, so at() finds the row's own file.
  return arquivos_.at(static_cast<size_t>(grade_->Linha(linha).dado.toInt())).Identificador;
}

}  // namespace tuvo::gui
