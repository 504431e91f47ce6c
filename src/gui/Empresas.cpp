/*
 * Builds the company form on the establishment frame: one page with the shared inscription and
 * address groups and three code lists, and a Novo Trabalhador button at the head of the button
 * bar. Reading and showing the fields extend the base versions with the three codes. Salvar,
 * Excluir and the number exit hand the fields to the callbacks the main window sets. On failure
 * the form keeps editing, with the focus on the field the result names; on success the base
 * frame's own step follows.
 */
#include "Empresas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "TextoQt.h"
#include "domain/ListasCadastro.h"

namespace tuvo::gui {

namespace {

QComboBox* Lista(const char* nome, QWidget* pai) {
  auto* c = new QComboBox(pai);
  c->setObjectName(QString::fromLatin1(nome));
  return c;
}

// Wraps one list in a titled group with its label on the left; the list takes the spare width.
QGroupBox* Grupo(const char* titulo, const char* rotulo, QComboBox* lista, QWidget* pai) {
  auto* g = new QGroupBox(Q(titulo), pai);
  auto* l = new QHBoxLayout(g);
  l->addWidget(new QLabel(Q(rotulo), g));
  l->addWidget(lista, 1);
  return g;
}

}  // namespace

TfrmEmpresas::TfrmEmpresas(QWidget* pai)
    : TFrameEstabelecimento(QStringLiteral("frmEmpresas"), Q("Cadastro de Empresa"), pai) {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("tsEmpresa"));
  auto* l = new QVBoxLayout(pagina);
  l->setContentsMargins(6, 6, 6, 6);
  l->setSpacing(6);
  cbCNAE_ = Lista("cbCNAE", pagina);
  cbFPAS_ = Lista("cbFPAS", pagina);
  cbSimples_ = Lista("cbSimples", pagina);
  l->addWidget(GrupoInscricao(pagina));
  l->addWidget(GrupoEndereco(pagina, true));
  auto* codigos = new QHBoxLayout;
  codigos->addWidget(Grupo(" CNAE ", "Código:", cbCNAE_, pagina));
  codigos->addWidget(Grupo(" FPAS ", "Código:", cbFPAS_, pagina));
  // The SIMPLES group gets twice the stretch of each of the other two.
  codigos->addWidget(Grupo(" SIMPLES ", "Opção:", cbSimples_, pagina), 2);
  l->addLayout(codigos);
  l->addStretch(1);
  AdicionarPagina(pagina, Q("Empresa"));

  btnNovoTrabalhador_ = new QPushButton(Q("&Novo Trabalhador"), this);
  btnNovoTrabalhador_->setObjectName(QStringLiteral("btnNovoTrabalhador"));
  // Enabled by the main window where Novo > Trabalhador may run.
  btnNovoTrabalhador_->setEnabled(false);
  BarraBotoes()->insertWidget(0, btnNovoTrabalhador_);
  // Choosing a SIMPLES option with the mouse moves the focus to Salvar.
  connect(cbSimples_, qOverload<int>(&QComboBox::activated), this, [this] {
    if (BotaoSalvar()->isVisible()) BotaoSalvar()->setFocus(Qt::MouseFocusReason);
  });
  // Runs last, once every field of this form exists, so that the base frame's wiring looks fields
  // up through this class's CampoDaChave.
  Concluir();
}

TfrmEmpresas::~TfrmEmpresas() = default;

void TfrmEmpresas::CarregarListas(TIbxUtils& sessao) {
  TFrameEstabelecimento::CarregarListas(sessao);
  PreencherLista(cbCNAE_, TListasCadastro::Cnaes(sessao));
  PreencherLista(cbFPAS_, TListasCadastro::Fpas(sessao));
  PreencherLista(cbSimples_, TListasCadastro::OpcoesSimples(sessao));
}

TCamposEstabelecimento TfrmEmpresas::Campos() const {
  TCamposEstabelecimento c = TFrameEstabelecimento::Campos();
  c.cnae = cbCNAE_->currentText().toStdString();
  c.fpas = cbFPAS_->currentText().toStdString();
  // Only the first character of the chosen item's text is stored; MostrarCampos finds the item
  // again by that code followed by a blank.
  c.simples = cbSimples_->currentText().left(1).toStdString();
  return c;
}

void TfrmEmpresas::MostrarCampos(const TCamposEstabelecimento& c) {
  TFrameEstabelecimento::MostrarCampos(c);
  // findText answers -1 for a code that is not in the list, which leaves the list with no
  // selection.
  cbCNAE_->setCurrentIndex(cbCNAE_->findText(Q(c.cnae)));
  cbFPAS_->setCurrentIndex(cbFPAS_->findText(Q(c.fpas)));
  int simples = -1;
  // An empty code skips the loop and leaves no option selected; when several items start with the
  // code and a blank, the last one wins.
  for (int i = 0; i < cbSimples_->count() && !c.simples.empty(); ++i)
    if (cbSimples_->itemText(i).startsWith(Q(c.simples + " "))) simples = i;
  cbSimples_->setCurrentIndex(simples);
}

QWidget* TfrmEmpresas::CampoDaChave(const std::string& chave) const {
  if (chave == campo::CNAE) return cbCNAE_;
  if (chave == campo::FPAS) return cbFPAS_;
  if (chave == campo::Simples) return cbSimples_;
  return TFrameEstabelecimento::CampoDaChave(chave);
}

void TfrmEmpresas::AposSairNumero() {
  if (Modo() != ModoEdicao::Inserindo || !AoVerificarInscricao) return;
  TCamposEstabelecimento c = Campos();
  ModoEdicao modo = Modo();
  // The check receives copies of the fields and of the mode and may change both; the mode it
  // leaves is applied whatever the result.
  const TResultadoFormulario r = AoVerificarInscricao(c, modo);
  DefinirModo(modo);
  if (!r.Feito()) {
    // A refused inscription is wiped so that the user keys another one.
    Numero()->clear();
    FocarCampo(r.campo);
    return;
  }
  // The fields are redisplayed only when the check changed them, for example when it copied a row
  // in.
  if (!(c == Campos())) MostrarCampos(c);
}

void TfrmEmpresas::NovaEmpresa() {
  DefinirModo(ModoEdicao::Inserindo);
  LimparCampos();
  ModoNavegacao(false);
  // Novo Trabalhador stays hidden while editing; a successful Salvar or a Cancelar shows it again.
  btnNovoTrabalhador_->hide();
  Tipo()->setEnabled(true);
  Numero()->setEnabled(true);
  Focar(Tipo());
}

void TfrmEmpresas::Alterar() {
  TFramePadrao::Alterar();
  btnNovoTrabalhador_->hide();
  Tipo()->setEnabled(false);
  Numero()->setEnabled(false);
  Focar(RazaoSocial());
}

void TfrmEmpresas::Salvar() {
  // Without AoSalvar the form goes straight to the base frame's save step.
  if (AoSalvar) {
    const TResultadoFormulario r = AoSalvar(Campos(), Modo());
    if (!r.Feito()) {
      FocarCampo(r.campo);
      return;
    }
  }
  TFramePadrao::Salvar();
  Tipo()->setEnabled(true);
  Numero()->setEnabled(true);
  btnNovoTrabalhador_->show();
}

void TfrmEmpresas::Cancelar() {
  Tipo()->setEnabled(true);
  Numero()->setEnabled(true);
  btnNovoTrabalhador_->show();
  TFramePadrao::Cancelar();
}

void TfrmEmpresas::Excluir() {
  const TCamposEstabelecimento c = Campos();
  // The delete goes by the key alone, the type code and the inscription number; nothing happens
  // when AoExcluir is not set.
  if (AoExcluir) AoExcluir(c.TipoNumero(), c.InscricaoNumero());
}

}  // namespace tuvo::gui
