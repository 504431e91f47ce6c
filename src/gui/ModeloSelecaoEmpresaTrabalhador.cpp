/*
 * Builds the company selection dialog around a mark grid and fills it from a company set. Each
 * company gets one row holding its formatted inscription, its name, the hidden type and a
 * zero-filled inscription for sorting, and the row keeps the raw inscription number as its value.
 * A header click makes the grid emit its ordering text, which the dialog stores back with commas
 * in place of semicolons. Each sort also clears the select-all box. Callers then read the marked
 * inscriptions, the select-all state and the ordering text.
 */
#include "ModeloSelecaoEmpresaTrabalhador.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "GradeMarcacao.h"
#include "TextoQt.h"
#include "base/Formatacao.h"
#include "domain/Empresa.h"

namespace tuvo::gui {

namespace {

// Definition columns: the two shown, then the hidden type and the inscription
// zero-filled to 14 digits, which the inscription column sorts by.
enum ColunaSelecaoEmpresa { ColInscricao = 0, ColRazaoSocial, ColTipo, ColInscricaoOrdem };

std::vector<TColunaGrade> ColunasSelecaoEmpresa() {
  TColunaGrade inscricao{Q("Inscrição"), 118};
  // Sorting by inscription compares the hidden type first and then the 14-digit padded text. That
  // text orders like the number: 00000000000009 comes before 00000000000010, where "9" alone would
  // sort after "10".
  inscricao.chaves = {ColTipo, ColInscricaoOrdem};
  inscricao.ordenacao = QStringLiteral("NU_TIPO_INSO_EMPRA;NU_INSCRICAO");
  TColunaGrade nome{Q("Razão Social"), 460};
  nome.ordenacao = QStringLiteral("NO_RAZAO_SOCIAL");
  // Width 0 and hidden: these columns exist only to feed the inscription column's sort.
  TColunaGrade tipo{QStringLiteral("Tipo"), 0};
  tipo.oculta = true;
  TColunaGrade ordem{QString(), 0};
  ordem.oculta = true;
  return {inscricao, nome, tipo, ordem};
}

}  // namespace

TfrmModeloSelecaoEmpresaTrabalhador::TfrmModeloSelecaoEmpresaTrabalhador(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmModeloSelecaoEmpresaTrabalhador"));
  setWindowTitle(QStringLiteral("Selecionar Empresa"));
  grade_ = new TGradeMarcacao(ColunasSelecaoEmpresa(), this);
  grade_->setObjectName(QStringLiteral("grdEmpresas"));
  // 118 pixels, or what a formatted CNPJ needs in this font.
  grade_->setColumnWidth(
      1 + ColInscricao,
      std::max(118, grade_->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16));
  grade_->DefinirSufixoDirecao(false);
  grade_->DefinirOrdenacao(QStringLiteral("EMP.NO_RAZAO_SOCIAL"));
  cbTodas_ = new QCheckBox(Q("&Selecionar Todas"), this);
  cbTodas_->setObjectName(QStringLiteral("cbSelecionarTodas"));
  grade_->LigarSelecionarTodos(cbTodas_);
  btnFechar_ = new QPushButton(Q("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));
  btnFechar_->setAutoDefault(false);

  botoes_ = new QHBoxLayout;
  botoes_->addWidget(cbTodas_);
  botoes_->addStretch(1);
  botoes_->addWidget(btnFechar_);
  auto* l = new QVBoxLayout(this);
  l->addWidget(grade_, 1);
  l->addLayout(botoes_);
  resize(640, 420);

  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  // The grid's ordering text names its fields with ";"; the report takes ",".
  connect(grade_, &TGradeMarcacao::ordenacaoMudou, this, [this](const QString& texto) {
    // QString(texto) copies first, because replace works in place and texto is const.
    grade_->DefinirOrdenacao(QString(texto).replace(QLatin1Char(';'), QLatin1Char(',')));
  });
  // A sort leaves "&Selecionar Todas" cleared, and with it the choice of all.
  connect(grade_, &TGradeMarcacao::ordenada, this, [this] {
    // Runs only when more than one row is marked and all of them are; a lone row keeps its mark.
    if (grade_->TodasMarcadas() && grade_->Quantidade() > 1) grade_->MarcarSomente(0);
    cbTodas_->setChecked(false);
  });
}

// Walks the set from Primeiro until Fim, so the set's cursor ends past its last row. An empty set
// gives an empty grid and false.
bool TfrmModeloSelecaoEmpresaTrabalhador::Preencher(TEmpresa& empresas) {
  std::vector<TLinhaGrade> linhas;
  if (empresas.TemRegistro()) {
    for (empresas.Primeiro(); !empresas.Fim(); empresas.Proximo()) {
      const int64_t numero = empresas.InscricaoNumero();
      const QString digitos = QString::number(numero);
      // For example, inscription 12345 gets the sort text 00000000012345 and the value 12345 as
      // qlonglong, which Inscricoes reads back.
      linhas.push_back({{QString::fromStdString(TFormatacao::FormatarInscricao(empresas.TipoInscricao, numero)),
                         QString::fromStdString(empresas.RazaoSocial), QString::number(empresas.TipoInscricao),
                         digitos.rightJustified(14, QLatin1Char('0'))},
                        QVariant::fromValue<qlonglong>(numero)});
    }
  }
  // With more than 16 companies the vertical scroll bar takes room from the name.
  grade_->setColumnWidth(1 + ColRazaoSocial, linhas.size() > 16 ? 444 : 460);
  const bool algum = !linhas.empty();
  grade_->Preencher(std::move(linhas));
  return algum;
}

bool TfrmModeloSelecaoEmpresaTrabalhador::Todas() const { return cbTodas_->isChecked(); }

std::vector<int64_t> TfrmModeloSelecaoEmpresaTrabalhador::Inscricoes() const {
  std::vector<int64_t> r;
  // Reads the number stored with each marked row, in the order Marcadas gives.
  for (int i : grade_->Marcadas()) r.push_back(grade_->Linha(i).dado.toLongLong());
  return r;
}

const QString& TfrmModeloSelecaoEmpresaTrabalhador::Ordenacao() const { return grade_->Ordenacao(); }

OrdemEmpresas TfrmModeloSelecaoEmpresaTrabalhador::OrdemDe(const QString& ordenacao) {
  // Any ordering text that mentions NU_INSCRICAO, as the inscription column's does, picks
  // inscription order. Everything else, including the initial name ordering, gives company-name
  // order.
  return ordenacao.contains(QStringLiteral("NU_INSCRICAO")) ? OrdemEmpresas::Inscricao : OrdemEmpresas::RazaoSocial;
}

}  // namespace tuvo::gui
