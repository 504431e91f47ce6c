/*
 * Builds the responsible-party form on top of the establishment frame. Its one page holds the
 * base's inscription and address groups and its own contact group, and "&Nova Empresa" goes into
 * the button bar. Field values travel as TCamposEstabelecimento: Campos collects the base fields
 * plus contact and e-mail, MostrarCampos writes them back, and both feed the TFluxoResponsavel
 * rules. The form owns the TResponsavel given to DefinirEntidade; AposSairNumero, MostrarDados,
 * ObterDados and IncluirResponsavel do nothing, or answer false, while none is set. Salvar runs
 * AoSalvar before the base save.
 */
#include "Responsavel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "TextoQt.h"
#include "app/Global.h"
#include "domain/Responsavel.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

TfrmResponsavel::TfrmResponsavel(QWidget* pai)
    : TFrameEstabelecimento(QStringLiteral("frmResponsavel"), Q("Cadastro de Responsável"), pai) {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("tsResponsavel"));
  auto* l = new QVBoxLayout(pagina);
  l->setContentsMargins(6, 6, 6, 6);
  l->setSpacing(6);

  // " Contato na Empresa  "
  auto* gContato = new QGroupBox(Q(" Contato na Empresa  "), pagina);
  auto* gc = new QGridLayout(gContato);
  edtContato_ = Texto("edtContato", 20, gContato);
  edtEmail_ = Texto("edtEmail", 60, gContato);
  // Typing is limited to ASCII letters, digits, space and "@._-"; the validator also refuses
  // pasted text with any other character.
  edtEmail_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 @._-]*")), edtEmail_));
  gc->addWidget(new QLabel(Q("Nome:"), gContato), 0, 0);
  gc->addWidget(edtContato_, 0, 1);
  gc->addWidget(new QLabel(Q("Telefone:"), gContato), 0, 2);
  // LinhaTelefone gives the base frame's DDD and number editors, which the tab order below reaches
  // through DDD() and Telefone().
  gc->addLayout(LinhaTelefone(), 0, 3);
  gc->addWidget(new QLabel(Q("E-mail:"), gContato), 1, 0);
  gc->addWidget(edtEmail_, 1, 1, 1, 3);
  gc->setColumnStretch(1, 1);
  gc->setColumnStretch(3, 1);

  // The page stacks inscription, address, then contact; the final stretch keeps the groups at the
  // top when the window grows.
  l->addWidget(GrupoInscricao(pagina));
  l->addWidget(GrupoEndereco(pagina, false));
  l->addWidget(gContato);
  l->addStretch(1);
  AdicionarPagina(pagina, Q("Responsável"));

  // Tab order: the form's field table (the contact group after the address).
  setTabOrder(UF(), edtContato_);
  setTabOrder(edtContato_, DDD());
  setTabOrder(DDD(), Telefone());
  setTabOrder(Telefone(), edtEmail_);

  // The responsible cannot be deleted.
  BotaoExcluir()->hide();
  BotaoExcluir()->setEnabled(false);
  btnNovaEmpresa_ = new QPushButton(Q("&Nova Empresa"), this);
  btnNovaEmpresa_->setObjectName(QStringLiteral("btnNovaEmpresa"));
  // Not auto-default, so taking the focus does not turn it into the Enter button; index 0 puts it
  // first in the bar.
  btnNovaEmpresa_->setAutoDefault(false);
  BarraBotoes()->insertWidget(0, btnNovaEmpresa_);
  // It disables itself until the responsible is shown again, then hands over
  // to the company form.
  connect(btnNovaEmpresa_, &QPushButton::clicked, this, [this] {
    // It stays disabled until MostrarDados enables it again, so a second click cannot start
    // another company insert before the responsible is shown again.
    btnNovaEmpresa_->setEnabled(false);
    if (AoNovaEmpresa) AoNovaEmpresa();
  });
  Concluir();
}

TfrmResponsavel::~TfrmResponsavel() = default;

// Any previous entity is destroyed when the unique_ptr is replaced.
void TfrmResponsavel::DefinirEntidade(std::unique_ptr<TResponsavel> entidade) { entidade_ = std::move(entidade); }

void TfrmResponsavel::PrepararInclusao() {
  DefinirModo(ModoEdicao::Inserindo);
  LimparCampos();
  HabilitarPagina(true);
  // Type and number form the key typed on insert, so both are enabled explicitly and the focus
  // starts on the type.
  Tipo()->setEnabled(true);
  Numero()->setEnabled(true);
  Tipo()->setFocus(Qt::OtherFocusReason);
}

void TfrmResponsavel::AposSairNumero() {
  if (!entidade_) return;
  // A record found for the typed key fills the form; with no match the typed values stay as they
  // are.
  if (const auto achado = TFluxoResponsavel::SairNumero(Campos(), entidade_->Sessao())) MostrarCampos(*achado);
}

void TfrmResponsavel::MostrarDados() {
  btnNovaEmpresa_->setEnabled(true);
  Tipo()->setEnabled(true);
  Numero()->setEnabled(true);
  // The key fields are enabled even when nothing is shown; with no entity or no record loaded, the
  // fields keep what they had.
  if (!entidade_ || !entidade_->TemRegistro()) return;
  MostrarCampos(TCamposEstabelecimento::DoResponsavel(*entidade_));
}

TCamposEstabelecimento TfrmResponsavel::Campos() const {
  // Starts from the base fields, so any field the base adds reaches the flow with no change here.
  TCamposEstabelecimento campos = TFrameEstabelecimento::Campos();
  campos.contato = edtContato_->text().toStdString();
  campos.email = edtEmail_->text().toStdString();
  return campos;
}

void TfrmResponsavel::MostrarCampos(const TCamposEstabelecimento& c) {
  TFrameEstabelecimento::MostrarCampos(c);
  edtContato_->setText(QString::fromStdString(c.contato));
  edtEmail_->setText(QString::fromStdString(c.email));
}

QWidget* TfrmResponsavel::CampoDaChave(const std::string& chave) const {
  // The contact and e-mail keys map to this form's editors and every other key falls to the base,
  // so FocarCampo can reach any field the flow names.
  if (chave == campo::Contato) return edtContato_;
  if (chave == campo::Email) return edtEmail_;
  return TFrameEstabelecimento::CampoDaChave(chave);
}

bool TfrmResponsavel::ObterDados() {
  if (!entidade_) return false;
  // The rules use the current session and show failures through the global messenger; r.campo
  // names the field that failed.
  const TResultadoFormulario r =
      TFluxoResponsavel::ObterDados(Campos(), *entidade_, global::SessaoAtual(), *global::Mensageiro);
  if (!r.Feito()) {
    FocarCampo(r.campo);
    return false;
  }
  // The rules trim what they check; the fields show what will be stored.
  RazaoSocial()->setText(QString::fromStdString(entidade_->RazaoSocial));
  edtContato_->setText(QString::fromStdString(entidade_->Contato));
  return true;
}

void TfrmResponsavel::Alterar() {
  // The base Alterar runs first, so type and number are editable whatever it disabled.
  TFramePadrao::Alterar();
  Tipo()->setEnabled(true);
  Numero()->setEnabled(true);
  Focar(Tipo());
}

void TfrmResponsavel::Salvar() {
  // Without AoSalvar no rules run here and the base save follows directly; a failed AoSalvar keeps
  // the form editing and never reaches the base.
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
    // "000078" is shown only when a session exists; true is answered either way.
    if (global::Sessao) global::MensagensAtuais().ExibirMensagemSimples("000078", ui::TipoMensagem::Informacao);
    return true;
  }
  // Gravar has undone its unit; the entity's message in a plain box.
  std::string texto = entidade_->CodigoErro;
  // The code becomes message text only with a session and a non-empty code; otherwise the raw code
  // is shown. With no messenger nothing appears, and false is still answered.
  if (global::Sessao && !texto.empty())
    texto = global::MensagensAtuais().MontarMensagem(texto, ui::TipoMensagem::Erro, "", {}).first;
  if (global::Mensageiro) global::Mensageiro->CaixaSistema(texto, ui::TituloAplicacao, ui::IconeSistema::Erro);
  return false;
}

}  // namespace tuvo::gui
