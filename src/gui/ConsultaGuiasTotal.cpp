/*
 * Lists the guides of a consultation mode on an "Empresa" tab and the workers of one checked guide
 * on a "Trabalhador" tab, and prints, finds and deletes from them. Carregar queries the guides for
 * an identifier and keeps that identifier for later reloads. MostrarTrabalhadores loads the
 * workers of the single checked guide and caches them by barcode in guiaCarregada_, which Imprimir
 * then reports on. Sort clicks on the main columns are remembered and passed to the reports, and
 * trocandoAba_ stops the tab handler from reacting to the code's own tab switches.
 */
#include "ConsultaGuiasTotal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AberturaRelatorios.h"
#include "CursorEspera.h"
#include "Desenhos.h"
#include "GradeMarcacao.h"
#include "OrdemConsulta.h"
#include "SelecaoConsultaGuias.h"
#include "TeclasConsulta.h"
#include "TextoQt.h"
#include "base/Datas.h"
#include "base/Formatacao.h"
#include "domain/ChaveVinculo.h"
#include "flows/MensagensCatalogo.h"
#include "reports/Emissao.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelGuiaTotalizadora.h"

namespace tuvo::gui {

namespace {

using U = TFormatacao;

// Definition columns of the two lists.
enum ColunaGuia { GuiaSituacao = 0, GuiaInscricao, GuiaRazao, GuiaVencimento, GuiaValor, GuiaCodigo, GuiaTipo };
enum ColunaTrabalhadorGuia {
  TrabGuiaPis = 0,
  TrabGuiaNome,
  TrabGuiaAdmissao,
  TrabGuiaCategoria,
  TrabGuiaValor,
  TrabGuiaCodigo
};

// Both grids format dates through this one function, so the Data-sorted columns and the
// LerDDMMAAAA call in Imprimir see the same dd/mm/yyyy form.
QString DataGuia(TDataHora d) { return Q(TFormatacao::FormatarDataOuVazio("dd/mm/yyyy", true, d)); }

// Seven definition columns in ColunaGuia order. The barcode and the inscription type are hidden,
// yet they hold what deletion, searching and sorting read.
std::vector<TColunaGrade> ColunasGuias() {
  std::vector<TColunaGrade> c = {TColunaGrade("", 22),
                                 TColunaGrade("Inscrição", 130),
                                 TColunaGrade("Razão Social", 260),
                                 TColunaGrade("Vencimento", 85, TipoOrdenacaoGrade::Data),
                                 TColunaGrade("Valor", 100, TipoOrdenacaoGrade::Numero),
                                 TColunaGrade("CO_BARRAS", 0, TipoOrdenacaoGrade::Texto, true),
                                 TColunaGrade("NU_TIPO_INSCRICAO_GUIA", 0, TipoOrdenacaoGrade::Texto, true)};
  // "S": the guide was paid and processed; "N": validated for payment.
  c[GuiaSituacao].icones = {{"S", TDesenhos::IconeSituacao(TDesenhos::Situacao::GuiaProcessada), "Guia Processada"},
                            {"N", TDesenhos::IconeSituacao(TDesenhos::Situacao::GuiaValidada), "Guia Validada"}};
  // The icon column sorts as the first load does: type, inscription, name.
  c[GuiaSituacao].chaves = {GuiaTipo, GuiaInscricao, GuiaRazao};
  c[GuiaInscricao].chaves = {GuiaTipo, GuiaInscricao};
  c[GuiaVencimento].alinhamento = Qt::AlignCenter;
  c[GuiaValor].alinhamento = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}

// The category column is hidden, but Imprimir reads it back, with the PIS and admission texts, to
// rebuild the checked workers' keys.
std::vector<TColunaGrade> ColunasTrabalhadores() {
  std::vector<TColunaGrade> c = {TColunaGrade("PIS/PASEP", 110),
                                 TColunaGrade("Nome", 240),
                                 TColunaGrade("Admissão", 85, TipoOrdenacaoGrade::Data),
                                 TColunaGrade("NU_CATEGORIA_GUIA", 0, TipoOrdenacaoGrade::Numero, true),
                                 TColunaGrade("Valor", 100, TipoOrdenacaoGrade::Numero),
                                 TColunaGrade("CO_BARRAS", 0, TipoOrdenacaoGrade::Texto, true)};
  c[TrabGuiaAdmissao].alinhamento = Qt::AlignCenter;
  c[TrabGuiaValor].alinhamento = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}

}  // namespace

// Tab 0 holds the guides and tab 1 the workers; AtualizarBotoes, MostrarTrabalhadores and the tab
// handler all test these indexes.
TfrmConsultaGuiasTotal::TfrmConsultaGuiasTotal(TIbxUtils& sessao, ui::IMensageiro& mensageiro, ModoConsultaGuias modo,
                                               QWidget* pai)
    : QDialog(pai), consulta_(sessao, mensageiro), sessao_(sessao), mensageiro_(mensageiro), modo_(modo) {
  setObjectName("frmConsultaGuiasTotal");
  setWindowTitle(Q("Consulta de Guias" + TConsultaGuias::SufixoTitulo(modo)));
  auto* layout = new QVBoxLayout(this);
  abas_ = new QTabWidget(this);

  auto* pgGuias = new QWidget(abas_);
  auto* lg = new QVBoxLayout(pgGuias);
  gradeGuias_ = new TGradeMarcacao(ColunasGuias(), pgGuias);
  gradeGuias_->setObjectName("grdGuias");
  todasGuias_ = new QCheckBox("&Selecionar Todas", pgGuias);
  gradeGuias_->LigarSelecionarTodos(todasGuias_);
  lg->addWidget(gradeGuias_);
  lg->addWidget(todasGuias_);
  abas_->addTab(pgGuias, "Empresa");

  auto* pgTrab = new QWidget(abas_);
  auto* lt = new QVBoxLayout(pgTrab);
  auto* dados = new QGroupBox(" Dados da Empresa ", pgTrab);
  auto* ld = new QHBoxLayout(dados);
  lblInscricao_ = new QLabel(dados);
  lblRazaoSocial_ = new QLabel(dados);
  ld->addWidget(new QLabel("Inscrição:", dados));
  ld->addWidget(lblInscricao_);
  ld->addSpacing(20);
  ld->addWidget(new QLabel("Razão Social:", dados));
  ld->addWidget(lblRazaoSocial_, 1);
  lt->addWidget(dados);
  gradeTrabalhadores_ = new TGradeMarcacao(ColunasTrabalhadores(), pgTrab);
  gradeTrabalhadores_->setObjectName("grdTrabalhadores");
  todosTrabalhadores_ = new QCheckBox("&Selecionar Todos", pgTrab);
  gradeTrabalhadores_->LigarSelecionarTodos(todosTrabalhadores_);
  lt->addWidget(gradeTrabalhadores_);
  lt->addWidget(todosTrabalhadores_);
  abas_->addTab(pgTrab, "Trabalhador");
  layout->addWidget(abas_);

  auto* botoes = new QHBoxLayout;
  btnImprimir_ = new QPushButton("&Imprimir", this);
  btnLocalizar_ = new QPushButton("&Localizar", this);
  btnExcluir_ = new QPushButton("Excl&uir", this);
  btnFechar_ = new QPushButton("&Fechar", this);
  botoes->addStretch();
  for (QPushButton* b : {btnImprimir_, btnLocalizar_, btnExcluir_, btnFechar_}) {
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  // Every button has autoDefault off and only Imprimir is the default, so Enter prints.
  btnImprimir_->setDefault(true);
  layout->addLayout(botoes);

  connect(btnImprimir_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btnLocalizar_, &QPushButton::clicked, this, [this] { Localizar(); });
  connect(btnExcluir_, &QPushButton::clicked, this, [this] { Excluir(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  // A user switch to tab 1 loads the workers, and that load can itself fall back to tab 0. The
  // flag makes this handler ignore the switches made by MostrarGuias and MostrarTrabalhadores.
  connect(abas_, &QTabWidget::currentChanged, this, [this](int aba) {
    if (trocandoAba_) return;
    if (aba == 1)
      MostrarTrabalhadores();
    else
      AtualizarBotoes();
  });
  // Only inscription and company-name sorts change the report order; other columns sort the grid
  // but leave ordemGuias_ as it was.
  connect(gradeGuias_, &TGradeMarcacao::ordenada, this, [this](int coluna, Qt::SortOrder direcao) {
    if (coluna == GuiaInscricao) ordemGuias_ = {OrdemGuias::Inscricao, DirecaoDe(direcao)};
    if (coluna == GuiaRazao) ordemGuias_ = {OrdemGuias::RazaoSocial, DirecaoDe(direcao)};
  });
  // Likewise, only PIS, name and admission sorts reach the worker report's order.
  connect(gradeTrabalhadores_, &TGradeMarcacao::ordenada, this, [this](int coluna, Qt::SortOrder direcao) {
    if (coluna == TrabGuiaPis) ordemTrabalhadores_ = {OrdemRecibos::Pis, DirecaoDe(direcao)};
    if (coluna == TrabGuiaNome) ordemTrabalhadores_ = {OrdemRecibos::Nome, DirecaoDe(direcao)};
    if (coluna == TrabGuiaAdmissao) ordemTrabalhadores_ = {OrdemRecibos::Admissao, DirecaoDe(direcao)};
  });
  // Double-clicking a guide opens its workers, unless OcultarTrabalhadores has hidden that tab.
  connect(gradeGuias_, &QAbstractItemView::doubleClicked, this, [this] {
    if (abas_->isTabVisible(1)) MostrarTrabalhadores();
  });
  TTeclasConsulta::Instalar(this);
  resize(680, 440);
  AtualizarBotoes();
}

// Grid rows are view positions. The row's data is the guias_ index Carregar stored, so the lookup
// still holds after any sort.
const TGuiaConsultada& TfrmConsultaGuiasTotal::Guia(int linha) const {
  return guias_.at(static_cast<size_t>(gradeGuias_->Linha(linha).dado.toInt()));
}

void TfrmConsultaGuiasTotal::OcultarTrabalhadores() { abas_->setTabVisible(1, false); }

void TfrmConsultaGuiasTotal::DefinirArvore(TArvore* arvore, IVisaoArvore* visao) {
  arvore_ = arvore;
  visao_ = visao;
}

// Setting or clearing the key source re-evaluates whether Localizar is enabled.
void TfrmConsultaGuiasTotal::DefinirPedidoChave(TPedirChave pedido) {
  pedirChave_ = std::move(pedido);
  AtualizarBotoes();
}

// The identifier and protocol flag are kept so Excluir and LocalizarPis can repeat the same query.
// A failed query (no value) shows as an empty list. Returns the number of guides.
int TfrmConsultaGuiasTotal::Carregar(const std::string& identificador, bool protocolo) {
  identificador_ = identificador;
  protocolo_ = protocolo;
  std::optional<std::vector<TGuiaConsultada>> guias;
  {
    TCursorEspera espera;
    guias = consulta_.Guias(modo_, identificador, protocolo);
  }
  guias_ = guias ? std::move(*guias) : std::vector<TGuiaConsultada>{};
  std::vector<TLinhaGrade> linhas;
  for (size_t i = 0; i < guias_.size(); ++i) {
    const TGuiaConsultada& g = guias_[i];
    // Texts follow ColunaGuia order; "S" or "N" picks the situation icon, and the row data is the
    // guide's index i.
    linhas.push_back({{g.Quitada ? "S" : "N", Q(g.InscricaoFormatada()), Q(g.RazaoSocial), DataGuia(g.Vencimento),
                       Q(U::FormatarValor(g.Total)), Q(g.CodigoBarras), QString::number(g.TipoInscricao)},
                      static_cast<int>(i)});
  }
  // The first load (or the icon column) keeps the query's order.
  if (gradeGuias_->ColunaOrdenada() == GuiaSituacao) gradeGuias_->Ordenar(GuiaSituacao, Qt::AscendingOrder);
  gradeGuias_->Preencher(std::move(linhas));
  // The view column here is the definition column plus one. The company-name column narrows from
  // 260 to 244 once there are 15 or more guides.
  gradeGuias_->setColumnWidth(GuiaRazao + 1, guias_.size() >= 15 ? 244 : 260);
  // An empty list unticks Selecionar Todas, so it does not stay ticked over no rows.
  if (guias_.empty()) todasGuias_->setChecked(false);
  AtualizarBotoes();
  return static_cast<int>(guias_.size());
}

// Printing needs guides, and Localizar also needs a key source. Deletion works only from the
// guides tab. The tabs lock while the list is empty, so the workers tab cannot be reached then.
void TfrmConsultaGuiasTotal::AtualizarBotoes() {
  const bool vazia = guias_.empty();
  const bool naGuia = abas_->currentIndex() == 0;
  btnImprimir_->setEnabled(!vazia);
  btnLocalizar_->setEnabled(!vazia && static_cast<bool>(pedirChave_));
  btnExcluir_->setEnabled(!vazia && naGuia);
  abas_->setEnabled(!vazia);
}

void TfrmConsultaGuiasTotal::ExibirInformacao(const std::string& codigo) {
  TMensagensCatalogo(sessao_, mensageiro_).ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
}

void TfrmConsultaGuiasTotal::MostrarGuias() {
  trocandoAba_ = true;
  abas_->setCurrentIndex(0);
  trocandoAba_ = false;
  AtualizarBotoes();
}

bool TfrmConsultaGuiasTotal::MostrarTrabalhadores() {
  const auto marcadas = gradeGuias_->Marcadas();
  // Workers are shown only for exactly one checked guide. No checked guide, or several, sends the
  // user back to the guides with ZU0229.
  if (guias_.empty() || marcadas.size() != 1) {
    MostrarGuias();
    ExibirInformacao("ZU0229");
    return false;
  }
  const TGuiaConsultada& g = Guia(marcadas.front());
  // The workers are queried again only for a different guide or when the cached grid is empty.
  // Otherwise the grid, its checks and the company labels stay as they were.
  if (g.CodigoBarras != guiaCarregada_ || gradeTrabalhadores_->Quantidade() == 0) {
    std::optional<std::vector<TLinhaTrabalhadorGuia>> trabalhadores;
    {
      TCursorEspera espera;
      trabalhadores = consulta_.Trabalhadores(g.CodigoBarras);
    }
    std::vector<TLinhaGrade> linhas;
    // A failed query leaves the grid empty. These rows carry no data index; Imprimir reads their
    // texts instead.
    if (trabalhadores)
      for (const auto& t : *trabalhadores)
        linhas.push_back({{Q(U::FormatarPIS(std::to_string(t.Pis))), Q(t.Nome), DataGuia(t.Admissao),
                           QString::number(t.Categoria), Q(U::FormatarValor(t.Total)), Q(t.CodigoBarras)},
                          {}});
    gradeTrabalhadores_->Preencher(std::move(linhas));
    gradeTrabalhadores_->setColumnWidth(TrabGuiaNome + 1, gradeTrabalhadores_->Quantidade() >= 10 ? 224 : 240);
    guiaCarregada_ = g.CodigoBarras;
    lblInscricao_->setText(Q(g.InscricaoFormatada()));
    lblRazaoSocial_->setText(Q(g.RazaoSocial));
  }
  // A guide without workers returns to the guides tab and yields false, with no message.
  if (gradeTrabalhadores_->Quantidade() == 0) {
    MostrarGuias();
    return false;
  }
  trocandoAba_ = true;
  abas_->setCurrentIndex(1);
  trocandoAba_ = false;
  AtualizarBotoes();
  return true;
}

// The print button and the tabs are disabled while the report is built and shown, then restored
// through AtualizarBotoes. On the guides tab the report covers the checked guides' barcodes. On
// the workers tab it covers guiaCarregada_, the guide whose workers are listed.
bool TfrmConsultaGuiasTotal::Imprimir() {
  if (guias_.empty()) return false;
  btnImprimir_->setEnabled(false);
  abas_->setEnabled(false);
  bool mostrado = false;
  if (abas_->currentIndex() == 0) {
    std::vector<std::string> codigos;
    for (int linha : gradeGuias_->Marcadas()) codigos.push_back(Guia(linha).CodigoBarras);
    TRelGuiaTotalizadora rel(sessao_);
    SituacaoRelatorio s;
    {
      TCursorEspera espera;
      // The totals are the stored ones, never the grid's text.
      s = rel.Montar(rel.EntradasDe(codigos), ordemGuias_, TEmissao::Agora(sessao_));
    }
    mostrado = TAberturaRelatorios::Mostrar(s, rel.Relatorio(), this);
  } else {
    std::optional<std::vector<TChaveVinculo>> chaves;
    if (!todosTrabalhadores_->isChecked()) {
      chaves.emplace();
      for (int linha : gradeTrabalhadores_->Marcadas()) {
        const QStringList& t = gradeTrabalhadores_->Linha(linha).textos;
        const auto admissao = datas::LerDDMMAAAA(t[TrabGuiaAdmissao].toStdString());
        chaves->emplace_back(0, 0, U::TextoParaInt64(U::ApenasDigitos(t[TrabGuiaPis].toStdString())),
                             t[TrabGuiaCategoria].toInt(), admissao ? *admissao : DataNula);
      }
    }
    TREL_Padrao_Recolhimento rel(sessao_);
    SituacaoRelatorio s;
    {
      TCursorEspera espera;
      s = rel.Montar(guiaCarregada_, chaves, ordemTrabalhadores_, TEmissao::Agora(sessao_));
    }
    mostrado = TAberturaRelatorios::Mostrar(s, rel.Relatorio(), this);
  }
  abas_->setEnabled(true);
  AtualizarBotoes();
  return mostrado;
}

// Scans in the grid's current order and returns the first row whose text in the column matches.
// The match is exact, or a case-insensitive substring when contendo is set; the result is -1 when
// no row matches.
int TfrmConsultaGuiasTotal::Procurar(const TGradeMarcacao& grade, int coluna, const QString& texto, bool contendo) {
  for (int i = 0; i < grade.Quantidade(); ++i) {
    const QString& t = grade.Linha(i).textos[coluna];
    if (contendo ? t.contains(texto, Qt::CaseInsensitive) : t == texto) return i;
  }
  return -1;
}

// Matches the barcode exactly and leaves that row as the only checked one.
bool TfrmConsultaGuiasTotal::MarcarGuia(const std::string& codigo) {
  const int linha = Procurar(*gradeGuias_, GuiaCodigo, Q(codigo), false);
  if (linha < 0) return false;
  gradeGuias_->MarcarSomente(linha);
  return true;
}

// The guides tab asks for a company key and the workers tab for a worker key. The answer splits at
// its first "-": "PIS/PASEP-12011223344" gives the key "PIS/PASEP" and the value "12011223344".
// Without a dash, the value is empty.
void TfrmConsultaGuiasTotal::Localizar() {
  if (!pedirChave_ || guias_.empty()) return;
  const bool naGuia = abas_->currentIndex() == 0;
  const auto resultado = pedirChave_(naGuia ? TipoChaveConsulta::Empresa : TipoChaveConsulta::Trabalhador);
  if (!resultado) return;
  const auto traco = resultado->find('-');
  const std::string chave = resultado->substr(0, traco);
  const std::string valor = traco == std::string::npos ? std::string() : resultado->substr(traco + 1);
  int linha = -1;
  if (naGuia && chave == "INSCRICAO") {
    // An inscription is first matched with its digits formatted as a CNPJ, then exactly as typed,
    // so both bare digits and an already formatted entry can match.
    linha = Procurar(*gradeGuias_, GuiaInscricao, Q(U::FormatarCNPJ(U::ApenasDigitos(valor))), false);
    if (linha < 0) linha = Procurar(*gradeGuias_, GuiaInscricao, Q(valor), false);
  } else if (naGuia && chave == "RAZAO") {
    linha = Procurar(*gradeGuias_, GuiaRazao, Q(valor), true);
  } else if (naGuia && chave == "PIS/PASEP") {
    LocalizarPis(valor);
    return;
  } else if (!naGuia && chave == "PIS/PASEP") {
    linha = Procurar(*gradeTrabalhadores_, TrabGuiaPis, Q(U::FormatarPIS(U::ApenasDigitos(valor))), false);
  } else if (!naGuia && chave == "NOME") {
    linha = Procurar(*gradeTrabalhadores_, TrabGuiaNome, Q(valor), true);
  }
  // Any other key and tab pair leaves linha at -1 and ends in ZU0092, as does a search with no
  // match.
  if (linha < 0) {
    ExibirInformacao("ZU0092");
    return;
  }
  (naGuia ? gradeGuias_ : gradeTrabalhadores_)->MarcarSomente(linha);
}

// Finds the guide of the mode that holds the PIS. One guide is taken directly. Several open the
// single-choice selection over the same identifier, where cancel ends silently. None ends in
// ZU0092.
void TfrmConsultaGuiasTotal::LocalizarPis(const std::string& pis) {
  const auto codigos = consulta_.GuiasComPis(modo_, pis, protocolo_);
  std::string escolhido;
  if (codigos.size() == 1) {
    escolhido = codigos.front();
  } else if (codigos.size() > 1) {
    // The single-choice variant over every guide of the mode.
    TfrmSelecaoConsultaGuias selecao(sessao_, mensageiro_, modo_, this);
    selecao.Carregar(identificador_, protocolo_);
    if (selecao.exec() != QDialog::Accepted) return;
    escolhido = selecao.CodigoEscolhido();
  }
  // The chosen guide must be in the grid and have workers; its workers tab is then shown and the
  // worker's row checked.
  if (escolhido.empty() || !MarcarGuia(escolhido) || !MostrarTrabalhadores()) {
    ExibirInformacao("ZU0092");
    return;
  }
  const int linha = Procurar(*gradeTrabalhadores_, TrabGuiaPis, Q(U::FormatarPIS(U::ApenasDigitos(pis))), false);
  if (linha < 0)
    ExibirInformacao("ZU0092");
  else
    gradeTrabalhadores_->MarcarSomente(linha);
}

// Deletes the checked guides, and only from the guides tab; the tree and view given to
// DefinirArvore are passed on to the deletion.
void TfrmConsultaGuiasTotal::Excluir() {
  if (abas_->currentIndex() != 0 || guias_.empty()) return;
  const auto marcadas = gradeGuias_->Marcadas();
  if (marcadas.empty()) return;
  std::vector<std::string> codigos;
  for (int linha : marcadas) codigos.push_back(Guia(linha).CodigoBarras);
  const TResultadoFormulario r = consulta_.Excluir(codigos, arvore_, visao_);
  if (!r.Feito()) return;
  // After a deletion, the worker cache is cleared so the next worker view queries again, and the
  // list is reloaded for the same identifier.
  guiaCarregada_.clear();
  gradeTrabalhadores_->Preencher({});
  Carregar(identificador_, protocolo_);
  // After a single deletion, the row now at the same position is checked, clamped to the last row.
  // Deleting row 4 of 5 leaves 4 rows and checks min(4, 3) = 3.
  if (marcadas.size() == 1 && !guias_.empty())
    gradeGuias_->MarcarSomente(std::min(marcadas.front(), gradeGuias_->Quantidade() - 1));
}

}  // namespace tuvo::gui
