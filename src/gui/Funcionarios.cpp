/*
 * Builds and drives the worker form: four tab pages, two of them dormant and kept hidden and
 * disabled, with every field registered under a flow key in campos_. Rules, Campos and
 * MostrarCampos all reach fields by that key. Exit rules run from eventFilter on focus loss and
 * key presses, and from list and edit signals. The filter and several handlers do nothing while
 * mostrando_ is set (the form filling itself) or while browsing. Campos reads the fields into
 * TCamposTrabalhador and MostrarCampos writes one back. Saving, balance checks, PIS copying and
 * warnings go out through the Ao... callbacks.
 */
#include "Funcionarios.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "CursorEspera.h"
#include "EditData.h"
#include "Formatos.h"
#include "TextoQt.h"
#include "base/Formatacao.h"
#include "base/Texto.h"
#include "domain/ListasCadastro.h"

namespace tuvo::gui {

namespace {

using C = TCamposTrabalhador;

// Digits permitted, not required: the rules refuse an incomplete number.
const char* const MascaraPis = "000.00000.00-0; ";
const char* const MascaraCpf = "000.000.000-00; ";
const char* const MascaraCnpj = "00.000.000/0000-00; ";
const char* const MascaraCei = "000000000000; ";

std::string Digitos(const QLineEdit* e) { return TFormatacao::ApenasDigitos(e->text().toStdString()); }

// The code of a list entry "code - description" (or "code- description").
QString CodigoItem(const QString& texto) {
  // The code is everything before the first hyphen, trimmed: "05 - X" gives "05", and a text
  // without a hyphen is its own code.
  const int fim = texto.indexOf(QLatin1Char('-'));
  return (fim < 0 ? texto : texto.left(fim)).trimmed();
}

int IndicePorCodigo(const QComboBox* lista, const std::string& codigo, bool numerico) {
  const QString c = Q(codigo).trimmed();
  // An empty code chooses nothing (-1).
  if (c.isEmpty()) return -1;
  for (int i = 0; i < lista->count(); ++i) {
    const QString item = CodigoItem(lista->itemText(i));
    // A numeric match ignores leading zeros ("1" finds "01 - X") but never matches on 0. A text
    // match ignores case ("i4" finds "I4 - X").
    if (numerico ? item.toInt() == c.toInt() && c.toInt() != 0 : item.compare(c, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

template <class W>
W* Widget(const char* nome, QWidget* pai) {
  auto* w = new W(pai);
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

// A captioned field per row.
QGridLayout* Linhas(QWidget* pai, std::initializer_list<std::pair<const char*, QWidget*>> linhas) {
  // Row i holds the caption in column 0 and the field in column 1.
  auto* g = new QGridLayout;
  int i = 0;
  for (const auto& [rotulo, campo] : linhas) {
    g->addWidget(new QLabel(Q(rotulo), pai), i, 0);
    g->addWidget(campo, i++, 1);
  }
  return g;
}

// Page 0 holds many groups in a fixed-size window: tight margins.
void Compactar(QLayout* l) {
  l->setContentsMargins(6, 2, 6, 2);
  l->setSpacing(3);
}

}  // namespace

TfrmFuncionarios::TfrmFuncionarios(QWidget* pai)
    : TFramePadrao(QStringLiteral("frmFuncionarios"), Q("Cadastro de Trabalhador"), pai) {
  // Conectar looks fields up by key, so Montar must run first. The pages then start disabled and
  // the dormant parts hidden.
  Montar();
  Conectar();
  HabilitarPaginas(false);
  RegrasDormentes();
}

TfrmFuncionarios::~TfrmFuncionarios() = default;

// ------------------------------------------------------------------ layout

void TfrmFuncionarios::Montar() {
  paginas_ = new QTabWidget(this);
  paginas_->setObjectName(QStringLiteral("pcFuncionarios"));
  paginas_->addTab(PaginaCadastral(), Q("Dados Cadas&trais"));
  paginas_->addTab(PaginaFinanceira(), Q("Dados Fi&nanceiros"));
  paginas_->addTab(PaginaConsignado(), Q("Dados Consi&gnado"));
  paginas_->addTab(PaginaVagas(), Q("Reposição &Vagas"));
  // The two dormant tabs start hidden; RegrasDormentes keeps them hidden on every call.
  paginas_->setTabVisible(Consignado, false);
  paginas_->setTabVisible(Vagas, false);
  Corpo()->addWidget(paginas_, 1);

  btnOcorrencia_ = new QPushButton(Q("&Ocorrência Saldo"), this);
  btnOcorrencia_->setObjectName(QStringLiteral("btnOcorrenciaSaldo"));
  btnOcorrencia_->setAutoDefault(false);
  // Index 1 is right after the base bar's leading stretch, so this button stands before the four
  // inherited ones.
  BarraBotoes()->insertWidget(1, btnOcorrencia_);
}

QGroupBox* TfrmFuncionarios::Identificacao(QWidget* pai, QLabel*& empresa, QLabel*& trabalhador) {
  auto* g = new QGroupBox(pai);
  auto* l = new QGridLayout(g);
  // The labels are returned through the references, so each page keeps its own pair for
  // AtualizarIdentificacao to fill.
  empresa = new QLabel(g);
  trabalhador = new QLabel(g);
  l->addWidget(new QLabel(Q("Empresa: "), g), 0, 0);
  l->addWidget(empresa, 0, 1);
  l->addWidget(new QLabel(Q("Trabalhador: "), g), 1, 0);
  l->addWidget(trabalhador, 1, 1);
  l->setColumnStretch(1, 1);
  return g;
}

template <class W>
W* TfrmFuncionarios::NovoCampo(const char* chave, const char* nome, QWidget* pai) {
  auto* w = Widget<W>(nome, pai);
  // Registers the field under its flow key; a repeated key would replace the earlier field.
  campos_[chave] = w;
  return w;
}

QLineEdit* TfrmFuncionarios::NovoTexto(const char* chave, const char* nome, int tamanho, bool digitos, QWidget* pai) {
  auto* e = NovoCampo<QLineEdit>(chave, nome, pai);
  // The maximum length also decides when AtivarAvancoAutomatico moves the focus on.
  e->setMaxLength(tamanho);
  if (digitos) AplicarFiltro(e, Filtro::Digitos);
  return e;
}

// An amount: digits with "." and ",", right-aligned.
QLineEdit* TfrmFuncionarios::NovoValor(const char* chave, const char* nome, QWidget* pai) {
  auto* e = NovoCampo<QLineEdit>(chave, nome, pai);
  // Only digits, "." and "," are accepted, so a value cannot carry a sign.
  e->setMaxLength(22);
  e->setAlignment(Qt::AlignRight);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
  return e;
}

QWidget* TfrmFuncionarios::PaginaCadastral() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("tsCadastrais"));
  auto* l = new QVBoxLayout(p);
  l->setSpacing(4);
  const auto texto = [this](const char* chave, const char* nome, int tamanho, bool digitos, QWidget* pai) {
    return NovoTexto(chave, nome, tamanho, digitos, pai);
  };
  const auto lista = [this](const char* chave, const char* nome, QWidget* pai) {
    return NovoCampo<QComboBox>(chave, nome, pai);
  };
  const auto data = [this](const char* chave, const char* nome, QWidget* pai) {
    auto* d = NovoCampo<TEditData>(chave, nome, pai);
    d->Edicao()->setMinimumWidth(90);
    return d;
  };

  auto* gEmpresa = new QGroupBox(Q(" Empresa "), p);
  auto* le = new QHBoxLayout(gEmpresa);
  lblEmpresa_ = new QLabel(gEmpresa);
  lblEmpresa_->setObjectName(QStringLiteral("lblEmpresa"));
  le->addWidget(lblEmpresa_, 1);
  Compactar(le);
  l->addWidget(gEmpresa);

  auto* gId = new QGroupBox(Q(" Identificação "), p);
  auto* li = new QGridLayout(gId);
  // Masked, so AtivarAvancoAutomatico skips it; Conectar advances it at its 11th digit instead.
  auto* pis = texto("pis", "edtPIS", 32767, false, gId);
  pis->setInputMask(QString::fromLatin1(MascaraPis));
  auto* cpf = NovoCampo<QLineEdit>("cpf", "edtCPF", gId);
  auto* categoria = lista("category", "cbCategoria", gId);
  auto* nome = texto("name", "edtNome", 70, false, gId);
  auto* sexo = lista("sex", "cbSexo", gId);
  // The entries' order makes index + 1 the code that Campos writes for the sex ("1" or "2").
  sexo->addItems({Q("1 - Masculino"), Q("2 - Feminino")});
  auto* grau = lista("education", "cbGrauInstrucao", gId);
  cpf->setInputMask(QString::fromLatin1(MascaraCpf));
  auto* cbo = lista("cbo", "cbCBO", gId);
  auto* ctps = texto("ctps", "edtCTPS", 7, true, gId);
  auto* serie = texto("serie", "edtSerie", 5, true, gId);
  // Tab order is the order of the field table: PIS, then CPF... as created here.
  li->addWidget(new QLabel(Q("PIS/PASEP:"), gId), 0, 0);
  li->addWidget(pis, 0, 1);
  li->addWidget(new QLabel(Q("Categoria:"), gId), 0, 2);
  li->addWidget(categoria, 0, 3, 1, 3);
  li->addWidget(new QLabel(Q("Nome:"), gId), 1, 0);
  li->addWidget(nome, 1, 1, 1, 3);
  li->addWidget(new QLabel(Q("Sexo:"), gId), 1, 4);
  li->addWidget(sexo, 1, 5);
  li->addWidget(new QLabel(Q("Grau de\nInstrução:"), gId), 2, 0);
  li->addWidget(grau, 2, 1, 1, 3);
  li->addWidget(new QLabel(Q("CPF:"), gId), 2, 4);
  li->addWidget(cpf, 2, 5);
  li->addWidget(new QLabel(Q("CBO:"), gId), 3, 0);
  li->addWidget(cbo, 3, 1);
  li->addWidget(new QLabel(Q("CTPS:"), gId), 3, 2);
  li->addWidget(ctps, 3, 3);
  li->addWidget(new QLabel(Q("Série:"), gId), 3, 4);
  li->addWidget(serie, 3, 5);
  li->setColumnStretch(3, 1);
  Compactar(li);
  l->addWidget(gId);

  auto* linha = new QHBoxLayout;
  auto* gDatas = new QGroupBox(Q(" Datas "), p);
  auto* ld = new QGridLayout(gDatas);
  ld->addWidget(new QLabel(Q("Nascimento:"), gDatas), 0, 0);
  ld->addWidget(data("birth", "edtNascimento", gDatas), 0, 1);
  ld->addWidget(new QLabel(Q("Admissão:"), gDatas), 1, 0);
  ld->addWidget(data("admission", "edtAdmissao", gDatas), 1, 1);
  ld->addWidget(new QLabel(Q("Opção:"), gDatas), 2, 0);
  ld->addWidget(data("option", "edtOpcao", gDatas), 2, 1);
  Compactar(ld);
  linha->addWidget(gDatas, 1);
  auto* gMov = new QGroupBox(Q(" Movimentação "), p);
  auto* lm = new QGridLayout(gMov);
  lm->addWidget(new QLabel(Q("Código:"), gMov), 0, 0);
  auto* mov = lista("movement", "cbMovimentacao", gMov);
  // Fourteen characters of width keep long descriptions from widening the group; PreencherLista
  // shows the whole entry as the tooltip.
  mov->setMinimumContentsLength(14);
  mov->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  lm->addWidget(mov, 0, 1);
  lm->addWidget(new QLabel(Q("Data:"), gMov), 1, 0);
  lm->addWidget(data("movement-date", "edtDataMovimentacao", gMov), 1, 1);
  Compactar(lm);
  linha->addWidget(gMov, 1);
  auto* gAviso = new QGroupBox(Q(" Aviso Prévio "), p);
  auto* la = new QGridLayout(gAviso);
  la->addWidget(new QLabel(Q("Tipo:"), gAviso), 0, 0);
  auto* aviso = lista("notice", "cbAviso", gAviso);
  // Indexes 0, 1 and 2 are what RegraAviso switches on, and Campos stores them as positions 1 to
  // 3.
  aviso->addItems({Q("1 - Trabalhado"), Q("2 - Indenizado"), Q("3 - Ausência/Dispensa")});
  la->addWidget(aviso, 0, 1);
  la->addWidget(new QLabel(Q("Data Início:"), gAviso), 1, 0);
  la->addWidget(data("notice-date", "edtDataAviso", gAviso), 1, 1);
  Compactar(la);
  linha->addWidget(gAviso, 1);
  l->addLayout(linha);

  auto* gOutros = new QGroupBox(Q("Outros:"), p);
  auto* lo = new QGridLayout(gOutros);
  lo->addWidget(new QLabel(Q("Horas Trabalhadas (por semana):"), gOutros), 0, 0);
  lo->addWidget(texto("hours", "edtHoras", 2, true, gOutros), 0, 1);
  lo->addWidget(new QLabel(Q("Código de Saque:"), gOutros), 0, 2);
  auto* saque = lista("withdrawal", "cbSaque", gOutros);
  saque->setMinimumContentsLength(14);
  saque->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  lo->addWidget(saque, 0, 3);
  lo->addWidget(new QLabel(Q("Telefone do Trabalhador:"), gOutros), 1, 0);
  auto* tel = new QHBoxLayout;
  // The area code takes 2 digits, so the automatic advance goes from it straight to the number.
  auto* ddd = texto("ddd", "edtDDD", 2, true, gOutros);
  ddd->setMaximumWidth(40);
  tel->addWidget(ddd);
  tel->addWidget(texto("phone", "edtTelefone", 9, true, gOutros), 1);
  lo->addLayout(tel, 1, 1, 1, 2);
  lo->setColumnStretch(3, 1);
  Compactar(lo);
  l->addWidget(gOutros);

  // The consigned indicator (a dormant section): always "Não", never shown.
  lblConsignado_ = new QLabel(Q("Consignado:"), p);
  cbConsignado_ = Widget<QComboBox>("cbConsignado", p);
  // Index 1 is "Não", the entry RegrasDormentes forces.
  cbConsignado_->addItems({Q("Sim"), Q("Não")});
  lblVaga_ = new QLabel(Q("Reposição de Vaga:"), p);
  cbVaga_ = Widget<QComboBox>("cbReposicaoVaga", p);
  cbVaga_->addItems({Q("Sim"), Q("Não")});
  auto* dormentes = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(lblConsignado_), static_cast<QWidget*>(cbConsignado_),
                     static_cast<QWidget*>(lblVaga_), static_cast<QWidget*>(cbVaga_)})
    dormentes->addWidget(w);
  l->addLayout(dormentes);
  l->addStretch(1);
  return p;
}

QWidget* TfrmFuncionarios::PaginaFinanceira() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("tsFinanceiros"));
  auto* l = new QVBoxLayout(p);
  l->setSpacing(4);
  l->addWidget(Identificacao(p, lblEmpresa1_, lblTrabalhador1_));
  const auto valor = [this](const char* chave, const char* nome, QWidget* pai) { return NovoValor(chave, nome, pai); };
  const auto digitos = [this](const char* chave, const char* nome, int tamanho, QWidget* pai) {
    return NovoTexto(chave, nome, tamanho, true, pai);
  };

  auto* linha = new QHBoxLayout;
  auto* gDissidio = new QGroupBox(Q(" Dissídio "), p);
  auto* ld = new QGridLayout(gDissidio);
  auto* dataDissidio = NovoCampo<TEditData>("dissidio-date", "edtDataDissidio", gDissidio);
  ld->addWidget(new QLabel(Q("Data:"), gDissidio), 0, 0);
  ld->addWidget(dataDissidio, 0, 1);
  ld->addWidget(new QLabel(Q("Valor VELK:"), gDissidio), 1, 0);
  ld->addWidget(valor("dissidio-value", "edtValorDissidio", gDissidio), 1, 1);
  linha->addWidget(gDissidio);
  auto* gRem = new QGroupBox(Q(" Remuneração "), p);
  auto* lr = new QGridLayout(gRem);
  lr->addWidget(new QLabel(Q("Mês Anterior\nà Rescisão:"), gRem), 0, 0);
  lr->addWidget(valor("rem-previous", "edtRemuneracaoAnterior", gRem), 0, 1);
  lr->addWidget(new QLabel(Q("Mês de\nRescisão:"), gRem), 1, 0);
  lr->addWidget(valor("rem-rescission", "edtRemuneracaoRescisao", gRem), 1, 1);
  lr->addWidget(new QLabel(Q("Aviso Prévio\nIndenizado:"), gRem), 2, 0);
  lr->addWidget(valor("rem-notice", "edtRemuneracaoAviso", gRem), 2, 1);
  linha->addWidget(gRem, 1);
  l->addLayout(linha);

  linha = new QHBoxLayout;
  auto* gPensao = new QGroupBox(Q(" Pensão Alimentícia "), p);
  auto* lp = new QGridLayout(gPensao);
  auto* pensao = NovoCampo<QComboBox>("alimony", "cbPensao", gPensao);
  // Indexes 0, 1 and 2 become "N", "P" and "V" in Campos; RegraPensao enables the value on 1 or 2.
  pensao->addItems({Q("Não existe"), Q("Percentual"), Q("Valor")});
  lp->addWidget(new QLabel(Q("Indicativo:"), gPensao), 0, 0);
  lp->addWidget(pensao, 0, 1);
  lblValorPensao_ = new QLabel(Q("Valor:"), gPensao);
  lp->addWidget(lblValorPensao_, 1, 0);
  lp->addWidget(valor("alimony-value", "edtValorPensao", gPensao), 1, 1);
  linha->addWidget(gPensao);
  auto* gSaldo = new QGroupBox(Q("Valor Base para Fins Rescisórios"), p);
  auto* ls = new QGridLayout(gSaldo);
  auto* torvi = valor("torvi-balance", "edtSaldoTorvi", gSaldo);
  // The TORVI balance is never typed: Tab skips it, and only the rules, the recalculation and the
  // "..." chooser write it.
  torvi->setReadOnly(true);
  torvi->setFocusPolicy(Qt::NoFocus);
  btnSaldo_ = new QToolButton(gSaldo);
  btnSaldo_->setObjectName(QStringLiteral("btnSaldoRescisorio"));
  btnSaldo_->setText(QStringLiteral("..."));
  btnSaldo_->setToolTip(Q("Selecionar conta(s) para compor saldo."));
  btnSaldo_->setFocusPolicy(Qt::StrongFocus);
  ls->addWidget(new QLabel(Q("Informado\npela TORVI:"), gSaldo), 0, 0);
  ls->addWidget(torvi, 0, 1);
  ls->addWidget(btnSaldo_, 0, 2);
  ls->addWidget(new QLabel(Q("Informado\npela Empresa:"), gSaldo), 1, 0);
  ls->addWidget(valor("employer-balance", "edtSaldoEmpresa", gSaldo), 1, 1);
  linha->addWidget(gSaldo, 1);
  l->addLayout(linha);

  linha = new QHBoxLayout;
  auto* gBanco = new QGroupBox(Q(" Dados Bancários "), p);
  auto* lb = new QGridLayout(gBanco);
  lb->addWidget(new QLabel(Q("Agência:"), gBanco), 0, 0);
  lb->addWidget(digitos("agency", "edtAgencia", 4, gBanco), 0, 1);
  lb->addWidget(new QLabel(Q("Banco:"), gBanco), 0, 2);
  lb->addWidget(digitos("bank", "edtBanco", 3, gBanco), 0, 3);
  lb->addWidget(new QLabel(Q("Conta Corrente:"), gBanco), 1, 0);
  lb->addWidget(digitos("account", "edtConta", 13, gBanco), 1, 1, 1, 3);
  linha->addWidget(gBanco, 1);
  auto* gTomador = new QGroupBox(Q(" Inscrição Tomador"), p);
  auto* lt = new QGridLayout(gTomador);
  auto* tipo = NovoCampo<QComboBox>("taker-type", "cbTipoTomador", gTomador);
  // Entry 0 is blank, so index 0 means no type; Campos stores the index itself, 1 for CNPJ and 2
  // for CEI.
  tipo->addItems({QStringLiteral("   "), Q("1 - CNPJ"), Q("2 - CEI")});
  auto* numero = NovoCampo<QLineEdit>("taker-inscription", "edtInscricaoTomador", gTomador);
  lt->addWidget(new QLabel(Q("Tipo:"), gTomador), 0, 0);
  lt->addWidget(tipo, 0, 1);
  lt->addWidget(new QLabel(Q("Número:"), gTomador), 1, 0);
  lt->addWidget(numero, 1, 1);
  linha->addWidget(gTomador, 1);
  l->addLayout(linha);
  l->addStretch(1);
  // Page 1's own order: the taker's inscription after the bank data.
  setTabOrder(Campo("account"), tipo);
  setTabOrder(tipo, numero);
  return p;
}

QWidget* TfrmFuncionarios::PaginaConsignado() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("tsConsignado"));
  auto* l = new QVBoxLayout(p);
  l->addWidget(Identificacao(p, lblEmpresa2_, lblTrabalhador2_));
  // Filled by CarregarListas and RecarregarConsignatarias; AoMudarData checks whether it is empty.
  cbConsignataria_ = Widget<QComboBox>("cbInstituicaoConsignataria", p);
  auto* contrato = Widget<QLineEdit>("edtNumeroContrato", p);
  contrato->setMaxLength(40);
  l->addLayout(Linhas(p, {{"Inst. Consignatária:", cbConsignataria_},
                          {"Número Contrato:", contrato},
                          {"Data Assinatura:", Widget<TEditData>("edtDataAssinatura", p)}}));
  // Nothing here fills the table; it starts with no rows.
  auto* grade = new QTableWidget(0, 3, p);
  grade->setObjectName(QStringLiteral("sgConsignado"));
  grade->setHorizontalHeaderLabels({Q("Inst. Consignatária"), Q("Número Contrato"), Q("Data Assinatura")});
  l->addWidget(grade, 1);
  return p;
}

QWidget* TfrmFuncionarios::PaginaVagas() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("tsVagas"));
  auto* l = new QVBoxLayout(p);
  l->addWidget(Identificacao(p, lblEmpresa3_, lblTrabalhador3_));
  // These fields are not in campos_, so Campos and MostrarCampos never touch them; RegrasDormentes
  // clears them.
  l->addLayout(Linhas(p, {{"Ofertar a vaga:", Widget<QComboBox>("cbOfertaVaga", p)},
                          {"CBO:", Widget<QComboBox>("cbCBOVaga", p)},
                          {"Vaga PCD:", Widget<QComboBox>("cbVagaPCD", p)},
                          {"Telefone:", Widget<QLineEdit>("edtTelefoneRecrutador", p)},
                          {"E-mail:", Widget<QLineEdit>("edtEmailRecrutador", p)}}));
  l->addStretch(1);
  return p;
}

QWidget* TfrmFuncionarios::Campo(const std::string& chave) const {
  const auto i = campos_.find(chave);
  // An unknown key gives nullptr, and Edicao, Lista and Data also give nullptr when the field is
  // of another kind.
  return i == campos_.end() ? nullptr : i->second;
}
QLineEdit* TfrmFuncionarios::Edicao(const std::string& chave) const {
  // A date field answers with its inner edit, so text reads and exit rules treat dates like plain
  // edits.
  if (auto* d = qobject_cast<TEditData*>(Campo(chave))) return d->Edicao();
  return qobject_cast<QLineEdit*>(Campo(chave));
}
QComboBox* TfrmFuncionarios::Lista(const std::string& chave) const { return qobject_cast<QComboBox*>(Campo(chave)); }
TEditData* TfrmFuncionarios::Data(const std::string& chave) const { return qobject_cast<TEditData*>(Campo(chave)); }

// ------------------------------------------------------------------- rules

void TfrmFuncionarios::Conectar() {
  // Exit rules run whenever the field loses the focus.
  for (const char* chave : {"pis", "admission", "taker-inscription", "movement-date"})
    Edicao(chave)->installEventFilter(this);
  // The filter goes on the inner edits of the date fields and on the lists themselves; eventFilter
  // compares against these same objects.
  for (const char* chave : {"category", "notice", "alimony", "withdrawal", "taker-type"})
    Lista(chave)->installEventFilter(this);

  // The name takes letters without accents: typed as its rule takes it.
  AjustarAoDigitar(Edicao("name"), TCamposTrabalhador::AjustarNome);

  // The PIS and the CPF move on at their 11th digit.
  for (const char* chave : {"pis", "cpf"}) {
    QLineEdit* e = Edicao(chave);
    connect(e, &QLineEdit::textEdited, this, [this, e] {
      // Eleven digits fill either field, so the focus moves on while the field still has it.
      if (e->hasFocus() && Digitos(e).size() == 11) AvancarFoco();
    });
  }
  connect(Lista("category"), qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    // mudou is true only for a change made while editing, so the option date and the balances are
    // recomputed then.
    if (!mostrando_ && !Navegando()) AoMudarCategoria(true);
  });
  connect(Lista("notice"), qOverload<int>(&QComboBox::activated), this, [this] { RegraAviso(true, false); });
  // The flag says the change came from choosing in the list; eventFilter clears it on any other
  // key. AoMudarMovimentacao moves the focus to the notice list only when it is set, and it is
  // reset after each change.
  connect(Lista("movement"), qOverload<int>(&QComboBox::activated), this, [this] { movimentacaoFechada_ = true; });
  connect(Lista("movement"), qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (mostrando_ || Navegando()) return;
    AoMudarMovimentacao(movimentacaoFechada_);
    movimentacaoFechada_ = false;
  });
  connect(Lista("alimony"), qOverload<int>(&QComboBox::activated), this, [this] { RegraPensao(true); });
  connect(Lista("taker-type"), qOverload<int>(&QComboBox::activated), this, [this] {
    tipoTomadorFechado_ = true;
    RegraTipoTomador(true);
  });
  connect(Lista("taker-type"), qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (!mostrando_) RegraTipoTomador(false);
  });
  connect(Edicao("taker-inscription"), &QLineEdit::textEdited, this, [this] {
    QLineEdit* e = Edicao("taker-inscription");
    // A CNPJ is full at 14 digits and a CEI at 12, following the mask RegraTipoTomador last
    // applied.
    const size_t cheio = tipoMascaraTomador_ == 1 ? 14 : 12;
    if (e->hasFocus() && Digitos(e).size() >= cheio) AvancarFoco();
  });
  // Closing the withdrawal list on 01 or 02 goes to the telephone; on another
  // code the first page stays with the focus where it is.
  connect(Lista("withdrawal"), qOverload<int>(&QComboBox::activated), this, [this](int) {
    paginas_->setCurrentIndex(Cadastrais);
    const QString codigo = CodigoItem(Lista("withdrawal")->currentText());
    // The codes are compared as text, so only "01" and "02" exactly send the focus to the area
    // code.
    if (codigo == QStringLiteral("01") || codigo == QStringLiteral("02")) Focar(Edicao("ddd"));
    RegrasDormentes();
  });
  for (const char* chave : {"birth", "admission", "option", "movement-date", "notice-date", "dissidio-date"})
    connect(Data(chave), &TEditData::DataAlterada, this, [this] { AoMudarData(); });
  // The alimony value takes nothing above the limit of its kind.
  connect(Edicao("alimony-value"), &QLineEdit::textEdited, this, [this](const QString& texto) {
    // The limit is 10000 for a percentage and 999999999999999 for an amount (set by RegraPensao).
    // Typing past it puts back the last accepted text.
    if (C::Valor(texto.toStdString()) > limitePensao_)
      Edicao("alimony-value")->setText(pensaoAceita_);
    else
      pensaoAceita_ = texto;
  });
  connect(Edicao("dissidio-value"), &QLineEdit::textEdited, this, [this] {
    RegraSaldoBase();
    RecalcularSaldo();
  });
  connect(btnSaldo_, &QToolButton::clicked, this, [this] { EscolherSaldo(); });
  connect(btnOcorrencia_, &QPushButton::clicked, this, [this] {
    if (AoOcorrenciaSaldo) AoOcorrenciaSaldo();
  });
  // Runs last, once every field exists, so each one gets its advance.
  AtivarAvancoAutomatico();
}

bool TfrmFuncionarios::eventFilter(QObject* objeto, QEvent* evento) {
  // While browsing or self-filling, no rule runs; only the base filter's Tab absorption stays.
  if (Navegando() || mostrando_) return TFramePadrao::eventFilter(objeto, evento);
  if (evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool tab = tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & Qt::ShiftModifier);
    // Tab out of the withdrawal code: the telephone's area code on the first page.
    if (tab && objeto == Lista("withdrawal")) {
      paginas_->setCurrentIndex(Cadastrais);
      Focar(Edicao("ddd"));
      // Returning true eats the Tab, so the normal focus move does not override the jump.
      return true;
    }
    // Leaving the notice list with Tab lets RegraAviso move the focus to its follow-up field.
    if (tab && objeto == Lista("notice")) RegraAviso(false, true);
    // Any key other than Enter on these lists means a later change did not come from closing the
    // list with a choice.
    if (objeto == Lista("movement") && tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
      movimentacaoFechada_ = false;
    if (objeto == Lista("taker-type") && tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
      tipoTomadorFechado_ = false;
  } else if (evento->type() == QEvent::FocusOut) {
    // The widget taking the focus is already the application's focus widget.
    QWidget* destino = QApplication::focusWidget();
    // Leaving the PIS for Cancelar or for the tab bar skips the copy lookup, so cancelling or
    // switching page does not start it.
    if (objeto == Edicao("pis") && destino != BotaoCancelar() && destino != paginas_->tabBar())
      SairPis();
    else if (objeto == Lista("category"))
      AoMudarCategoria(false);
    else if (objeto == Edicao("admission"))
      AoSairAdmissao(destino);
    else if (objeto == Edicao("movement-date"))
      RegraMesmoMes();
    else if (objeto == Lista("notice"))
      RegraAviso(false, false);
    else if (objeto == Lista("alimony"))
      RegraPensao(false);
    else if (objeto == Edicao("taker-inscription"))
      AoSairTomador();
  }
  return TFramePadrao::eventFilter(objeto, evento);
}

int TfrmFuncionarios::CategoriaAtual() const {
  const QComboBox* c = Lista("category");
  // The category number is read from the entry's first two characters: "05 - X" gives 5, and no
  // choice gives -1.
  return c->currentIndex() < 0 ? -1 : c->currentText().left(2).trimmed().toInt();
}

void TfrmFuncionarios::Escolher(QComboBox* lista, int indice) { lista->setCurrentIndex(indice); }

void TfrmFuncionarios::Focar(QWidget* campo) {
  if (!campo) return;
  // The focus is set now and again from the event loop, for a window a running command has
  // disabled.
  campo->setFocus(Qt::OtherFocusReason);
  // A window disabled while a command runs takes the focus once enabled again.
  QTimer::singleShot(0, campo, [campo] { campo->setFocus(Qt::OtherFocusReason); });
}

void TfrmFuncionarios::SairPis() {
  // The copy runs only when inserting and only when a handler is set.
  if (Modo() != ModoEdicao::Inserindo || !AoSairPis) return;
  TCamposTrabalhador c = Campos();
  const TFluxoTrabalhador::CopiaPis r = AoSairPis(c);
  // Without a worker nothing changes; copiado_ records whether the data came over, and only then
  // are the fields filled.
  if (r == TFluxoTrabalhador::CopiaPis::SemTrabalhador) return;
  copiado_ = r == TFluxoTrabalhador::CopiaPis::Copiada;
  if (!copiado_) return;
  // mostrando_ stops the list changes below from running the category and movement rules.
  mostrando_ = true;
  Edicao("name")->setText(Q(c.nome));
  Edicao("pis")->setText(Q(c.pis));
  Escolher(Lista("education"), IndicePorCodigo(Lista("education"), c.grauInstrucao, true));
  Edicao("ctps")->setText(Q(c.ctps));
  Edicao("serie")->setText(Q(c.serie));
  // The sex code "1" is index 0.
  Escolher(Lista("sex"), c.sexo.empty() ? -1 : std::atoi(c.sexo.c_str()) - 1);
  Edicao("birth")->setText(Q(c.nascimento));
  Edicao("cpf")->setText(Q(c.cpf));
  Edicao("ddd")->setText(Q(c.ddd));
  Edicao("phone")->setText(Q(c.telefone));
  // The link-specific lists start empty for the copied worker.
  Escolher(Lista("category"), -1);
  Escolher(Lista("notice"), -1);
  Escolher(Lista("withdrawal"), -1);
  mostrando_ = false;
  Edicao("ctps")->setEnabled(true);
  Edicao("serie")->setEnabled(true);
  // The copied CTPS and série are remembered, so category 5 can clear them and another category
  // can bring them back.
  ctpsLembrada_ = Edicao("ctps")->text();
  serieLembrada_ = Edicao("serie")->text();
}

void TfrmFuncionarios::AoMudarCategoria(bool mudou) {
  const int categoria = CategoriaAtual();
  QComboBox* cbo = Lista("cbo");
  QComboBox* mov = Lista("movement");
  QLineEdit* ctps = Edicao("ctps");
  QLineEdit* serie = Edicao("serie");
  // 1. Category 6 takes the CBO "005121", locked.
  if (categoria == 6) {
    // The entry is added when the list lacks it, and it is looked up again after sorting because
    // the sort moves it.
    int i = cbo->findText(QStringLiteral("005121"));
    if (i < 0) {
      cbo->addItem(QStringLiteral("005121"));
      cbo->model()->sort(0);
      i = cbo->findText(QStringLiteral("005121"));
    }
    cbo->setCurrentIndex(i);
    cbo->setEnabled(false);
  } else {
    cbo->setEnabled(true);
    mov->setEnabled(true);
    if (categoria < 0) cbo->setCurrentIndex(-1);
    // Without a category both CBO and movement are cleared; with a category other than 6, a
    // movement of code I4 is cleared.
    if (categoria < 0 || CodigoItem(mov->currentText()) == QStringLiteral("I4")) mov->setCurrentIndex(-1);
  }
  // 2. CTPS and série.
  if (categoria < 0) {
    ctps->setEnabled(true);
    serie->setEnabled(true);
  } else if (copiado_) {
    if (categoria == 5) {
      if (ctpsLembrada_.isEmpty() && serieLembrada_.isEmpty()) {
        ctpsLembrada_ = ctps->text();
        serieLembrada_ = serie->text();
      }
      ctps->clear();
      serie->clear();
      ctps->setEnabled(false);
      serie->setEnabled(false);
    } else {
      ctps->setEnabled(true);
      serie->setEnabled(true);
      ctps->setText(ctpsLembrada_);
      serie->setText(serieLembrada_);
    }
  } else if (categoria == 5) {
    ctps->clear();
    serie->clear();
    ctps->setEnabled(false);
    serie->setEnabled(false);
    Lista("notice")->setCurrentIndex(2);
  } else {
    ctps->setEnabled(true);
    serie->setEnabled(true);
  }
  // 3-5.
  RegraAviso(false, false);
  RegraSaldoBase();
  // Category 5 locks the dissidio date and value and frees the movement date.
  if (categoria == 5) {
    Data("dissidio-date")->setEnabled(false);
    Edicao("dissidio-value")->setEnabled(false);
    Data("movement-date")->setEnabled(true);
  } else {
    Data("dissidio-date")->setEnabled(true);
    Edicao("dissidio-value")->setEnabled(true);
  }
  RegraMesmoMes();
  // 6. The option date follows the admission for these categories.
  if (mudou) {
    // For categories 1, 3, 4 and 7 the option date follows the admission and stays locked; while
    // Alterando it is locked for every category.
    const bool segueAdmissao = categoria == 1 || categoria == 3 || categoria == 4 || categoria == 7;
    Data("option")->setEnabled(!segueAdmissao && Modo() != ModoEdicao::Alterando);
    RegraSaldoBase();
    RecalcularSaldo();
    RegrasDormentes();
  }
}

void TfrmFuncionarios::AoSairAdmissao(QWidget* destino) {
  const int categoria = CategoriaAtual();
  TEditData* admissao = Data("admission");
  TEditData* opcao = Data("option");
  // Leaving for a button or with Shift held keeps the focus where the user sent it.
  const bool irParaBotao = qobject_cast<QAbstractButton*>(destino) != nullptr;
  const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  const TDataHora d = admissao->Data();
  // The option date copies the admission only for those categories and only when the date has all
  // 10 characters, is set, and is not before the code's fixed cutoff date.
  if ((categoria == 1 || categoria == 3 || categoria == 4 || categoria == 7) &&
      admissao->Edicao()->text().size() == 10 && d > DataNula && d >= datas::CodificarData(1988, 10, 5)) {
    opcao->DefinirData(d);
    opcao->setEnabled(false);
    // Run from the focus change itself: the move waits for it to end.
    if (!shift && !irParaBotao) QTimer::singleShot(0, this, [this] { Focar(Edicao("movement-date")); });
  } else if (Modo() != ModoEdicao::Alterando) {
    // Outside Alterando the option date is freed and takes the focus, again after the focus change
    // ends.
    opcao->setEnabled(true);
    if (!shift && !irParaBotao) QTimer::singleShot(0, opcao, [opcao] { Focar(opcao->Edicao()); });
  }
}

void TfrmFuncionarios::RegraAviso(bool listaFechada, bool saindoComTab) {
  QComboBox* aviso = Lista("notice");
  TEditData* dataAviso = Data("notice-date");
  QLineEdit* remAviso = Edicao("rem-notice");
  aviso->setEnabled(true);
  // The focus moves only when the list was closed with a choice or left with Tab, and only to an
  // enabled field.
  const auto pode = [&](QWidget* w) { return (listaFechada || saindoComTab) && w->isEnabled(); };
  QWidget* destino = nullptr;
  // Index 1 opens the notice remuneration, clears and locks the date, and targets the hours.
  // Indexes 0 and 2 open the date, zero and lock the remuneration, and under category 5 force
  // index 2 and lock the list. No choice opens the remuneration.
  switch (aviso->currentIndex()) {
    case 1:  // Indenizado
      remAviso->setEnabled(true);
      dataAviso->Limpar();
      dataAviso->setEnabled(false);
      destino = Edicao("hours");
      break;
    case 0:
    case 2:
      dataAviso->setEnabled(true);
      if (CategoriaAtual() == 5) {
        aviso->setCurrentIndex(2);
        aviso->setEnabled(false);
      }
      destino = dataAviso->Edicao();
      remAviso->setText(Q(C::TextoValor(0)));
      remAviso->setEnabled(false);
      break;
    default:
      remAviso->setEnabled(true);
  }
  if (destino && pode(destino)) Focar(destino);
}

void TfrmFuncionarios::RegraMesmoMes() {
  const TDataHora a = Data("admission")->Data(), m = Data("movement-date")->Data();
  QLineEdit* anterior = Edicao("rem-previous");
  // Only when both dates are set and fall in the same month of the same year is the previous
  // month's pay zeroed and locked; otherwise it is only enabled.
  if (a > DataNula && m > DataNula) {
    const TDataCivil x = datas::DecodificarData(a), y = datas::DecodificarData(m);
    if (x.ano == y.ano && x.mes == y.mes) {
      anterior->setText(Q(C::TextoValor(0)));
      anterior->setEnabled(false);
      return;
    }
  }
  anterior->setEnabled(true);
}

void TfrmFuncionarios::AoMudarMovimentacao(bool listaFechada) {
  if (listaFechada) Focar(Lista("notice"));
  RegraSaldoBase();
  RecalcularSaldo();
}

void TfrmFuncionarios::RegraPensao(bool moverFoco) {
  QComboBox* pensao = Lista("alimony");
  QLineEdit* valor = Edicao("alimony-value");
  const int i = pensao->currentIndex();
  if (i <= 0) {
    valor->setEnabled(false);
    valor->setText(Q(C::TextoValor(0)));
  } else {
    valor->setEnabled(true);
    // Percentual caps the value at 10000 through the textEdited check; Valor at 999999999999999.
    limitePensao_ = i == 1 ? 10000.0 : 999999999999999.0;
    if (i == 1) {
      lblValorPensao_->setText(Q("Percentual:"));
      // Switching to Percentual zeroes a value above 100.
      if (C::Valor(valor->text().toStdString()) > 100) valor->setText(Q(C::TextoValor(0)));
    } else {
      lblValorPensao_->setText(Q("Valor:"));
    }
  }
  // The text now shown becomes the baseline that the textEdited check restores.
  pensaoAceita_ = valor->text();
  const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  if (!moverFoco || shift) return;
  // A chosen kind sends the focus to the value; "Não existe" sends it to the balance button when
  // that is enabled.
  if (i >= 1)
    Focar(valor);
  else if (i == 0 && btnSaldo_->isEnabled())
    Focar(btnSaldo_);
}

void TfrmFuncionarios::RegraTipoTomador(bool listaFechada) {
  QComboBox* tipo = Lista("taker-type");
  QLineEdit* numero = Edicao("taker-inscription");
  // Index 1 takes the CNPJ mask; index 2, the blank entry and no choice take the CEI mask.
  const int t = tipo->currentIndex() == 1 ? 1 : 2;  // the CEI mask also for no choice
  if (t != tipoMascaraTomador_) {
    tipoMascaraTomador_ = t;
    // The mask changes only when the type does, and the field is cleared both before and after, so
    // digits keyed under the other mask are dropped.
    numero->clear();
    numero->setInputMask(QString::fromLatin1(t == 1 ? MascaraCnpj : MascaraCei));
    numero->clear();
  }
  const bool escolhido = tipo->currentIndex() >= 1;
  // The number takes input only with a type chosen and while editing.
  numero->setEnabled(escolhido && !Navegando());
  if (!escolhido) {
    if (listaFechada) Focar(Edicao("bank"));
  } else if (listaFechada) {
    Focar(numero);
  }
}

void TfrmFuncionarios::AoSairTomador() {
  QLineEdit* numero = Edicao("taker-inscription");
  const std::string d = Digitos(numero);
  // An empty or all-zero number is left as it is; any other is rewritten by CompletarZeros to 14
  // digits for a CNPJ or 12 for a CEI.
  if (d.empty() || TFormatacao::TextoParaInt64(d) == 0) return;
  numero->setText(Q(TFormatacao::CompletarZeros(d, tipoMascaraTomador_ == 1 ? 14 : 12)));
}

void TfrmFuncionarios::RegraSaldoBase() {
  // The flow decides from the fields, the mode and the stored balance. It gives the TORVI text, an
  // employer text that is written only when present, and which controls are enabled.
  const TFluxoTrabalhador::TSaldoBase b = TFluxoTrabalhador::RegraSaldoBase(Campos(), Modo(), saldoArmazenado_);
  Edicao("torvi-balance")->setText(Q(b.saldoTorvi));
  if (b.saldoEmpresa) Edicao("employer-balance")->setText(Q(*b.saldoEmpresa));
  btnSaldo_->setEnabled(b.escolhaHabilitada);
  Edicao("employer-balance")->setEnabled(b.empresaHabilitada);
}

void TfrmFuncionarios::RecalcularSaldo() {
  if (!AoRecalcularSaldo) return;
  TCamposTrabalhador c = Campos();
  const std::string antes = c.saldoTorvi;
  AoRecalcularSaldo(c);
  // The TORVI field is rewritten only when the callback changed the value.
  if (c.saldoTorvi != antes) Edicao("torvi-balance")->setText(Q(c.saldoTorvi));
}

void TfrmFuncionarios::RegrasDormentes() {
  // Every call puts the dormant parts back: the indicator on "Não", locked and hidden, and both
  // dormant pages cleared, disabled and hidden.
  cbConsignado_->setCurrentIndex(1);  // "Não"
  cbConsignado_->setEnabled(false);
  cbConsignado_->hide();
  lblConsignado_->hide();
  cbVaga_->hide();
  lblVaga_->hide();
  for (int p : {Consignado, Vagas}) {
    QWidget* pagina = paginas_->widget(p);
    for (QLineEdit* e : pagina->findChildren<QLineEdit*>())
      if (!qobject_cast<QComboBox*>(e->parentWidget())) e->clear();
    for (QComboBox* c : pagina->findChildren<QComboBox*>()) c->setCurrentIndex(-1);
    pagina->setEnabled(false);
    paginas_->setTabVisible(p, false);
  }
}

void TfrmFuncionarios::AoMudarData() {
  // Date changes made while editing rerun the balance rules. With the lists loaded and an empty
  // institution list, each such change reports it through AoAvisar.
  if (mostrando_ || Navegando()) return;
  RegraSaldoBase();
  RecalcularSaldo();
  RegrasDormentes();
  // The loans section needs the institutions: an empty list is reported.
  if (BotaoSalvar()->isEnabled() && cbConsignataria_->count() == 0 && listasCarregadas_ && AoAvisar) AoAvisar("0508");
}

void TfrmFuncionarios::EscolherSaldo() {
  // Without a chooser the button does nothing.
  if (!AoEscolherSaldo) return;
  // Closing the dialog without a choice leaves the balance as it was.
  if (const auto saldo = AoEscolherSaldo()) Edicao("torvi-balance")->setText(Q(C::TextoValor(*saldo)));
}

// ------------------------------------------------------------- lists, data

void TfrmFuncionarios::CarregarListas(TIbxUtils& sessao) {
  // mostrando_ keeps the category rule quiet while PreencherLista resets each list to no choice.
  TCursorEspera espera;
  mostrando_ = true;
  PreencherLista(Lista("category"), TListasCadastro::Categorias(sessao));
  PreencherLista(Lista("education"), TListasCadastro::GrausInstrucao(sessao));
  PreencherLista(Lista("cbo"), TListasCadastro::Cbos(sessao));
  PreencherLista(Lista("movement"), TListasCadastro::Movimentacoes(sessao));
  PreencherLista(Lista("withdrawal"), TListasCadastro::Saques(sessao));
  PreencherLista(cbConsignataria_, TListasCadastro::Consignatarias(sessao));
  mostrando_ = false;
  listasCarregadas_ = true;
}

bool TfrmFuncionarios::RecarregarConsignatarias(TIbxUtils& sessao) {
  // The query runs before PreencherLista, so when it throws, the old entries stay and false is
  // returned.
  try {
    PreencherLista(cbConsignataria_, TListasCadastro::Consignatarias(sessao));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TfrmFuncionarios::DefinirEmpresa(int tipo, int64_t inscricao, const std::string& nome) {
  tipoEmpresa_ = tipo;
  inscricaoEmpresa_ = inscricao;
  // A CNPJ formatted, a CEI as its digits.
  const std::string numero = tipo == 1 ? TFormatacao::FormatarInscricao(tipo, inscricao) : std::to_string(inscricao);
  lblEmpresa_->setText(Q(numero + " - " + nome));
}

void TfrmFuncionarios::DefinirVinculo(const TCamposTrabalhador& campos,
                                      const TFluxoTrabalhador::TSaldoArmazenado& saldo) {
  // Kept for MostrarDados, which shows it outside insertion.
  carregado_ = campos;
  saldoArmazenado_ = saldo;
}

TCamposTrabalhador TfrmFuncionarios::Campos() const {
  TCamposTrabalhador c;
  const auto codigo = [this](const char* chave) {
    const QComboBox* l = Lista(chave);
    // The code part of the chosen entry; no choice gives "".
    return l->currentIndex() < 0 ? std::string() : CodigoItem(l->currentText()).toStdString();
  };
  const auto posicao = [this](const char* chave) {
    const int i = Lista(chave)->currentIndex();
    // The 1-based position as text: sex index 1 gives "2".
    return i < 0 ? std::string() : std::to_string(i + 1);
  };
  const auto texto = [this](const char* chave) { return Edicao(chave)->text().toStdString(); };
  c.pis = Digitos(Edicao("pis"));
  c.categoria = codigo("category");
  c.nome = texto("name");
  c.sexo = posicao("sex");
  c.grauInstrucao = codigo("education");
  c.cpf = Digitos(Edicao("cpf"));
  // The CBO is kept as the whole entry text, and MostrarCampos finds it back with findText.
  c.cbo = Lista("cbo")->currentIndex() < 0 ? std::string() : Lista("cbo")->currentText().toStdString();
  c.ctps = texto("ctps");
  c.serie = texto("serie");
  c.nascimento = texto("birth");
  c.admissao = texto("admission");
  c.opcao = texto("option");
  c.movimentacao = codigo("movement");
  c.dataMovimentacao = texto("movement-date");
  c.aviso = posicao("notice");
  c.dataAviso = texto("notice-date");
  c.horas = texto("hours");
  c.saque = codigo("withdrawal");
  c.ddd = texto("ddd");
  c.telefone = texto("phone");
  c.dataDissidio = texto("dissidio-date");
  c.valorDissidio = texto("dissidio-value");
  c.remuneracaoAnterior = texto("rem-previous");
  c.remuneracaoRescisao = texto("rem-rescission");
  c.remuneracaoAviso = texto("rem-notice");
  static const char* const pensoes[] = {"N", "P", "V"};
  const int p = Lista("alimony")->currentIndex();
  c.pensao = p < 0 ? std::string() : pensoes[p];
  c.valorPensao = texto("alimony-value");
  c.saldoTorvi = texto("torvi-balance");
  c.saldoEmpresa = texto("employer-balance");
  c.agencia = texto("agency");
  c.banco = texto("bank");
  c.conta = texto("account");
  // No choice (-1) is stored as "0", like the blank entry.
  c.tipoTomador = std::to_string(std::max(0, Lista("taker-type")->currentIndex()));
  c.inscricaoTomador = Digitos(Edicao("taker-inscription"));
  return c;
}

void TfrmFuncionarios::MostrarCampos(const TCamposTrabalhador& c) {
  // The previous mostrando_ is restored at the end, so a call from inside another fill keeps the
  // outer state.
  const bool antes = mostrando_;
  mostrando_ = true;
  const auto texto = [this](const char* chave, const std::string& valor) { Edicao(chave)->setText(Q(valor)); };
  const auto posicao = [this](const char* chave, const std::string& valor) {
    Escolher(Lista(chave), valor.empty() ? -1 : std::atoi(valor.c_str()) - 1);
  };
  texto("pis", c.pis);
  Escolher(Lista("category"), IndicePorCodigo(Lista("category"), c.categoria, true));
  texto("name", c.nome);
  posicao("sex", c.sexo);
  Escolher(Lista("education"), IndicePorCodigo(Lista("education"), c.grauInstrucao, true));
  texto("cpf", c.cpf);
  Escolher(Lista("cbo"), c.cbo.empty() ? -1 : Lista("cbo")->findText(Q(c.cbo)));
  texto("ctps", c.ctps);
  texto("serie", c.serie);
  texto("birth", c.nascimento);
  texto("admission", c.admissao);
  texto("option", c.opcao);
  // Movement and withdrawal codes are matched as text, unlike the numeric category and education
  // codes.
  Escolher(Lista("movement"), IndicePorCodigo(Lista("movement"), c.movimentacao, false));
  texto("movement-date", c.dataMovimentacao);
  posicao("notice", c.aviso);
  texto("notice-date", c.dataAviso);
  texto("hours", c.horas);
  Escolher(Lista("withdrawal"), IndicePorCodigo(Lista("withdrawal"), c.saque, false));
  texto("ddd", c.ddd);
  texto("phone", c.telefone);
  texto("dissidio-date", c.dataDissidio);
  texto("dissidio-value", c.valorDissidio);
  texto("rem-previous", c.remuneracaoAnterior);
  texto("rem-rescission", c.remuneracaoRescisao);
  texto("rem-notice", c.remuneracaoAviso);
  const std::string pensao = tuvo::texto::Maiusculas(c.pensao);
  Escolher(Lista("alimony"), pensao == "N" ? 0 : pensao == "P" ? 1 : pensao == "V" ? 2 : -1);
  // RegraPensao runs before the value is written, since it may zero the value; it also sets the
  // label and the limit.
  RegraPensao(false);
  texto("alimony-value", c.valorPensao);
  pensaoAceita_ = Edicao("alimony-value")->text();
  texto("torvi-balance", c.saldoTorvi);
  texto("employer-balance", c.saldoEmpresa);
  texto("agency", c.agencia);
  texto("bank", c.banco);
  texto("account", c.conta);
  // The type is clamped to 0..2, and a non-numeric text gives 0, the blank entry.
  Escolher(Lista("taker-type"), std::clamp(std::atoi(c.tipoTomador.c_str()), 0, 2));
  // The mask must match the type before the number is written, or the digits would go under the
  // old mask.
  RegraTipoTomador(false);
  texto("taker-inscription", c.inscricaoTomador);
  // The shown CTPS and série become the values that category changes restore.
  ctpsLembrada_ = Edicao("ctps")->text();
  serieLembrada_ = Edicao("serie")->text();
  mostrando_ = antes;
}

void TfrmFuncionarios::FocarCampo(const std::string& chave, int pagina) {
  paginas_->setCurrentIndex(pagina);
  QWidget* w = Campo(chave);
  if (!w) return;
  // The alimony value takes the focus enabled (its rules point at it).
  if (chave == "alimony-value") w->setEnabled(true);
  // A date field takes the focus in its inner edit; a disabled field is not focused.
  if (w->isEnabled()) Focar(qobject_cast<TEditData*>(w) ? Data(chave)->Edicao() : w);
}

void TfrmFuncionarios::HabilitarPaginas(bool habilitar) {
  // Only the two live pages change; the dormant ones stay disabled.
  for (int p : {Cadastrais, Financeiros}) paginas_->widget(p)->setEnabled(habilitar);
}

void TfrmFuncionarios::RegraChave() {
  const bool livre = Modo() != ModoEdicao::Alterando;
  // While Alterando the key fields (PIS, category, admission, option) are locked; otherwise they
  // are free.
  for (const char* chave : {"pis", "category", "admission", "option"}) Campo(chave)->setEnabled(livre);
}

void TfrmFuncionarios::AtualizarIdentificacao() {
  const QString empresa = lblEmpresa_->text().trimmed();
  for (QLabel* l : {lblEmpresa1_, lblEmpresa2_, lblEmpresa3_}) l->setText(empresa);
  const std::string pis = Digitos(Edicao("pis"));
  // Without a PIS the worker label is empty; otherwise it reads "formatted PIS - name".
  const QString trabalhador =
      pis.empty() ? QString()
                  : Q(TFormatacao::FormatarPIS(pis)) + QStringLiteral(" - ") + Edicao("name")->text().trimmed();
  for (QLabel* l : {lblTrabalhador1_, lblTrabalhador2_, lblTrabalhador3_}) l->setText(trabalhador);
}

void TfrmFuncionarios::MostrarDados() {
  RegraChave();
  for (QLabel* l : {lblTrabalhador1_, lblTrabalhador2_, lblTrabalhador3_}) l->clear();
  ctpsLembrada_.clear();
  serieLembrada_.clear();
  Edicao("ddd")->setEnabled(true);
  Edicao("phone")->setEnabled(true);
  // A stored record is shown as not copied. An insertion starts on the first page with the focus
  // on the PIS.
  if (Modo() != ModoEdicao::Inserindo) {
    // A stored worker was not copied from the PIS; its balance sits where its
    // stored origin puts it (the flow's record).
    copiado_ = false;
    MostrarCampos(carregado_);
  } else {
    paginas_->setCurrentIndex(Cadastrais);
    Focar(Edicao("pis"));
  }
  AtualizarIdentificacao();
  const bool antes = mostrando_;
  // The balance rule runs as a self-fill, so nothing it sets counts as a user change or triggers
  // other rules.
  mostrando_ = true;
  RegraSaldoBase();
  mostrando_ = antes;
  RegraMesmoMes();
  RegrasDormentes();
}

// ---------------------------------------------------------------- commands

void TfrmFuncionarios::NovoTrabalhador() {
  // The mode is set before Alterar, so the base part keeps Inserindo and clears the fields.
  DefinirModo(ModoEdicao::Inserindo);
  HabilitarPaginas(true);
  LimparCampos();
  copiado_ = false;
  saldoArmazenado_ = {};
  carregado_ = {};
  Alterar();
  show();
  MostrarDados();
}

void TfrmFuncionarios::Alterar() {
  TCursorEspera espera;
  TFramePadrao::Alterar();
  // Ocorrência Saldo is enabled only while altering a stored worker.
  btnOcorrencia_->setEnabled(Modo() == ModoEdicao::Alterando);
  HabilitarPaginas(true);
  RegraTipoTomador(false);
  RegraChave();
  RegrasDormentes();
  // The alimony value is enabled only for Percentual or Valor.
  Edicao("alimony-value")->setEnabled(Lista("alimony")->currentIndex() > 0);
  if (Modo() == ModoEdicao::Alterando) {
    // The fields' own enabling rules over the record shown.
    const bool antes = mostrando_;
    mostrando_ = true;
    RegraAviso(false, false);
    RegraSaldoBase();
    mostrando_ = antes;
    RegraMesmoMes();
  }
  // An insertion, or a session that starts on the first page, focuses the first page (PIS for
  // insertion, name otherwise); from another page the focus goes to the taker's type.
  if (paginas_->currentIndex() == Cadastrais || Modo() == ModoEdicao::Inserindo)
    Focar(Edicao(Modo() == ModoEdicao::Inserindo ? "pis" : "name"));
  else
    Focar(Lista("taker-type"));
}

void TfrmFuncionarios::Salvar() {
  TCursorEspera espera;
  // Pending exit rules run before the fields are read.
  BotaoSalvar()->setFocus(Qt::OtherFocusReason);
  const TCamposTrabalhador c = Campos();
  // When altering with the chooser enabled, a failed balance check opens the financial page and
  // the chooser, and the form stays in edit mode.
  if (Modo() == ModoEdicao::Alterando && btnSaldo_->isEnabled() && AoConferirSaldo && !AoConferirSaldo(c)) {
    paginas_->setCurrentIndex(Financeiros);
    EscolherSaldo();
    return;
  }
  if (AoSalvar) {
    const TResultadoFormulario r = AoSalvar(c, Modo());
    if (!r.Feito()) {
      // A refused save keeps the edit mode and moves to the field and page the result names.
      if (!r.campo.empty()) FocarCampo(r.campo, r.pagina);
      return;
    }
  }
  TFramePadrao::Salvar();
  HabilitarPaginas(false);
  RegraChave();
  AtualizarIdentificacao();
}

void TfrmFuncionarios::Cancelar() {
  // The pages are disabled before the base part reloads the selected record through the
  // navigation.
  HabilitarPaginas(false);
  TFramePadrao::Cancelar();
}

void TfrmFuncionarios::Excluir() {
  TCursorEspera espera;
  // The deletion goes entirely to the callback, under the wait cursor.
  if (AoExcluir) AoExcluir();
}

}  // namespace tuvo::gui
