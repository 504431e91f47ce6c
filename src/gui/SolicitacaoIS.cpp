/*
 * Lets the user choose companies, then workers, by moving rows between an available grid and a
 * selected grid on each tab. Rows move by the arrow buttons or by drag and drop. selecao_ holds
 * the actual selection, and each move is applied to it by key before the grid rows follow. Each
 * grid row stores an index into chavesEmpresas_ or chavesTrabalhadores_, and that index is how
 * marked rows become keys. ativa_ remembers, per tab, which grid had focus last, and that choice
 * decides which arrows are enabled. Opening the worker tab asks selecao_ for the marked companies'
 * workers and stays on the company tab if refused. Solicitar passes the file chooser to selecao_
 * and closes on success.
 */
#include "SolicitacaoIS.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AberturaConsultas.h"
#include "CaixaDados.h"
#include "CursorEspera.h"
#include "Desenhos.h"
#include "EscolhaArquivoQt.h"
#include "Formatos.h"
#include "GradeMarcacao.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "tree/IconeArvore.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {

// Three columns. The hidden third one holds the inscription type as decimal text, written by
// Carregar.
std::vector<TColunaGrade> ColunasEmpresasIS() {
  TColunaGrade inscricao{Q("Inscrição"), 130};
  inscricao.chaves = {2, 0};
  TColunaGrade nome{Q("Razão Social"), 257};
  TColunaGrade tipo{Q("Tipo"), 20};
  tipo.oculta = true;
  return {inscricao, nome, tipo};
}

// There is one icon for each state value from 0 to 3, keyed by the same decimal text that
// PreencherTrabalhadores writes into this column.
std::vector<TColunaGrade> ColunasTrabalhadoresIS() {
  // The link's movement state, drawn as the company tree draws it.
  TColunaGrade estado{QString(), 22};
  for (int e = 0; e <= 3; ++e)
    estado.icones.push_back({QString::number(e), TDesenhos::IconeArvore(IconeTrabalhador(e)), {}});
  TColunaGrade admissao{Q("Admissão"), 80};
  // Sorted as dates, not as the text shown.
  admissao.tipo = TipoOrdenacaoGrade::Data;
  TColunaGrade categoria{Q("Categoria"), 60};
  categoria.alinhamento = Qt::AlignCenter;
  // The name takes the room the other columns leave: Admissão and Categoria
  // show whole without scrolling sideways.
  TColunaGrade nome{Q("Nome"), 230};
  nome.elastica = true;
  nome.dicaTexto = true;
  return {estado, {Q("PIS/PASEP"), 110}, nome, admissao, categoria};
}

// A grid with its caption above it.
QWidget* ComTitulo(const char* titulo, TGradeMarcacao* grade, QWidget* pai) {
  auto* w = new QWidget(pai);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new QLabel(Q(titulo), w));
  l->addWidget(grade);
  return w;
}

}  // namespace

// selecao_ uses the same session and messenger as the dialog. Both tabs are built by the same
// pagina lambda.
TfrmSolicitacaoIS::TfrmSolicitacaoIS(TIbxUtils& sessao, ui::IMensageiro& mensageiro, ui::IEscolhaArquivo& escolha,
                                     QWidget* pai)
    : QDialog(pai), sessao_(sessao), mensageiro_(mensageiro), escolha_(escolha), selecao_(sessao, mensageiro) {
  setObjectName(QStringLiteral("frmSolicitacaoIS"));
  setWindowTitle(Q("Solicitação de Arquivo de Saldo Rescisório"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  abas_ = new QTabWidget(this);
  abas_->setObjectName(QStringLiteral("pgcSolicitacao"));

  // The hints are indexed by tab and button. Buttons 0 and 1 move rows to the selected grid,
  // buttons 2 and 3 move them back, and an odd index means every row.
  const char* dicas[2][4] = {{"Seleciona Empresa", "Seleciona todas as empresas", "Desfaz a seleção da empresa",
                              "Desfaz a seleção de todas as empresas"},
                             {"Seleciona Trabalhador", "Seleciona todos os trabalhadores",
                              "Desfaz a seleção do trabalhador", "Desfaz a seleção de todos os trabalhadores"}};
  const char* setas[4] = {">", ">>", "<", "<<"};
  auto pagina = [&](int aba, TGradeMarcacao* disponiveis, TGradeMarcacao* selecionadas, const char* instrucao,
                    const char* tituloSelecionadas, QWidget* cabecalho) {
    auto* p = new QWidget(abas_);
    auto* coluna = new QVBoxLayout;
    coluna->addStretch(1);
    for (int i = 0; i < 4; ++i) {
      auto* b = new QPushButton(QString::fromLatin1(setas[i]), p);
      b->setObjectName(QStringLiteral("btnMover%1_%2").arg(aba).arg(i));
      b->setToolTip(Q(dicas[aba][i]));
      b->setAutoDefault(false);
      b->setFixedWidth(40);
      // Kept so AplicarEstado can enable and disable the arrows.
      botoes_[aba][i] = b;
      coluna->addWidget(b);
    }
    coluna->addStretch(1);
    disponiveis->setParent(p);
    selecionadas->setParent(p);
    disponiveis->DefinirParceira(selecionadas);
    selecionadas->DefinirParceira(disponiveis);
    auto* listas = new QHBoxLayout;
    listas->addWidget(ComTitulo("Disponíveis", disponiveis, p), 1);
    listas->addLayout(coluna);
    listas->addWidget(ComTitulo(tituloSelecionadas, selecionadas, p), 1);
    // Tab goes as the eye does: the available list, the arrows, the chosen list.
    QWidget::setTabOrder(disponiveis, botoes_[aba][0]);
    for (int i = 0; i < 3; ++i) QWidget::setTabOrder(botoes_[aba][i], botoes_[aba][i + 1]);
    QWidget::setTabOrder(botoes_[aba][3], selecionadas);
    auto* l = new QVBoxLayout(p);
    // Only the worker tab gets a header: the company data box.
    if (cabecalho) l->addWidget(cabecalho);
    auto* texto = new QLabel(Q(instrucao), p);
    texto->setWordWrap(true);
    l->addWidget(texto);
    l->addLayout(listas);
    return p;
  };

  grdEmpDisponiveis_ = new TGradeMarcacao(ColunasEmpresasIS(), this);
  grdEmpDisponiveis_->setObjectName(QStringLiteral("grdEmpresasDisponiveis"));
  grdEmpSelecionadas_ = new TGradeMarcacao(ColunasEmpresasIS(), this);
  grdEmpSelecionadas_->setObjectName(QStringLiteral("grdEmpresasSelecionadas"));
  abas_->addTab(pagina(AbaEmpresa, grdEmpDisponiveis_, grdEmpSelecionadas_,
                       "Para selecionar, clique na empresa desejada e arraste-a para a lista ao lado ou utilize os "
                       "botões.",
                       "Selecionadas", nullptr),
                Q("Empresa"));

  // Its fields are filled by AoMudarAba when the worker tab opens.
  auto* dados = new TCaixaDados(Q(" Dados da Empresa "), this);
  edtInscricao_ = dados->Inscricao();
  edtRazaoSocial_ = dados->RazaoSocial();
  grdTrabDisponiveis_ = new TGradeMarcacao(ColunasTrabalhadoresIS(), this);
  grdTrabDisponiveis_->setObjectName(QStringLiteral("grdTrabalhadoresDisponiveis"));
  grdTrabSelecionados_ = new TGradeMarcacao(ColunasTrabalhadoresIS(), this);
  grdTrabSelecionados_->setObjectName(QStringLiteral("grdTrabalhadoresSelecionados"));
  abas_->addTab(pagina(AbaTrabalhador, grdTrabDisponiveis_, grdTrabSelecionados_,
                       "Para selecionar, clique no trabalhador desejado e arraste-o para a lista ao lado ou utilize os "
                       "botões.",
                       "Selecionados", dados),
                Q("Trabalhador"));

  // Button i becomes a direction and a scope. For example, i = 3 ("<<") gives selecionar false and
  // todas true.
  for (int aba = 0; aba < 2; ++aba)
    for (int i = 0; i < 4; ++i)
      connect(botoes_[aba][i], &QPushButton::clicked, this, [this, aba, i] {
        const bool selecionar = i < 2;
        const bool todas = i % 2 == 1;
        if (aba == AbaEmpresa)
          MoverEmpresas(selecionar, todas);
        else
          MoverTrabalhadores(selecionar, todas);
      });
  // A drop moves the marked rows of the partner grid.
  connect(grdEmpSelecionadas_, &TGradeMarcacao::soltasDe, this, [this] { MoverEmpresas(true, false); });
  connect(grdEmpDisponiveis_, &TGradeMarcacao::soltasDe, this, [this] { MoverEmpresas(false, false); });
  connect(grdTrabSelecionados_, &TGradeMarcacao::soltasDe, this, [this] { MoverTrabalhadores(true, false); });
  connect(grdTrabDisponiveis_, &TGradeMarcacao::soltasDe, this, [this] { MoverTrabalhadores(false, false); });
  connect(abas_, &QTabWidget::currentChanged, this, [this](int aba) { AoMudarAba(aba); });
  // Focusing a grid makes it the tab's active grid, clears the marks on its partner and refreshes
  // the arrows.
  connect(grdEmpDisponiveis_, &TGradeMarcacao::focada, this, [this] { AtivarGrade(AbaEmpresa, grdEmpDisponiveis_); });
  connect(grdEmpSelecionadas_, &TGradeMarcacao::focada, this, [this] { AtivarGrade(AbaEmpresa, grdEmpSelecionadas_); });
  connect(grdTrabDisponiveis_, &TGradeMarcacao::focada, this,
          [this] { AtivarGrade(AbaTrabalhador, grdTrabDisponiveis_); });
  connect(grdTrabSelecionados_, &TGradeMarcacao::focada, this,
          [this] { AtivarGrade(AbaTrabalhador, grdTrabSelecionados_); });
  // Each tab starts with its available grid active.
  ativa_[AbaEmpresa] = grdEmpDisponiveis_;
  ativa_[AbaTrabalhador] = grdTrabDisponiveis_;

  btnSolicitar_ = new QPushButton(Q("&Solicitar"), this);
  btnSolicitar_->setObjectName(QStringLiteral("btnSolicitar"));
  // Fechar is not auto-default, so Enter triggers Solicitar.
  btnSolicitar_->setDefault(true);
  btnFechar_ = new QPushButton(Q("&Fechar"), this);
  btnFechar_->setObjectName(QStringLiteral("btnFechar"));
  btnFechar_->setAutoDefault(false);
  connect(btnSolicitar_, &QPushButton::clicked, this, [this] { Solicitar(); });
  // Fechar rejects. Only a successful Solicitar accepts.
  connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnSolicitar_);
  botoes->addWidget(btnFechar_);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(abas_);
  raiz->addLayout(botoes);
  resize(1000, 480);
  grdEmpDisponiveis_->setFocus();
}

// Builds the dialog on the global session, messenger and file chooser.
// TAberturaConsultas::ExibirCarregada receives the dialog, Carregar as its loader and the code
// "SS0088", and this returns its answer.
bool TfrmSolicitacaoIS::Exibir(QWidget* pai) {
  TfrmSolicitacaoIS tela(global::SessaoAtual(), *global::Mensageiro, TEscolhaArquivoQt::Atual(), pai);
  return TAberturaConsultas::ExibirCarregada(
      tela, [&] { return tela.Carregar(); }, "SS0088");
}

// Refills the company grids from selecao_'s available companies and empties the selected grid. Row
// n stores n, so the third company's row carries 2 and maps to chavesEmpresas_[2]. The grids are
// filled whatever selecao_.Carregar answered, and that answer is returned.
bool TfrmSolicitacaoIS::Carregar() {
  const bool tem = selecao_.Carregar();
  chavesEmpresas_.clear();
  std::vector<TLinhaGrade> linhas;
  for (const auto& e : selecao_.Empresas().disponiveis) {
    linhas.push_back({{Q(e.InscricaoTexto()), Q(e.razaoSocial), QString::number(e.tipoInscricao)},
                      static_cast<qlonglong>(chavesEmpresas_.size())});
    chavesEmpresas_.push_back(e.Chave());
  }
  grdEmpDisponiveis_->Preencher(std::move(linhas));
  grdEmpSelecionadas_->Preencher({});
  AjustarNomesEmpresas();
  AplicarEstado();
  return tem;
}

// With todas the list stays empty, because the selection call receives the todas flag instead.
// Otherwise each marked row maps through its stored index: rows carrying 0 and 4 give chaves[0]
// and chaves[4].
std::vector<TChaveVinculo> TfrmSolicitacaoIS::Chaves(const TGradeMarcacao& grade,
                                                     const std::vector<TChaveVinculo>& chaves, bool todas) {
  std::vector<TChaveVinculo> r;
  if (todas) return r;
  for (int i : grade.Marcadas()) r.push_back(chaves[static_cast<size_t>(grade.Linha(i).dado.toLongLong())]);
  return r;
}

void TfrmSolicitacaoIS::MoverEmpresas(bool selecionar, bool todas) {
  TGradeMarcacao* de = selecionar ? grdEmpDisponiveis_ : grdEmpSelecionadas_;
  TGradeMarcacao* para = selecionar ? grdEmpSelecionadas_ : grdEmpDisponiveis_;
  // An empty source, or no marks when not moving all, leaves both selecao_ and the grids
  // untouched.
  if (de->Quantidade() == 0 || (!todas && de->Marcadas().empty())) return;
  // The keys are read from de's marks before RetirarMarcadas takes those rows out of de.
  selecao_.MoverEmpresas(selecionar, Chaves(*de, chavesEmpresas_, todas), todas);
  para->Acrescentar(todas ? de->RetirarTodas() : de->RetirarMarcadas());
  AjustarNomesEmpresas();
  AplicarEstado();
}

// "Razão Social" narrows when a company grid holds enough rows for its
// scroll bar.
void TfrmSolicitacaoIS::AjustarNomesEmpresas() {
  // Each grid is checked on its own: 14 rows or more gives 240, fewer gives 257.
  for (TGradeMarcacao* g : {grdEmpDisponiveis_, grdEmpSelecionadas_})
    g->setColumnWidth(2, g->Quantidade() >= 14 ? 240 : 257);
}

void TfrmSolicitacaoIS::MoverTrabalhadores(bool selecionar, bool todos) {
  TGradeMarcacao* de = selecionar ? grdTrabDisponiveis_ : grdTrabSelecionados_;
  TGradeMarcacao* para = selecionar ? grdTrabSelecionados_ : grdTrabDisponiveis_;
  if (de->Quantidade() == 0 || (!todos && de->Marcadas().empty())) return;
  // The wait cursor lasts until the method returns.
  TCursorEspera espera;
  selecao_.MoverTrabalhadores(selecionar, Chaves(*de, chavesTrabalhadores_, todos), todos);
  para->Acrescentar(todos ? de->RetirarTodas() : de->RetirarMarcadas());
  AplicarEstado();
}

// Both worker grids share one key list. The available rows take indices 0 to n-1 and the selected
// rows continue from n. With 3 available and 2 selected, the selected rows carry 3 and 4. Rows
// moved later keep their indices, which stay valid in the shared list.
void TfrmSolicitacaoIS::PreencherTrabalhadores() {
  chavesTrabalhadores_.clear();
  auto linhas = [this](const std::vector<TTrabalhadorPedido>& lista) {
    std::vector<TLinhaGrade> l;
    l.reserve(lista.size());
    for (const auto& t : lista) {
      l.push_back({{QString::number(t.estadoMovimento), Q(TFormatacao::FormatarPIS(t.chave.PisTexto())), Q(t.nome),
                    TFormatos::Data(t.chave.DataAdmissao()), Q(t.chave.CategoriaTexto())},
                   static_cast<qlonglong>(chavesTrabalhadores_.size())});
      chavesTrabalhadores_.push_back(t.chave);
    }
    return l;
  };
  const auto& t = selecao_.Trabalhadores();
  grdTrabDisponiveis_->Preencher(linhas(t.disponiveis));
  grdTrabSelecionados_->Preencher(linhas(t.selecionados));
}

void TfrmSolicitacaoIS::AoMudarAba(int aba) {
  if (aba == AbaTrabalhador) {
    // Only the marked rows of the selected-companies grid are passed. When selecao_ refuses, the
    // tab is switched back with signals blocked, so this handler does not run again for the
    // company tab.
    if (!selecao_.AbrirTrabalhadores(Chaves(*grdEmpSelecionadas_, chavesEmpresas_, false))) {
      const QSignalBlocker bloqueio(abas_);
      abas_->setCurrentIndex(AbaEmpresa);
      return;
    }
    const TEmpresaPedido* e = selecao_.EmpresaAtual();
    edtInscricao_->setText(Q(e->InscricaoTexto()));
    edtRazaoSocial_->setText(Q(e->razaoSocial));
    {
      // The wait cursor covers only the filling and ends at the closing brace.
      TCursorEspera espera;
      PreencherTrabalhadores();
    }
    // The user goes on in the grid that has workers to move.
    TGradeMarcacao* grade = grdTrabDisponiveis_->Quantidade() > 0 ? grdTrabDisponiveis_ : grdTrabSelecionados_;
    grade->setFocus(Qt::OtherFocusReason);
    AtivarGrade(AbaTrabalhador, grade);
    return;
  }
  // Back on the company tab, focus returns to the company grid that was last active.
  ativa_[AbaEmpresa]->setFocus(Qt::OtherFocusReason);
  AtivarGrade(AbaEmpresa, ativa_[AbaEmpresa]);
}

// Any grid other than the first three is treated as the selected-workers grid, so it gets the
// available-workers grid.
TGradeMarcacao* TfrmSolicitacaoIS::Parceira(TGradeMarcacao* grade) const {
  if (grade == grdEmpDisponiveis_) return grdEmpSelecionadas_;
  if (grade == grdEmpSelecionadas_) return grdEmpDisponiveis_;
  if (grade == grdTrabDisponiveis_) return grdTrabSelecionados_;
  return grdTrabDisponiveis_;
}

// Clearing the partner's marks leaves marks only in the focused grid of this tab.
void TfrmSolicitacaoIS::AtivarGrade(Aba aba, TGradeMarcacao* grade) {
  ativa_[aba] = grade;
  Parceira(grade)->Desmarcar();
  AplicarEstado();
}

// Only the active grid's direction is enabled, and only while that grid has rows. With the
// selected-companies grid focused and holding 5 rows, "<" and "<<" are enabled and ">" and ">>"
// are not.
void TfrmSolicitacaoIS::AplicarEstado() {
  const TGradeMarcacao* grades[2][2] = {{grdEmpDisponiveis_, grdEmpSelecionadas_},
                                        {grdTrabDisponiveis_, grdTrabSelecionados_}};
  for (int aba = 0; aba < 2; ++aba) {
    for (int lado = 0; lado < 2; ++lado) {
      const TGradeMarcacao* g = grades[aba][lado];
      const bool habilitar = g == ativa_[aba] && g->Quantidade() > 0;
      botoes_[aba][2 * lado]->setEnabled(habilitar);
      botoes_[aba][2 * lado + 1]->setEnabled(habilitar);
    }
  }
}

// Both buttons stay disabled while selecao_ works, so neither Solicitar nor Fechar can be clicked
// mid-request. The wait cursor lasts until the method returns.
bool TfrmSolicitacaoIS::Solicitar() {
  TCursorEspera espera;
  btnSolicitar_->setEnabled(false);
  btnFechar_->setEnabled(false);
  const bool feito = selecao_.Solicitar(escolha_);
  btnSolicitar_->setEnabled(true);
  btnFechar_->setEnabled(true);
  if (feito) accept();
  return feito;
}

}  // namespace tuvo::gui
