/*
 * Implements the fields shared by establishment forms: inscription type and number, name, address
 * and telephone. They are created here and placed by the subclass through the group builders. A
 * subclass builds its page, passes it to AdicionarPagina, then calls Concluir, which wires the
 * type change, the exit rules and the typing adjustments. The number, CEP and DDD fields are
 * padded with zeros when they lose the focus, and Campos reads the masked fields as digits only.
 * CampoDaChave maps the keys in flow results to widgets so that FocarCampo can put the focus back.
 */
#include "FrameEstabelecimento.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "TextoQt.h"
#include "base/Formatacao.h"
#include "domain/ListasCadastro.h"

namespace tuvo::gui {

namespace {

// Digits permitted, not required: a number keyed in part is padded on exit.
const char* const MascaraCNPJ = "00.000.000/0000-00; ";
// The CEI mask holds 12 digits and the CNPJ mask 14, the lengths AoSairNumero pads to.
const char* const MascaraCEI = "000000000000; ";
const char* const MascaraCEP = "00000-000; ";

}  // namespace

QLineEdit* TFrameEstabelecimento::Texto(const char* nome, int tamanho, QWidget* pai) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(tamanho);
  return e;
}

TFrameEstabelecimento::TFrameEstabelecimento(const QString& nome, const QString& titulo, QWidget* pai)
    : TFramePadrao(nome, titulo, pai) {
  cbTipo_ = new QComboBox(this);
  cbTipo_->setObjectName(QStringLiteral("cbTipo"));
  cbTipo_->addItems({Q("1 - CNPJ"), Q("2 - CEI")});
  // No type is chosen at first; the item index plus one is the type code, so "2 - CEI" is code 2.
  cbTipo_->setCurrentIndex(-1);
  edtNumero_ = new QLineEdit(this);
  edtNumero_->setObjectName(QStringLiteral("edtNumero"));
  edtRazaoSocial_ = Texto("edtRazaoSocial", 40, this);
  edtLogradouro_ = Texto("edtLogradouro", 50, this);
  edtBairro_ = Texto("edtBairro", 20, this);
  edtCidade_ = Texto("edtCidade", 20, this);
  edtCEP_ = new QLineEdit(this);
  edtCEP_->setObjectName(QStringLiteral("edtCEP"));
  edtCEP_->setInputMask(QString::fromLatin1(MascaraCEP));
  cbUF_ = new QComboBox(this);
  cbUF_->setObjectName(QStringLiteral("cbUF"));
  edtDDD_ = Texto("edtDDD", 4, this);
  AplicarFiltro(edtDDD_, Filtro::Digitos);
  edtDDD_->setMaximumWidth(60);
  edtTelefone_ = Texto("edtTelefone", 8, this);
  AplicarFiltro(edtTelefone_, Filtro::Digitos);
}

TFrameEstabelecimento::~TFrameEstabelecimento() = default;

void TFrameEstabelecimento::AdicionarPagina(QWidget* pagina, const QString& titulo) {
  paginas_ = new QTabWidget(this);
  // The tab set is named after the page, with its two-letter prefix swapped, so "tsEmpresa" gives
  // "pcEmpresa".
  paginas_->setObjectName(QStringLiteral("pc") + pagina->objectName().mid(2));
  paginas_->addTab(pagina, titulo);
  Corpo()->addWidget(paginas_, 1);
  // The page is editable only while the form is not browsing; AoMudarNavegacao keeps that in step.
  HabilitarPagina(!Navegando());
}

void TFrameEstabelecimento::HabilitarPagina(bool habilitar) {
  if (paginas_) paginas_->widget(0)->setEnabled(habilitar);
}

void TFrameEstabelecimento::AoMudarNavegacao(bool navegando) { HabilitarPagina(!navegando); }

QGroupBox* TFrameEstabelecimento::GrupoInscricao(QWidget* pai) {
  auto* g = new QGroupBox(Q(" Inscrição "), pai);
  auto* l = new QGridLayout(g);
  l->addWidget(new QLabel(Q("Tipo:"), g), 0, 0);
  l->addWidget(cbTipo_, 0, 1);
  l->addWidget(new QLabel(Q("Número:"), g), 0, 2);
  l->addWidget(edtNumero_, 0, 3);
  l->addWidget(new QLabel(Q("Razão Social:"), g), 1, 0);
  l->addWidget(edtRazaoSocial_, 1, 1, 1, 3);
  l->setColumnStretch(3, 1);
  return g;
}

QHBoxLayout* TFrameEstabelecimento::LinhaTelefone() {
  auto* telefone = new QHBoxLayout;
  telefone->addWidget(edtDDD_);
  telefone->addWidget(edtTelefone_, 1);
  return telefone;
}

QGroupBox* TFrameEstabelecimento::GrupoEndereco(QWidget* pai, bool comTelefone) {
  auto* g = new QGroupBox(Q(" Endereço "), pai);
  auto* l = new QGridLayout(g);
  l->addWidget(new QLabel(Q("Logradouro:"), g), 0, 0);
  l->addWidget(edtLogradouro_, 0, 1, 1, 3);
  l->addWidget(new QLabel(Q("Bairro:"), g), 1, 0);
  l->addWidget(edtBairro_, 1, 1);
  l->addWidget(new QLabel(Q("Cidade:"), g), 1, 2);
  l->addWidget(edtCidade_, 1, 3);
  l->addWidget(new QLabel(Q("CEP:"), g), 2, 0);
  l->addWidget(edtCEP_, 2, 1);
  l->addWidget(new QLabel(Q("UF:"), g), 2, 2);
  l->addWidget(cbUF_, 2, 3);
  if (comTelefone) {
    l->addWidget(new QLabel(Q("Telefone:"), g), 3, 0);
    l->addLayout(LinhaTelefone(), 3, 1);
  }
  l->setColumnStretch(1, 1);
  l->setColumnStretch(3, 1);
  return g;
}

void TFrameEstabelecimento::Concluir() {
  connect(cbTipo_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { AoMudarTipo(); });
  // Exit rules run whenever the field loses the focus, changed or not.
  for (QLineEdit* e : {edtNumero_, edtCEP_, edtDDD_}) e->installEventFilter(this);
  // The masked fields move on once their digits fill the mask.
  auto avancarCheio = [this](QLineEdit* campo, std::function<size_t()> digitos) {
    // The threshold is read at each edit, so a type change between edits moves it from 14 to 12
    // digits.
    connect(campo, &QLineEdit::textEdited, this, [this, campo, digitos] {
      // The focus moves on as soon as the digit count reaches the threshold, for example on the
      // 8th digit of a CEP.
      if (campo->hasFocus() && Digitos(campo).size() >= digitos()) AvancarFoco();
    });
  };
  avancarCheio(edtNumero_, [this] { return tipoMascara_ == 2 ? size_t{12} : size_t{14}; });
  avancarCheio(edtCEP_, [] { return size_t{8}; });
  AoMudarTipo();
  AtivarAvancoAutomatico();
  // The name and address texts take letters without accents, digits and
  // blanks: what is typed is shown as the rule will take it (upper case, the
  // accent dropped, anything else left out) instead of refused at Salvar.
  for (const char* chave : {campo::RazaoSocial, campo::Logradouro, campo::Bairro, campo::Cidade}) {
    // CampoDaChave is virtual, so a subclass may answer a key with another widget or with none;
    // only line edits are adjusted.
    auto* e = qobject_cast<QLineEdit*>(CampoDaChave(chave));
    if (!e || !TCamposEstabelecimento::SemAcentos(chave)) continue;
    AjustarAoDigitar(e, TCamposEstabelecimento::AjustarDigitacao);
  }
}

bool TFrameEstabelecimento::eventFilter(QObject* objeto, QEvent* evento) {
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

void TFrameEstabelecimento::CarregarListas(TIbxUtils& sessao) {
  PreencherLista(cbUF_, TListasCadastro::Ufs(sessao));
  listasCarregadas_ = true;
}

std::string TFrameEstabelecimento::Digitos(const QLineEdit* campo) {
  return TFormatacao::ApenasDigitos(campo->text().toStdString());
}

void TFrameEstabelecimento::AoMudarTipo() {
  // With no type chosen, the index -1 gives 0; any value but 2 takes the CNPJ mask.
  const int tipo = cbTipo_->currentIndex() + 1;
  // An unchanged type keeps the typed number. When MostrarCampos sets the index, the signal runs
  // this first, and MostrarCampos's own call then does nothing.
  if (tipo == tipoMascara_) return;
  tipoMascara_ = tipo;
  edtNumero_->clear();
  edtNumero_->setInputMask(tipo == 2 ? QString::fromLatin1(MascaraCEI) : QString::fromLatin1(MascaraCNPJ));
  // The number is cleared around the mask change, so the field starts empty under the new mask
  // instead of keeping digits of the old one.
  edtNumero_->clear();
}

void TFrameEstabelecimento::AoSairNumero() {
  const std::string d = Digitos(edtNumero_);
  // An empty or all-zero number is left as typed and skips the inscription check.
  if (d.empty() || std::stoll(d) == 0) return;
  // A short number gains leading zeros: "123" as a CNPJ becomes eleven zeros followed by 123,
  // shown through the mask.
  edtNumero_->setText(Q(TFormatacao::CompletarZeros(d, tipoMascara_ == 2 ? 12 : 14)));
  // The check that the subclass adds runs only while editing, never while browsing.
  if (!Navegando()) AposSairNumero();
}

void TFrameEstabelecimento::AoSairCEP() {
  const std::string d = Digitos(edtCEP_);
  if (d.empty() || std::stoll(d) == 0) return;
  edtCEP_->setText(Q(TFormatacao::CompletarZeros(d, 8)));
}

void TFrameEstabelecimento::AoSairDDD() {
  // The area code is kept in four digits ("71" shows "0071"); an empty one
  // stays empty.
  const std::string d = Digitos(edtDDD_);
  if (d.empty()) return;
  // At most nine digits reach stoll, so the conversion cannot overflow; leading zeros are dropped
  // and then restored, so "071" gives "0071".
  edtDDD_->setText(Q(TFormatacao::CompletarZeros(std::to_string(std::stoll(d.substr(0, 9))), 4)));
}

TCamposEstabelecimento TFrameEstabelecimento::Campos() const {
  TCamposEstabelecimento campos;
  // A type that was not chosen reads as an empty code; a chosen one reads as "1" or "2".
  campos.tipo = cbTipo_->currentIndex() >= 0 ? std::to_string(cbTipo_->currentIndex() + 1) : std::string();
  // Masked and filtered fields are read as digits only, so the mask's dots, slash, dash and blanks
  // are never stored.
  campos.inscricao = Digitos(edtNumero_);
  campos.razaoSocial = edtRazaoSocial_->text().toStdString();
  campos.logradouro = edtLogradouro_->text().toStdString();
  campos.bairro = edtBairro_->text().toStdString();
  campos.cidade = edtCidade_->text().toStdString();
  campos.cep = Digitos(edtCEP_);
  campos.uf = cbUF_->currentText().toStdString();
  campos.ddd = Digitos(edtDDD_);
  campos.telefone = Digitos(edtTelefone_);
  return campos;
}

void TFrameEstabelecimento::MostrarCampos(const TCamposEstabelecimento& c) {
  // The type is set before the number, so the number's text goes in under the mask of its own
  // type.
  cbTipo_->setCurrentIndex(c.TipoNumero() - 1);
  AoMudarTipo();
  edtNumero_->setText(Q(c.inscricao));
  edtRazaoSocial_->setText(Q(c.razaoSocial));
  edtLogradouro_->setText(Q(c.logradouro));
  edtBairro_->setText(Q(c.bairro));
  edtCidade_->setText(Q(c.cidade));
  edtCEP_->setText(Q(c.cep));
  // A UF that is not in the list leaves the state list with no selection.
  cbUF_->setCurrentIndex(cbUF_->findText(Q(c.uf)));
  edtDDD_->setText(Q(c.ddd));
  edtTelefone_->setText(Q(c.telefone));
}

QWidget* TFrameEstabelecimento::CampoDaChave(const std::string& chave) const {
  const std::pair<const char*, QWidget*> campos[] = {
      {campo::Tipo, cbTipo_},      {campo::Inscricao, edtNumero_},  {campo::RazaoSocial, edtRazaoSocial_},
      {campo::DDD, edtDDD_},       {campo::Telefone, edtTelefone_}, {campo::Logradouro, edtLogradouro_},
      {campo::Bairro, edtBairro_}, {campo::CEP, edtCEP_},           {campo::Cidade, edtCidade_},
      {campo::UF, cbUF_},
  };
  for (const auto& [nome, widget] : campos)
    if (chave == nome) return widget;
  return nullptr;
}

void TFrameEstabelecimento::FocarCampo(const std::string& chave) {
  if (QWidget* w = CampoDaChave(chave)) Focar(w);
}

void TFrameEstabelecimento::Focar(QWidget* campo) {
  // A window disabled while its command runs takes the focus once it is enabled again.
  campo->setFocus(Qt::OtherFocusReason);
  // The deferred call runs on a later pass of the event loop, after the running command returns;
  // it is tied to the field, so Qt drops it if the field is destroyed first.
  QTimer::singleShot(0, campo, [campo] { campo->setFocus(Qt::OtherFocusReason); });
}

}  // namespace tuvo::gui
