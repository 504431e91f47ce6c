/*
 * Builds and drives a dialog that lists the files generated for the bank, the employers each file
 * carried and the workers of each employer. Each list is read through consulta_ under a wait
 * cursor and cached: arquivos_ for the file grid, empresas_ under arquivoCarregado_, and the
 * worker grid under empresaCarregada_. Switching tabs therefore reloads only when the marked file
 * or the current employer changed. File and employer rows carry their index into the cached vector
 * as row data, so sorting a grid never breaks the lookup back to the record. Tab changes made by
 * code are wrapped in trocandoAba_ so the currentChanged handlers, which themselves load and
 * switch tabs, do not run again, and AtualizarBotoes follows every state change.
 */
#include "ArquivosEnviadosTv.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AberturaRelatorios.h"
#include "CursorEspera.h"
#include "Desenhos.h"
#include "GradeMarcacao.h"
#include "OrdemConsulta.h"
#include "SelecaoArqEnvio.h"
#include "TeclasConsulta.h"
#include "TextoQt.h"
#include "base/Datas.h"
#include "base/Formatacao.h"
#include "flows/MensagensCatalogo.h"
#include "reports/Emissao.h"
#include "reports/RelArquivosEnviados.h"

namespace tuvo::gui {

namespace {

using U = TFormatacao;

// Data column order of each file row's texts. The columns after ArqNome are hidden, but their
// texts are still read: the sort key by ArqGeracao, the identifier by MarcarArquivo, and the
// protocol by Localizar.
enum ColunaArquivo {
  ArqSituacao = 0,
  ArqTipo,
  ArqDescricao,
  ArqGeracao,
  ArqNome,
  ArqChaveGeracao,
  ArqValido,
  ArqProtocolo,
  ArqIdentificador,
  ArqAtendido
};
// EmpTipo comes last, so it also counts the six visible employer columns that kLargurasEmpresas
// sizes.
enum ColunaEmpresa { EmpInscricao = 0, EmpRazao, EmpData, EmpValor, EmpCodigo, EmpRecolhimento, EmpTipo };
enum ColunaTrabalhador { TrabPis = 0, TrabNome, TrabAdmissao, TrabValor };

// Day-first date text for the employer and worker grids, using FormatarDataOuVazio.
QString Data(TDataHora d) { return Q(TFormatacao::FormatarDataOuVazio("dd/mm/yyyy", true, d)); }

// Amounts sort as numbers rather than as text and sit right-aligned in their cells.
TColunaGrade ColunaValor(const char* titulo, int largura) {
  TColunaGrade c(titulo, largura, TipoOrdenacaoGrade::Numero);
  c.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}

// Columns given a zero width and the trailing true flag are the hidden ones.
std::vector<TColunaGrade> ColunasArquivos() {
  std::vector<TColunaGrade> c = {TColunaGrade("", 22),
                                 TColunaGrade("Tipo", 0, TipoOrdenacaoGrade::Numero, true),
                                 TColunaGrade("Arquivo", 274),
                                 TColunaGrade("Data de Geração", 112),
                                 TColunaGrade("Nome do Arquivo", 267),
                                 TColunaGrade("", 0, TipoOrdenacaoGrade::Texto, true),
                                 TColunaGrade("", 0, TipoOrdenacaoGrade::Texto, true),
                                 TColunaGrade("", 0, TipoOrdenacaoGrade::Texto, true),
                                 TColunaGrade("", 0, TipoOrdenacaoGrade::Texto, true),
                                 TColunaGrade("", 0, TipoOrdenacaoGrade::Texto, true)};
  // Sorting on the shown day-first date would compare text and put the 1st of every month before
  // the 2nd of any month. The hidden year-first copy with milliseconds is used as the key instead.
  c[ArqGeracao].chaves = {ArqChaveGeracao};
  // The bank's answer: "S" accepted, "N" rejected, empty while unanswered.
  c[ArqSituacao].icones = {{"S", TDesenhos::IconeSituacao(TDesenhos::Situacao::Acatado), "Atendido"},
                           {"N", TDesenhos::IconeSituacao(TDesenhos::Situacao::Rejeitado), "Rejeitado"}};
  c[ArqNome].dicaTexto = true;
  return c;
}

// The employer columns' widths of each kind, from "Inscrição" to "Data
// Recolhimento"; 0 hides a column the kind never fills. A resend request
// carries the guide's typed line and no amount; a balance request has no guide.
struct TLargurasEmpresas {
  int tipo;
  // One width per column before EmpTipo; the EmpTipo column itself is always hidden.
  int larguras[EmpTipo];
};
// Kinds 3 and 9 share a layout and differ only in the date column's title. Kind 6 drops the amount
// column, and kind 7 keeps only inscription, name and date.
constexpr TLargurasEmpresas kLargurasEmpresas[] = {
    {3, {135, 220, 150, 95, 330, 115}},
    {9, {135, 220, 150, 95, 330, 115}},
    {6, {135, 220, 150, 0, 380, 115}},
    {7, {135, 340, 150, 0, 0, 0}},
};

// Kind 9 titles the date column "Data de Pagamento"; every other kind uses "Data de
// Processamento".
std::vector<TColunaGrade> ColunasEmpresas(int tipo) {
  std::vector<TColunaGrade> c = {
      TColunaGrade("Inscrição", 0),
      TColunaGrade("Razão Social", 0),
      TColunaGrade(tipo == 9 ? "Data de Pagamento" : "Data de Processamento", 0, TipoOrdenacaoGrade::Data),
      ColunaValor("Valor Total", 0),
      TColunaGrade("Código de Barras", 0),
      TColunaGrade("Data Recolhimento", 0, TipoOrdenacaoGrade::Data),
      TColunaGrade("", 0, TipoOrdenacaoGrade::Numero, true)};
  // A kind missing from the table falls back to the first entry, the layout of kind 3.
  const TLargurasEmpresas* larguras = &kLargurasEmpresas[0];
  for (const auto& l : kLargurasEmpresas)
    if (l.tipo == tipo) larguras = &l;
  for (int i = 0; i < EmpTipo; ++i) {
    c[static_cast<size_t>(i)].largura = larguras->larguras[i];
    // A zero width both sizes the column and hides it, so the widths table alone decides which
    // columns appear.
    c[static_cast<size_t>(i)].oculta = larguras->larguras[i] == 0;
  }
  // Sorting by inscription groups rows by inscription type first, then by inscription, then by
  // company name.
  c[EmpInscricao].chaves = {EmpTipo, EmpInscricao, EmpRazao};
  c[EmpData].alinhamento = c[EmpRecolhimento].alinhamento = Qt::AlignCenter;
  return c;
}

// The worker list: "Valor" only for a rescission file, the name taking its room otherwise.
constexpr int kLarguraNome = 280;
constexpr int kLarguraNomeSemValor = 380;

}  // namespace

// Builds both outer tabs, then the detail tabs, an initial employer grid and the buttons, and
// connects them all. Nothing is read from the database until Carregar is called.
TfrmArquivosEnviadosTv::TfrmArquivosEnviadosTv(TIbxUtils& sessao, ui::IMensageiro& mensageiro,
                                               ui::IEscolhaArquivo& escolha, QWidget* pai)
    : QDialog(pai), consulta_(sessao, mensageiro), sessao_(sessao), mensageiro_(mensageiro), escolha_(escolha) {
  setObjectName("frmArquivosEnviadosTv");
  setWindowTitle("Consulta de Arquivos Gerados para Envio à TORVI");
  auto* layout = new QVBoxLayout(this);
  abas_ = new QTabWidget(this);

  auto* pgLista = new QWidget(abas_);
  auto* ll = new QVBoxLayout(pgLista);
  gradeArquivos_ = new TGradeMarcacao(ColunasArquivos(), pgLista);
  gradeArquivos_->setObjectName("grdArquivos");
  gradeArquivos_->DefinirModo(TGradeMarcacao::Modo::Unica);
  ll->addWidget(gradeArquivos_);
  abas_->addTab(pgLista, "Controle de Arquivos");

  auto* pgDetalhes = new QWidget(abas_);
  auto* ld = new QVBoxLayout(pgDetalhes);
  auto* caixa = new QGroupBox(" Controle de Envio ", pgDetalhes);
  auto* lc = new QFormLayout(caixa);
  // Every field in the sending box is read-only; the dialog only shows the values.
  auto campo = [caixa] {
    auto* e = new QLineEdit(caixa);
    e->setReadOnly(true);
    return e;
  };
  edtArquivo_ = campo();
  edtGeracao_ = campo();
  edtProtocolo_ = campo();
  edtRecolhimento_ = campo();
  lblProtocolo_ = new QLabel("Protocolo:", caixa);
  lblRecolhimento_ = new QLabel("Data de Recolhimento:", caixa);
  lc->addRow("Arquivo:", edtArquivo_);
  lc->addRow(lblRecolhimento_, edtRecolhimento_);
  lc->addRow("Data de Geração:", edtGeracao_);
  lc->addRow(lblProtocolo_, edtProtocolo_);
  ld->addWidget(caixa);
  abasDetalhe_ = new QTabWidget(pgDetalhes);
  auto* pgEmpresas = new QWidget(abasDetalhe_);
  layoutEmpresas_ = new QVBoxLayout(pgEmpresas);
  abasDetalhe_->addTab(pgEmpresas, "Empresa");
  auto* pgTrab = new QWidget(abasDetalhe_);
  auto* lt = new QVBoxLayout(pgTrab);
  gradeTrabalhadores_ =
      new TGradeMarcacao({TColunaGrade("PIS/PASEP", 110), TColunaGrade("Nome", kLarguraNome),
                          TColunaGrade("Admissão", 90, TipoOrdenacaoGrade::Data), ColunaValor("Valor", 100)},
                         pgTrab);
  gradeTrabalhadores_->setObjectName("grdTrabalhadores");
  // Only records the order that Imprimir passes to the report. The grid's own sorting is left to
  // the grid.
  connect(gradeTrabalhadores_, &TGradeMarcacao::ordenada, this, [this](int coluna, Qt::SortOrder direcao) {
    if (coluna == TrabPis) ordemTrabalhadores_ = {OrdemTrabalhadoresEnvio::Pis, DirecaoDe(direcao)};
    if (coluna == TrabNome) ordemTrabalhadores_ = {OrdemTrabalhadoresEnvio::Nome, DirecaoDe(direcao)};
    if (coluna == TrabAdmissao) ordemTrabalhadores_ = {OrdemTrabalhadoresEnvio::Admissao, DirecaoDe(direcao)};
    if (coluna == TrabValor) ordemTrabalhadores_ = {OrdemTrabalhadoresEnvio::Valor, DirecaoDe(direcao)};
  });
  lt->addWidget(gradeTrabalhadores_);
  abasDetalhe_->addTab(pgTrab, "Trabalhador");
  ld->addWidget(abasDetalhe_);
  abas_->addTab(pgDetalhes, "Detalhes");
  layout->addWidget(abas_);
  // tipoGradeEmpresas_ starts at -1, so this call always builds a grid. After it, gradeEmpresas_
  // is never null for PodeDeixarEmpresas, AbrirTrabalhadores or Imprimir.
  CriarGradeEmpresas(3);

  auto* botoes = new QHBoxLayout;
  btnLocalizar_ = new QPushButton("&Localizar", this);
  btnSalvar_ = new QPushButton("&Salvar Arquivo", this);
  btnExcluir_ = new QPushButton("Excl&uir", this);
  btnImprimir_ = new QPushButton("&Imprimir", this);
  btnFechar_ = new QPushButton("&Fechar", this);
  botoes->addStretch();
  // Turning off autoDefault everywhere and setting Imprimir as the default makes Enter print,
  // whichever button has focus.
  for (QPushButton* b : {btnLocalizar_, btnSalvar_, btnExcluir_, btnImprimir_, btnFechar_}) {
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  btnImprimir_->setDefault(true);
  layout->addLayout(botoes);

  connect(btnLocalizar_, &QPushButton::clicked, this, [this] { Localizar(); });
  connect(btnSalvar_, &QPushButton::clicked, this, [this] { Salvar(); });
  connect(btnExcluir_, &QPushButton::clicked, this, [this] { Excluir(); });
  connect(btnImprimir_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  // These handlers load data as the user switches tabs; switches made by code are guarded by
  // trocandoAba_.
  connect(abas_, &QTabWidget::currentChanged, this, [this](int aba) { AoMudarAba(aba); });
  connect(abasDetalhe_, &QTabWidget::currentChanged, this, [this](int aba) { AoMudarAbaDetalhe(aba); });
  connect(gradeArquivos_, &QAbstractItemView::doubleClicked, this, [this] { AbrirDetalhes(); });
  connect(gradeArquivos_, &TGradeMarcacao::marcasMudaram, this, [this] { AtualizarBotoes(); });
  TTeclasConsulta::Instalar(this);
  resize(820, 500);
  AtualizarBotoes();
}

void TfrmArquivosEnviadosTv::CriarGradeEmpresas(int tipo) {
  // Folds each kind into a grid layout. For example, kind 4 becomes 3, so moving between files of
  // kinds 3 and 4 keeps the same grid.
  const int tipoGrade = tipo == 9 ? 9 : tipo == 6 ? 6 : tipo == 7 ? 7 : 3;
  // Keeping the grid for the same layout also keeps its sort and ordemEmpresas_.
  if (tipoGrade == tipoGradeEmpresas_) return;
  // The first call deletes nullptr, which does nothing. Later calls drop the grid of the previous
  // kind together with its connections.
  delete gradeEmpresas_;
  gradeEmpresas_ = new TGradeMarcacao(ColunasEmpresas(tipoGrade), layoutEmpresas_->parentWidget());
  gradeEmpresas_->setObjectName("grdEmpresas");
  gradeEmpresas_->DefinirModo(TGradeMarcacao::Modo::Unica);
  layoutEmpresas_->addWidget(gradeEmpresas_);
  // Built again for another kind, the list keeps its place in the Tab order.
  setTabOrder(abasDetalhe_->tabBar(), gradeEmpresas_);
  connect(gradeEmpresas_, &QAbstractItemView::doubleClicked, this, [this] { AbrirTrabalhadores(); });
  // A new grid is unsorted: the listing's default order again.
  ordemEmpresas_ = {};
  // Clicks on the date columns are not mapped, so they leave the previous print order in place.
  connect(gradeEmpresas_, &TGradeMarcacao::ordenada, this, [this](int coluna, Qt::SortOrder direcao) {
    if (coluna == EmpInscricao) ordemEmpresas_ = {OrdemEmpresasEnvio::Inscricao, DirecaoDe(direcao)};
    if (coluna == EmpRazao) ordemEmpresas_ = {OrdemEmpresasEnvio::RazaoSocial, DirecaoDe(direcao)};
    if (coluna == EmpValor) ordemEmpresas_ = {OrdemEmpresasEnvio::Total, DirecaoDe(direcao)};
    if (coluna == EmpCodigo) ordemEmpresas_ = {OrdemEmpresasEnvio::CodigoBarras, DirecaoDe(direcao)};
  });
  tipoGradeEmpresas_ = tipoGrade;
}

// The Localizar button's enabled state depends on pedirChave_, so the buttons are refreshed here.
void TfrmArquivosEnviadosTv::DefinirPedidoChave(TPedirChave pedido) {
  pedirChave_ = std::move(pedido);
  AtualizarBotoes();
}

void TfrmArquivosEnviadosTv::Informar(const std::string& codigo) {
  TMensagensCatalogo(sessao_, mensageiro_).ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
}

// Refills without keeping a mark. False tells the caller not to show an empty dialog.
bool TfrmArquivosEnviadosTv::Carregar() {
  PreencherArquivos({});
  if (arquivos_.empty()) {
    Informar("AE0310");
    return false;
  }
  return true;
}

void TfrmArquivosEnviadosTv::PreencherArquivos(const std::string& manter) {
  std::optional<std::vector<TLinhaArquivoGerado>> arquivos;
  {
    TCursorEspera espera;
    arquivos = consulta_.Arquivos();
  }
  // A failed read (nullopt) is treated as an empty list, which disables the details tab and the
  // buttons.
  arquivos_ = arquivos ? std::move(*arquivos) : std::vector<TLinhaArquivoGerado>{};
  std::vector<TLinhaGrade> linhas;
  for (size_t i = 0; i < arquivos_.size(); ++i) {
    const auto& a = arquivos_[i];
    // Answered files: accepted or rejected.
    const QString situacao = a.Atendido == "S" && (a.Valido == "S" || a.Valido == "N") ? Q(a.Valido) : QString();
    linhas.push_back(
        {{situacao, QString::number(a.Tipo), Q(a.Descricao),
          a.DataGeracao > 0 ? Q(datas::Formatar("dd/mm/yyyy hh:nn:ss", a.DataGeracao)) : QString(), Q(a.Nome),
          a.DataGeracao > 0 ? Q(datas::Formatar("yyyy/mm/dd hh:nn:ss,zzz", a.DataGeracao)) : QString(), Q(a.Valido),
          Q(a.Protocolo), Q(a.Identificador), Q(a.Atendido)},
         static_cast<int>(i)});
  }
  // Sorts by generation only on the first fill, so a refill keeps the user's chosen order.
  if (gradeArquivos_->ColunaOrdenada() < 0) gradeArquivos_->Ordenar(ArqGeracao, Qt::AscendingOrder);
  gradeArquivos_->Preencher(std::move(linhas));
  // The view column is the data column plus one, after the grid's leading mark column. With more
  // than 17 files, the name column starts at 325 instead of its declared 267.
  gradeArquivos_->setColumnWidth(ArqNome + 1, arquivos_.size() > 17 ? 325 : 267);
  // A longer name or the date and time shown whole (the widths above are the least).
  gradeArquivos_->AjustarColunas();
  // Salvar passes the file's identifier so that the same file stays marked after the refill.
  if (!manter.empty()) MarcarArquivo(manter);
  AtualizarBotoes();
}

// Uses the first marked row, not the cursor row. at() throws if the row data ever points past
// arquivos_.
const TLinhaArquivoGerado* TfrmArquivosEnviadosTv::ArquivoAtual() const {
  const auto marcadas = gradeArquivos_->Marcadas();
  if (marcadas.empty()) return nullptr;
  return &arquivos_.at(static_cast<size_t>(gradeArquivos_->Linha(marcadas.front()).dado.toInt()));
}

// Compares the hidden identifier text row by row and marks only the first match. False lets
// Localizar report a file that is not in the list.
bool TfrmArquivosEnviadosTv::MarcarArquivo(const std::string& identificador) {
  for (int i = 0; i < gradeArquivos_->Quantidade(); ++i)
    if (gradeArquivos_->Linha(i).textos[ArqIdentificador] == Q(identificador)) {
      gradeArquivos_->MarcarSomente(i);
      return true;
    }
  return false;
}

// Rules: Salvar appears only on the list, for a marked file whose kind PodeSalvar accepts. Excluir
// appears only on the list. Imprimir works on the list or the employer tab but not the worker tab.
// Localizar also needs a key source. An empty list disables everything and the details tab.
void TfrmArquivosEnviadosTv::AtualizarBotoes() {
  const bool vazia = arquivos_.empty();
  const TLinhaArquivoGerado* a = ArquivoAtual();
  const bool naLista = abas_->currentIndex() == 0;
  const bool naEmpresa = !naLista && abasDetalhe_->currentIndex() == 0;
  btnSalvar_->setVisible(naLista && a && TConsultaArquivosGerados::PodeSalvar(a->Tipo));
  btnSalvar_->setEnabled(!vazia);
  btnExcluir_->setVisible(naLista);
  btnExcluir_->setEnabled(!vazia);
  btnImprimir_->setEnabled(!vazia && (naLista || naEmpresa));
  btnLocalizar_->setEnabled(!vazia && static_cast<bool>(pedirChave_));
  abas_->setTabEnabled(1, !vazia);
}

void TfrmArquivosEnviadosTv::AoMudarAba(int aba) {
  // Set while code moves the tabs, so that a move made by AbrirDetalhes or VoltarLista does not
  // start another load.
  if (trocandoAba_) return;
  if (aba == 1) {
    AbrirDetalhes();
    return;
  }
  // Back to the file list from the employer tab.
  if (abasDetalhe_->currentIndex() == 0 && !PodeDeixarEmpresas()) {
    trocandoAba_ = true;
    abas_->setCurrentIndex(1);
    trocandoAba_ = false;
  }
  AtualizarBotoes();
}

bool TfrmArquivosEnviadosTv::PodeDeixarEmpresas() {
  if (gradeEmpresas_->Quantidade() > 0) return true;
  Informar("AE0229");
  return false;
}

// Tab 1 loads the workers. Tab 0 undoes the "Empresa:" label and value that AbrirTrabalhadores
// puts in the protocol box for kinds 3 and 7.
void TfrmArquivosEnviadosTv::AoMudarAbaDetalhe(int aba) {
  if (trocandoAba_) return;
  if (aba == 1) {
    AbrirTrabalhadores();
    return;
  }
  // Back on the employers: the protocol box shows the protocol again.
  lblProtocolo_->setText("Protocolo:");
  if (const TLinhaArquivoGerado* a = ArquivoAtual()) {
    edtProtocolo_->setText(Q(a->Protocolo));
    lblProtocolo_->setVisible(TConsultaArquivosGerados::MostraProtocolo(a->Tipo));
    edtProtocolo_->setVisible(TConsultaArquivosGerados::MostraProtocolo(a->Tipo));
  }
  AtualizarBotoes();
}

void TfrmArquivosEnviadosTv::VoltarLista() {
  trocandoAba_ = true;
  abas_->setCurrentIndex(0);
  trocandoAba_ = false;
  AtualizarBotoes();
}

// Order of checks: an empty list returns quietly to the list; no marked file shows "AE0299"; a
// file with no employers shows "AE0297". Only then does the view switch to the employer tab.
bool TfrmArquivosEnviadosTv::AbrirDetalhes() {
  if (arquivos_.empty()) {
    VoltarLista();
    return false;
  }
  const TLinhaArquivoGerado* a = ArquivoAtual();
  if (!a) {
    VoltarLista();
    Informar("AE0299");
    return false;
  }
  const bool comProtocolo = TConsultaArquivosGerados::MostraProtocolo(a->Tipo);
  // The worker tab is visible only for kinds that TemTrabalhadores accepts. For other kinds the
  // detail tabs hold the employer tab alone.
  abasDetalhe_->setTabVisible(1, TConsultaArquivosGerados::TemTrabalhadores(a->Tipo));
  edtArquivo_->setText(Q(a->Descricao));
  edtGeracao_->setText(a->DataGeracao > 0 ? Q(datas::Formatar("dd/mm/yyyy hh:nn:ss", a->DataGeracao)) : QString());
  lblProtocolo_->setText("Protocolo:");
  edtProtocolo_->setText(Q(a->Protocolo));
  // The protocol and collection-date rows show or hide together, by kind.
  for (QWidget* w : {static_cast<QWidget*>(lblProtocolo_), static_cast<QWidget*>(edtProtocolo_),
                     static_cast<QWidget*>(lblRecolhimento_), static_cast<QWidget*>(edtRecolhimento_)})
    w->setVisible(comProtocolo);
  // Employers are read again only when the marked file changed, or after Excluir cleared
  // arquivoCarregado_.
  if (a->Identificador != arquivoCarregado_) {
    std::optional<std::vector<TEmpresaArquivo>> empresas;
    {
      TCursorEspera espera;
      empresas = consulta_.Empresas(a->Identificador);
    }
    empresas_ = empresas ? std::move(*empresas) : std::vector<TEmpresaArquivo>{};
    // The grid is rebuilt for the new kind before it is filled, so the rows meet the right
    // columns. A rebuild also resets ordemEmpresas_.
    CriarGradeEmpresas(a->Tipo);
    std::vector<TLinhaGrade> linhas;
    for (size_t i = 0; i < empresas_.size(); ++i) {
      const auto& e = empresas_[i];
      linhas.push_back(
          {{Q(e.InscricaoFormatada()), Q(e.RazaoSocial), Data(e.DataProcessamento), Q(U::FormatarValor(e.Total)),
            Q(e.CodigoBarras), Data(e.DataRecolhimento), QString::number(e.TipoInscricao)},
           static_cast<int>(i)});
    }
    gradeEmpresas_->Preencher(std::move(linhas));
    // Filled while hidden, the grid scrolled to its current cell: the mark
    // column comes back into view.
    gradeEmpresas_->horizontalScrollBar()->setValue(0);
    arquivoCarregado_ = a->Identificador;
    // Forces AbrirTrabalhadores to query again, even when an inscription of the previous file
    // appears in this one.
    empresaCarregada_ = -1;
    // The date comes from the last employer in the order the query returned them, not in the
    // grid's sort.
    edtRecolhimento_->setText(empresas_.empty() ? QString() : Data(empresas_.back().DataRecolhimento));
  }
  if (empresas_.empty()) {
    VoltarLista();
    Informar("AE0297");
    return false;
  }
  // Switching under trocandoAba_ stops AoMudarAba from calling AbrirDetalhes again, which would
  // recurse.
  trocandoAba_ = true;
  abas_->setCurrentIndex(1);
  abasDetalhe_->setCurrentIndex(0);
  trocandoAba_ = false;
  AtualizarBotoes();
  return true;
}

// PodeDeixarEmpresas is checked first, so an empty employer list shows "AE0229" before the other
// checks. Any failure returns the detail tabs to the employer tab.
bool TfrmArquivosEnviadosTv::AbrirTrabalhadores() {
  const TLinhaArquivoGerado* a = ArquivoAtual();
  // Uses the employer grid's current row, not its marks, to choose whose workers to list.
  const int linha = gradeEmpresas_->LinhaAtual();
  if (!PodeDeixarEmpresas() || !a || !TConsultaArquivosGerados::TemTrabalhadores(a->Tipo) || linha < 0) {
    trocandoAba_ = true;
    abasDetalhe_->setCurrentIndex(0);
    trocandoAba_ = false;
    return false;
  }
  const TEmpresaArquivo& e = empresas_.at(static_cast<size_t>(gradeEmpresas_->Linha(linha).dado.toInt()));
  // Workers are read again only when the current employer changed. A failed read (nullopt) leaves
  // the worker grid empty.
  if (e.Inscricao != empresaCarregada_) {
    std::optional<std::vector<TTrabalhadorArquivo>> trabalhadores;
    {
      TCursorEspera espera;
      trabalhadores = consulta_.Trabalhadores(a->Identificador, e.Inscricao);
    }
    std::vector<TLinhaGrade> linhas;
    if (trabalhadores)
      for (const auto& t : *trabalhadores)
        linhas.push_back(
            {{Q(U::FormatarPIS(std::to_string(t.Pis))), Q(t.Nome), Data(t.Admissao), Q(U::FormatarValor(t.Total))},
             {}});
    gradeTrabalhadores_->Preencher(std::move(linhas));
    // The amount column appears only for kind 3; otherwise the name column takes its room, growing
    // from 280 to 380.
    gradeTrabalhadores_->setColumnHidden(TrabValor + 1, a->Tipo != 3);
    gradeTrabalhadores_->setColumnWidth(TrabNome + 1, a->Tipo == 3 ? kLarguraNome : kLarguraNomeSemValor);
    empresaCarregada_ = e.Inscricao;
  }
  // For kinds 3 and 7 the protocol box names the employer instead, for example "<inscription> -
  // <name>".
  if (a->Tipo == 3 || a->Tipo == 7) {
    lblProtocolo_->setText("Empresa:");
    edtProtocolo_->setText(Q(e.InscricaoFormatada() + " - " + e.RazaoSocial));
    lblProtocolo_->setVisible(true);
    edtProtocolo_->setVisible(true);
  }
  trocandoAba_ = true;
  abasDetalhe_->setCurrentIndex(1);
  trocandoAba_ = false;
  AtualizarBotoes();
  return true;
}

bool TfrmArquivosEnviadosTv::Salvar() {
  const TLinhaArquivoGerado* a = ArquivoAtual();
  if (!a) {
    Informar("AE0299");
    return false;
  }
  // The identifier is copied because PreencherArquivos replaces arquivos_, which would leave a
  // pointing at a discarded element.
  const std::string id = a->Identificador;
  const TResultadoFormulario r = consulta_.Salvar(id, escolha_);
  // A cancelled or failed save leaves the list as it was.
  if (!r.Feito()) return false;
  PreencherArquivos(id);  // the new name
  return true;
}

// Clears arquivoCarregado_ so the details are reloaded for whatever file is marked next. The mark
// then stays at the same position: with 5 rows and the last one (index 4) deleted, min(4, 3) marks
// the new last row.
bool TfrmArquivosEnviadosTv::Excluir() {
  const TLinhaArquivoGerado* a = ArquivoAtual();
  if (!a) return false;
  const std::string id = a->Identificador;
  const int linha = gradeArquivos_->LinhaAtual();
  if (!consulta_.Excluir(id).Feito()) return false;
  arquivoCarregado_.clear();
  PreencherArquivos({});
  if (gradeArquivos_->Quantidade() > 0)
    gradeArquivos_->MarcarSomente(std::min(linha, gradeArquivos_->Quantidade() - 1));
  AtualizarBotoes();
  return true;
}

// On the details tab with a current employer, only that employer's inscription is passed; from the
// list no inscription is passed. The sort orders recorded from header clicks go along to the
// report in both cases.
bool TfrmArquivosEnviadosTv::Imprimir() {
  const TLinhaArquivoGerado* a = ArquivoAtual();
  if (!a) return false;
  std::vector<int64_t> inscricoes;
  if (abas_->currentIndex() == 1 && gradeEmpresas_->LinhaAtual() >= 0)
    inscricoes.push_back(
        empresas_.at(static_cast<size_t>(gradeEmpresas_->Linha(gradeEmpresas_->LinhaAtual()).dado.toInt())).Inscricao);
  TRelArquivosEnviados rel(sessao_);
  SituacaoRelatorio s;
  {
    TCursorEspera espera;
    s = rel.Montar(a->Identificador, inscricoes, TOrdemArquivoEnviado{ordemEmpresas_, ordemTrabalhadores_},
                   TEmissao::Agora(sessao_));
  }
  return TAberturaRelatorios::Mostrar(s, rel.Relatorio(), this);
}

void TfrmArquivosEnviadosTv::Localizar() {
  const TLinhaArquivoGerado* a = ArquivoAtual();
  if (!pedirChave_ || arquivos_.empty()) return;
  const bool naLista = abas_->currentIndex() == 0;
  const bool naEmpresa = !naLista && abasDetalhe_->currentIndex() == 0;
  // The kind of key asked for follows the tab: a protocol on the list, a head-office company for
  // kind 6 on the employer tab, another company otherwise, and a worker on the worker tab.
  const TipoChaveConsulta tipo =
      naLista     ? TipoChaveConsulta::Protocolo
      : naEmpresa ? (a && a->Tipo == 6 ? TipoChaveConsulta::EmpresaMatriz : TipoChaveConsulta::Empresa)
                  : TipoChaveConsulta::Trabalhador;
  const auto resultado = pedirChave_(tipo);
  if (!resultado) return;
  // The answer is split at the first '-' into key and value, and the value is cut at its first
  // space. For example, "RAZAO-ABC XYZ" gives key "RAZAO" and value "ABC".
  const auto traco = resultado->find('-');
  const std::string chave = resultado->substr(0, traco);
  std::string valor = traco == std::string::npos ? std::string() : resultado->substr(traco + 1);
  if (const auto espaco = valor.find(' '); espaco != std::string::npos) valor.erase(espaco);

  // Names are searched in the list shown.
  auto procurar = [](TGradeMarcacao* grade, int coluna, const QString& texto, bool contendo) {
    for (int i = 0; i < grade->Quantidade(); ++i) {
      const QString& t = grade->Linha(i).textos[coluna];
      if (contendo ? t.contains(texto, Qt::CaseInsensitive) : t == texto) {
        grade->MarcarSomente(i);
        return true;
      }
    }
    return false;
  };
  // An inscription is tried first as formatted CNPJ digits, then as typed. Keys other than these
  // two on the employer tab fall through to the database search below.
  if (!naLista && naEmpresa && (chave == "RAZAO" || chave == "INSCRICAO")) {
    const bool achou =
        chave == "RAZAO" ? procurar(gradeEmpresas_, EmpRazao, Q(valor), true)
                         : procurar(gradeEmpresas_, EmpInscricao, Q(U::FormatarCNPJ(U::ApenasDigitos(valor))), false) ||
                               procurar(gradeEmpresas_, EmpInscricao, Q(valor), false);
    if (!achou) Informar("AE0092");
    return;
  }
  // On the worker tab, any key other than "NOME" is treated as a PIS and matched in its formatted
  // form.
  if (!naLista && !naEmpresa) {
    const bool achou = chave == "NOME"
                           ? procurar(gradeTrabalhadores_, TrabNome, Q(valor), true)
                           : procurar(gradeTrabalhadores_, TrabPis, Q(U::FormatarPIS(U::ApenasDigitos(valor))), false);
    if (!achou) Informar("AE0092");
    return;
  }
  // On the file list: a protocol first in the list, then every key in the database.
  if (chave == "PROTOCOLO" && !valor.empty() && procurar(gradeArquivos_, ArqProtocolo, Q(valor), false)) return;
  // The database search receives the whole answer, not the split key and value. "AE0092" is shown
  // only when the search returns no code.
  const auto busca = consulta_.Localizar(*resultado);
  if (busca.arquivos.empty()) {
    if (busca.codigo.empty()) Informar("AE0092");
    return;
  }
  std::string escolhido = busca.arquivos.front().Identificador;
  // When several files match, the user picks one; cancelling the selection does nothing.
  if (busca.arquivos.size() > 1) {
    TfrmSelecaoArqEnvio selecao(busca.arquivos, this);
    if (selecao.exec() != QDialog::Accepted) return;
    escolhido = selecao.Escolhido();
  }
  // "AE0348" when the chosen file is not among the rows of the current list.
  if (!MarcarArquivo(escolhido)) Informar("AE0348");
}

}  // namespace tuvo::gui
