#include "Responsavel.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <functional>

#include "app/Global.h"
#include "domain/Endereco.h"
#include "domain/Responsavel.h"
#include "flows/FluxoResponsavel.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Digits permitted, not required: a number keyed in part is padded on exit.
const char* const MascaraCNPJ = "00.000.000/0000-00; ";
const char* const MascaraCEI = "000000000000; ";
const char* const MascaraCEP = "00000-000; ";

QLineEdit* Texto(const char* nome, int tamanho, QWidget* pai) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(tamanho);
  return e;
}

std::string U8(const QString& s) { return s.toStdString(); }

}  // namespace

TfrmResponsavel::TfrmResponsavel(QWidget* pai)
    : TFramePadrao(QStringLiteral("frmResponsavel"), Q("Cadastro de Responsável"), pai) {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("tsResponsavel"));
  auto* l = new QVBoxLayout(pagina);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(6);

  // " Inscrição "
  auto* gInscricao = new QGroupBox(Q(" Inscrição "), pagina);
  auto* gi = new QGridLayout(gInscricao);
  cbTipo_ = new QComboBox(gInscricao);
  cbTipo_->setObjectName(QStringLiteral("cbTipo"));
  cbTipo_->addItems({Q("1 - CNPJ"), Q("2 - CEI")});
  cbTipo_->setCurrentIndex(-1);
  edtNumero_ = new QLineEdit(gInscricao);
  edtNumero_->setObjectName(QStringLiteral("edtNumero"));
  edtRazaoSocial_ = Texto("edtRazaoSocial", 40, gInscricao);
  gi->addWidget(new QLabel(Q("Tipo:"), gInscricao), 0, 0);
  gi->addWidget(cbTipo_, 0, 1);
  gi->addWidget(new QLabel(Q("Número:"), gInscricao), 0, 2);
  gi->addWidget(edtNumero_, 0, 3);
  gi->addWidget(new QLabel(Q("Razão Social:"), gInscricao), 1, 0);
  gi->addWidget(edtRazaoSocial_, 1, 1, 1, 3);
  gi->setColumnStretch(3, 1);

  // " Endereço "
  auto* gEndereco = new QGroupBox(Q(" Endereço "), pagina);
  auto* ge = new QGridLayout(gEndereco);
  edtLogradouro_ = Texto("edtLogradouro", 50, gEndereco);
  edtBairro_ = Texto("edtBairro", 20, gEndereco);
  edtCidade_ = Texto("edtCidade", 20, gEndereco);
  edtCEP_ = new QLineEdit(gEndereco);
  edtCEP_->setObjectName(QStringLiteral("edtCEP"));
  edtCEP_->setInputMask(QString::fromLatin1(MascaraCEP));
  cbUF_ = new QComboBox(gEndereco);
  cbUF_->setObjectName(QStringLiteral("cbUF"));
  ge->addWidget(new QLabel(Q("Logradouro:"), gEndereco), 0, 0);
  ge->addWidget(edtLogradouro_, 0, 1, 1, 3);
  ge->addWidget(new QLabel(Q("Bairro:"), gEndereco), 1, 0);
  ge->addWidget(edtBairro_, 1, 1);
  ge->addWidget(new QLabel(Q("Cidade:"), gEndereco), 1, 2);
  ge->addWidget(edtCidade_, 1, 3);
  ge->addWidget(new QLabel(Q("CEP:"), gEndereco), 2, 0);
  ge->addWidget(edtCEP_, 2, 1);
  ge->addWidget(new QLabel(Q("UF:"), gEndereco), 2, 2);
  ge->addWidget(cbUF_, 2, 3);
  ge->setColumnStretch(1, 1);
  ge->setColumnStretch(3, 1);

  // " Contato na Empresa  "
  auto* gContato = new QGroupBox(Q(" Contato na Empresa  "), pagina);
  auto* gc = new QGridLayout(gContato);
  edtContato_ = Texto("edtContato", 20, gContato);
  edtDDD_ = Texto("edtDDD", 4, gContato);
  AplicarFiltro(edtDDD_, Filtro::Digitos);
  edtDDD_->setMaximumWidth(60);
  edtTelefone_ = Texto("edtTelefone", 8, gContato);
  AplicarFiltro(edtTelefone_, Filtro::Digitos);
  edtEmail_ = Texto("edtEmail", 60, gContato);
  edtEmail_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 @._-]*")), edtEmail_));
  auto* telefone = new QHBoxLayout;
  telefone->addWidget(edtDDD_);
  telefone->addWidget(edtTelefone_, 1);
  gc->addWidget(new QLabel(Q("Nome:"), gContato), 0, 0);
  gc->addWidget(edtContato_, 0, 1);
  gc->addWidget(new QLabel(Q("Telefone:"), gContato), 0, 2);
  gc->addLayout(telefone, 0, 3);
  gc->addWidget(new QLabel(Q("E-mail:"), gContato), 1, 0);
  gc->addWidget(edtEmail_, 1, 1, 1, 3);
  gc->setColumnStretch(1, 1);
  gc->setColumnStretch(3, 1);

  l->addWidget(gInscricao);
  l->addWidget(gEndereco);
  l->addWidget(gContato);
  l->addStretch(1);
  Corpo()->addWidget(pagina, 1);

  // The responsible cannot be deleted.
  BotaoExcluir()->hide();
  BotaoExcluir()->setEnabled(false);

  connect(cbTipo_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { AoMudarTipo(); });
  // Exit rules run whenever the field loses the focus, changed or not.
  for (QLineEdit* e : {edtNumero_, edtCEP_, edtDDD_}) e->installEventFilter(this);
  // The masked fields move on once their digits fill the mask.
  auto avancarCheio = [this](QLineEdit* campo, std::function<size_t()> digitos) {
    connect(campo, &QLineEdit::textEdited, this, [this, campo, digitos] {
      if (campo->hasFocus() && Digitos(campo).size() >= digitos()) focusNextChild();
    });
  };
  avancarCheio(edtNumero_, [this] { return tipoMascara_ == 2 ? size_t{12} : size_t{14}; });
  avancarCheio(edtCEP_, [] { return size_t{8}; });
  AoMudarTipo();
  AtivarAvancoAutomatico();
}

TfrmResponsavel::~TfrmResponsavel() = default;

bool TfrmResponsavel::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::FocusOut) {
    if (objeto == edtNumero_)
      AoSairNumero();
    else if (objeto == edtCEP_)
      AoSairCEP();
    else if (objeto == edtDDD_)
      AoSairDDD();
  }
  return TFramePadrao::eventFilter(objeto, evento);
}

void TfrmResponsavel::DefinirEntidade(std::unique_ptr<TResponsavel> entidade) { entidade_ = std::move(entidade); }

void TfrmResponsavel::CarregarListas(TIbxUtils& sessao) {
  cbUF_->clear();
  auto r = sessao.AbrirConsulta("SELECT SG_UF FROM ZQMTBT08_UNIDADE_FEDERACAO ORDER BY 1");
  for (r->Primeiro(); !r->Fim(); r->Proximo()) cbUF_->addItem(QString::fromStdString(r->Campo("SG_UF").AsString()));
  cbUF_->setCurrentIndex(-1);
  listasCarregadas_ = true;
}

std::string TfrmResponsavel::Digitos(const QLineEdit* campo) { return TUtilitarios::ApenasDigitos(U8(campo->text())); }

void TfrmResponsavel::PrepararInclusao() {
  DefinirModo(ModoEdicao::Inserindo);
  LimparCampos();
  cbTipo_->setEnabled(true);
  edtNumero_->setEnabled(true);
  cbTipo_->setFocus(Qt::OtherFocusReason);
}

void TfrmResponsavel::AoMudarTipo() {
  const int tipo = cbTipo_->currentIndex() + 1;
  if (tipo == tipoMascara_) return;
  tipoMascara_ = tipo;
  edtNumero_->clear();
  edtNumero_->setInputMask(tipo == 2 ? QString::fromLatin1(MascaraCEI) : QString::fromLatin1(MascaraCNPJ));
  edtNumero_->clear();
}

void TfrmResponsavel::AoSairNumero() {
  const std::string d = Digitos(edtNumero_);
  if (d.empty() || std::stoll(d) == 0) return;
  edtNumero_->setText(QString::fromStdString(TUtilitarios::CompletarZeros(d, tipoMascara_ == 2 ? 12 : 14)));
  // A row of the employer table with that key (a company on file) fills the form.
  if (Navegando() || !entidade_) return;
  if (const auto achado = TFluxoResponsavel::SairNumero(Campos(), entidade_->Sessao())) MostrarCampos(*achado);
}

void TfrmResponsavel::AoSairCEP() {
  const std::string d = Digitos(edtCEP_);
  if (d.empty() || std::stoll(d) == 0) return;
  edtCEP_->setText(QString::fromStdString(TUtilitarios::CompletarZeros(d, 8)));
}

void TfrmResponsavel::AoSairDDD() {
  const std::string d = Digitos(edtDDD_);
  const long long v = d.empty() ? 0 : std::stoll(d.substr(0, 9));
  edtDDD_->setText(QString::fromStdString(TUtilitarios::CompletarZeros(std::to_string(v), 4)));
}

void TfrmResponsavel::MostrarDados() {
  cbTipo_->setEnabled(true);
  edtNumero_->setEnabled(true);
  if (!entidade_ || !entidade_->TemRegistro()) return;
  MostrarCampos(TCamposEstabelecimento::DoResponsavel(*entidade_));
}

void TfrmResponsavel::MostrarCampos(const TCamposEstabelecimento& c) {
  cbTipo_->setCurrentIndex(c.TipoNumero() - 1);
  AoMudarTipo();
  edtNumero_->setText(QString::fromStdString(c.inscricao));
  edtRazaoSocial_->setText(QString::fromStdString(c.razaoSocial));
  edtLogradouro_->setText(QString::fromStdString(c.logradouro));
  edtBairro_->setText(QString::fromStdString(c.bairro));
  edtCidade_->setText(QString::fromStdString(c.cidade));
  edtCEP_->setText(QString::fromStdString(c.cep));
  cbUF_->setCurrentIndex(cbUF_->findText(QString::fromStdString(c.uf)));
  edtContato_->setText(QString::fromStdString(c.contato));
  edtDDD_->setText(QString::fromStdString(c.ddd));
  edtTelefone_->setText(QString::fromStdString(c.telefone));
  edtEmail_->setText(QString::fromStdString(c.email));
}

void TfrmResponsavel::Focar(QWidget* campo) {
  // A window disabled while its command runs takes the focus once it is enabled again.
  campo->setFocus(Qt::OtherFocusReason);
  QTimer::singleShot(0, campo, [campo] { campo->setFocus(Qt::OtherFocusReason); });
}

TCamposEstabelecimento TfrmResponsavel::Campos() const {
  TCamposEstabelecimento campos;
  campos.tipo = cbTipo_->currentIndex() >= 0 ? std::to_string(cbTipo_->currentIndex() + 1) : std::string();
  campos.inscricao = Digitos(edtNumero_);
  campos.razaoSocial = U8(edtRazaoSocial_->text());
  campos.logradouro = U8(edtLogradouro_->text());
  campos.bairro = U8(edtBairro_->text());
  campos.cidade = U8(edtCidade_->text());
  campos.cep = Digitos(edtCEP_);
  campos.uf = U8(cbUF_->currentText());
  campos.ddd = Digitos(edtDDD_);
  campos.telefone = Digitos(edtTelefone_);
  campos.contato = U8(edtContato_->text());
  campos.email = U8(edtEmail_->text());
  return campos;
}

void TfrmResponsavel::FocarCampo(const std::string& chave) {
  const std::pair<const char*, QWidget*> focos[] = {
      {campo::Tipo, cbTipo_},
      {campo::Inscricao, edtNumero_},
      {campo::RazaoSocial, edtRazaoSocial_},
      {campo::Contato, edtContato_},
      {campo::DDD, edtDDD_},
      {campo::Telefone, edtTelefone_},
      {campo::Email, edtEmail_},
      {campo::Logradouro, edtLogradouro_},
      {campo::Bairro, edtBairro_},
      {campo::CEP, edtCEP_},
      {campo::Cidade, edtCidade_},
      {campo::UF, cbUF_},
  };
  for (const auto& [nome, widget] : focos)
    if (chave == nome) Focar(widget);
}

bool TfrmResponsavel::ObterDados() {
  if (!entidade_) return false;
  const TResultadoFormulario r = TFluxoResponsavel::ObterDados(Campos(), *entidade_, TUtilitarios());
  if (!r.Feito()) {
    FocarCampo(r.campo);
    return false;
  }
  // The rules trim what they check; the fields show what will be stored.
  edtRazaoSocial_->setText(QString::fromStdString(entidade_->RazaoSocial));
  edtContato_->setText(QString::fromStdString(entidade_->Contato));
  return true;
}

void TfrmResponsavel::Alterar() {
  TFramePadrao::Alterar();
  cbTipo_->setEnabled(true);
  edtNumero_->setEnabled(true);
  Focar(cbTipo_);
}

void TfrmResponsavel::Salvar() {
  if (AoSalvar) {
    const TResultadoFormulario r = AoSalvar(Campos());
    if (!r.Feito()) {
      FocarCampo(r.campo);
      return;
    }
  }
  TFramePadrao::Salvar();
}

bool TfrmResponsavel::IncluirResponsavel() {
  if (!entidade_) return false;
  if (entidade_->Gravar()) {
    if (global::Utilitarios) global::Utilitarios->ExibirMensagemSimples("000078", ui::TipoMensagem::Informacao);
    return true;
  }
  // Gravar has undone its unit; the entity's message in a plain box.
  std::string texto = entidade_->CodigoErro;
  if (global::Utilitarios && !texto.empty())
    texto = global::Utilitarios->MontarMensagem(texto, ui::TipoMensagem::Erro, "", {}).first;
  if (global::Mensageiro) global::Mensageiro->CaixaSistema(texto, ui::TituloAplicacao, ui::IconeSistema::Erro);
  return false;
}

}  // namespace tuvo::gui
