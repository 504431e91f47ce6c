/*
 * Shows companies with a loaded balance on the first tab and, on the second, the balance accounts
 * of one company. `fluxo_`, built with the tree and its view, supplies the lists and the deletes.
 * Each grid row stores its index into `empresas_` or `contas_` as its data. `carregada_` is the
 * company whose accounts fill `contas_`: opening the worker tab reloads only for another company,
 * and `Carregar` keeps it in step with the list after a delete. `EscolherEmpresa` is the
 * replaceable step a PIS search uses when the PIS belongs to several companies.
 */
#include "ConsultaSaldoCarregadoIS.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "AberturaConsultas.h"
#include "AberturaRelatorios.h"
#include "CaixaDados.h"
#include "ChaveBusca.h"
#include "CursorEspera.h"
#include "Formatos.h"
#include "GradeMarcacao.h"
#include "OrdemConsulta.h"
#include "SelecaoContaSaldo.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "base/Texto.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "flows/MensagensCatalogo.h"
#include "reports/Emissao.h"
#include "reports/RelSaldoEmpresa.h"
#include "reports/RelSaldoTrabalhador.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {

using U = TFormatacao;

std::vector<TColunaGrade> ColunasEmpresasSaldo() {
  TColunaGrade inscricao{Q("Inscrição"), 130};
  inscricao.chaves = {3, 0};
  TColunaGrade nome{Q("Razão Social"), 288};
  TColunaGrade saldo{Q("Saldo Empresa"), 136};
  saldo.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
  saldo.tipo = TipoOrdenacaoGrade::Numero;
  TColunaGrade tipo{Q("Tipo"), 20};
  tipo.oculta = true;
  // The hidden column 3 carries the inscription type, which the company key needs alongside the
  // inscription.
  return {inscricao, nome, saldo, tipo};
}

std::vector<TColunaGrade> ColunasTrabalhadoresSaldo() {
  TColunaGrade pis{Q("PIS/PASEP"), 110};
  TColunaGrade nome{Q("Nome"), 220};
  TColunaGrade admissao{Q("Admissão"), 80};
  admissao.tipo = TipoOrdenacaoGrade::Data;
  TColunaGrade categoria{Q("Categoria"), 60};
  categoria.alinhamento = Qt::AlignCenter;
  TColunaGrade credito{Q("Dt. Créd. Juros"), 90};
  credito.tipo = TipoOrdenacaoGrade::Data;
  TColunaGrade saldo{Q("Saldo Rescisório"), 116};
  saldo.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
  saldo.tipo = TipoOrdenacaoGrade::Numero;
  std::vector<TColunaGrade> c = {pis, nome, admissao, categoria, credito, saldo};
  // Columns 6, 7 and 8 are hidden and hold the account's inscription type, inscription and number,
  // after the six visible ones.
  for (const char* oculta : {"Tipo", "Inscrição", "Número"}) {
    TColunaGrade h{Q(oculta), 20};
    h.oculta = true;
    c.push_back(h);
  }
  return c;
}

QPushButton* BotaoSaldo(const char* texto, const char* nome, QWidget* pai) {
  auto* b = new QPushButton(Q(texto), pai);
  b->setObjectName(QString::fromLatin1(nome));
  // Auto-default is off, so only "&Imprimir" answers Enter whatever button has focus.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TfrmConsultaSaldoCarregadoIS::TfrmConsultaSaldoCarregadoIS(TArvore& arvore, IVisaoArvore& visao, TIbxUtils& sessao,
                                                           ui::IMensageiro& mensageiro, QWidget* pai)
    : QDialog(pai), sessao_(sessao), mensageiro_(mensageiro), fluxo_(arvore, visao, sessao, mensageiro) {
  setObjectName(QStringLiteral("frmConsultaSaldoCarregadoIS"));
  setWindowTitle(Q("Consulta Saldo Rescisório"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  abas_ = new QTabWidget(this);
  abas_->setObjectName(QStringLiteral("pgcConsulta"));
  grdEmpresas_ = new TGradeMarcacao(ColunasEmpresasSaldo(), abas_);
  grdEmpresas_->setObjectName(QStringLiteral("grdEmpresas"));
  abas_->addTab(grdEmpresas_, Q("Empresa"));

  auto* paginaTrabalhador = new QWidget(abas_);
  auto* dados = new TCaixaDados(Q(" Dados da Empresa "), paginaTrabalhador);
  edtInscricao_ = dados->Inscricao();
  edtRazaoSocial_ = dados->RazaoSocial();
  grdTrabalhadores_ = new TGradeMarcacao(ColunasTrabalhadoresSaldo(), paginaTrabalhador);
  grdTrabalhadores_->setObjectName(QStringLiteral("grdTrabalhadores"));
  // Each listed header click replaces the print order with that single column and direction.
  connect(grdTrabalhadores_, &TGradeMarcacao::ordenada, this, [this](int coluna, Qt::SortOrder direcao) {
    // "PIS/PASEP", "Nome", "Admissão" and "Saldo Rescisório"; not the category
    // nor the interest-credit date.
    if (coluna == 0) ordemSaldos_ = {OrdemSaldos::Pis, DirecaoDe(direcao)};
    if (coluna == 1) ordemSaldos_ = {OrdemSaldos::Nome, DirecaoDe(direcao)};
    if (coluna == 2) ordemSaldos_ = {OrdemSaldos::Admissao, DirecaoDe(direcao)};
    if (coluna == 5) ordemSaldos_ = {OrdemSaldos::Saldo, DirecaoDe(direcao)};
  });
  auto* lt = new QVBoxLayout(paginaTrabalhador);
  lt->addWidget(dados);
  lt->addWidget(grdTrabalhadores_);
  abas_->addTab(paginaTrabalhador, Q("Trabalhador"));

  btnImprimir_ = BotaoSaldo("&Imprimir", "btnImprimir", this);
  btnExcluir_ = BotaoSaldo("Excl&uir", "btnExcluir", this);
  btnLocalizar_ = BotaoSaldo("&Localizar", "btnLocalizar", this);
  btnFechar_ = BotaoSaldo("&Fechar", "btnFechar", this);
  btnImprimir_->setDefault(true);
  connect(btnImprimir_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btnExcluir_, &QPushButton::clicked, this, [this] { Excluir(); });
  connect(btnLocalizar_, &QPushButton::clicked, this, [this] { Localizar(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  connect(abas_, &QTabWidget::currentChanged, this, [this](int aba) { AoMudarAba(aba); });
  // A double-click only switches tabs, so `AoMudarAba` still checks that a company is marked.
  connect(grdEmpresas_, &QAbstractItemView::doubleClicked, this, [this] { abas_->setCurrentIndex(AbaTrabalhador); });

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  for (QPushButton* b : {btnImprimir_, btnExcluir_, btnLocalizar_, btnFechar_}) botoes->addWidget(b);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(abas_);
  raiz->addLayout(botoes);
  resize(800, 440);

  // The default picker runs the selection dialog modally and returns whatever it reports as
  // chosen. Tests or callers may assign another function.
  EscolherEmpresa = [this](std::vector<TEmpresaComSaldo> empresas) -> std::optional<TEmpresaComSaldo> {
    TfrmSelecaoContaSaldo selecao(std::move(empresas), this);
    selecao.exec();
    return selecao.Escolhida();
  };
}

// `Carregar` answers whether any company exists; with none, the opener shows "SR0178" instead of
// the window.
bool TfrmConsultaSaldoCarregadoIS::Exibir(TArvore& arvore, IVisaoArvore& visao, QWidget* pai) {
  TfrmConsultaSaldoCarregadoIS tela(arvore, visao, global::SessaoAtual(), *global::Mensageiro, pai);
  return TAberturaConsultas::ExibirCarregada(
      tela, [&] { return tela.Carregar(); }, "SR0178");
}

// `carregada_` is copied again from the fresh list so its balance follows deletes. Both its
// inscription type and inscription must match.
bool TfrmConsultaSaldoCarregadoIS::Carregar() {
  empresas_ = fluxo_.CarregarComSaldo();
  PreencherEmpresas();
  if (carregada_) {
    // The loaded company's balance follows a delete; gone, its accounts go too.
    const auto it = std::find_if(empresas_.begin(), empresas_.end(), [this](const TEmpresaComSaldo& e) {
      return e.tipoInscricao == carregada_->tipoInscricao && e.inscricao == carregada_->inscricao;
    });
    if (it == empresas_.end()) {
      carregada_.reset();
      contas_.clear();
      PreencherTrabalhadores();
    } else {
      carregada_ = *it;
      MarcarEmpresa(it->tipoInscricao, it->inscricao);
    }
  }
  AplicarEstado();
  return !empresas_.empty();
}

void TfrmConsultaSaldoCarregadoIS::PreencherEmpresas() {
  std::vector<TLinhaGrade> linhas;
  linhas.reserve(empresas_.size());
  for (size_t i = 0; i < empresas_.size(); ++i) {
    const auto& e = empresas_[i];
    linhas.push_back(
        {{Q(e.InscricaoTexto()), Q(e.razaoSocial), TFormatos::Valor(e.saldo), QString::number(e.tipoInscricao)},
         static_cast<int>(i)});
  }
  // The row data is the index into `empresas_`, and the balance is shown in the value format.
  grdEmpresas_->setColumnWidth(3, empresas_.size() > 16 ? 120 : 136);
  grdEmpresas_->Preencher(std::move(linhas));
}

void TfrmConsultaSaldoCarregadoIS::PreencherTrabalhadores() {
  std::vector<TLinhaGrade> linhas;
  linhas.reserve(contas_.size());
  for (size_t i = 0; i < contas_.size(); ++i) {
    const auto& c = contas_[i];
    // The PIS comes from the account key's text. The hidden columns repeat the key's type and
    // inscription and the account number.
    linhas.push_back(
        {{Q(U::FormatarPIS(c.chave.PisTexto())), Q(c.nome), TFormatos::Data(c.chave.DataAdmissao()),
          Q(c.chave.CategoriaTexto()), TFormatos::Data(c.creditoJuros), TFormatos::Valor(c.saldo),
          QString::number(c.chave.TipoInscricao), QString::number(c.chave.Inscricao), QString::number(c.numeroTorvi)},
         static_cast<int>(i)});
  }
  grdTrabalhadores_->setColumnWidth(6, contas_.size() > 14 ? 100 : 116);
  grdTrabalhadores_->Preencher(std::move(linhas));
}

// The three buttons follow only whether any company exists, not the tab or the marks.
void TfrmConsultaSaldoCarregadoIS::AplicarEstado() {
  const bool vazio = empresas_.empty();
  for (QPushButton* b : {btnExcluir_, btnLocalizar_, btnImprimir_}) b->setEnabled(!vazio);
}

// Returns the first marked row's index into `empresas_`, or -1 when nothing is marked.
int TfrmConsultaSaldoCarregadoIS::EmpresaMarcada() const {
  const auto m = grdEmpresas_->Marcadas();
  return m.empty() ? -1 : grdEmpresas_->Linha(m.front()).dado.toInt();
}

int TfrmConsultaSaldoCarregadoIS::ContaMarcada() const {
  const auto m = grdTrabalhadores_->Marcadas();
  return m.empty() ? -1 : grdTrabalhadores_->Linha(m.front()).dado.toInt();
}

// Marks the first row matching type and inscription. When none matches, the existing marks stay as
// they are.
void TfrmConsultaSaldoCarregadoIS::MarcarEmpresa(int tipo, int64_t inscricao) {
  for (int i = 0; i < grdEmpresas_->Quantidade(); ++i) {
    const auto& e = empresas_[static_cast<size_t>(grdEmpresas_->Linha(i).dado.toInt())];
    if (e.tipoInscricao == tipo && e.inscricao == inscricao) {
      grdEmpresas_->MarcarSomente(i);
      return;
    }
  }
}

// Looks through the loaded accounts in grid order and marks the first with this PIS; false when
// none.
bool TfrmConsultaSaldoCarregadoIS::MarcarPis(int64_t pis) {
  for (int i = 0; i < grdTrabalhadores_->Quantidade(); ++i)
    if (contas_[static_cast<size_t>(grdTrabalhadores_->Linha(i).dado.toInt())].chave.Pis == pis) {
      grdTrabalhadores_->MarcarSomente(i);
      return true;
    }
  return false;
}

// The worker tab opens only with a marked company. Otherwise it silently returns to Empresa, with
// signals blocked so this handler does not run again. Back on Empresa, the loaded company is
// marked again so the mark matches the accounts shown.
void TfrmConsultaSaldoCarregadoIS::AoMudarAba(int aba) {
  if (aba == AbaTrabalhador) {
    if (!AbrirTrabalhadores()) {
      QSignalBlocker bloqueio(abas_);
      abas_->setCurrentIndex(AbaEmpresa);
    }
    return;
  }
  if (carregada_) MarcarEmpresa(carregada_->tipoInscricao, carregada_->inscricao);
}

// The accounts are read only for a company other than `carregada_`. The first account is then
// marked.
bool TfrmConsultaSaldoCarregadoIS::AbrirTrabalhadores() {
  const int i = EmpresaMarcada();
  if (i < 0) return false;
  const TEmpresaComSaldo& e = empresas_[static_cast<size_t>(i)];
  edtInscricao_->setText(Q(e.InscricaoTexto()));
  edtRazaoSocial_->setText(Q(e.razaoSocial));
  if (!carregada_ || carregada_->tipoInscricao != e.tipoInscricao || carregada_->inscricao != e.inscricao) {
    TCursorEspera espera;
    contas_ = fluxo_.CarregarPorEmpresa(e.tipoInscricao, e.inscricao);
    PreencherTrabalhadores();
  }
  carregada_ = e;
  if (grdTrabalhadores_->Quantidade() > 0) grdTrabalhadores_->MarcarSomente(0);
  return true;
}

// `MarcarEmpresa` keeps the old mark when the company is absent, so the marked row's inscription
// is checked. When already on the worker tab no `currentChanged` fires, so the tab is opened
// directly. Otherwise the tab switch runs `AoMudarAba`, which may send it back, and the final
// index tells the result.
bool TfrmConsultaSaldoCarregadoIS::AbrirEmpresa(int tipo, int64_t inscricao) {
  MarcarEmpresa(tipo, inscricao);
  const int i = EmpresaMarcada();
  if (i < 0 || empresas_[static_cast<size_t>(i)].inscricao != inscricao) return false;
  if (abas_->currentIndex() == AbaTrabalhador) return AbrirTrabalhadores();
  abas_->setCurrentIndex(AbaTrabalhador);
  return abas_->currentIndex() == AbaTrabalhador;
}

void TfrmConsultaSaldoCarregadoIS::Mostrar(const std::string& codigo) {
  TMensagensCatalogo(sessao_, mensageiro_).ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
}

void TfrmConsultaSaldoCarregadoIS::Localizar(const std::optional<std::string>& chave) {
  const bool naEmpresa = abas_->currentIndex() == AbaEmpresa;
  std::optional<std::string> pedido = chave;
  if (!pedido) {
    std::vector<std::pair<QString, std::string>> chaves;
    if (naEmpresa)
      chaves = {{Q("Inscrição"), "INSCRICAO"}, {Q("Razão Social"), "RAZAO"}, {Q("PIS/PASEP"), "PIS/PASEP"}};
    else
      chaves = {{Q("PIS/PASEP"), "PIS/PASEP"}, {Q("Nome"), "NOME"}};
    TfrmChaveBusca dialogo(naEmpresa ? Q("Localizar Empresa") : Q("Localizar Trabalhador"), std::move(chaves), this);
    dialogo.exec();
    pedido = dialogo.Resultado();
    if (!pedido) return;
  }
  const auto [tag, valor] = TfrmChaveBusca::Separar(*pedido);
  const std::string procurado = texto::Maiusculas(texto::Aparar(valor));
  // A PIS on the company tab asks the flow for its companies. One is taken as it is, several go to
  // `EscolherEmpresa`, and none shows "SR0092". A cancelled choice or a company that fails to open
  // ends silently. Otherwise the PIS is marked among the opened accounts.
  if (tag == "PIS/PASEP" && naEmpresa) {
    const auto empresas = fluxo_.EmpresasDoPis(valor);
    std::optional<TEmpresaComSaldo> escolhida;
    if (empresas.size() == 1)
      escolhida = empresas.front();
    else if (empresas.size() > 1)
      escolhida = EscolherEmpresa(empresas);
    if (empresas.empty()) {
      Mostrar("SR0092");
      return;
    }
    if (escolhida && AbrirEmpresa(escolhida->tipoInscricao, escolhida->inscricao))
      MarcarPis(U::TextoParaInt64(U::ApenasDigitos(valor)));
    return;
  }
  if (naEmpresa) {
    for (int i = 0; i < grdEmpresas_->Quantidade(); ++i) {
      const auto& e = empresas_[static_cast<size_t>(grdEmpresas_->Linha(i).dado.toInt())];
      // For Inscrição, a digit string of 1 to 14 digits is compared as a number, so extra
      // punctuation or leading zeros do not matter. Any other tag matches the upper-cased query as
      // a substring of the company name as stored.
      const bool achou = tag == "INSCRICAO"
                             ? !U::ApenasDigitos(valor).empty() && U::ApenasDigitos(valor).size() <= 14 &&
                                   U::TextoParaInt64(U::ApenasDigitos(valor)) == e.inscricao
                             : !procurado.empty() && e.razaoSocial.find(procurado) != std::string::npos;
      if (achou) {
        grdEmpresas_->MarcarSomente(i);
        return;
      }
    }
    Mostrar("SR0092");
    return;
  }
  // On the worker tab, "NOME" matches an upper-cased substring of the name. Any other tag is read
  // as a PIS of up to 11 digits, compared numerically with the account key. For example,
  // "123.45678.90-1" gives 12345678901.
  for (int i = 0; i < grdTrabalhadores_->Quantidade(); ++i) {
    const auto& c = contas_[static_cast<size_t>(grdTrabalhadores_->Linha(i).dado.toInt())];
    const std::string digitos = U::ApenasDigitos(valor);
    const bool achou = tag == "NOME"
                           ? !procurado.empty() && texto::Maiusculas(c.nome).find(procurado) != std::string::npos
                           : !digitos.empty() && digitos.size() <= 11 && U::TextoParaInt64(digitos) == c.chave.Pis;
    if (achou) {
      grdTrabalhadores_->MarcarSomente(i);
      return;
    }
  }
  Mostrar("SR0092");
}

// `e` is a copy because `Carregar` replaces `empresas_`. Dropping `carregada_` when its company is
// deleted forces its accounts to be read again. The deleted company is marked again only when the
// flow reports it is still listed.
void TfrmConsultaSaldoCarregadoIS::Excluir() {
  if (abas_->currentIndex() == AbaEmpresa) {
    const int i = EmpresaMarcada();
    if (i < 0) return;
    const TEmpresaComSaldo e = empresas_[static_cast<size_t>(i)];
    const auto r = fluxo_.ExcluirEmpresa(e.tipoInscricao, e.inscricao);
    if (!r.Feito()) return;
    if (carregada_ && carregada_->tipoInscricao == e.tipoInscricao && carregada_->inscricao == e.inscricao) {
      // Its accounts are read again when the worker tab opens.
      carregada_.reset();
      contas_.clear();
      PreencherTrabalhadores();
    }
    Carregar();
    if (r.empresaNaLista) MarcarEmpresa(e.tipoInscricao, e.inscricao);
    return;
  }
  // Needs a marked account and a loaded company.
  const int c = ContaMarcada();
  if (c < 0 || !carregada_) return;
  const auto r = fluxo_.ExcluirVinculo(contas_[static_cast<size_t>(c)].chave);
  if (!r.Feito()) return;
  // Every account of the link went: both lists and the balance are read again.
  const TEmpresaComSaldo empresa = *carregada_;
  contas_ = fluxo_.CarregarPorEmpresa(empresa.tipoInscricao, empresa.inscricao);
  PreencherTrabalhadores();
  Carregar();
  if (!r.empresaNaLista || contas_.empty()) {
    QSignalBlocker bloqueio(abas_);
    abas_->setCurrentIndex(AbaEmpresa);
  }
}

void TfrmConsultaSaldoCarregadoIS::Imprimir() {
  // The whole dialog is disabled while printing. The local object's destructor turns it back on at
  // every return.
  setEnabled(false);
  struct TReabilitar {
    QWidget* w;
    ~TReabilitar() { w->setEnabled(true); }
  } reabilitar{this};
  const TEmissao emissao = TEmissao::Agora(sessao_);
  if (abas_->currentIndex() == AbaEmpresa) {
    const int i = EmpresaMarcada();
    if (i < 0) {
      TAberturaRelatorios::NadaEscolhido();
      return;
    }
    const auto& e = empresas_[static_cast<size_t>(i)];
    TRelSaldoEmpresa rel(sessao_);
    SituacaoRelatorio s;
    {
      TCursorEspera espera;
      s = rel.Montar(e.tipoInscricao, e.inscricao, ordemSaldos_, emissao);
    }
    TAberturaRelatorios::Mostrar(s, rel.Relatorio(), this);
    return;
  }
  // The worker report reloads the marked account through its key and number, without related data.
  // A failed read shows a database error with an empty report. The company name comes from
  // `carregada_`.
  const int c = ContaMarcada();
  if (c < 0 || !carregada_) {
    TAberturaRelatorios::NadaEscolhido();
    return;
  }
  const TContaSaldoCarregada& conta = contas_[static_cast<size_t>(c)];
  TContaSaldoTrabalhador dados(sessao_);
  dados.CarregaRelacionados = false;
  dados.DefinirChave(conta.chave);
  if (!dados.CarregarPorVinculo() || !dados.LocalizarConta(conta.chave, conta.numeroTorvi)) {
    TRelatorio vazio;
    TAberturaRelatorios::Mostrar(SituacaoRelatorio::ErroBanco, vazio, this);
    return;
  }
  TRelatorio rel = TRelSaldoTrabalhador::Montar(TDadosSaldoTrabalhador::De(dados, carregada_->razaoSocial), emissao);
  TAberturaRelatorios::Mostrar(SituacaoRelatorio::Pronto, rel, this);
}

}  // namespace tuvo::gui
