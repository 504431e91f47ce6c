/*
 * Builds a three-tab dialog over received files. The first tab holds one responsible record per
 * file, the second the companies of one file, and the third the workers of one company line. Each
 * list comes from `fluxo_` into `responsaveis_`, `empresas_` or `trabalhadores_`. Each grid row
 * stores its index into that vector as its data, so a sorted grid still finds its record.
 * `arquivo_` and `linhaEmpresa_` record what the lower lists were loaded for, so a tab change
 * reloads only for a different mark. Every tab change passes through `AoMudarAba`, which loads the
 * next level or sends the user back through `Voltar`.
 */
#include "ConsultaOcorrenciaChaveIdentificacao.h"

#include <QCheckBox>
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
#include "Desenhos.h"
#include "Formatos.h"
#include "GradeMarcacao.h"
#include "OrdemConsulta.h"
#include "TeclasConsulta.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "base/Texto.h"
#include "flows/MensagensCatalogo.h"
#include "reports/Emissao.h"
#include "reports/RelOcorrenciaChaveIdentificacao.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {

using U = TFormatacao;

// A width-20 column that is not displayed. It carries a value (file identifier, line, situation)
// that the code or sorting needs but the user does not see.
TColunaGrade Oculta(const char* titulo) {
  TColunaGrade c{Q(titulo), 20};
  c.oculta = true;
  return c;
}

// Auto-default is turned off, so a focused button does not take over Enter and only "&Imprimir"
// (made default below) answers it.
QPushButton* Botao(const char* texto, const char* nome, QWidget* pai) {
  auto* b = new QPushButton(Q(texto), pai);
  b->setObjectName(QString::fromLatin1(nome));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TfrmConsultaOcorrenciaChaveIdentificacao::TfrmConsultaOcorrenciaChaveIdentificacao(TIbxUtils& sessao,
                                                                                   ui::IMensageiro& mensageiro,
                                                                                   QWidget* pai)
    : QDialog(pai), sessao_(sessao), mensageiro_(mensageiro), fluxo_(sessao, mensageiro) {
  setObjectName(QStringLiteral("frmConsultaOcorrenciaChaveIdentificacao"));
  setWindowTitle(Q("Consulta Ocorrência Chave Identificação"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  abas_ = new QTabWidget(this);
  abas_->setObjectName(QStringLiteral("pgcOcorrencia"));

  // Responsible records, with the situation's icon: "1" accepted, "2"
  // rejected, "0" none; each with its name as the hint.
  TColunaGrade situacao{QString(), 22};
  // A throwaway record with only `situacao` set supplies each icon's hint. The tooltip therefore
  // uses the same `NomeSituacao()` wording as the records. "0" gets an empty icon.
  for (const auto& [valor, icone] :
       {std::pair{"0", QIcon()}, std::pair{"1", TDesenhos::IconeSituacao(TDesenhos::Situacao::Acatado)},
        std::pair{"2", TDesenhos::IconeSituacao(TDesenhos::Situacao::Rejeitado)}}) {
    TResponsavelOcorrencia r;
    r.situacao = valor;
    situacao.icones.push_back({Q(valor), icone, Q(r.NomeSituacao())});
  }
  TColunaGrade inscricao{Q("Inscrição"), 130};
  TColunaGrade nome{Q("Razão Social"), 280};
  TColunaGrade recebimento{Q("Data Recebimento"), 110};
  recebimento.tipo = TipoOrdenacaoGrade::Data;
  auto* pr = new QWidget(abas_);
  grdResponsaveis_ =
      new TGradeMarcacao({situacao, inscricao, nome, recebimento, Oculta("Identificador"), Oculta("Situação")}, pr);
  grdResponsaveis_->setObjectName(QStringLiteral("grdResponsaveis"));
  chkResponsaveis_ = new QCheckBox(Q("&Selecionar Todas"), pr);
  grdResponsaveis_->LigarSelecionarTodos(chkResponsaveis_);
  auto* lr = new QVBoxLayout(pr);
  lr->addWidget(grdResponsaveis_);
  lr->addWidget(chkResponsaveis_);
  abas_->addTab(pr, Q("Responsável"));

  // Companies of the file.
  auto* pe = new QWidget(abas_);
  TColunaGrade identificador{Q("Identificador"), 140};
  identificador.tipo = TipoOrdenacaoGrade::Numero;
  // Here "Identificador" shows the company's guide identifier and sorts numerically. The hidden
  // columns hold the file identifier and the company's line.
  grdEmpresas_ = new TGradeMarcacao({inscricao, nome, identificador, Oculta("Arquivo"), Oculta("Linha")}, pe);
  grdEmpresas_->setObjectName(QStringLiteral("grdEmpresas"));
  chkEmpresas_ = new QCheckBox(Q("&Selecionar Todas"), pe);
  chkEmpresas_->setObjectName(QStringLiteral("chkEmpresas"));
  grdEmpresas_->LigarSelecionarTodos(chkEmpresas_);
  auto* le = new QVBoxLayout(pe);
  auto* responsavel = new TCaixaDados(Q(" Dados do Responsável"), pe);
  edtRespInscricao_ = responsavel->Inscricao();
  edtRespNome_ = responsavel->RazaoSocial();
  le->addWidget(responsavel);
  le->addWidget(grdEmpresas_);
  le->addWidget(chkEmpresas_);
  abas_->addTab(pe, Q("Empresa"));

  // Workers of the company line.
  auto* pt = new QWidget(abas_);
  TColunaGrade pis{Q("PIS/PASEP"), 110};
  TColunaGrade nomeTrabalhador{Q("Nome"), 240};
  TColunaGrade admissao{Q("Admissão"), 80};
  admissao.tipo = TipoOrdenacaoGrade::Data;
  TColunaGrade categoria{Q("Categoria"), 60};
  categoria.alinhamento = Qt::AlignCenter;
  grdTrabalhadores_ = new TGradeMarcacao({pis, nomeTrabalhador, admissao, categoria, Oculta("Linha")}, pt);
  grdTrabalhadores_->setObjectName(QStringLiteral("grdTrabalhadores"));
  chkTrabalhadores_ = new QCheckBox(Q("&Selecionar Todos"), pt);
  grdTrabalhadores_->LigarSelecionarTodos(chkTrabalhadores_);
  auto* lt = new QVBoxLayout(pt);
  auto* empresa = new TCaixaDados(Q(" Dados da Empresa "), pt);
  edtEmpInscricao_ = empresa->Inscricao();
  edtEmpNome_ = empresa->RazaoSocial();
  lt->addWidget(empresa);
  lt->addWidget(grdTrabalhadores_);
  lt->addWidget(chkTrabalhadores_);
  abas_->addTab(pt, Q("Trabalhador"));

  btnImprimir_ = Botao("&Imprimir", "btnImprimir", this);
  btnLocalizar_ = Botao("&Localizar", "btnLocalizar", this);
  btnExcluir_ = Botao("Excl&uir", "btnExcluir", this);
  btnFechar_ = Botao("&Fechar", "btnFechar", this);
  btnImprimir_->setDefault(true);
  connect(btnImprimir_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btnLocalizar_, &QPushButton::clicked, this, [this] { Localizar(); });
  connect(btnExcluir_, &QPushButton::clicked, this, [this] { Excluir(); });
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  connect(abas_, &QTabWidget::currentChanged, this, [this](int aba) { AoMudarAba(aba); });
  // A double-click only changes the tab, so `AoMudarAba` still applies its single-mark check and
  // load.
  connect(grdResponsaveis_, &QAbstractItemView::doubleClicked, this, [this] { abas_->setCurrentIndex(AbaEmpresa); });
  connect(grdEmpresas_, &QAbstractItemView::doubleClicked, this, [this] { abas_->setCurrentIndex(AbaTrabalhador); });
  // Every mark change on any of the three grids refreshes the buttons' enabled state.
  for (TGradeMarcacao* g : {grdResponsaveis_, grdEmpresas_, grdTrabalhadores_})
    connect(g, &TGradeMarcacao::marcasMudaram, this, [this] { AplicarEstado(); });
  // A header click replaces the whole company order with that one column and direction. For
  // example, "Razão Social" descending becomes `{{RazaoSocial, desc}}`. Clicks on the hidden
  // columns 3 and 4 leave the order as it was.
  connect(grdEmpresas_, &TGradeMarcacao::ordenada, this, [this](int coluna, Qt::SortOrder direcao) {
    constexpr OrdemEmpresasChave kColunas[] = {OrdemEmpresasChave::Inscricao, OrdemEmpresasChave::RazaoSocial,
                                               OrdemEmpresasChave::Identificador};
    if (coluna >= 0 && coluna < 3) ordem_.empresas = {{kColunas[coluna], DirecaoDe(direcao)}};
  });
  connect(grdTrabalhadores_, &TGradeMarcacao::ordenada, this, [this](int coluna, Qt::SortOrder direcao) {
    constexpr OrdemTrabalhadoresChave kColunas[] = {OrdemTrabalhadoresChave::Pis, OrdemTrabalhadoresChave::Nome,
                                                    OrdemTrabalhadoresChave::Admissao,
                                                    OrdemTrabalhadoresChave::Categoria};
    // The same for workers: only the four visible columns count, and the hidden "Linha" (column 4)
    // is ignored.
    if (coluna >= 0 && coluna < 4) ordem_.trabalhadores = {{kColunas[coluna], DirecaoDe(direcao)}};
  });

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  for (QPushButton* b : {btnImprimir_, btnLocalizar_, btnExcluir_, btnFechar_}) botoes->addWidget(b);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(abas_);
  raiz->addLayout(botoes);
  TTeclasConsulta::Instalar(this);
  resize(720, 460);
}

// The dialog lives on the stack for the whole modal run. `Carregar` runs inside the opener's
// callback, and any count above zero counts as loaded.
bool TfrmConsultaOcorrenciaChaveIdentificacao::Exibir(QWidget* pai) {
  TfrmConsultaOcorrenciaChaveIdentificacao tela(global::SessaoAtual(), *global::Mensageiro, pai);
  return TAberturaConsultas::ExibirCarregada(
      tela, [&] { return tela.Carregar() > 0; }, "RE0087");
}

// `arquivo_` and `linhaEmpresa_` are left untouched here. Callers that delete clear them when the
// loaded lists must be read again.
int TfrmConsultaOcorrenciaChaveIdentificacao::Carregar() {
  responsaveis_ = fluxo_.Responsaveis();
  PreencherResponsaveis();
  AplicarEstado();
  return static_cast<int>(responsaveis_.size());
}

// The row's data is `i`, the index into `responsaveis_`, not the displayed position.
void TfrmConsultaOcorrenciaChaveIdentificacao::PreencherResponsaveis() {
  std::vector<TLinhaGrade> linhas;
  for (size_t i = 0; i < responsaveis_.size(); ++i) {
    const auto& r = responsaveis_[i];
    const std::string s = texto::Aparar(r.situacao);
    linhas.push_back(
        {{Q(s), Q(r.InscricaoTexto()), Q(r.razaoSocial), TFormatos::Data(r.recebimento), Q(r.identificador), Q(s)},
         static_cast<int>(i)});
  }
  grdResponsaveis_->Preencher(std::move(linhas));
}

void TfrmConsultaOcorrenciaChaveIdentificacao::PreencherEmpresas() {
  std::vector<TLinhaGrade> linhas;
  for (size_t i = 0; i < empresas_.size(); ++i) {
    const auto& e = empresas_[i];
    linhas.push_back({{Q(e.InscricaoTexto()), Q(e.razaoSocial), QString::number(e.identificadorGuia),
                       Q(e.identificador), QString::number(e.linha)},
                      static_cast<int>(i)});
  }
  grdEmpresas_->Preencher(std::move(linhas));
  // With nothing to list, the "Selecionar Todas" box is unchecked so it does not stay set over an
  // empty grid.
  if (empresas_.empty()) chkEmpresas_->setChecked(false);
}

// Turns the marked grid positions into the vector indexes stored as row data. Callers index
// `responsaveis_`, `empresas_` and `trabalhadores_` only with these.
std::vector<int> TfrmConsultaOcorrenciaChaveIdentificacao::Dados(const TGradeMarcacao& grade) const {
  std::vector<int> d;
  for (int i : grade.Marcadas()) d.push_back(grade.Linha(i).dado.toInt());
  return d;
}

// Deleting is possible only on the responsible or company tab and only when that grid has rows;
// the worker tab never deletes. Localizar stays off on the responsible tab, matching its early
// return there.
void TfrmConsultaOcorrenciaChaveIdentificacao::AplicarEstado() {
  const int aba = abas_->currentIndex();
  btnExcluir_->setEnabled((aba == AbaResponsavel && grdResponsaveis_->Quantidade() > 0) ||
                          (aba == AbaEmpresa && grdEmpresas_->Quantidade() > 0));
  btnLocalizar_->setEnabled(aba != AbaResponsavel);
}

void TfrmConsultaOcorrenciaChaveIdentificacao::Mostrar(const std::string& codigo) {
  TMensagensCatalogo(sessao_, mensageiro_).ExibirMensagemSimples(codigo, ui::TipoMensagem::Informacao);
}

// The signal blocker stops `setCurrentIndex` from re-entering `AoMudarAba` and running its loads
// again. That is also why `abaAnterior_` is set here by hand.
void TfrmConsultaOcorrenciaChaveIdentificacao::Voltar(int aba) {
  {
    const QSignalBlocker bloqueio(abas_);
    abas_->setCurrentIndex(aba);
  }
  abaAnterior_ = aba;
  AplicarEstado();
}

// Needs exactly one marked record, otherwise "ZU0229". The header boxes are filled every time. The
// companies are read again only when the file differs from `arquivo_`. `linhaEmpresa_` is reset
// then, so the worker list reloads even if the new file has the same line number. Returns false on
// an empty company list so the caller goes back.
bool TfrmConsultaOcorrenciaChaveIdentificacao::CarregarEmpresas() {
  const auto marcados = Dados(*grdResponsaveis_);
  if (grdResponsaveis_->Quantidade() == 0 || marcados.size() != 1) {
    Mostrar("ZU0229");
    return false;
  }
  const auto& r = responsaveis_[static_cast<size_t>(marcados.front())];
  edtRespInscricao_->setText(Q(r.InscricaoTexto()));
  edtRespNome_->setText(Q(r.razaoSocial));
  if (arquivo_ != r.identificador) {
    TCursorEspera espera;
    arquivo_ = r.identificador;
    linhaEmpresa_.reset();
    empresas_ = fluxo_.Empresas(arquivo_);
    PreencherEmpresas();
  }
  return !empresas_.empty();
}

// Needs exactly one marked company. An empty `linhaEmpresa_` never equals a line, so the first
// visit always loads. The category is padded to two digits, for example 5 becomes "05". The hidden
// column keeps the worker's line.
bool TfrmConsultaOcorrenciaChaveIdentificacao::CarregarTrabalhadores() {
  const auto marcadas = Dados(*grdEmpresas_);
  if (marcadas.size() != 1) {
    Mostrar("ZU0229");
    return false;
  }
  const auto& e = empresas_[static_cast<size_t>(marcadas.front())];
  edtEmpInscricao_->setText(Q(e.InscricaoTexto()));
  edtEmpNome_->setText(Q(e.razaoSocial));
  if (linhaEmpresa_ != e.linha) {
    TCursorEspera espera;
    linhaEmpresa_ = e.linha;
    trabalhadores_ = fluxo_.Trabalhadores(arquivo_, e.linha);
    std::vector<TLinhaGrade> linhas;
    for (size_t i = 0; i < trabalhadores_.size(); ++i) {
      const auto& t = trabalhadores_[i];
      linhas.push_back({{Q(U::FormatarPIS(std::to_string(t.pis))), Q(t.nome), TFormatos::Data(t.admissao),
                         Q(U::CompletarZeros(std::to_string(t.categoria), 2)), QString::number(t.linha)},
                        static_cast<int>(i)});
    }
    grdTrabalhadores_->Preencher(std::move(linhas));
  }
  return !trabalhadores_.empty();
}

// `currentChanged` gives only the new tab, so `abaAnterior_` tells where the user came from. Going
// straight from Responsável to Trabalhador is always refused. Moving forward one tab must load or
// be sent back. Moving backward is always accepted.
void TfrmConsultaOcorrenciaChaveIdentificacao::AoMudarAba(int aba) {
  const int de = abaAnterior_;
  if (aba == AbaTrabalhador && de == AbaResponsavel) return Voltar(AbaResponsavel);
  if (aba == AbaEmpresa && de == AbaResponsavel && !CarregarEmpresas()) return Voltar(AbaResponsavel);
  if (aba == AbaTrabalhador && de == AbaEmpresa && !CarregarTrabalhadores()) return Voltar(AbaEmpresa);
  abaAnterior_ = aba;
  AplicarEstado();
}

// On the responsible tab, whole files of the marked records are deleted, and only a completed
// delete goes on.
void TfrmConsultaOcorrenciaChaveIdentificacao::Excluir() {
  TCursorEspera espera;
  if (abas_->currentIndex() == AbaResponsavel) {
    const auto marcados = grdResponsaveis_->Marcadas();
    if (marcados.empty()) return;
    std::vector<std::string> ids;
    for (int d : Dados(*grdResponsaveis_)) ids.push_back(responsaveis_[static_cast<size_t>(d)].identificador);
    if (fluxo_.ExcluirArquivos(ids).desfecho != DesfechoExclusaoOcorrencia::Feito) return;
    // If the file whose companies are loaded was deleted, `arquivo_` is cleared so the next visit
    // to Empresa reads again.
    if (std::find(ids.begin(), ids.end(), arquivo_) != ids.end()) arquivo_.clear();
    if (Carregar() == 0) return accept();
    // `marcados` holds grid positions, so the mark stays at the same position, clamped to the new
    // last row. For example, deleting position 4 of 5 leaves 4 rows and marks min(4, 3) = 3.
    if (marcados.size() == 1)
      grdResponsaveis_->MarcarSomente(std::min(marcados.front(), grdResponsaveis_->Quantidade() - 1));
    return;
  }
  if (abas_->currentIndex() != AbaEmpresa || grdEmpresas_->Marcadas().empty()) return;
  // With "Selecionar Todas" checked, the whole file's companies go by the flag and no line list is
  // passed. The lists are then emptied, the responsible list reread, and the user is sent back to
  // Responsável. The dialog closes when no record is left.
  if (chkEmpresas_->isChecked()) {
    if (fluxo_.ExcluirEmpresas(arquivo_, {}, true).desfecho != DesfechoExclusaoOcorrencia::Feito) return;
    arquivo_.clear();
    empresas_.clear();
    PreencherEmpresas();
    if (Carregar() == 0) return accept();
    return Voltar(AbaResponsavel);
  }
  // Otherwise only the marked lines are deleted. `linhaEmpresa_` is reset so the worker list is
  // reread for whichever company is opened next.
  std::vector<int> linhas;
  for (int d : Dados(*grdEmpresas_)) linhas.push_back(empresas_[static_cast<size_t>(d)].linha);
  if (fluxo_.ExcluirEmpresas(arquivo_, linhas, false).desfecho != DesfechoExclusaoOcorrencia::Feito) return;
  linhaEmpresa_.reset();
  empresas_ = fluxo_.Empresas(arquivo_);
  PreencherEmpresas();
  AplicarEstado();
}

// Does nothing on the responsible tab. Without a key, the key dialog offers the tags for the
// current tab, and a cancel ends the search.
void TfrmConsultaOcorrenciaChaveIdentificacao::Localizar(const std::optional<std::string>& chave) {
  const int aba = abas_->currentIndex();
  if (aba == AbaResponsavel) return;
  std::optional<std::string> pedido = chave;
  if (!pedido) {
    std::vector<std::pair<QString, std::string>> chaves;
    if (aba == AbaEmpresa)
      chaves = {{Q("Inscrição"), "INSCRICAO"}, {Q("Razão Social"), "RAZAO"}, {Q("PIS/PASEP"), "PIS/PASEP"}};
    else
      chaves = {{Q("PIS/PASEP"), "PIS/PASEP"}, {Q("Nome"), "NOME"}};
    TfrmChaveBusca dialogo(aba == AbaEmpresa ? Q("Localizar Empresa") : Q("Localizar Trabalhador"), std::move(chaves),
                           this);
    dialogo.exec();
    pedido = dialogo.Resultado();
    if (!pedido) return;
  }
  const auto [tag, valor] = TfrmChaveBusca::Separar(*pedido);
  const std::string procurado = texto::Maiusculas(texto::Aparar(valor));
  // Walks the grid in displayed order, through each row's data into `empresas_`, and marks only
  // the first match.
  auto marcarEmpresa = [this](const std::function<bool(const TEmpresaOcorrencia&)>& achou) {
    for (int i = 0; i < grdEmpresas_->Quantidade(); ++i)
      if (achou(empresas_[static_cast<size_t>(grdEmpresas_->Linha(i).dado.toInt())])) {
        grdEmpresas_->MarcarSomente(i);
        return true;
      }
    return false;
  };
  // Razão Social matches by substring of the upper-cased name, and an empty query never matches.
  // Inscrição first compares with the digits formatted as a CNPJ, then with the trimmed text as
  // typed, so a value entered exactly as shown also matches.
  if (tag == "INSCRICAO" || tag == "RAZAO") {
    const std::string digitos = U::ApenasDigitos(valor);
    const bool achou = tag == "RAZAO" ? !procurado.empty() && marcarEmpresa([&](const TEmpresaOcorrencia& e) {
      return texto::Maiusculas(e.razaoSocial).find(procurado) != std::string::npos;
    })
                                      : !digitos.empty() && (marcarEmpresa([&](const TEmpresaOcorrencia& e) {
                                                               return e.InscricaoTexto() == U::FormatarCNPJ(digitos);
                                                             }) ||
                                                             marcarEmpresa([&](const TEmpresaOcorrencia& e) {
                                                               return e.InscricaoTexto() == texto::Aparar(valor);
                                                             }));
    if (!achou) Mostrar("ZU0092");
    return;
  }
  // The first worker, in grid order, whose upper-cased name contains the query is marked. An empty
  // query or no match shows "ZU0092".
  if (tag == "NOME") {
    for (int i = 0; i < grdTrabalhadores_->Quantidade(); ++i)
      if (!procurado.empty() &&
          texto::Maiusculas(trabalhadores_[static_cast<size_t>(grdTrabalhadores_->Linha(i).dado.toInt())].nome)
                  .find(procurado) != std::string::npos) {
        grdTrabalhadores_->MarcarSomente(i);
        return;
      }
    Mostrar("ZU0092");
    return;
  }
  // A PIS: its file, its company line and its row.
  const auto local = fluxo_.LocalizarPis(valor);
  if (!local) return Mostrar("ZU0092");
  // The loop does not stop at a match. Each matching row is marked alone, which leaves exactly the
  // one mark `CarregarEmpresas` needs.
  for (int i = 0; i < grdResponsaveis_->Quantidade(); ++i)
    if (responsaveis_[static_cast<size_t>(grdResponsaveis_->Linha(i).dado.toInt())].identificador ==
        local->identificador)
      grdResponsaveis_->MarcarSomente(i);
  // Each step can fail: a file with no companies, a line not listed, or a company with no workers.
  // Any failure ends with "ZU0092".
  if (!CarregarEmpresas() ||
      !marcarEmpresa([&](const TEmpresaOcorrencia& e) { return e.linha == local->linhaEmpresa; }) ||
      !CarregarTrabalhadores())
    return Mostrar("ZU0092");
  for (int i = 0; i < grdTrabalhadores_->Quantidade(); ++i)
    if (trabalhadores_[static_cast<size_t>(grdTrabalhadores_->Linha(i).dado.toInt())].linha ==
        local->linhaTrabalhador) {
      grdTrabalhadores_->MarcarSomente(i);
      // The worker list was loaded directly, so `Voltar` switches tabs without `AoMudarAba` and
      // records Trabalhador as the current tab.
      Voltar(AbaTrabalhador);
      return;
    }
  Mostrar("ZU0092");
}

// On Responsável, the first marked record's file is printed with no company or worker filter. On
// Empresa, the loaded file is limited to the marked lines. On Trabalhador, it is limited to the
// loaded company line and the marked workers.
void TfrmConsultaOcorrenciaChaveIdentificacao::Imprimir() {
  const int aba = abas_->currentIndex();
  std::string arquivo = arquivo_;
  std::vector<int> empresas, trabalhadores;
  if (aba == AbaResponsavel) {
    const auto m = Dados(*grdResponsaveis_);
    if (m.empty()) {
      TAberturaRelatorios::NadaEscolhido();
      return;
    }
    arquivo = responsaveis_[static_cast<size_t>(m.front())].identificador;
  } else if (aba == AbaEmpresa) {
    for (int d : Dados(*grdEmpresas_)) empresas.push_back(empresas_[static_cast<size_t>(d)].linha);
  } else {
    if (linhaEmpresa_) empresas.push_back(*linhaEmpresa_);
    for (int d : Dados(*grdTrabalhadores_)) trabalhadores.push_back(trabalhadores_[static_cast<size_t>(d)].linha);
  }
  // Before any company list has been loaded, `arquivo_` is empty and nothing is printed.
  if (arquivo.empty()) return;
  TRelOcorrenciaChaveIdentificacao rel(sessao_);
  SituacaoRelatorio s;
  {
    // The wait cursor covers only the report build and is restored before the report window opens.
    TCursorEspera espera;
    s = rel.Montar(arquivo, empresas, trabalhadores, ordem_, TEmissao::Agora(sessao_));
  }
  TAberturaRelatorios::Mostrar(s, rel.Relatorio(), this);
}

}  // namespace tuvo::gui
