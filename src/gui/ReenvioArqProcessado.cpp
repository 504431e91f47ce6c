/*
 * Builds the resend screen and turns its fields into guides for TSolicitacaoReenvio, which keeps
 * the list, runs the checks and writes the request. Typing moves forward through the form:
 * choosing a type masks the number, a full number moves to the date, a complete date to the first
 * barcode field, and each full barcode field to the next. Incluir reads the fields into one guide,
 * then either refills the grid from the request's list and clears the form, or shows the failing
 * code and focuses its field. Salvar locks the three buttons while the request is generated.
 */
#include "ReenvioArqProcessado.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "CursorEspera.h"
#include "EditData.h"
#include "EscolhaArquivoQt.h"
#include "Formatos.h"
#include "GradeMarcacao.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "files/SolicitacaoReenvio.h"
#include "flows/MensagensCatalogo.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {

// These are Qt input masks: each 9 takes one digit, and the part after ';' makes the blank
// character a space. The CNPJ mask holds 14 digits and the CEI mask 12.
constexpr const char* kMascaraCnpj = "99.999.999/9999-99; ";
constexpr const char* kMascaraCei = "999999999999; ";

}  // namespace

TfrmReenvioArqProcessado::TfrmReenvioArqProcessado(TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                                                   ui::IEscolhaArquivo& escolha, QWidget* pai)
    : QDialog(pai),
      sessao_(sessao),
      mensageiro_(mensageiro),
      solicitacao_(std::make_unique<TSolicitacaoReenvio>(sessao, escolha)) {
  setObjectName(QStringLiteral("frmReenvioArqProcessado"));
  setWindowTitle(Q("Geração de Reenvio de Guias Processadas na TORVI"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* dados = new QGroupBox(Q("Dados da Solicitação"), this);
  cbTipo_ = new QComboBox(dados);
  cbTipo_->setObjectName(QStringLiteral("cbTipoInscricao"));
  cbTipo_->addItems({Q("1 - CNPJ"), Q("2 - CEI")});
  // No type is selected at the start, so the number has no mask until the user picks one.
  cbTipo_->setCurrentIndex(-1);
  edtInscricao_ = new QLineEdit(dados);
  edtInscricao_->setObjectName(QStringLiteral("edtInscricao"));
  // Before a type gives it its mask the number takes digits only.
  digitosInscricao_ = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,14}")), this);
  edtInscricao_->setValidator(digitosInscricao_);
  edtData_ = new TEditData(dados);
  edtData_->setObjectName(QStringLiteral("edtDataPagamento"));
  auto* linha = new QHBoxLayout;
  // One validator, owned by the dialog, is shared by all eight barcode fields.
  const auto digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
  for (size_t i = 0; i < barras_.size(); ++i) {
    auto* e = new QLineEdit(dados);
    e->setObjectName(QStringLiteral("edtBarras%1").arg(i + 1));
    // Even indexes are the 11-digit blocks and odd ones the single check digits: fields 0, 2, 4
    // and 6 take 11 characters, and fields 1, 3, 5 and 7 take 1.
    const int tamanho = i % 2 == 0 ? 11 : 1;
    e->setMaxLength(tamanho);
    e->setValidator(digitos);
    e->setFixedWidth(i % 2 == 0 ? 100 : 24);
    barras_[i] = e;
    // A "-" goes before each check digit, and an 8-pixel gap follows each check digit except the
    // last, which gives the layout 11-1 11-1 11-1 11-1.
    if (i % 2 == 1) linha->addWidget(new QLabel(QStringLiteral("-"), dados));
    linha->addWidget(e);
    if (i % 2 == 1 && i + 1 < barras_.size()) linha->addSpacing(8);
    // A field that fills up hands the typing to the next one; the last to
    // "&Incluir".
    connect(e, &QLineEdit::textEdited, this, [this, e, tamanho](const QString& texto) {
      // For example, typing the eleventh digit into field 0 moves the focus to field 1.
      if (texto.size() == tamanho && e->hasFocus()) focusNextChild();
    });
  }
  linha->addStretch(1);
  auto* g = new QGridLayout(dados);
  g->addWidget(new QLabel(Q("Tipo de Inscrição"), dados), 0, 0);
  g->addWidget(new QLabel(Q("Inscrição"), dados), 0, 1);
  g->addWidget(new QLabel(Q("Data de Pagamento"), dados), 0, 2);
  g->addWidget(cbTipo_, 1, 0);
  g->addWidget(edtInscricao_, 1, 1);
  g->addWidget(edtData_, 1, 2);
  g->addWidget(new QLabel(Q("Código de Barras"), dados), 2, 0, 1, 3);
  g->addLayout(linha, 3, 0, 1, 3);
  btnIncluir_ = new QPushButton(Q("&Incluir"), dados);
  btnIncluir_->setObjectName(QStringLiteral("btnIncluir"));
  btnIncluir_->setAutoDefault(false);
  g->addWidget(btnIncluir_, 3, 3);

  connect(cbTipo_, &QComboBox::currentIndexChanged, this, [this] { AoMudarTipo(); });
  // The masked number moves on once its digits fill the mask; the date once
  // all its digits make a valid date.
  connect(edtInscricao_, &QLineEdit::textEdited, this, [this] {
    // An empty mask means no type is chosen, and in that case the number never moves the focus on
    // its own.
    if (!edtInscricao_->inputMask().isEmpty() && edtInscricao_->hasAcceptableInput()) edtData_->Edicao()->setFocus();
  });
  connect(edtData_, &TEditData::DataAlterada, this, [this] {
    // A complete date that reads as 0 keeps the focus on the date field.
    if (edtData_->Completa() && edtData_->Data() > 0) barras_[0]->setFocus();
  });

  TColunaGrade inscricao{Q("Inscrição"), 130};
  TColunaGrade data{Q("Data de Pagamento"), 110};
  data.tipo = TipoOrdenacaoGrade::Data;
  TColunaGrade codigo{Q("Código de Barras"), 420};
  // The last two columns are hidden: they carry each row's type number and the code from
  // CodigoBarras().
  TColunaGrade tipo{Q("Tipo Inscrição"), 20};
  tipo.oculta = true;
  TColunaGrade barras{QString(), 20};
  barras.oculta = true;
  grade_ = new TGradeMarcacao({inscricao, data, codigo, tipo, barras}, this);
  grade_->setObjectName(QStringLiteral("grdGuias"));

  btnSalvar_ = new QPushButton(Q("&Salvar"), this);
  btnSalvar_->setObjectName(QStringLiteral("btnSalvar"));
  btnSalvar_->setAutoDefault(false);
  btnFechar_ = new QPushButton(Q("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));
  btnFechar_->setAutoDefault(false);
  // Only Incluir is the default button, so pressing Enter in a field adds the guide instead of
  // saving or closing.
  btnIncluir_->setDefault(true);
  connect(btnIncluir_, &QPushButton::clicked, this, [this] { Incluir(); });
  connect(btnSalvar_, &QPushButton::clicked, this, [this] { Salvar(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnSalvar_);
  botoes->addWidget(btnFechar_);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(dados);
  raiz->addWidget(grade_);
  raiz->addLayout(botoes);
  resize(760, 440);
  cbTipo_->setFocus();
}

TfrmReenvioArqProcessado::~TfrmReenvioArqProcessado() = default;

void TfrmReenvioArqProcessado::Exibir(QWidget* pai) {
  // The dialog lives on the stack for the modal run, and an arrow-cursor TCursorEspera is held for
  // the whole of exec().
  TfrmReenvioArqProcessado tela(global::SessaoAtual(), *global::Mensageiro, TEscolhaArquivoQt::Atual(), pai);
  TCursorEspera normal(Qt::ArrowCursor);
  tela.exec();
}

void TfrmReenvioArqProcessado::AoMudarTipo() {
  // The number's mask follows the type, as on the company form.
  const bool tipo = cbTipo_->currentIndex() >= 0;
  // Once a type is chosen, the mask alone governs the input, so the digit validator is removed. At
  // index -1 the validator returns and the mask is cleared.
  edtInscricao_->setValidator(tipo ? nullptr : digitosInscricao_);
  edtInscricao_->setInputMask(tipo ? QString::fromLatin1(cbTipo_->currentIndex() == 1 ? kMascaraCei : kMascaraCnpj)
                                   : QString());
  edtInscricao_->setFocus();
}

void TfrmReenvioArqProcessado::MostrarErro(const std::string& codigo) {
  // A new TMensagensCatalogo is made for each message, and the request's prefix is put before the
  // code.
  TMensagensCatalogo(sessao_, mensageiro_)
      .ExibirMensagemSimples(solicitacao_->PrefixoMensagem + codigo, ContextoMensagem::Envelope);
}

bool TfrmReenvioArqProcessado::Incluir() {
  TGuiaReenvio guia;
  // The current index is 0 for CNPJ and 1 for CEI, so the type becomes 1 or 2. With no type chosen
  // it becomes 0, and the request's checks decide what happens.
  guia.tipoInscricao = cbTipo_->currentIndex() + 1;
  guia.inscricao = edtInscricao_->text().toStdString();
  guia.pagamento = edtData_->Data();
  // Each field is followed by one blank, so the line always holds eight blanks, empty fields
  // included.
  for (QLineEdit* e : barras_) guia.linhaDigitavel += e->text().toStdString() + " ";
  if (solicitacao_->Incluir(guia)) {
    PreencherGrade();
    LimparCampos();
    return true;
  }
  const std::string codigo = solicitacao_->CodigoErro;
  MostrarErro(codigo);
  // The failing code picks the field that gets the focus: 0239 the type, 0063 the date, 0241, 0242
  // and 0471 the first barcode field, and any other code the number.
  if (codigo == "0239")
    cbTipo_->setFocus();
  else if (codigo == "0063")
    edtData_->Edicao()->setFocus();
  else if (codigo == "0241" || codigo == "0242" || codigo == "0471")
    barras_[0]->setFocus();
  else
    edtInscricao_->setFocus();
  return false;
}

void TfrmReenvioArqProcessado::PreencherGrade() {
  std::vector<TLinhaGrade> linhas;
  int i = 0;
  // Row ids follow the order of Guias(), starting at 0.
  for (const auto& g : solicitacao_->Guias()) {
    // The typed line as the eight fields joined by blanks.
    QStringList campos;
    size_t p = 0;
    // The line is cut at the fixed widths 11, 1, 11, 1 and so on, at the offsets 0, 11, 12, 23,
    // 24, 35, 36 and 47.
    for (int c = 0; c < 8; ++c) {
      const size_t n = c % 2 == 0 ? 11 : 1;
      campos << QString::fromStdString(g.linhaDigitavel.substr(p, n));
      p += n;
    }
    // Type 1 is shown as a formatted CNPJ; any other type is padded with zeros to 12 digits.
    const std::string inscricao =
        g.tipoInscricao == 1 ? TFormatacao::FormatarCNPJ(g.inscricao) : TFormatacao::CompletarZeros(g.inscricao, 12);
    linhas.push_back({{QString::fromStdString(inscricao), TFormatos::Data(g.pagamento), campos.join(QChar(' ')),
                       QString::number(g.tipoInscricao), QString::fromStdString(g.CodigoBarras())},
                      i++});
  }
  grade_->Preencher(std::move(linhas));
}

void TfrmReenvioArqProcessado::LimparCampos() {
  // If the index is already -1 no signal fires and AoMudarTipo does not run, so the mask and the
  // validator are reset here directly.
  cbTipo_->setCurrentIndex(-1);
  edtInscricao_->setInputMask(QString());
  edtInscricao_->setValidator(digitosInscricao_);
  edtInscricao_->clear();
  edtData_->Limpar();
  for (QLineEdit* e : barras_) e->clear();
  cbTipo_->setFocus();
}

bool TfrmReenvioArqProcessado::Salvar() {
  for (QPushButton* b : {btnIncluir_, btnSalvar_, btnFechar_}) b->setEnabled(false);
  // The guard's destructor re-enables the three buttons on every return, early or not.
  struct TReabilitar {
    std::array<QPushButton*, 3> botoes;
    ~TReabilitar() {
      for (QPushButton* b : botoes) b->setEnabled(true);
    }
  } reabilitar{{btnIncluir_, btnSalvar_, btnFechar_}};
  // An empty list stops before Gerar is called.
  if (solicitacao_->Guias().empty()) {
    MostrarErro("0088");
    return false;
  }
  bool feito = false;
  {
    // The wait cursor is scoped so that it ends before any message is shown.
    TCursorEspera espera;
    feito = solicitacao_->Gerar();
  }
  if (!feito) {
    // A failure with an empty CodigoErro returns false without showing any message.
    if (!solicitacao_->CodigoErro.empty()) MostrarErro(solicitacao_->CodigoErro);
    return false;
  }
  TMensagensCatalogo u(sessao_, mensageiro_);
  u.ExibirMensagemSimples("SP0243", ui::TipoMensagem::Informacao);
  // The grid is refilled from the request's list and the form cleared before the final message is
  // shown.
  PreencherGrade();
  LimparCampos();
  u.ExibirMensagem("SP0485", ui::TipoMensagem::Informacao, 0, {}, ui::BotaoSim, {"de Reenvio gerado"}, ui::BotoesOK);
  return true;
}

}  // namespace tuvo::gui
